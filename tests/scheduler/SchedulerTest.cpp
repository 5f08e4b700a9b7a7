/*
 * Runs the scheduler against a fake clock, so that hours of ticks pass in an instant and the
 * moment of a run can be checked to the second. A test fills a collection of events, moves the
 * clock and calls the tick; the tick hands due events to an executor that notes their name and the
 * clock's time and may then run a hook standing for the action. Saves go to an events file in a
 * test directory and messages to a fake notifier, and both are checked beside the runs. An event
 * that becomes done is saved and the collection rebuilt from the file, so a test has to fetch its
 * events again after that.
 */
#include "scheduler/Scheduler.h"
#include "platform/Error.h"
#include "scheduler/EventExecutor.h"
#include "scheduler/EventSchedule.h"
#include "scheduler/MyEvents.h"
#include "support/Fakes.h"

#include <QTimeZone>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace zt;

namespace {

QDateTime at(const char *hms) // a moment of 6 May 2024
{
    return QDateTime(
        QDate(2024, 5, 6), QTime::fromString(QString::fromLatin1(hms), QStringLiteral("HH:mm:ss")));
}

// Records each call; "runs" are the calls for active events, which would perform an action.
class RecordingExecutor final : public EventExecutor {
public:
    // An inactive event raises `calls` but adds nothing to `runs`, which lets a test tell an event
    // that is merely counted from one that acts.
    void ExecuteEvent(TMyEvent &e) override
    {
        ++calls;
        if (e.Active)
            runs.push_back(
                e.Name + QLatin1Char('@') + zt::clock().now().toString(QStringLiteral("HH:mm:ss")));
        // The hook comes after the record, so an action that throws, renames its event or empties
        // the collection still leaves its run in the list under the old name.
        if (hook)
            hook(e);
    }
    // With holdRuns, each action stays under way until the test clears `held`.
    void StartEvent(TMyEvent &e, const ActionRun &run) override
    {
        // Holding a copy of the run is what keeps the action under way; when the last copy goes,
        // the action has ended. Without holdRuns nothing is kept, so the action ends with this
        // call.
        if (holdRuns)
            held.push_back(run);
        ExecuteEvent(e);
    }
    int calls = 0;
    QStringList runs;
    std::function<void(TMyEvent &)> hook;
    bool holdRuns = false;
    std::vector<ActionRun> held;
};

// The order of the members matters: the scheduler works on the same events, executor and options
// that the tests change later, so it is declared last, built after them and destroyed before them.
class Scheduler : public ::testing::Test {
protected:
    Scheduler()
    {
        // The options are filled in after the scheduler has been built, and tests alter them
        // further. That works because the scheduler reads this same object when it ticks and
        // writes to it too, as when it clears FirstTick.
        options.EventsFile = data.dir().file(QStringLiteral("events.ini"));
        options.FirstTick = false;
        // With a pump that does nothing, ticks inside ticks come from the hooks alone.
        scheduler.setMessagePump([] {});
    }

    // An active event due at every moment whose second and minute match.
    TMyEvent &add(const char *name, const char *second, const char *minute = "*")
    {
        // The reference is good until a reload: once an event with DeleteAfter is done, the
        // collection is rebuilt from the file, and the event must be looked up again by position
        // or ID.
        TMyEvent &e = events.Add();
        e.Name = QString::fromLatin1(name);
        e.Active = true;
        e.Year = e.Month = e.Week = e.Day = e.Hour = e.Days = QStringLiteral("*");
        e.Second = QString::fromLatin1(second);
        e.Minute = QString::fromLatin1(minute);
        return e;
    }
    // One tick per second from the clock's moment up to and including the last one.
    void tickThrough(const char *last)
    {
        // The clock ends one second past `last`, so a second call goes on with the next second and
        // tests none twice: after "10:02:00" the clock stands at 10:02:01.
        for (const QDateTime end = at(last); clock.now() <= end; clock.advance(1))
            scheduler.EventsTick();
    }
    // Empty as long as no save has taken place, which is how tests check that nothing was written.
    QByteArray file() const { return data.dir().read(QStringLiteral("events.ini")); }

    test::TestData data;
    // The start lies two seconds before a full hour, so a few ticks cross the change of second,
    // minute and hour together.
    test::FakeClock clock {at("09:59:58")};
    test::FakeNotifier notices;
    TMyEvents events;
    RecordingExecutor executor;
    TOptions options;
    TScheduler scheduler {events, executor, options};
};

} // namespace

TEST_F(Scheduler, MinutelyEventRunsAtTheFirstTickOfEachDueMinute)
{
    // A second of "*" matches all sixty seconds of a due minute, yet the event runs once in it. It
    // therefore runs at 09:59:58, where the ticks begin, and next at 10:00:00.
    add("every", "*", "*/1");
    add("quarter", "*", "*/15");
    add("even seconds", "*/2", "0"); // re-armed by each tick at which it is not due
    tickThrough("10:16:30");
    QStringList expected = {QStringLiteral("every@09:59:58")};
    // Minutes 0 to 16 give 17 runs; the last tick, at 10:16:30, lies in a minute that has already
    // had its run.
    for (int m = 0; m <= 16; ++m)
        expected << QStringLiteral("every@10:%1:00").arg(m, 2, 10, QLatin1Char('0'));
    for (int s = 0; s < 60; s += 2)
        expected << QStringLiteral("even seconds@10:00:%1").arg(s, 2, 10, QLatin1Char('0'));
    expected << QStringLiteral("quarter@10:00:00") << QStringLiteral("quarter@10:15:00");
    QStringList runs = executor.runs;
    // Both lists are sorted because the expected one is built event by event, while the runs are
    // noted in order of time.
    runs.sort();
    expected.sort();
    EXPECT_EQ(runs, expected);
    EXPECT_FALSE(file().size()); // nothing became done: nothing saved
}

