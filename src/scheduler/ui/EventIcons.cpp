/*
 * Turns an action number into a picture by looking it up in one table and handing the row's theme
 * name, letter and colour to ThemeIcon.
 */
#include "scheduler/ui/EventIcons.h"

#include "core/ui/Icons.h"

#include <QString>

namespace zt {

namespace {

struct ActionPicture {
    const char *themeName;
    char letter;
    QRgb colour;
};

// By EventActIndex: run, terminate, message, sound, dial, shutdown, purge, mail, link, sync.
constexpr ActionPicture kPictures[] = {
    {"system-run", 'R', 0x2e7d32},
    {"process-stop", 'T', 0xc62828},
    {"dialog-information", 'M', 0x1565c0},
    {"audio-volume-high", 'S', 0x6a1b9a},
    {"call-start", 'D', 0x00838f},
    {"system-shutdown", 'P', 0xad1457},
    {"edit-clear", 'C', 0x795548},
    {"mail-send", 'E', 0xef6c00},
    {"internet-web-browser", 'L', 0x0277bd},
    {"preferences-system-time", 'Y', 0x558b2f},
};

} // namespace

QIcon EventActionIcon(int actionIndex)
{
    // The bound is the table's own length: with ten rows, 9 is the last valid index, while 10 and
    // -1 give the inactive picture.
    if (actionIndex < 0 || actionIndex >= int(std::size(kPictures)))
        return InactiveEventIcon();
    const ActionPicture &p = kPictures[actionIndex];
    // QColor ignores the alpha byte of a QRgb, so the table's six-digit colours come out opaque.
    return ThemeIcon(p.themeName, QLatin1Char(p.letter), QColor(p.colour));
}

QIcon InactiveEventIcon()
{
    return ThemeIcon("media-playback-pause", QLatin1Char('-'), QColor(0x80, 0x80, 0x80));
}

} // namespace zt
