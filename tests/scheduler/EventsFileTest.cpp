/*
 * Checks how an event collection is saved to and loaded from an ini file, how it numbers its
 * events, and how events are described and logged. The file tests share a fixture with a temporary
 * folder, a fixed clock and a list of captured errors; they either save a collection and inspect
 * the bytes, or write bytes by hand and inspect what loading makes of them. Loading reports
 * unreadable values as texts and falls back to defaults, while a path that cannot be opened raises
 * an Error. The last two tests need no event file.
 */
#include "platform/Error.h"
#include "scheduler/EventExecutor.h"
#include "scheduler/MyEvents.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace zt;

namespace {

// Fixed so that results taken from the clock can be compared exactly: it is the DateFinish given
// to events without a readable one, and the time stamp of the log line.
const QDateTime kNow(QDate(2024, 5, 6), QTime(9, 30, 15));

// Every field set to a value that differs from the new-event and the reading defaults.
void fillAllFields(TMyEvent &e)
{
    // Holds the line break and the punctuation that the file format escapes, so a round trip
    // proves both escaping and unescaping.
    e.Name = QStringLiteral("Line one\r\nline two; <tag> #1 @home");
    e.Active = true;
    e.DeleteAfter = false;
    e.StartType = true;
    e.FinishType = true;
    e.Deadline = true;
    // No time part is given, and the file then holds the date alone, 1/31/2025, whereas DateStart
    // below is written with its time down to the second.
    e.DateFinish = EncodeDateTime(QDate(2025, 1, 31));
    e.EffortAll = 7;
    e.EffortWas = 3;
    e.DateStart = EncodeDateTime(QDate(2005, 3, 5), QTime(9, 0, 7));
    e.DateLastM = EncodeDateTime(QDate(2024, 5, 1), QTime(23, 59, 59));
    e.Year = QStringLiteral("2005");
    e.Month = QStringLiteral("3");
    e.Day = QStringLiteral("5");
    e.Hour = QStringLiteral("*/2");
    e.Minute = QStringLiteral("0");
    e.Second = QStringLiteral("7");
    e.Week = QStringLiteral("*/2");
    e.Days = QStringLiteral("135");
    e.EventActIndex = 7;
    e.EventSchIndex = 3;
    // Param counts from 1. Each text carries its own number, so two parameters stored under each
    // other's key would show up, and the semicolon and line break make escaping matter here too.
    for (int i = 1; i <= 8; ++i)
        e.Param(i) = QStringLiteral("p%1;\r\nx").arg(i);
    e.ItemHint = QStringLiteral("hint <b>");
    e.SpeakerBeep = true;
    e.SpeakerBeepFreq = 440;
    e.SpeakerBeepDur = 250;
    e.WindowsBeep = false;
    e.WindowsBeepType = 3;
    e.WindowsFile = true;
    e.WindowsFilePath = QStringLiteral("/home/u/sounds/bell.wav");
    // Must lie within 0 to 1440, since loading bounds the value and a larger one would not come
    // back equal.
    e.LateMinutes = 90;
    e.RunPointer = false;
    e.MarkAsDeleted = true;
}

// Compares the stored fields but not the ID, which belongs to the collection and not to the file's
// contents. A field added to TMyEvent needs a line here and in fillAllFields, or its loss on
// saving goes unnoticed.
void expectSameFields(const TMyEvent &a, const TMyEvent &b)
{
// The failing field's name is added to the message, because the line reported lies in this helper.
// EXPECT lets the comparison go on, so one run lists all differing fields.
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f
    SAME(Name);
    SAME(Active);
    SAME(DeleteAfter);
    SAME(StartType);
    SAME(FinishType);
    SAME(Deadline);
    SAME(DateFinish);
    SAME(EffortAll);
    SAME(EffortWas);
    SAME(DateStart);
    SAME(DateLastM);
    SAME(Year);
    SAME(Month);
    SAME(Day);
    SAME(Hour);
    SAME(Minute);
    SAME(Second);
    SAME(Week);
    SAME(Days);
    SAME(EventActIndex);
    SAME(EventSchIndex);
    SAME(Param1);
    SAME(Param2);
    SAME(Param3);
    SAME(Param4);
    SAME(Param5);
    SAME(Param6);
    SAME(Param7);
    SAME(Param8);
    SAME(ItemHint);
    SAME(SpeakerBeep);
    SAME(SpeakerBeepFreq);
    SAME(SpeakerBeepDur);
    SAME(WindowsBeep);
    SAME(WindowsBeepType);
    SAME(WindowsFile);
    SAME(WindowsFilePath);
    SAME(LateMinutes);
    SAME(RunPointer);
    SAME(MarkAsDeleted);
#undef SAME
}

// GoogleTest builds a new fixture for each test, so files, events and captured errors do not carry
// over from one test to the next.
class EventsFile : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakeClock clock {kNow};
    // Must stay declared after dir: members are initialised in declaration order, and this path is
    // built from dir.
    QString file = dir.file(QStringLiteral("events.ini"));
    TMyEvents events;
    test::ErrorCapture errors;
};

} // namespace