TEST_F(Scheduler, OnceEventRunsInItsSecondAndIsThenDone)
{
    TMyEvent &e = add("once", "5", "0");
    // With year, month, day, hour, minute and second all fixed, a single moment matches: 10:00:05
    // on 6 May 2024.
    e.Year = QStringLiteral("2024");
    e.Month = QStringLiteral("5");
    e.Day = QStringLiteral("6");
    e.Hour = QStringLiteral("10");
    e.DeleteAfter = true;
    // Taken before the ticks, because `e` must not be used once the finished event has made the
    // collection reload.
    const int oldId = e.ID();
    tickThrough("10:02:00");
    EXPECT_EQ(executor.runs, QStringList {QStringLiteral("once@10:00:05")});
    ASSERT_EQ(events.Count(), 1);
    const TMyEvent &reloaded = events.Items(0);
    EXPECT_EQ(reloaded.ID(), oldId); // saved, then rebuilt from the file under its ID
    EXPECT_FALSE(reloaded.Active);
    EXPECT_TRUE(reloaded.MarkAsDeleted);
    EXPECT_EQ(DateTimeToQ(reloaded.DateLastM), at("10:00:05"));
    EXPECT_TRUE(file().contains("Deleted=1"));
}

// A window's list of the events holds their IDs while the scheduler saves and reloads.
TEST_F(Scheduler, IdsHeldByAListStillFindTheirEventsAfterOneIsDone)
{
    // The order of the runs is not the order of the list: "done soon" runs at 10:00:05, "nested"
    // at 10:00:10 and "next" at 10:00:30. The first two each become done, so the list has to
    // survive two reloads.
    add("done soon", "5", "0").DeleteAfter = true;
    add("next", "30", "0");
    add("nested", "10", "0").DeleteAfter = true;
    // An action that runs ticks inside itself makes the reload wait for the outermost tick.
    executor.hook = [this](TMyEvent &e) {
        if (e.Name == QLatin1String("nested")) {
            // The action starts at 10:00:10 and the inner tick tests 10:00:11; the loop of the
            // outer ticks then goes on at 10:00:12.
            clock.advance(1);
            scheduler.EventsTick();
        }
    };
    std::vector<int> list;
    for (int p = 0; p < events.Count(); ++p)
        list.push_back(events.IDOf(p));

    tickThrough("10:00:20");
    ASSERT_EQ(executor.runs.size(), 2);
    ASSERT_EQ(events.Count(), 3);
    for (size_t row = 0; row < list.size(); ++row)
        EXPECT_EQ(events.IndexOfID(list[row]), int(row)) << row;

    // Edit the next event by its ID, as its editor would: the tick runs it as edited.
    TMyEvent &next = events.Items(events.IndexOfID(list[1]));
    EXPECT_EQ(next.Name, QStringLiteral("next"));
    next.Name = QStringLiteral("edited");
    tickThrough("10:00:30");
    EXPECT_EQ(executor.runs.last(), QStringLiteral("edited@10:00:30"));
}

TEST_F(Scheduler, AfterDeadlineRunsNTimesThenEndsWithoutRunning)
{
    TMyEvent &e = add("twice", "*", "*/1");
    // With Deadline set, FinishType true ends the event after EffortAll runs; false, as in the end
    // date test below, ends it after the day in DateFinish.
    e.Deadline = e.FinishType = e.DeleteAfter = true;
    e.EffortAll = 2;
    clock.set(at("10:00:00"));
    // Both runs are over by 10:01:00, but using up the last one does not yet end the event: the
    // file is still empty after the tick at 10:01:58. The end comes in the ticks that follow, and
    // the executor is not called a third time for it.
    tickThrough("10:01:58");
    EXPECT_EQ(
        executor.runs, (QStringList {QStringLiteral("twice@10:00:00"), QStringLiteral("twice@10:01:00")}));
    EXPECT_TRUE(file().isEmpty());
    tickThrough("10:03:30");
    EXPECT_EQ(executor.runs.size(), 2);
    EXPECT_EQ(executor.calls, 2);
    const TMyEvent &r = events.Items(0);
    EXPECT_EQ(r.EffortWas, 2);
    EXPECT_FALSE(r.Active);
    EXPECT_TRUE(r.MarkAsDeleted);
    EXPECT_TRUE(file().contains("Deleted=1"));
}

TEST_F(Scheduler, DeleteAfterWithoutDeadlineRunsOnce)
{
    TMyEvent &e = add("one shot", "*", "*/1");
    e.DeleteAfter = true;
    clock.set(at("10:00:00"));
    // The schedule is due in each of the six minutes from 10:00 to 10:05. DeleteAfter without
    // Deadline makes the first run the last.
    tickThrough("10:05:00");
    EXPECT_EQ(executor.runs, QStringList {QStringLiteral("one shot@10:00:00")});
    EXPECT_EQ(executor.calls, 1);
    EXPECT_TRUE(events.Items(0).MarkAsDeleted);
    EXPECT_FALSE(events.Items(0).Active);
    EXPECT_TRUE(file().contains("Deleted=1"));
}

