/*
 * Decides when a to-do entry waits for its alarm and when that alarm is due, loads and saves the
 * list, and composes the start-up summary. The due test and the summary both build on
 * IsToDoWaiting, so a change there alters both. The current time is passed in to these two, while
 * loading takes it from the program's clock.
 */
#include "organiser/ToDo.h"

#include "core/Encodings.h"
#include "core/Language.h"
#include "organiser/OrganiserFile.h"
#include "platform/Clock.h"

#include <algorithm>
#include <iterator>

namespace zt {

namespace {

const CollectionFile kFile {"Config", "ToDoItem", "Deleted"};

// Entries are saved with an index into this table ("RID"), so reordering it or inserting a value
// in the middle changes the interval of entries already on disk.
constexpr quint32 kRemindMinutes[] = {5, 10, 15, 20, 30, 45, 60};

// trimmed() strips carriage returns as well, so text made of line ends alone counts as blank.
bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

quint32 RemindInterval(int remindId)
{
    if (remindId < 0 || remindId >= int(std::size(kRemindMinutes)))
        return 0;
    // Index 2, for instance, gives 15 * 60000 = 900000 milliseconds.
    return kRemindMinutes[remindId] * 60000;
}

int RemindIdOfMinutes(int minutes)
{
    // Keeps negative numbers away from the unsigned cast below. Of the rest, 45 gives 5 and 25,
    // which is not in the table, gives -1.
    if (minutes <= 0)
        return -1;
    const auto *found = std::find(std::begin(kRemindMinutes), std::end(kRemindMinutes), quint32(minutes));
    return found == std::end(kRemindMinutes) ? -1 : int(found - std::begin(kRemindMinutes));
}

int TMyToDoItems::CountOnDate(int year, int month, int day) const
{
    const QDate wanted(year, month, day);
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        n += Items(i).day() == wanted;
    return n;
}

void TMyToDoItems::LoadFromFile(const QString &path)
{
    const IniFile ini = OpenCollectionFile(path);
    const TDateTimeText dates;
    // Read once, so that entries lacking a date or time get the same moment throughout one load.
    const TDateTime now = DateTimeFromQ(clock().now());
    std::vector<std::unique_ptr<TMyToDoItem>> items;
    ReadCollection(ini, kFile, dates, [&](const SectionReader &r) {
        auto item = std::make_unique<TMyToDoItem>();
        item->Date = r.date("Date", now);
        item->Time = r.time("Time", now);
        item->RootID = r.integer("ID", 0);
        item->Done = r.boolean("Done", false);
        item->RemindMe = r.boolean("Remind", false);
        item->RemindId = r.integer("RID", 0);
        item->Text = r.escaped("Text", QStringLiteral("<new>"));
        // A section without this key loads as deleted, although a freshly made entry starts as not
        // deleted.
        item->Deleted = r.boolean("Deleted", true);
        // Unlike this flag, TimerControl is not in the file, so it is false for each loaded entry.
        item->AlarmShowed = r.boolean("Alarm", false);
        items.push_back(std::move(item));
    });
    Replace(std::move(items));
}

void TMyToDoItems::SaveToFile(const QString &path) const
{
    IniFile ini = OpenCollectionFile(path);
    const TDateTimeText dates;
    WriteCollection(
        ini, kFile, Count(), dates, [this](int p) { return Items(p).Deleted; },
        [this](int p, SectionWriter &w) {
            const TMyToDoItem &item = Items(p);
            w.date("Date", item.Date);
            w.time("Time", item.Time);
            w.integer("ID", item.RootID);
            w.boolean("Done", item.Done);
            w.boolean("Remind", item.RemindMe);
            w.integer("RID", item.RemindId);
            w.escaped("Text", item.Text);
            w.boolean("Deleted", false);
            w.boolean("Alarm", item.AlarmShowed);
        });
    SaveCollectionFile(ini);
}

bool IsToDoWaiting(const TMyToDoItem &item)
{
    return item.RemindMe && !item.Done && !item.AlarmShowed && !item.TimerControl;
}

bool IsToDoDue(const TMyToDoItem &item, const QDateTime &now)
{
    // An entry from yesterday can still be waiting, and so be listed in the summary, but it is not
    // due.
    if (!IsToDoWaiting(item) || item.day() != now.date())
        return false;
    const QTime t = item.alarmTime();
    const QTime at = now.time();
    // Compared to the second, as the alarm time is kept.
    return QTime(t.hour(), t.minute(), t.second()) <= QTime(at.hour(), at.minute(), at.second());
}

QString ToDoSummaryText(const TMyToDoItems &items, const QDateTime &now, const QString &birthdayText)
{
    const QChar cr(u'\r');
    const QDate today = now.date();
    const QDate yesterday = today.addDays(-1);
    const TDateTimeText dates;
    QString y, t;
    for (int i = 0; i < items.Count(); ++i) {
        const TMyToDoItem &item = items.Items(i);
        // IsToDoWaiting does not look at Deleted, so it is tested here.
        if (!IsToDoWaiting(item) || item.Deleted)
            continue;
        const QDate day = item.day();
        if (day != yesterday && day != today)
            continue;
        const QString line = dates.formatTime(item.alarmTime()) + u' ' + ShortenText(item.Text, 24) + cr;
        (day == yesterday ? y : t) += line;
    }
    if (!isBlank(y))
        y = cr + Lang("datetime", "Yesterday") + u':' + cr + y;
    if (!isBlank(t))
        t = cr + Lang("datetime", "Today") + u':' + cr + t;
    QString b = birthdayText;
    if (!isBlank(b))
        b = cr + QStringLiteral("Birthday : ") + cr + b;
    // Yesterday's block stands before today's. When both are blank the list heading is left out
    // and the birthday text is returned alone.
    t = y + t;
    if (isBlank(t))
        return isBlank(b) ? QString() : b;
    return Lang("strings", "List of scheduled deals") + cr + t + cr + b;
}

TMyToDoItems &MyToDoItems()
{
    static TMyToDoItems items;
    return items;
}

} // namespace zt
