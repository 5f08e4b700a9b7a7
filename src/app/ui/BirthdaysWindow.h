#pragma once

namespace zt {

class TReminderWindows;
class TWindowHub;

// Makes the Birthdays list the hub's window "birthdays": each opening reads the contacts file
// and shows the list, or the box that says nobody has a birthday soon. Either is the named
// window while it is open, shown without a modal loop, so a second request raises it.
void AddBirthdaysWindow(TWindowHub &hub, TReminderWindows &reminders);

} // namespace zt