TEST_F(Scheduler, EndDateIsTheLastDayOnWhichTheEventRuns)
{
    struct Case {
        int finishOffsetDays;
        bool runs;
    };
    // An end date of 5 May stops the event on 6 May, while 6 and 7 May let it run.
    for (const Case c : {Case {-1, false}, Case {0, true}, Case {1, true}}) {
        TMyEvents local;
        RecordingExecutor rec;
        TOptions opts = options;
        // Each case gets a scheduler of its own, so no earlier tick is remembered from the case
        // before. Its events, executor and options are declared first because it has to go before
        // them.
        TScheduler s(local, rec, opts);
        s.setMessagePump([] {});
        TMyEvent &e = local.Add();
        e.Active = true;
        e.Year = e.Month = e.Week = e.Day = e.Hour = e.Minute = e.Second = e.Days = QStringLiteral("*");
        e.Deadline = true;
        e.FinishType = false;
        // The end date is stored as midnight at the start of its day, yet the last second of that
        // day still runs. The test is therefore by day: compared as plain moments, 23:59:59 would
        // already be past the end.
        e.DateFinish = EncodeDateTime(QDate(2024, 5, 6).addDays(c.finishOffsetDays));
        clock.set(at("23:59:59"));
        s.EventsTick();
        EXPECT_EQ(rec.runs.size(), c.runs ? 1 : 0) << c.finishOffsetDays;
        EXPECT_EQ(e.Active, c.runs) << c.finishOffsetDays;
        EXPECT_FALSE(e.MarkAsDeleted); // DeleteAfter is off: inactive, not done
    }
}

TEST_F(Scheduler, InactiveEventsCountRunsWithoutActing)
{
    TMyEvent &e = add("inactive", "*", "*/1");
    e.Active = false;
    e.Deadline = e.FinishType = true;
    e.EffortAll = 5;
    clock.set(at("10:00:00"));
    // Seven minutes are due, 10:00 to 10:06, but the count stops at EffortAll, 5. An inactive
    // event thus uses up its runs and gets its last-run date just as an active one does.
    tickThrough("10:06:30");
    EXPECT_TRUE(executor.runs.isEmpty());
    EXPECT_EQ(executor.calls, 5);
    EXPECT_EQ(events.Items(0).EffortWas, 5);
    EXPECT_GT(events.Items(0).DateLastM, 0);
}

TEST_F(Scheduler, FirstTickTestsTheStartMoment)
{
    TMyEvent &e = add("once", "5", "0");
    e.Hour = QStringLiteral("10");
    options.FirstTick = true;
    options.StartMoment = at("10:00:05");
    // The clock is already two seconds past the due second. The event runs only because the first
    // tick tests StartMoment, 10:00:05, in place of the clock's moment.
    clock.set(at("10:00:07"));
    tickThrough("10:00:20");
    EXPECT_FALSE(options.FirstTick);
    EXPECT_EQ(executor.runs, QStringList {QStringLiteral("once@10:00:07")});
    EXPECT_EQ(DateTimeToQ(e.DateLastM), at("10:00:07")); // the wall clock, not the tested moment
}

TEST_F(Scheduler, LateTicksCatchUpSkippedSecondsButNotLongGaps)
{
    add("at 05", "5", "0");
    add("at 02:30", "30", "2");
    add("each minute", "*", "*");
    // The tick at 10:00:06 also tests the skipped 10:00:05 and so finds "at 05". The second
    // 10:00:59 has nothing new to test. From there to 10:05:00 is 241 seconds, too long to catch
    // up, so "at 02:30" is passed over and "each minute" runs once, for 10:05:00 itself.
    for (const char *t : {"10:00:04", "10:00:06", "10:00:59", "10:00:59", "10:05:00"}) {
        clock.set(at(t));
        scheduler.EventsTick();
    }
    EXPECT_EQ(executor.runs,
        (QStringList {QStringLiteral("each minute@10:00:04"), QStringLiteral("at 05@10:00:06"),
            QStringLiteral("each minute@10:05:00")}));
    EXPECT_TRUE(data.log().contains("241 seconds passed since the previous tick"));
    // The clock set back: the earlier moment is tested, nothing replayed.
    clock.set(at("09:00:00"));
    scheduler.EventsTick();
    EXPECT_EQ(scheduler.lastMoment(), at("09:00:00"));
}

TEST_F(Scheduler, ErrorsAreReportedAndTheNextTickGoesOn)
{
    // A plain file named "blocker" stands where the path needs a directory, so the events file
    // cannot be created and the save fails.
    data.dir().write(QStringLiteral("blocker"), "x");
    options.EventsFile = data.dir().file(QStringLiteral("blocker/events.ini"));
    add("done at once", "*").DeleteAfter = true;
    add("throws", "*");
    add("after the throw", "*");
    executor.hook = [](TMyEvent &e) {
        // RunPointer is already false when the action starts, so a throw cannot make the event due
        // again in the same minute. EffortWas is still 0 in the first run, and the hook raises it
        // itself because the throw cuts the run short; a later run would not throw.
        if (e.Name == QLatin1String("throws") && e.RunPointer == false && e.EffortWas++ == 0)
            throw Error(QStringLiteral("action failed"));
    };
    clock.set(at("10:00:00"));
    scheduler.EventsTick();
    ASSERT_EQ(notices.texts.size(), 1);
    EXPECT_EQ(notices.titles.first(), QStringLiteral("Zentick - Error"));
    EXPECT_EQ(notices.texts.first(), QStringLiteral("action failed"));
    EXPECT_EQ(executor.runs.size(), 2); // the tick ended at the failing event
    clock.advance(1);
    scheduler.EventsTick(); // the event after it runs now, and the owed save fails
    EXPECT_TRUE(executor.runs.contains(QStringLiteral("after the throw@10:00:01")));
    ASSERT_EQ(notices.texts.size(), 2);
    // A failed save brings no reload: the three events stay in memory, and the first keeps its
    // done mark although the file does not have it.
    EXPECT_EQ(events.Count(), 3);
    EXPECT_TRUE(events.Items(0).MarkAsDeleted);
    clock.advance(1);
    scheduler.EventsTick(); // a failed save is not tried again every second
    EXPECT_EQ(notices.texts.size(), 2);
}

