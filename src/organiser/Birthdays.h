#pragma once

#include <QString>
#include <functional>

namespace zt {

class ReminderDisplay;

// The Birthdays list of the tray menu for the contacts file of the settings and the current
// day, shown through the display; when nobody has a birthday soon, `inform` gets the text and
// caption of "No dates in nearest future!". An unreadable contacts file is reported as a notice.
void ShowBirthdays(
    ReminderDisplay &display, const std::function<void(const QString &text, const QString &caption)> &inform);

} // namespace zt