TEST_F(EventsFile, EveryFieldRoundTrips)
{
    fillAllFields(events.Add());
    // An untouched event matters because several new-event values differ from the reading
    // defaults. An empty Year, for instance, has to be written out, or it would come back as "*".
    TMyEvent &plain = events.Add();
    plain.Name = QStringLiteral("plain");
    events.SaveToFile(file);

    TMyEvents loaded;
    loaded.LoadFromFile(file);
    ASSERT_EQ(loaded.Count(), 2);
    expectSameFields(loaded.Items(0), events.Items(0));
    expectSameFields(loaded.Items(1), events.Items(1));

    // Texts that may break a line are escaped, so each key stays on one line.
    const QByteArray bytes = dir.read(QStringLiteral("events.ini"));
    // Each escaped character becomes its own |TX...| mark: the carriage return turns into |TX958|
    // and the line feed into |TX959|, so the two stand side by side.
    EXPECT_TRUE(bytes.contains(
        "Name=Line one|TX958||TX959|line two|TX953| |TX951|tag|TX952| |TX954|1 |TX955|home\r\n"));
    EXPECT_TRUE(bytes.contains("DateStart=3/5/2005 9:00:07 AM\r\n"));
    EXPECT_TRUE(bytes.contains("DateFinish=1/31/2025\r\n"));
    EXPECT_TRUE(bytes.startsWith("[Config]\r\ncount=2\r\n[Event0]\r\nName="));
}

TEST_F(EventsFile, ShorterCollectionRemovesTheSectionsPastItsCount)
{
    for (int i = 0; i < 3; ++i)
        events.Add().Name = QStringLiteral("e%1").arg(i);
    events.SaveToFile(file);
    QByteArray bytes = dir.read(QStringLiteral("events.ini"));
    // The extra section lies far past the old count of 3 and is spelled in lower case, so the
    // cleanup cannot just walk from the new count to the old one or compare names by exact case.
    dir.write(QStringLiteral("events.ini"), bytes + "[event17]\r\nName=left by a crash\r\n");
    // The higher index goes first, as removing 0 shifts the rest down. What remains is e1, now at
    // index 0, and it is saved as [Event0].
    events.Remove(2);
    events.Remove(0);
    events.SaveToFile(file);
    bytes = dir.read(QStringLiteral("events.ini"));
    for (const char *gone : {"[Event1]", "[Event2]", "[event17]", "left by a crash"})
        EXPECT_FALSE(bytes.contains(gone)) << gone;
    TMyEvents loaded;
    loaded.LoadFromFile(file);
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Items(0).Name, QStringLiteral("e1"));
}

TEST_F(EventsFile, MissingKeysAndSectionsGiveTheReadingDefaults)
{
    // Three cases at once: keys that are absent, keys whose text does not parse, and a count of 2
    // with just one section behind it.
    dir.write(QStringLiteral("events.ini"),
        "[Config]\r\ncount=2\r\n[Event0]\r\nName=only a name\r\n"
        "DateStart=not a date\r\nSpkBeepFreq=12abc\r\n");
    events.Add().Name = QStringLiteral("replaced");
    events.LoadFromFile(file);
    ASSERT_EQ(events.Count(), 1); // a missing section is no event
    const TDateTime now = DateTimeFromQ(kNow);
    {
        const TMyEvent &e = events.Items(0);
        EXPECT_EQ(e.Name, QStringLiteral("only a name"));
        EXPECT_FALSE(e.Active);
        EXPECT_TRUE(e.DeleteAfter);
        EXPECT_TRUE(e.WindowsBeep);
        EXPECT_FALSE(e.RunPointer); // the stored value, not the new event's true
        EXPECT_FALSE(e.MarkAsDeleted);
        // A missing finish date becomes the current time, unlike the start date, which becomes 0
        // when its text cannot be read.
        EXPECT_EQ(e.DateFinish, now);
        EXPECT_EQ(e.DateStart, 0);
        EXPECT_EQ(e.DateLastM, 0);
        // The text 12abc is rejected as a whole; its leading 12 is not used.
        EXPECT_EQ(e.SpeakerBeepFreq, 1000);
        EXPECT_EQ(e.SpeakerBeepDur, 100);
        for (const QString &p : {e.Year, e.Month, e.Day, e.Hour, e.Minute, e.Second, e.Week, e.Days})
            EXPECT_EQ(p, QStringLiteral("*"));
        EXPECT_EQ(e.Param1, QString());
        EXPECT_EQ(e.LateMinutes, 0);
    }
}

