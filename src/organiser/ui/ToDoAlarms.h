#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

namespace zt {

class ReminderDisplay;
class TMyToDoItems;
class TMyToDoItem;

// The to-do alarms of the running program: the tick that finds due entries, the timers that
// bring a closed alarm back until its entry is done (kept here by the entry's ID), and the
// start-up summary. The alarms themselves show on the display.
class TToDoAlarms : public QObject {
    Q_OBJECT
public:
    // Takes over the display's toDoAlarmClosed and toDoAlarmSnoozed.
    TToDoAlarms(TMyToDoItems &items, ReminderDisplay &display, QObject *parent = nullptr);
    ~TToDoAlarms() override;

    // One to-do tick. Errors end the tick and are reported as a notification. Alarms of
    // entries that are gone are dropped.
    void Tick();

    // The start-up summary of yesterday's and today's waiting entries and tomorrow's
    // birthdays; nothing is shown when there is nothing to tell. True when it was shown.
    bool ShowSummary(const QString &birthdayText);

    // The timer that brings back the alarm of the entry with this ID; nullptr before its
    // first alarm.
    QTimer *repeatTimer(int id) const;

    // The list's file: "Done" and "Snooze" in an alarm window save the list to it at once, so
    // what they changed survives a restart. Empty: nothing is saved.
    QString fileName;
    // Lets pending window messages run; tests replace it.
    std::function<void()> processEvents;

Q_SIGNALS:
    // An alarm window changed the entry with this ID: "Done" marked it done, or "Snooze"
    // changed its repeat or moved it to tomorrow.
    void toDoChanged(int id);

private:
    void alarm(int position);
    void alarmClosed(int id, bool done);
    void alarmSnoozed(int id, int minutes);
    void save();
    void repeat(int id);
    void logAlarm(const TMyToDoItem &item);
    QTimer &timerOf(int id);
    void dropGone();

    TMyToDoItems &m_items;
    ReminderDisplay &m_display;
    std::map<int, std::unique_ptr<QTimer>> m_timers;
};

} // namespace zt
