/*
 * Tests the to-do list without its windows: the file format, the rule for when an entry is due,
 * the summary text and the alarms. File tests write a list or raw bytes to a temporary folder and
 * load them into a second list. Alarm tests tick by hand against a fixed clock and a fake display,
 * which plays the user by closing or snoozing. The alarm object, the entry flags and the repeat
 * timers work together there: a tick shows an entry once, and after a snooze its timer brings it
 * back.
 */
#include "organiser/ToDo.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "core/ReminderDisplay.h"
#include "core/TextLimits.h"
#include "organiser/Stickers.h"
#include "organiser/ui/ToDoAlarms.h"
#include "support/FakeReminderDisplay.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zt;

namespace {

const QDate kToday(2024, 6, 15);

// An alarm is wanted unless a test says otherwise. The time is encoded on one fixed day, 30
// December 1899, so the day is found in Date alone.
TMyToDoItem &addItem(TMyToDoItems &items, QDate day, QTime time, const QString &text, bool remind = true)
{
    TMyToDoItem &item = items.Add();
    item.Date = EncodeDateTime(day);
    item.Time = EncodeDateTime(QDate(1899, 12, 30), time);
    item.Text = text;
    item.RemindMe = remind;
    return item;
}

// Gives the raw bytes, so that escapes and line ends can be checked as they are stored.
QByteArray fileOf(const test::TempDir &dir)
{
    return dir.read(QStringLiteral("todolist.ini"));
}

} // namespace

TEST(ToDoFile, EveryFieldRoundTrips)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("todolist.ini"));
    TMyToDoItems items;
    // This entry is compared with its loaded copy after a second one has been added, so the
    // reference must stay valid while the list grows.
    TMyToDoItem &a
        = addItem(items, QDate(2031, 12, 31), QTime(23, 59, 58), QStringLiteral("a<b>c;d#e@f\r\nline 2"));
    a.RootID = 7;
    a.Done = true;
    a.RemindId = 4;
    a.AlarmShowed = true;
    addItem(items, QDate(1999, 1, 2), QTime(0, 0, 0), QString(), false);
    items.SaveToFile(path);

    // Characters that could disturb the file's format are stored as marks: "<" becomes |TX951|,
    // ">" |TX952|, ";" |TX953|, "#" |TX954| and "@" |TX955|. A line break becomes the two marks
    // |TX958||TX959|, which keeps a text of several lines on one line of the file.
    EXPECT_TRUE(
        fileOf(dir).contains("Text=a|TX951|b|TX952|c|TX953|d|TX954|e|TX955|f|TX958||TX959|line 2\r\n"))
        << fileOf(dir).constData();
    TMyToDoItems back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 2);
    const TMyToDoItem &b = back.Items(0);
    EXPECT_EQ(b.day(), QDate(2031, 12, 31));
    EXPECT_EQ(b.alarmTime(), QTime(23, 59, 58));
    EXPECT_EQ(b.RootID, 7);
    EXPECT_TRUE(b.Done);
    EXPECT_TRUE(b.RemindMe);
    EXPECT_EQ(b.RemindId, 4);
    EXPECT_EQ(b.Text, a.Text);
    EXPECT_TRUE(b.AlarmShowed);
    EXPECT_FALSE(b.TimerControl);
    EXPECT_FALSE(b.Deleted);
    EXPECT_EQ(back.Items(1).day(), QDate(1999, 1, 2));
    EXPECT_EQ(back.Items(1).alarmTime(), QTime(0, 0));
    // A text stored as empty stays empty; only a missing Text key gives the default "<new>".
    EXPECT_TRUE(back.Items(1).Text.isEmpty());
    EXPECT_EQ(back.CountOnDate(2031, 12, 31), 1);
}