TEST_F(EventsFile, LateMinutesIsBoundedAndAnOlderFileIsWrittenAsItWasRead)
{
    dir.write(QStringLiteral("events.ini"),
        "[Config]\r\ncount=3\r\n[Event0]\r\nName=older\r\n[Event1]\r\nName=huge\r\nLateMinutes=99999\r\n"
        "[Event2]\r\nName=negative\r\nLateMinutes=-5\r\n");
    events.LoadFromFile(file);
    ASSERT_EQ(events.Count(), 3);
    EXPECT_EQ(events.Items(0).LateMinutes, 0);
    EXPECT_EQ(events.Items(1).LateMinutes, 1440);
    EXPECT_EQ(events.Items(2).LateMinutes, 0);
    events.SaveToFile(file);
    const QByteArray bytes = dir.read(QStringLiteral("events.ini"));
    // Zero is left out when saving, so of the three events just the one bounded from 99999 to 1440
    // gets the key. The missing key reads as 0 again, which keeps the round trip intact.
    EXPECT_EQ(bytes.count("LateMinutes="), 1);
    EXPECT_TRUE(bytes.contains("LateMinutes=1440\r\n"));
}

TEST_F(EventsFile, UnreadableValuesAreToldWithFileEventAndKey)
{
    // With AIndex=2 the packed parts inside Param4 and Param5 are checked during loading too. In
    // Param5 the name clRed is accepted, and nocolour is the part that gets reported.
    dir.write(QStringLiteral("events.ini"),
        "[Config]\r\ncount=3\r\n"
        "[Event0]\r\nName=Backup\r\nEffortAll=zzz\r\nDateStart=someday\r\nRun=yes\r\n"
        "[Event1]\r\nName=Wake up\r\nAIndex=2\r\nParam4=Arial|10|zzz|\r\n"
        "[Event2]\r\nAIndex=2\r\nParam5=0|clRed|nocolour|0|1|clRed\r\n");
    events.LoadFromFile(file);
    ASSERT_EQ(events.Count(), 3);
    EXPECT_EQ(events.Items(0).EffortAll, 0);
    const QString where = file + QStringLiteral(": ");
    // Comparing the whole list also fixes the order and rules out extra messages. [Event2] has no
    // name, so its message goes straight from the section to the key.
    EXPECT_EQ(errors.texts,
        QStringList(
            {where + QStringLiteral("[Event0] \"Backup\" EffortAll: 'zzz' is not a valid integer value"),
                where + QStringLiteral("[Event0] \"Backup\" DateStart: 'someday' is not a valid date"),
                where + QStringLiteral("[Event0] \"Backup\" Run: 'yes' is not a valid integer value"),
                where + QStringLiteral("[Event1] \"Wake up\" Param4: 'zzz' is not a valid integer value"),
                where + QStringLiteral("[Event2] Param5: 'nocolour' is not a valid integer value")}));
}

TEST_F(EventsFile, DatesSurviveOnlyInReadableForms)
{
    // Written under a German locale, read under the English one: the locale form is lost and
    // takes the defaults; the fixed forms read under any locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TMyEvent &e = events.Add();
    e.DateStart = EncodeDateTime(QDate(2005, 3, 5), QTime(9, 0, 7));
    e.DateFinish = EncodeDateTime(QDate(2025, 1, 31));
    events.SaveToFile(file);
    // The default locale is shared by the whole process, so leaving German in place would also
    // change the date texts that other tests expect, such as 3/5/2005 9:00:07 AM.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(dir.read(QStringLiteral("events.ini")).contains("DateStart=05.03.2005 09:00:07\r\n"));

    TMyEvents loaded;
    loaded.LoadFromFile(file);
    EXPECT_EQ(loaded.Items(0).DateStart, 0);
    EXPECT_EQ(loaded.Items(0).DateFinish, DateTimeFromQ(kNow));

    dir.write(QStringLiteral("events.ini"),
        "[Config]\r\ncount=1\r\n[Event0]\r\n"
        "DateStart=2005-03-05 09:00:07\r\nDateFinish=2025-01-31\r\n");
    loaded.LoadFromFile(file);
    EXPECT_EQ(loaded.Items(0).DateStart, e.DateStart);
    EXPECT_EQ(loaded.Items(0).DateFinish, e.DateFinish);
}

