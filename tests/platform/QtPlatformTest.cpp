/*
 * Checks which Qt platform name follows from the session's variables, and that the shared-memory
 * choice made for Qt is taken back out of the environment unless the user had set it.
 */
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

// The X11 pictures go without shared memory in this process only; a choice of the user stays.
TEST(QtPlatform, SharedMemoryIsLeftOutForThisProcessOnly)
{
    // The empty entry stands for an unset variable: ChooseQtPlatform() fills in "1" and
    // KeepQtChoicesToThisProcess() removes it again. A "0" set beforehand survives both calls.
    for (const char *user : {"", "0"}) {
        if (*user)
            qputenv("QT_XCB_NO_MITSHM", user);
        else
            qunsetenv("QT_XCB_NO_MITSHM");
        ChooseQtPlatform();
        EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), QByteArray(*user ? user : "1"));
        KeepQtChoicesToThisProcess();
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"), bool(*user)) << user;
    }
    qunsetenv("QT_XCB_NO_MITSHM");
}