// A deleted entry stays in the list until saving, which leaves out its section but still counts
// it: count is 3 with sections 1 and 2 present. Loading therefore has to go through all three
// numbers and skip the gap, and the entries then move up to positions 0 and 1. Stopping at the
// first missing section would lose both.
TEST(ToDoFile, SoftDeletionAndMissingSections)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("todolist.ini"));
    TMyToDoItems items;
    for (const char *t : {"one", "two", "three"})
        addItem(items, kToday, QTime(10, 0), QString::fromLatin1(t));
    items.Items(0).Deleted = true;
    items.SaveToFile(path);
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Config"), QStringLiteral("count"), -1), 3);
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("ToDoItem0")));

    TMyToDoItems back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(0).Text, QStringLiteral("two"));
    EXPECT_EQ(back.Items(1).Text, QStringLiteral("three"));
}

// Each damaged value falls back alone and the entry is kept: the day and time come from the clock,
// the ID becomes 0, the reminder is off and the missing text is "<new>". Section 1 does not exist
// and is skipped, so the entry of section 2 ends at position 1.
TEST(ToDoFile, DamagedValuesTakeTheirDefaults)
{
    test::ErrorCapture errors; // the damage is told; here only the defaults matter
    test::FakeClock clock(QDateTime(kToday, QTime(8, 9, 10)));
    test::TempDir dir;
    dir.write(QStringLiteral("todolist.ini"),
        "[Config]\r\ncount=3\r\n"
        "[ToDoItem0]\r\nDeleted=0\r\nDate=31/31/31\r\nTime=noon\r\nID=x\r\nRemind=yes\r\n"
        "[ToDoItem2]\r\nDeleted=0\r\nDate=2025-03-04\r\nTime=07:08:09\r\nText=kept\r\n");
    TMyToDoItems items;
    items.LoadFromFile(dir.file(QStringLiteral("todolist.ini")));
    ASSERT_EQ(items.Count(), 2);
    const TMyToDoItem &bad = items.Items(0);
    EXPECT_EQ(bad.day(), kToday);
    EXPECT_EQ(bad.alarmTime(), QTime(8, 9, 10));
    EXPECT_EQ(bad.RootID, 0);
    EXPECT_FALSE(bad.RemindMe);
    EXPECT_EQ(bad.Text, QStringLiteral("<new>"));
    // The fixed forms are read whatever the locale.
    EXPECT_EQ(items.Items(1).day(), QDate(2025, 3, 4));
    EXPECT_EQ(items.Items(1).alarmTime(), QTime(7, 8, 9));

    // The length is given because the data begins with a zero byte, which would end a C string at
    // once. The header is not closed and the count is huge; loading must neither throw nor keep
    // the two entries loaded before.
    dir.write(QStringLiteral("todolist.ini"), QByteArray("\x00\xff[Config\ncount=99999999\n\x01", 25));
    EXPECT_NO_THROW(items.LoadFromFile(dir.file(QStringLiteral("todolist.ini"))));
    EXPECT_EQ(items.Count(), 0);
}

// A file cannot hold a folder, so saving below it must fail on any system. The failure has to
// reach the caller as an Error naming the full path.
TEST(ToDoFile, UnwritableFileIsReported)
{
    test::TempDir dir;
    TMyToDoItems items;
    addItem(items, kToday, QTime(10, 0), QStringLiteral("x"));
    dir.write(QStringLiteral("plain-file"), "x"); // a file where the folder should be
    const QString path = dir.file(QStringLiteral("plain-file/todolist.ini"));
    try {
        items.SaveToFile(path);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + path);
    }
}