TEST_F(EventsFile, FailuresKeepTheCollectionAndReachTheCaller)
{
    events.Add().Name = QStringLiteral("kept");
    try {
        events.LoadFromFile(dir.path()); // a folder, not a file
        ADD_FAILURE() << "a folder loaded";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(dir.path() + QStringLiteral(": "))) << qPrintable(e.message());
    }
    ASSERT_EQ(events.Count(), 1);
    dir.write(QStringLiteral("blocker"), "x");
    // The parent of the target path is an ordinary file, so the save cannot create anything there
    // and has to throw.
    EXPECT_THROW(events.SaveToFile(dir.file(QStringLiteral("blocker/events.ini"))), Error);

    TMyEvents none;
    // A file that does not exist counts as an empty collection, in contrast to the folder above,
    // which is an error.
    none.LoadFromFile(dir.file(QStringLiteral("missing.ini")));
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(EventsFile, DamagedCountReadsOnlyTheSectionsTheFileHolds)
{
    const test::TestData data;
    Options().LOGFILE = true;
    // The count is the largest 32-bit signed integer, so a loader that trusted it would try to
    // build over two billion events.
    const QByteArray original = "[Config]\r\ncount=2147483647\r\n[Event0]\r\nName=real\r\n";
    dir.write(QStringLiteral("events.ini"), original);
    events.LoadFromFile(file);
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(events.Items(0).Name, QStringLiteral("real"));
    EXPECT_EQ(dir.read(QStringLiteral("events.ini")), original); // reading writes nothing
    EXPECT_TRUE(data.log().contains("events.ini: the count says 2147483647 events, the file holds 1"));

    events.SaveToFile(file);
    const QByteArray saved = dir.read(QStringLiteral("events.ini"));
    EXPECT_TRUE(saved.startsWith("[Config]\r\ncount=1\r\n"));
    // A bound on the size shows that the new file grew with the one real event and not with the
    // damaged count.
    EXPECT_LT(saved.size(), 2000);
}

TEST_F(EventsFile, IdsArePerCollectionAndNeverReused)
{
    TMyEvent &first = events.Add();
    EXPECT_EQ(first.ID(), 0);
    EXPECT_TRUE(first.RunPointer);
    EXPECT_FALSE(first.MarkAsDeleted);
    EXPECT_FALSE(first.DeleteAfter);
    EXPECT_EQ(first.Year, QString());
    events.Add();
    events.Add();
    events.Remove(1);
    // IDs run 0, 1, 2 in order of adding. Removing index 1 takes away ID 1 and moves ID 2 down to
    // index 1, so an index must not be kept in place of an ID.
    EXPECT_EQ(events.IndexOfID(2), 1);
    EXPECT_EQ(events.IndexOfID(1), -1);
    events.Clear();
    // Clear does not reset the counter: 0 to 2 have been handed out, so the next event gets 3.
    EXPECT_EQ(events.Add().ID(), 3);
    EXPECT_THROW(events.Items(1), Error);
    EXPECT_THROW(events.Remove(-1), Error);
}

