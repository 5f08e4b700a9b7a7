#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace zt {

// An event's message as its show-message action gives it.
struct ReminderMessage {
    int eventId = -1;
    QString text; // a CR alone or CR LF breaks the line
    bool closesItself = false;
    int closeSeconds = 0;
    QString font; // FontToText form
    QString panelStyle; // PanelStyleToText form
};

// A list of dated rows beside two month calendars (the Birthdays list).
struct ReminderList {
    struct Row {
        QString caption, value;
        int day = 0, month = 0; // marked on both calendars
    };
    std::vector<Row> rows;
    QString header, footer;
    QString captionColumn, valueColumn;
    int clientHeight = 0;
};

// What an alarm window's "Snooze" offers: minutes, then "tomorrow".
inline constexpr int kSnoozeMinutes[] = {5, 10, 15, 30, 60};
inline constexpr int kSnoozeUntilTomorrow = -1;

// Where the reminders of the scheduler and the organiser reach the user. The program shows
// them in windows; tests put a fake in its place. Records are named by their IDs, so no
// record holds a window and a window never points into a record.
class ReminderDisplay {
public:
    virtual ~ReminderDisplay() = default;

    // Shows the event's message; the event's window is used again while it is open. A look
    // that cannot be read throws zt::Error once the message is shown as it is.
    virtual void showMessage(const ReminderMessage &message) = 0;

    // Shows the alarm of the to-do entry with this ID, in a window kept between its alarms;
    // a null header or text leaves the window's as it is. Its closing is told to
    // toDoAlarmClosed.
    virtual void showToDoAlarm(int itemId, const QString &header, const QString &text) = 0;
    // The entry is gone: its alarm window goes too.
    virtual void dropToDoAlarm(int itemId) = 0;
    // Told when the user closes an alarm window; done: through "Done".
    std::function<void(int itemId, bool done)> toDoAlarmClosed;
    // Told when the user puts an alarm off with "Snooze" (the window is closed then, and
    // toDoAlarmClosed is not told): by that many minutes, or kSnoozeUntilTomorrow.
    std::function<void(int itemId, int minutes)> toDoAlarmSnoozed;

    // The start-up summary (text as for a message), with its opacity 0..255.
    virtual void showSummary(const QString &text, int opacity) = 0;

    // Asks before a shutdown of that kind ("Reboot" ...): true when confirmed, by the user
    // or by the end of the countdown.
    virtual bool confirmShutdown(const QString &kindName) = 0;

    // Draws the eye to the tray icon.
    virtual void showTrayAlert() = 0;

    // Shows the list in a window of its own and returns at once; the window goes when the
    // user closes it.
    virtual void showList(const ReminderList &list) = 0;
    // The height of the list's calendar row, which the list's height is reckoned from.
    virtual int listCalendarHeight() const = 0;
};

} // namespace zt