// An entry is due only on its own day, from its time onwards, and only while it wants an alarm, is
// not done and has neither alarm flag set. An alarm missed yesterday is not made up for.
TEST(ToDoDue, FollowsDayTimeAndFlags)
{
    struct Case {
        const char *name;
        QDate day;
        QTime now;
        bool remind, done, showed, control;
        bool due;
    } const cases[] = {
        {"a second early", kToday, QTime(10, 29, 59), true, false, false, false, false},
        {"on time", kToday, QTime(10, 30, 0), true, false, false, false, true},
        {"started later that day", kToday, QTime(11, 5, 0), true, false, false, false, true},
        {"yesterday's", kToday.addDays(-1), QTime(11, 5, 0), true, false, false, false, false},
        {"tomorrow's", kToday.addDays(1), QTime(11, 5, 0), true, false, false, false, false},
        {"no alarm", kToday, QTime(11, 5, 0), false, false, false, false, false},
        {"done", kToday, QTime(11, 5, 0), true, true, false, false, false},
        {"showing", kToday, QTime(11, 5, 0), true, false, true, false, false},
        {"alarmed this run", kToday, QTime(11, 5, 0), true, false, false, true, false},
    };
    for (const Case &c : cases) {
        TMyToDoItems items;
        // The entry's time has 400 ms that the clock's 10:30:00 lacks, yet the case "on time" is
        // due. Fractions of a second must be left out of the comparison, or the alarm would come a
        // second late.
        TMyToDoItem &item = addItem(items, c.day, QTime(10, 30, 0, 400), QStringLiteral("x"), c.remind);
        item.Done = c.done;
        item.AlarmShowed = c.showed;
        item.TimerControl = c.control;
        EXPECT_EQ(IsToDoDue(item, QDateTime(kToday, c.now)), c.due) << c.name;
    }
}

// Yesterday is found across a change of month, 30 June from 1 July. Entries without a reminder,
// done entries and older ones are left out. A text of 24 characters stays whole, while one of 30
// is cut to its first 24 and gets three dots.
TEST(ToDoSummary, ListsYesterdayTodayAndBirthdays)
{
    const QDateTime firstOfJuly(QDate(2024, 7, 1), QTime(9, 0));
    TMyToDoItems items;
    addItem(items, QDate(2024, 6, 30), QTime(18, 0), QStringLiteral("exactly twenty-four ch.."));
    addItem(items, QDate(2024, 7, 1), QTime(10, 30), QStringLiteral("a text of thirty characters!!!"));
    addItem(items, QDate(2024, 7, 1), QTime(11, 0), QStringLiteral("silent"), false);
    addItem(items, QDate(2024, 6, 29), QTime(11, 0), QStringLiteral("too old"));
    addItem(items, QDate(2024, 7, 1), QTime(12, 0), QStringLiteral("done")).Done = true;

    EXPECT_EQ(ToDoSummaryText(items, firstOfJuly, QStringLiteral("02 Jul (30) : A B C \r")).toStdString(),
        std::string("List of scheduled deals\r"
                    "\rYesterday:\r6:00:00 PM exactly twenty-four ch..\r"
                    "\rToday:\r10:30:00 AM a text of thirty charact...\r"
                    "\r\rBirthday : \r02 Jul (30) : A B C \r"));

    TMyToDoItems none;
    // Birthdays made only of spaces count as none, so the result is an empty string and the caller
    // can tell that there is nothing to show.
    EXPECT_EQ(ToDoSummaryText(none, firstOfJuly, QStringLiteral("  ")), QString());
    EXPECT_EQ(ToDoSummaryText(none, firstOfJuly, QStringLiteral("x\r")).toStdString(), "\rBirthday : \rx\r");
}

class ToDoAlarmsTest : public ::testing::Test {
protected:
    ToDoAlarmsTest()
        : clock(QDateTime(kToday, QTime(10, 30, 0)))
    {
        // Replaced by an empty function so that a tick does not run other pending events, such as
        // a timer that has just run out.
        alarms.processEvents = [] {};
    }
    // Both helpers turn a position into an ID at every call, so they follow the list as it is at
    // that moment. After a removal, the same position means another entry.
    const test::FakeReminderDisplay::Alarm &alarmOf(int p) { return display.alarms[items.IDOf(p)]; }
    QTimer *timerOf(int p) { return alarms.repeatTimer(items.IDOf(p)); }

    test::TestData data;
    test::FakeClock clock;
    TMyToDoItems items;
    test::FakeReminderDisplay display;
    // Declared last because it takes the list and the display by reference; it is built after them
    // and destroyed before them.
    TToDoAlarms alarms {items, display};
};