// Only a file someone else changed retires the IDs of the events read from it.
TEST_F(EventsFile, ReloadingWhatWasSavedKeepsTheIds)
{
    events.Add().Name = QStringLiteral("a");
    events.Add().Name = QStringLiteral("b");
    events.Remove(0);
    events.Add().Name = QStringLiteral("c");
    // The events were numbered 0, 1 and 2, and the first is gone, so these are 1 and 2. Numbering
    // from the file's positions would give 0 and 1 and be caught.
    const std::vector<int> ids {events.IDOf(0), events.IDOf(1)};
    const std::shared_ptr<TMyEvent> held = events.Item(0);
    events.SaveToFile(file);
    events.LoadFromFile(file);
    ASSERT_EQ(events.Count(), 2);
    EXPECT_EQ(events.IDOf(0), ids[0]);
    EXPECT_EQ(events.IDOf(1), ids[1]);
    EXPECT_EQ(events.Items(0).ID(), ids[0]);
    EXPECT_EQ(events.Items(1).Name, QStringLiteral("c"));
    EXPECT_NE(events.Item(0), held) << "the events are new objects";
    EXPECT_EQ(held->Name, QStringLiteral("b")) << "one held across the reload stays valid";

    const QByteArray saved = dir.read(QStringLiteral("events.ini"));
    QByteArray changed = saved;
    changed.replace("Name=c", "Name=d");
    struct Case {
        const char *what;
        std::function<void()> change;
        bool keeps;
    };
    // The rows run in this order on one collection. The last row shows that loading a foreign file
    // does not make the collection forget what it saved itself: the same bytes bring the old IDs
    // back.
    const Case cases[] = {
        {"the same bytes again", [&] { dir.write(QStringLiteral("events.ini"), saved); }, true},
        {"an edit from outside", [&] { dir.write(QStringLiteral("events.ini"), changed); }, false},
        {"the saved file back after it", [&] { dir.write(QStringLiteral("events.ini"), saved); }, true},
    };
    for (const Case &c : cases) {
        c.change();
        events.LoadFromFile(file);
        ASSERT_EQ(events.Count(), 2) << c.what;
        EXPECT_EQ(events.IDOf(0) == ids[0] && events.IDOf(1) == ids[1], c.keeps) << c.what;
    }

    // Changed in memory after the save: a reload gives back what the save wrote, with its IDs.
    events.Clear();
    events.LoadFromFile(file);
    EXPECT_EQ(events.IDOf(1), ids[1]);
    events.Remove(0);
    // This save replaces the remembered state with a single event, so the reload below drops the
    // one added afterwards and gives the survivor its ID again.
    events.SaveToFile(file);
    events.Add();
    events.LoadFromFile(file);
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(events.IDOf(0), ids[1]);
}

TEST(DescribeEvent, NamesActionTypeStartDeadlineAndDoneRule)
{
    struct Case {
        int action, schedule;
        bool startType, deadline, finishType, deleteAfter;
        const char *text;
    };
    // The flags pick the wording: startType replaces the start date by the program start, and with
    // a deadline finishType chooses between a number of runs and a finish date. Without a deadline
    // neither is named, as in the second and fourth rows.
    const Case cases[] = {
        {4, 0, false, true, true, false,
            "dial up, once, use schedule, start 01 apr 2005 08:30:00, after 3 times, "},
        {2, 3, false, false, false, false, "show message, daily, use schedule, start 01 apr 2005 08:30:00, "},
        {3, 5, true, true, false, true,
            "play sound, monthly, execute at start of program, finish 31 dec 2005, "
            "delete when done, "},
        {9, 6, true, false, false, false, "synchronize time, annually, execute at start of program, "},
    };
    for (const Case &c : cases) {
        TMyEvents events;
        TMyEvent &e = events.Add();
        e.EventActIndex = c.action;
        e.EventSchIndex = c.schedule;
        e.StartType = c.startType;
        e.Deadline = c.deadline;
        e.FinishType = c.finishType;
        e.DeleteAfter = c.deleteAfter;
        e.EffortAll = 3;
        e.DateStart = EncodeDateTime(QDate(2005, 4, 1), QTime(8, 30));
        e.DateFinish = EncodeDateTime(QDate(2005, 12, 31));
        EXPECT_EQ(events.DescribeEvent(0), QString::fromLatin1(c.text));
    }
}

TEST(EventExecutorLog, LogsActiveEventsWithTheirParameters)
{
    test::TestData data;
    test::FakeClock clock(kNow);
    TMyEvent e;
    e.EventActIndex = 2;
    e.Param1 = QStringLiteral("Hello");
    e.Param2 = QStringLiteral("1");
    e.Param3 = QStringLiteral(" 0 ");
    e.Param4 = QStringLiteral("  ");
    // All eight parameters are followed by a space, even when they add no text. Param3 is just a 0
    // between blanks and Param4 is blank, so both count as empty; with the four unset ones that
    // makes six spaces after "Hello 1 ".
    const QString expected
        = QStringLiteral("Event has occurred : Show message Hello 1 ") + QString(6, QLatin1Char(' '));
    EXPECT_EQ(EventLogText(e), expected);

    LogEventExecutor executor;
    executor.ExecuteEvent(e); // inactive: nothing
    EXPECT_TRUE(data.log().isEmpty());
    e.Active = true;
    executor.ExecuteEvent(e);
    EXPECT_EQ(data.log(), "06.05.2024 09:30:15  " + expected.toUtf8() + "\r\n");
}
