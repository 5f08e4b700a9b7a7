#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

namespace zt {

class TMyToDoItems;
class TfrmDisplay;
class TfrmDisplayPro;

// The to-do alarms of the running program: the tick that finds due entries, the alarm windows
// and the timers that bring a closed alarm back until its entry is done, and the start-up
// summary.
class TToDoAlarms : public QObject {
    Q_OBJECT
public:
    explicit TToDoAlarms(TMyToDoItems &items, QObject *parent = nullptr);

    // One to-do tick. Errors end the tick and are reported as a notification.
    void Tick();

    // The start-up summary of yesterday's and today's waiting entries and tomorrow's
    // birthdays; nothing is shown when there is nothing to tell. Returns the window shown.
    TfrmDisplay *ShowSummary(const QString &birthdayText);

    // The list's file: "Done" in an alarm window saves the list to it at once, so the mark
    // survives a restart. Empty: nothing is saved.
    QString fileName;
    // Lets pending window messages run; tests replace it.
    std::function<void()> processEvents;
    // Switches the tray icon to its alert images; does nothing when unset.
    std::function<void()> showTrayAlert;

private:
    void alarm(int position);
    void alarmClosed(int id, bool done);
    void repeat(int id);
    TfrmDisplayPro *windowOf(int position);

    TMyToDoItems &m_items;
};

} // namespace zt