TEST_F(ToDoAlarmsTest, AlarmSnoozesAndComesBackUntilDone)
{
    addItem(items, kToday, QTime(10, 30), QStringLiteral("call Bob")).RemindId = 2;
    TMyToDoItem &item = items.Items(0);
    const int id = items.IDOf(0);

    alarms.Tick();
    alarms.Tick(); // a second tick alarms no second time
    EXPECT_EQ(alarmOf(0).shown, 1);
    EXPECT_EQ(alarmOf(0).text, QStringLiteral("call Bob"));
    EXPECT_EQ(alarmOf(0).header, TDateTimeText().formatTime(QTime(10, 30)));
    EXPECT_TRUE(item.AlarmShowed && item.TimerControl);
    EXPECT_EQ(display.trayAlerts, 1);
    EXPECT_EQ(data.log().count("Todo has occurred : call Bob 15 Jun 2024"), 1) << data.log().constData();

    display.closeAlarm(id, false); // snoozing
    // Closing without "Done" clears AlarmShowed only. TimerControl keeps later ticks from showing
    // the entry, so the repeat timer alone brings it back; with both cleared, the very next tick
    // would alarm again.
    EXPECT_FALSE(item.AlarmShowed);
    ASSERT_NE(timerOf(0), nullptr);
    EXPECT_TRUE(timerOf(0)->isActive());
    // RemindId 2 means fifteen minutes: 15 * 60 * 1000 = 900000 ms.
    EXPECT_EQ(timerOf(0)->interval(), 900000);
    alarms.Tick();
    EXPECT_EQ(alarmOf(0).shown, 1) << "only the repeat timer alarms it again";

    // Changing the interval of a running QTimer starts it again with the new value, so it fires
    // after a millisecond. The 5000 ms below are only an upper limit for the wait.
    timerOf(0)->setInterval(1); // the fifteen minutes pass
    EXPECT_TRUE(QTest::qWaitFor([&] { return alarmOf(0).shown == 2; }, 5000));
    EXPECT_EQ(alarmOf(0).shown, 2);
    EXPECT_EQ(alarmOf(0).text, QStringLiteral("call Bob"));
    EXPECT_EQ(data.log().count("Todo has occurred : call Bob 15 Jun 2024"), 2) << "each showing is logged";
    EXPECT_TRUE(item.AlarmShowed);
    EXPECT_FALSE(timerOf(0)->isActive());

    alarms.fileName = data.dir().file(QStringLiteral("todolist.ini"));
    display.closeAlarm(id, true);
    EXPECT_TRUE(item.Done);
    // The timer's interval is 1 ms by now, so a timer still running would have shown the entry
    // again within this wait.
    QTest::qWait(30);
    EXPECT_EQ(alarmOf(0).shown, 2) << "a done entry does not come back";
    TMyToDoItems saved; // "Done" survives a restart
    saved.LoadFromFile(alarms.fileName);
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_TRUE(saved.Items(0).Done);
}

