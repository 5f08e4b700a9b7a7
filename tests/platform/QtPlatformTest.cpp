#include "platform/QtPlatform.h"

#include <gtest/gtest.h>

using namespace zt;

TEST(QtPlatform, WaylandSessionsRunThroughXWaylandUnlessTheUserChose)
{
    const struct {
        const char *qpa, *waylandDisplay, *sessionType, *chosen;
    } cases[] = {
        {"", "wayland-0", "", "xcb"},
        {"", "", "wayland", "xcb"},
        {"", "", "x11", ""},
        {"", "", "", ""},
        {"wayland", "wayland-0", "wayland", ""},
        {"offscreen", "", "wayland", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtPlatformFor(c.qpa, c.waylandDisplay, c.sessionType), QByteArray(c.chosen))
            << c.qpa << "|" << c.waylandDisplay << "|" << c.sessionType;
}