TEST_F(Scheduler, NestedTicksKeepEveryDoneMark)
{
    TMyEvent &outer = add("outer", "0", "0");
    outer.DeleteAfter = true;
    TMyEvent &inner = add("inner", "1", "0");
    inner.DeleteAfter = true;
    add("later", "*/1", "0"); // after the others: the outer tick reaches it after the reload was due
    // The action of "outer" keeps the interface working for two seconds; ticks run inside it.
    executor.hook = [this](TMyEvent &e) {
        // The inner ticks call this hook again for "inner" and "later"; returning here keeps them
        // from starting further ticks of their own.
        if (e.Name != QLatin1String("outer"))
            return;
        scheduler.EventsTick(); // same second: tests nothing
        clock.advance(1);
        scheduler.EventsTick(); // "inner" runs and is done: saved now, reloaded later
        // The event whose action is running must still be at its place in the collection. A reload
        // at this point would replace it under the outer tick.
        EXPECT_EQ(events.Items(0).ID(), e.ID());
        // A second collection reads the file itself, so the check sees what was saved and not what
        // is in memory.
        TMyEvents saved;
        saved.LoadFromFile(options.EventsFile);
        // Inside a lambda, a failed ASSERT leaves only the lambda; the outer tick and the rest of
        // the test still go on.
        ASSERT_EQ(saved.Count(), 3);
        EXPECT_TRUE(saved.Items(0).MarkAsDeleted); // saved as done while its action still runs
        clock.advance(1);
    };
    clock.set(at("10:00:00"));
    scheduler.EventsTick();
    EXPECT_EQ(events.Count(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(events.Items(i).MarkAsDeleted) << i;
        EXPECT_FALSE(events.Items(i).Active) << i;
    }
    tickThrough("10:01:05");
    EXPECT_EQ(executor.runs.filter(QStringLiteral("outer")).size(), 1);
    EXPECT_EQ(executor.runs.filter(QStringLiteral("inner")).size(), 1);
    // The last state of the file counts as well: a save by the outer tick must not write back a
    // copy in which "inner" is not yet done.
    TMyEvents fromFile;
    fromFile.LoadFromFile(options.EventsFile);
    EXPECT_TRUE(fromFile.Items(0).MarkAsDeleted);
    EXPECT_TRUE(fromFile.Items(1).MarkAsDeleted);
}

// An action still under way (a mail server slow to answer) keeps its event from running
// again, across its due moments; once it has ended the event runs at its next due moment.
TEST_F(Scheduler, AnEventWhoseActionIsStillRunningIsNotDueAgain)
{
    add("minute", "*", "*/1");
    add("ten", "*/10", "*");
    executor.holdRuns = true;
    clock.set(at("10:00:00"));
    // Over these two and a half minutes "minute" would fall due twice more and "ten" fifteen times
    // more, but each is passed over while its first run is held.
    tickThrough("10:02:30");
    EXPECT_EQ(
        executor.runs, (QStringList {QStringLiteral("minute@10:00:00"), QStringLiteral("ten@10:00:00")}));
    executor.holdRuns = false;
    // The clock stands at 10:02:31 here. "minute" matches that second too but does not start in
    // the middle of a minute: it waits for 10:03:00, while "ten" goes on at 10:02:40.
    executor.held.clear(); // the actions end
    tickThrough("10:03:10");
    EXPECT_EQ(executor.runs,
        (QStringList {QStringLiteral("minute@10:00:00"), QStringLiteral("ten@10:00:00"),
            QStringLiteral("ten@10:02:40"), QStringLiteral("ten@10:02:50"), QStringLiteral("minute@10:03:00"),
            QStringLiteral("ten@10:03:00"), QStringLiteral("ten@10:03:10")}));
}

TEST_F(Scheduler, AnActionThatEmptiesTheCollectionEndsTheTickSafely)
{
    add("clears", "*");
    add("second", "*");
    executor.hook = [this](TMyEvent &e) {
        events.Clear();
        e.Name = QStringLiteral("still valid"); // the tick still holds it
    };
    clock.set(at("10:00:00"));
    scheduler.EventsTick();
    // "second" was due in the same second, but it left the collection before the tick reached it,
    // so it does not run.
    EXPECT_EQ(executor.runs, QStringList {QStringLiteral("clears@10:00:00")});
    EXPECT_TRUE(notices.texts.isEmpty());
}

// A start event runs once at start and then on its schedule like any other; the begin does not
// hold it back, and the start run counts for the due period the start lies in.
TEST_F(Scheduler, StartEventsRunAtStartAndOnTheirSchedule)
{
    TMyEvent &daily = add("daily", "0", "0");
    daily.Hour = QStringLiteral("10");
    daily.StartType = true;
    daily.DateStart = EncodeDateTime(QDate(2030, 1, 1));
    TMyEvent &once = add("at start", "*");
    once.StartType = true;
    once.DeleteAfter = true;
    // The run at start is the first of two and counts for minute 09:59, so 09:59:59 brings none.
    // The second comes at 10:00:00, and at 10:01:00 no run is left.
    TMyEvent &counted = add("twice", "*");
    counted.StartType = true;
    counted.Deadline = counted.FinishType = true;
    counted.EffortAll = 2;
    scheduler.RunStartEvents();
    tickThrough("10:01:00");
    EXPECT_EQ(executor.runs,
        (QStringList {QStringLiteral("daily@09:59:58"), QStringLiteral("at start@09:59:58"),
            QStringLiteral("twice@09:59:58"), QStringLiteral("daily@10:00:00"),
            QStringLiteral("twice@10:00:00")}));
    EXPECT_TRUE(events.Items(1).MarkAsDeleted);
    EXPECT_TRUE(file().contains("Deleted=1"));
    EXPECT_EQ(events.Items(2).EffortWas, 2);
    EXPECT_FALSE(events.Items(2).Active);
    scheduler.RunStartEvents(); // a later program start: the done and the used-up ones stay so
    // The ticks left the clock at 10:01:01. Of the three start events only "daily" is neither done
    // nor used up, so it adds the sixth run.
    EXPECT_EQ(executor.runs.size(), 6);
    EXPECT_EQ(executor.runs.last(), QStringLiteral("daily@10:01:01"));
}

TEST_F(Scheduler, AScheduledEventWaitsForItsBegin)
{
    add("begins", "*/10").DateStart = EncodeDateTime(QDate(2024, 5, 6), QTime(10, 0, 30));
    clock.set(at("10:00:00"));
    // The seconds 0, 10 and 20 match the schedule but lie before the begin; the begin itself,
    // 10:00:30, already counts.
    tickThrough("10:00:50");
    EXPECT_EQ(executor.runs,
        (QStringList {QStringLiteral("begins@10:00:30"), QStringLiteral("begins@10:00:40"),
            QStringLiteral("begins@10:00:50")}));
}

// The next run of each schedule type, and each reason for none, checked against what the tick
// actually runs first: ticked second by second from the start (or from shortly before a run
// far ahead, with the search backwards showing nothing due between).
TEST_F(Scheduler, NextRunIsTheFirstRunOfTheTick)
{
    const auto moment = [](const char *text) {
        return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    const auto value = [&](const char *text) { return DateTimeFromQ(moment(text)); };
    // The editor's inputs, with the ones a type reads set.
    struct In : TScheduleInputs {
        In(QDate d, QTime t)
        {
            date = d;
            time = t;
        }
        In &every(int n, int m = 0)
        {
            // The method has the same name as the field and hides it, so the field needs its class
            // name in front.
            TScheduleInputs::every = n;
            minute = m;
            return *this;
        }
        In &on(std::initializer_list<int> ticked)
        {
            // Days are written from 1 for Monday while the array starts at 0: Tuesday, 2, sets
            // entry 1.
            for (int n : ticked)
                dailyDays[size_t(n - 1)] = true;
            return *this;
        }
        In &weekly(int d)
        {
            weekday = d;
            return *this;
        }
        In &monthly(int d)
        {
            monthDay = d;
            return *this;
        }
    };
    struct Case {
        const char *what;
        int type;
        TScheduleInputs in;
        const char *from;
        const char *next; // nullptr: never
        TNeverRuns why;
        // Applied after the schedule has been encoded, so it can set what the inputs do not offer,
        // such as a begin, an end, a run count or an impossible date.
        std::function<void(TMyEvent &)> tweak = {};
    };
    const QTime ten(10, 0), eight(8, 0);
    // Some expected moments need working out. Every six hours at :30 means 0:30, 6:30, 12:30 and
    // 18:30, so 13:00 leads to 18:30. June has no 31st, so the monthly run moves to July. 2100 is
    // no leap year, so 29 February goes from 2096 to 2104. A begin at 10:00:01 on 8 May misses
    // that day's 10:00:00 by a second and leaves 9 May.
    const Case cases[] = {
        {"once", stOnce, In(QDate(2024, 5, 6), QTime(10, 0, 5)), "2024-05-06 09:59:58", "2024-05-06 10:00:05",
            TNeverRuns::No},
        {"once, passed", stOnce, In(QDate(2024, 5, 6), QTime(9, 0)), "2024-05-06 09:59:58", nullptr,
            TNeverRuns::NotAgain},
        {"minutely 15", stMinutely, In({}, {}).every(15), "2024-05-06 10:01:10", "2024-05-06 10:15:00",
            TNeverRuns::No},
        {"hourly 6 at :30", stHourly, In({}, {}).every(6, 30), "2024-05-06 13:00:00", "2024-05-06 18:30:00",
            TNeverRuns::No},
        {"daily Tue Thu", stDaily, In({}, eight).on({2, 4}), "2024-05-06 09:00:00", "2024-05-07 08:00:00",
            TNeverRuns::No},
        {"daily, a second ahead", stDaily, In({}, QTime(9, 59, 59)), "2024-05-06 09:59:58",
            "2024-05-06 09:59:59", TNeverRuns::No},
        {"weekly Sunday", stWeekly, In({}, QTime(7, 30)).weekly(7), "2024-05-06 09:00:00",
            "2024-05-12 07:30:00", TNeverRuns::No},
        {"monthly 31st skips June", stMonthly, In({}, QTime(12, 0)).monthly(31), "2024-05-31 12:00:01",
            "2024-07-31 12:00:00", TNeverRuns::No},
        {"monthly day 0", stMonthly, In({}, ten).monthly(0), "2024-05-06 09:59:58", nullptr,
            TNeverRuns::NoSuchMoment},
        {"yearly 29 Feb", stAnnually, In(QDate(2024, 2, 29), QTime(6, 0)), "2024-03-01 00:00:00",
            "2028-02-29 06:00:00", TNeverRuns::No},
        {"yearly 29 Feb over 2100", stAnnually, In(QDate(2024, 2, 29), QTime(6, 0)), "2096-03-01 00:00:00",
            "2104-02-29 06:00:00", TNeverRuns::No},
        {"30 February", stOnce, In(QDate(2025, 3, 30), ten), "2024-05-06 09:59:58", nullptr,
            TNeverRuns::NoSuchMoment, [](TMyEvent &e) { e.Month = QStringLiteral("2"); }},
        {"begin ahead", stDaily, In({}, ten), "2024-05-06 09:59:58", "2024-05-09 10:00:00", TNeverRuns::No,
            [&](TMyEvent &e) { e.DateStart = value("2024-05-08 10:00:01"); }},
        {"begin passed", stDaily, In({}, ten), "2024-05-06 09:59:58", "2024-05-06 10:00:00", TNeverRuns::No,
            [&](TMyEvent &e) { e.DateStart = value("2024-05-06 09:00:00"); }},
        {"start event, begin ignored", stDaily, In({}, ten), "2024-05-06 09:59:58", "2024-05-06 10:00:00",
            TNeverRuns::No,
            [&](TMyEvent &e) {
                e.StartType = true;
                e.DateStart = value("2030-01-01 00:00:00");
            }},
        {"runs used up", stMinutely, In({}, {}).every(1), "2024-05-06 09:59:58", nullptr,
            TNeverRuns::RunsUsedUp,
            [](TMyEvent &e) {
                e.Deadline = e.FinishType = true;
                e.EffortAll = e.EffortWas = 3;
            }},
        {"one run left", stMinutely, In({}, {}).every(1), "2024-05-06 09:59:58", "2024-05-06 09:59:58",
            TNeverRuns::No,
            [](TMyEvent &e) {
                e.Deadline = e.FinishType = true;
                e.EffortAll = 3;
                // Two of three runs are used, so one is left. It is due at the very second the
                // search starts from: that second belongs to the search.
                e.EffortWas = 2;
            }},
        {"inactive", stMinutely, In({}, {}).every(1), "2024-05-06 09:59:58", nullptr, TNeverRuns::Inactive,
            [](TMyEvent &e) { e.Active = false; }},
        {"done", stMinutely, In({}, {}).every(1), "2024-05-06 09:59:58", nullptr, TNeverRuns::Done,
            [](TMyEvent &e) { e.MarkAsDeleted = true; }},
        {"end date today", stDaily, In({}, ten), "2024-05-06 09:59:58", "2024-05-06 10:00:00", TNeverRuns::No,
            [&](TMyEvent &e) {
                e.Deadline = true;
                e.DateFinish = value("2024-05-06 00:00:00");
            }},
        {"end date passed", stDaily, In({}, ten), "2024-05-06 09:59:58", nullptr, TNeverRuns::DeadlinePassed,
            [&](TMyEvent &e) {
                e.Deadline = true;
                e.DateFinish = value("2024-05-05 00:00:00");
            }},
        {"begin after end date", stDaily, In({}, ten), "2024-05-06 09:59:58", nullptr,
            TNeverRuns::BeginAfterDeadline,
            [&](TMyEvent &e) {
                e.Deadline = true;
                e.DateFinish = value("2024-05-08 00:00:00");
                e.DateStart = value("2024-05-10 00:00:00");
            }},
        {"disarmed in its minute", stMinutely, In({}, {}).every(1), "2024-05-06 10:00:20",
            "2024-05-06 10:01:00", TNeverRuns::No, [](TMyEvent &e) { e.RunPointer = false; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TMyEvents one;
        TMyEvent &e = one.Add();
        e.Name = QString::fromLatin1(c.what);
        e.Active = true;
        EncodeSchedule(e, c.type, c.in);
        if (c.tweak)
            c.tweak(e);
        const QDateTime from = moment(c.from);
        TNeverRuns why = TNeverRuns::No;
        const std::optional<QDateTime> next = NextRun(e, from, &why);
        EXPECT_EQ(why, c.why);
        ASSERT_EQ(next.has_value(), c.next != nullptr);
        // Where no run is expected, the ticks watch the two minutes after the start instead.
        const QDateTime expected = c.next ? moment(c.next) : from.addSecs(120);
        if (next) {
            EXPECT_EQ(*next, expected);
        }
        if (c.next && from.secsTo(expected) > 120) { // nothing due between, searching backwards
            // Moments before the begin can match the schedule without causing a run, such as 6 May
            // 10:00 in "begin ahead", so the search starts at the begin. Going one second further
            // back brings the first second itself into the span.
            const QDateTime begin = BeforeBegin(e, DateTimeFromQ(from)) ? DateTimeToQ(e.DateStart) : from;
            EXPECT_FALSE(LastDueBetween(e, begin.addSecs(-1), expected, 4000).isValid());
        }
        executor.runs.clear();
        TOptions o;
        o.EventsFile = options.EventsFile;
        o.FirstTick = false;
        TScheduler tick(one, executor, o);
        tick.setMessagePump([] {});
        // At most the last 120 seconds before the run are ticked: for "minutely 15" that is from
        // 10:13:00 to 10:15:00. A nearer run is ticked from the start of the case.
        clock.set(std::max(from, expected.addSecs(-120)));
        for (; clock.now() <= expected; clock.advance(1))
            tick.EventsTick();
        const QStringList runs = executor.runs;
        // With no run at all, value(0) gives an empty string, which equals the empty QString
        // expected for such a case.
        const QString first = runs.value(0).section(QLatin1Char('@'), 1);
        EXPECT_EQ(first, c.next ? expected.toString(QStringLiteral("HH:mm:ss")) : QString());
    }
}

// Daylight-saving changes, in zones set on the moments themselves (the machine's zone is left
// alone): a fixed-time event runs once a day, an every-minute one never stops.
TEST_F(Scheduler, DaylightSavingChangesNeitherLoseNorDoubleAReminder)
{
    struct Case {
        const char *zone;
        QDate day;
        const char *from; // wall time of the first tick, before the change
        const char *daily; // the daily event's hh:mm:ss
        // The offset tells apart two runs at the same wall time: when the clocks go back, 02:30:00
        // comes first at +120 and an hour later at +60.
        QStringList dailyRuns; // "hh:mm:ss+offset in minutes"
        QStringList hourlyRuns; // minute 30 of every hour
    };
    const auto runs = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *s : list)
            out << QString::fromLatin1(s);
        return out;
    };
    // Berlin shifts by an hour, Lord Howe by half an hour. In spring the wall time is skipped, so
    // a run due inside the hole comes at the first second after it: 02:30 becomes 03:00:00 in
    // Berlin, 02:15 becomes 02:30:00 on Lord Howe. In autumn a stretch is repeated: the daily
    // event runs in the first pass only, the hourly one in both.
    const Case cases[] = {
        {"Europe/Berlin", QDate(2026, 3, 29), "01:59:00", "02:30:00", runs({"03:00:00+120"}),
            runs({"03:00:00+120", "03:30:00+120", "04:30:00+120"})},
        {"Europe/Berlin", QDate(2026, 10, 25), "01:59:00", "02:30:00", runs({"02:30:00+120"}),
            runs({"02:30:00+120", "02:30:00+60"})},
        {"Australia/Lord_Howe", QDate(2026, 10, 4), "01:59:00", "02:15:00", runs({"02:30:00+660"}),
            runs({"02:30:00+660", "03:30:00+660"})},
        {"Australia/Lord_Howe", QDate(2026, 4, 5), "01:29:00", "01:45:00", runs({"01:45:00+660"}),
            runs({"01:30:00+660", "01:30:00+630", "02:30:00+630"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone + std::string(" ") + c.day.toString(Qt::ISODate).toStdString());
        const QTimeZone zone(c.zone);
        // A zone unknown to the system's time zone data gives an invalid object, and the moments
        // built on it would prove nothing.
        ASSERT_TRUE(zone.isValid());
        // One scheduler serves all four cases, so a case begins with a jump of weeks or months,
        // forwards or back, from the last tick of the one before. That jump must not add a run to
        // the lists.
        events.Clear();
        executor.runs.clear();
        const QTime daily = QTime::fromString(QString::fromLatin1(c.daily), QStringLiteral("HH:mm:ss"));
        TMyEvent &d = add("daily", "0", "0");
        TScheduleInputs in;
        in.time = daily;
        EncodeSchedule(d, stDaily, in);
        TMyEvent &h = add("hourly", "0", "30");
        h.Hour = QStringLiteral("*/1");
        add("minute", "*", "*/1");
        QStringList dailyRuns, hourlyRuns;
        int minuteRuns = 0;
        executor.hook = [&](TMyEvent &e) {
            const QDateTime now = zt::clock().now();
            const QString when = now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('+')
                + QString::number(now.offsetFromUtc() / 60);
            if (e.Name == u"daily")
                dailyRuns << when;
            else if (e.Name == u"hourly")
                hourlyRuns << when;
            else
                ++minuteRuns;
        };
        const QDateTime start(
            c.day, QTime::fromString(QString::fromLatin1(c.from), QStringLiteral("HH:mm:ss")), zone);
        constexpr int kSeconds = 2 * 3600 + 60;
        for (int s = 0; s < kSeconds; ++s) {
            // On a moment with a zone, addSecs counts real seconds, so the wall time makes the
            // jump by itself. The 7260 seconds are 121 real minutes, whatever the wall clock
            // shows.
            clock.set(start.addSecs(s));
            scheduler.EventsTick();
        }
        EXPECT_EQ(dailyRuns, c.dailyRuns);
        EXPECT_EQ(hourlyRuns, c.hourlyRuns);
        EXPECT_EQ(minuteRuns, kSeconds / 60); // one run in every real minute
    }
}

// An event due at 10:00:00 that may run up to `late` minutes late.
struct MissedCase {
    int lateMinutes;
    qint64 resumeAfter; // seconds after 10:00:00 at which the ticks come back
    // At most one of the two is true. Both are false for an event without a window, which is
    // dropped without a word.
    bool runs;
    bool reported;
};

TEST_F(Scheduler, AfterASleepAMissedEventRunsWithinItsWindowOrIsReported)
{
    // A window of 1440 minutes is 86400 seconds. The last case stops one second short of it,
    // because a full day later the next day's 10:00:00 would be due in its own right.
    const MissedCase cases[] = {
        {0, 600, false, false}, // the setting's default keeps the gap as it always was
        {10, 600, true, false}, // exactly its window
        {10, 601, false, true}, // one second more
        {1440, 86399, true, false},
    };
    for (const MissedCase &c : cases) {
        SCOPED_TRACE(c.lateMinutes * 100000 + c.resumeAfter);
        events.Clear();
        executor.runs.clear();
        notices.texts.clear();
        // A new scheduler for each case has no earlier tick to measure from; with a shared one,
        // going back to 09:59:58 would count as a clock set back.
        TScheduler fresh(events, executor, options);
        fresh.setMessagePump([] {});
        TMyEvent &e = add("ten", "0", "0");
        e.Hour = QStringLiteral("10");
        e.LateMinutes = c.lateMinutes;
        clock.set(at("09:59:58"));
        // This tick sets the moment from which the gap is measured, so that 10:00:00 lies inside
        // the gap.
        fresh.EventsTick();
        clock.set(at("10:00:00").addSecs(c.resumeAfter));
        fresh.EventsTick();
        EXPECT_EQ(executor.runs.size(), c.runs ? 1 : 0);
        EXPECT_EQ(notices.texts,
            c.reported ? QStringList {QStringLiteral("1 reminder was missed while the computer was asleep")}
                       : QStringList {});
    }
    EXPECT_TRUE(data.log().contains("\"ten\" runs 10 min 0 s late (due at 2024-05-06 10:00:00)"));
    EXPECT_TRUE(data.log().contains("\"ten\" was missed (due at 2024-05-06 10:00:00, 10 min 1 s ago)"));
}

TEST_F(Scheduler, OneNoticeCountsTheMissedEventsAndOpensTheEventsManager)
{
    int opened = 0;
    scheduler.setOpenEvents([&] { ++opened; });
    for (const char *second : {"5", "10"}) {
        TMyEvent &e = add(second, second, "0");
        e.Hour = QStringLiteral("10");
        e.LateMinutes = 1;
    }
    add("quiet", "20", "0").Hour = QStringLiteral("10"); // no window: neither run nor counted
    TMyEvent &inactive = add("inactive", "30", "0");
    inactive.Hour = QStringLiteral("10");
    inactive.LateMinutes = 1;
    inactive.Active = false;
    clock.set(at("10:00:00"));
    scheduler.EventsTick();
    scheduler.noteSleep();
    // The windows of one minute ended at 10:01:05 and 10:01:10, so both events are too late, the
    // second by a single second. "inactive", due at 10:00:30, would still be inside its window,
    // but it neither acts nor counts as missed.
    clock.set(at("10:01:11"));
    scheduler.EventsTick();
    EXPECT_TRUE(executor.runs.isEmpty());
    ASSERT_EQ(
        notices.texts, QStringList {QStringLiteral("2 reminders were missed while the computer was asleep")});
    ASSERT_TRUE(notices.click);
    notices.click();
    EXPECT_EQ(opened, 1);
}

TEST_F(Scheduler, ASleepAnnouncedByTheSystemIsAGapEvenWhenShort)
{
    add("in the gap", "10", "0").Hour = QStringLiteral("10");
    clock.set(at("10:00:00"));
    scheduler.EventsTick();
    // Thirty seconds would otherwise be caught up second by second, and 10:00:10 would be found.
    // The note turns the span up to the next tick into a gap, and that tick uses it up.
    scheduler.noteSleep();
    clock.set(at("10:00:30"));
    scheduler.EventsTick();
    EXPECT_TRUE(executor.runs.isEmpty()); // without a window it is not replayed second by second
    clock.set(at("10:00:59"));
    scheduler.EventsTick(); // the next gap is caught up again
    clock.set(at("10:01:00"));
    scheduler.EventsTick();
    // All the seconds from 10:01:01 to 10:01:20 match this event, yet the one tick that covers
    // them runs it once.
    add("caught up", "*", "1").Hour = QStringLiteral("10");
    clock.set(at("10:01:20"));
    scheduler.EventsTick();
    EXPECT_EQ(executor.runs, QStringList {QStringLiteral("caught up@10:01:20")});
}

TEST_F(Scheduler, EventsDueWhileTheProgramWasNotRunningRunLateOrAreReported)
{
    // No tick has gone before, so the gap is measured from this stored moment and covers the hour
    // up to 10:00:00.
    options.LastTick = at("09:00:00");
    std::vector<QDateTime> kept;
    scheduler.setKeepLastTick([&](const QDateTime &t) { kept.push_back(t); });
    TMyEvent &inWindow = add("half past", "0", "30");
    inWindow.Hour = QStringLiteral("9");
    inWindow.LateMinutes = 30;
    // Due at 09:29:59, this one is 30 minutes and 1 second late at 10:00:00 and is reported. "half
    // past" is exactly 30 minutes late and still runs.
    TMyEvent &beyond = add("a second before", "59", "29");
    beyond.Hour = QStringLiteral("9");
    beyond.LateMinutes = 30;
    TMyEvent &minutely = add("every minute", "*", "*/1");
    // Many of its minutes passed in the gap, but it is due at 10:00:00 itself: it runs once then,
    // and the passed minutes are neither made up nor reported.
    minutely.LateMinutes = 5;
    clock.set(at("10:00:00"));
    tickThrough("10:01:00");
    EXPECT_EQ(executor.runs,
        (QStringList {QStringLiteral("half past@10:00:00"), QStringLiteral("every minute@10:00:00"),
            QStringLiteral("every minute@10:01:00")}));
    EXPECT_EQ(notices.texts,
        QStringList {QStringLiteral("1 reminder was missed while the program was not running")});
    // The last tested second is kept for the next start, once a minute.
    EXPECT_EQ(options.LastTick, at("10:01:00"));
    EXPECT_EQ(kept, (std::vector<QDateTime> {at("10:00:00"), at("10:01:00")}));
}

// A thousand events that can never fall due, after days without the program: the search for
// missed moments passes them over, and the events that can fall due are still caught up.
TEST_F(Scheduler, EventsThatCanNeverFallDueNeitherRunNorCountAfterALongGap)
{
    options.LastTick = at("10:00:00").addDays(-3);
    // Seconds and minutes end at 59, so a field of "60" never matches. The largest window makes
    // these events candidates for the search all the same.
    for (int i = 0; i < 1000; ++i)
        add("never", i % 2 ? "60" : "0", i % 2 ? "*" : "60").LateMinutes = kMaxLateMinutes;
    TMyEvent &late = add("half past nine", "0", "30");
    late.Hour = QStringLiteral("9");
    late.LateMinutes = 60;
    // 03:00 passed three times in the gap, on 4, 5 and 6 May, and even the last is seven hours
    // back, far outside the window of 60 minutes. The notice still says 1, as it counts events and
    // not moments.
    TMyEvent &missed = add("three", "0", "0");
    missed.Hour = QStringLiteral("3");
    missed.LateMinutes = 60;
    clock.set(at("10:00:00"));
    scheduler.EventsTick();
    EXPECT_EQ(executor.runs, QStringList {QStringLiteral("half past nine@10:00:00")});
    EXPECT_EQ(notices.texts,
        QStringList {QStringLiteral("1 reminder was missed while the program was not running")});
}
