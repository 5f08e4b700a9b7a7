#pragma once

#include "core/Collection.h"
#include "core/DateTimeValue.h"

#include <QDateTime>
#include <QString>

namespace zt {

// One to-do entry: a day, an alarm time and a text. Its alarm window and the timer that
// brings the alarm back live with the alarms (TToDoAlarms), by the entry's ID.
class TMyToDoItem {
public:
    TDateTime Date = 0; // the day; any time part is ignored
    TDateTime Time = 0; // the alarm time of day, as a fraction of a day
    int RootID = 0;
    bool Done = false;
    bool RemindMe = false;
    int RemindId = 0; // index into the repeat intervals
    QString Text;
    bool Deleted = false;
    bool AlarmShowed = false; // the alarm window is up
    bool TimerControl = false; // alarmed during this run: only the repeat timer alarms it again

    QDate day() const { return DateOfValue(Date); }
    QTime alarmTime() const { return TimeOfValue(Time); }
};

// The repeat interval of a RemindId (5 to 60 minutes) in milliseconds; 0 for an index out of
// the table, which leaves the item's interval as it is.
quint32 RemindInterval(int remindId);
// The RemindId whose interval is that many minutes; -1 when the table has none.
int RemindIdOfMinutes(int minutes);

// The to-do list and its file "todolist.ini".
class TMyToDoItems : public TCollection<TMyToDoItem> {
public:
    // -1 at once for the ID -1.
    int IndexOfID(int id) const { return id == -1 ? -1 : TCollection::IndexOfID(id); }
    // Entries on that day, done and deleted ones included.
    int CountOnDate(int year, int month, int day) const;

    // Replaces the list with the file's entries; a missing file gives none, unreadable values
    // their defaults. An unreadable file throws zt::Error and leaves the list as it was.
    void LoadFromFile(const QString &path);
    // Throws zt::Error "Unable to write to <path>"; the old file stays as it was.
    void SaveToFile(const QString &path) const;
};

// Whether the to-do tick alarms the entry at that moment: dated today, its time reached, an
// alarm wanted, not done, not showing and not yet alarmed in this run.
bool IsToDoDue(const TMyToDoItem &item, const QDateTime &now);

// An entry that waits for its alarm: it is listed in the start-up summary.
bool IsToDoWaiting(const TMyToDoItem &item);

// The text of the start-up summary: yesterday's and today's waiting entries and the birthday
// text (lines end with a carriage return). Empty when there is nothing to tell.
QString ToDoSummaryText(const TMyToDoItems &items, const QDateTime &now, const QString &birthdayText);

// The program's to-do list.
TMyToDoItems &MyToDoItems();

} // namespace zt