// "Snooze" with minutes makes that the entry's repeat, kept in the file; "tomorrow" moves the
// entry to the next day, where the to-do tick alarms it at its own time.
TEST_F(ToDoAlarmsTest, SnoozeSetsTheRepeatOrMovesTheEntryToTomorrow)
{
    alarms.fileName = data.dir().file(QStringLiteral("todolist.ini"));
    addItem(items, kToday, QTime(10, 30), QStringLiteral("call Bob")).RemindId = 0;
    TMyToDoItem &item = items.Items(0);
    const int id = items.IDOf(0);
    QList<int> changed;
    QObject::connect(&alarms, &TToDoAlarms::toDoChanged, [&](int changedId) { changed << changedId; });
    alarms.Tick();
    ASSERT_EQ(alarmOf(0).shown, 1);

    display.snoozeAlarm(id, 10);
    EXPECT_FALSE(item.AlarmShowed);
    // Ten minutes is the choice with index 1, and the index is what the entry and the file keep.
    // The interval of the timer follows from it.
    EXPECT_EQ(item.RemindId, 1);
    ASSERT_NE(timerOf(0), nullptr);
    EXPECT_TRUE(timerOf(0)->isActive());
    EXPECT_EQ(timerOf(0)->interval(), 10 * 60000);
    // A timer that kept an earlier start, or was not started afresh, would show up here as too
    // little time left.
    EXPECT_GT(timerOf(0)->remainingTime(), 9 * 60000) << "back in ten minutes, not at once";
    alarms.Tick();
    EXPECT_EQ(alarmOf(0).shown, 1);
    TMyToDoItems saved;
    saved.LoadFromFile(alarms.fileName);
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.Items(0).RemindId, 1);

    timerOf(0)->setInterval(1); // the ten minutes pass
    EXPECT_TRUE(QTest::qWaitFor([&] { return alarmOf(0).shown == 2; }, 5000));

    display.snoozeAlarm(id, kSnoozeUntilTomorrow);
    EXPECT_EQ(item.day(), kToday.addDays(1));
    EXPECT_EQ(item.alarmTime(), QTime(10, 30));
    EXPECT_FALSE(timerOf(0)->isActive());
    EXPECT_FALSE(item.Done);
    // Late on the same day the entry's time has passed, but its day is now the 16th, so a tick
    // must pass it over.
    clock.set(QDateTime(kToday, QTime(23, 59)));
    alarms.Tick();
    EXPECT_EQ(alarmOf(0).shown, 2) << "not again today";
    saved.LoadFromFile(alarms.fileName);
    EXPECT_EQ(saved.Items(0).day(), kToday.addDays(1));
    clock.set(QDateTime(kToday.addDays(1), QTime(10, 30)));
    alarms.Tick();
    // An entry whose AlarmShowed or TimerControl is set is not due, so the move to tomorrow has to
    // clear both for this third showing.
    EXPECT_EQ(alarmOf(0).shown, 3) << "tomorrow at its time";
    // One signal for each of the two snoozes; showing an alarm sends none.
    EXPECT_EQ(changed, QList<int>({id, id}));
}

TEST_F(ToDoAlarmsTest, RemovingAnEntryDropsItsAlarm)
{
    addItem(items, kToday, QTime(10, 0), QStringLiteral("first"));
    addItem(items, kToday, QTime(10, 0), QStringLiteral("second"));
    alarms.Tick();
    const int first = items.IDOf(0), second = items.IDOf(1);
    items.Remove(0);
    alarms.Tick();
    // Asked with count() because reading through [] would create the missing alarm.
    EXPECT_EQ(display.alarms.count(first), 0u);
    EXPECT_EQ(alarms.repeatTimer(first), nullptr);
    display.closeAlarm(second, true); // answers the right entry after the shift
    EXPECT_TRUE(items.Items(0).Done);
}

TEST_F(ToDoAlarmsTest, MegabytesOfTextReachTheDisplayWhole)
{
    // About 2.1 million characters in short lines and 2 million in one line. The alarm gets the
    // full text, unlike the summary with its cut at 24 characters.
    const QString text = QStringLiteral("to do\r\n").repeated(300000) + QString(2000000, u'x');
    addItem(items, kToday, QTime(10, 0), text);
    alarms.Tick();
    EXPECT_EQ(alarmOf(0).text, text);
    EXPECT_EQ(items.Items(0).Text, text);
}

// With nothing to tell, the display is not called at all. An entry at 11:00 counts although the
// clock is at 10:30, as the summary goes by the day.
TEST_F(ToDoAlarmsTest, SummaryShowsOnlyWithSomethingToTell)
{
    EXPECT_FALSE(alarms.ShowSummary(QString()));
    EXPECT_TRUE(display.summaries.isEmpty());
    addItem(items, kToday, QTime(11, 0), QStringLiteral("later today"));
    EXPECT_TRUE(alarms.ShowSummary(QString()));
    ASSERT_EQ(display.summaries.size(), 1);
    EXPECT_TRUE(display.summaries[0].startsWith(QStringLiteral("List of scheduled deals\r")));
    EXPECT_EQ(display.summaryOpacity, StickerOpacity(Options().TPPopUp));
}
