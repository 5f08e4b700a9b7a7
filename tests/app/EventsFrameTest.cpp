/*
 * Drives the events list page, TfrmFrame1, with button clicks, keys, check boxes and header
 * clicks, then compares its rows with the events in memory and with the events file. The page, the
 * fixture and, in two tests, a scheduler work on one shared TMyEvents, so a change made by one of
 * them reaches the others. A test fills that collection with add() and calls RefreshEventsList()
 * before it reads rows. Scheduler ticks are called by hand under a fake clock, with an executor
 * that records names, so no test waits for real time.
 */
#include "app/ui/EventsFrame.h"
#include "core/DateTimeValue.h"
#include "core/Options.h"
#include "core/ui/MessageBoxes.h"
#include "scheduler/EventExecutor.h"
#include "scheduler/MyEvents.h"
#include "scheduler/Scheduler.h"
#include "support/Fakes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// The date equals the default start date in add(), so an event added without a start date has
// already begun at a moment built here. The text must have the form HH:mm:ss, since
// QTime::fromString() gives an invalid time for anything else.
QDateTime at(const char *hms) // a moment of 6 May 2024
{
    return QDateTime(
        QDate(2024, 5, 6), QTime::fromString(QString::fromLatin1(hms), QStringLiteral("HH:mm:ss")));
}

// Records the runs of active events, as an executor that performs actions would.
class RecordingExecutor final : public EventExecutor {
public:
    void ExecuteEvent(TMyEvent &e) override
    {
        // An inactive event handed over leaves no trace, so an empty runs list means that nothing
        // active was run. It does not mean that the scheduler made no call.
        if (e.Active)
            runs << e.Name;
    }
    QStringList runs;
};

class EventsList : public ::testing::Test {
protected:
    EventsList()
    {
        // This body runs after the page member is built, and one test turns the option on later
        // still, so the page has to look at it when a command runs.
        Options().ConfirmActions = false;
        Options().FirstTick = false;
        frame.show();
    }
    // The prepared answer belongs to TMessageBox and not to the fixture. A test that expects no
    // question leaves its answer unused, and it would otherwise answer a box in the next test.
    ~EventsList() override { TMessageBox::setNextAnswer(QMessageBox::NoButton); }

    // An active "Show message" event due at each second `second` of every minute.
    TMyEvent &add(const QString &name, const char *second = "0", QDate start = QDate(2024, 5, 6))
    {
        // Set fields through the returned reference before adding another event, as the tests here
        // do. They do not count on it staying valid after a further Add().
        TMyEvent &e = events.Add();
        e.Name = name;
        e.Active = true;
        e.Year = e.Month = e.Week = e.Day = e.Hour = e.Minute = e.Days = QStringLiteral("*");
        // With the other fields at "*", this one alone picks the moments: "30" is due at 10:00:30,
        // then at 10:01:30, and so on from the start date.
        e.Second = QString::fromLatin1(second);
        e.EventActIndex = 2;
        e.EventSchIndex = 1;
        e.DateStart = EncodeDateTime(start);
        return e;
    }
    QTableWidget *list() const { return frame.lvcEvents; }
    QString name(int row) const { return list()->item(row, 0)->text(); }
    // Reads the table and not the collection, so the result is the order on screen, which differs
    // from the collection's order after a sort.
    QStringList names() const
    {
        QStringList all;
        for (int row = 0; row < list()->rowCount(); ++row)
            all << name(row);
        return all;
    }
    void select(int row)
    {
        list()->setFocus();
        list()->selectRow(row);
    }
    void clickHeader(int column)
    {
        QHeaderView *h = list()->horizontalHeader();
        // The middle of the section in the viewport's coordinates: a section that starts at 100
        // and is 60 wide is clicked at x = 130, well away from its edges, where a press would
        // start a resize.
        const QPoint middle(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, middle);
    }
    void saveFile() { events.SaveToFile(Options().EventsFile); }
    TMyEvents fileEvents() const
    {
        // A fresh collection is filled from the disk, so a change that is only in memory does not
        // show up here.
        TMyEvents read;
        read.LoadFromFile(Options().EventsFile);
        return read;
    }

    // Members are built in this order and destroyed in reverse. The page is given the events and
    // the file name from Options(), so it comes last and goes first, while the test data and the
    // error capture outlive it.
    test::TestData data;
    test::ErrorCapture errors;
    TMyEvents events;
    TfrmFrame1 frame {events, Options().EventsFile};
};

} // namespace

TEST_F(EventsList, EmptyListOffersOnlyAddAndCountsNothing)
{
    frame.RefreshEventsList();
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_FALSE(frame.cmdFresh->isEnabled());
    EXPECT_FALSE(frame.cmdEdit->isEnabled());
    EXPECT_FALSE(frame.cmdDelete->isEnabled());
    EXPECT_TRUE(frame.cmdAdd->isEnabled());
    EXPECT_EQ(frame.pFoot->text(), QStringLiteral("Total : 0  "));
    // The value -1 stands for no selection; the scheduler test and the refresh test rely on real
    // ids never being mistaken for it.
    EXPECT_EQ(frame.SelectedEventID(), -1);
}

TEST_F(EventsList, RowsShowTheEventsAndEditAndDeleteNeedASelectedRow)
{
    // The carriage return and line feed count as one break, so the row must show one space between
    // the words and not two.
    add(QStringLiteral("two\r\nlines"));
    add(QStringLiteral("off")).Active = false;
    add(QStringLiteral("third"));
    frame.RefreshEventsList();

    ASSERT_EQ(list()->rowCount(), 3);
    EXPECT_EQ(name(0), QStringLiteral("two lines"));
    EXPECT_EQ(list()->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(list()->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list()->item(0, 1)->text(), events.DescribeEvent(0));
    EXPECT_EQ(list()->item(0, 2)->text(), TDateTimeText().formatDate(QDate(2024, 5, 6)));
    EXPECT_EQ(frame.pFoot->text(), QStringLiteral("Total : 3  "));
    // Inactive rows in maroon; even rows on light grey, odd rows on the window's colour.
    EXPECT_EQ(list()->item(1, 1)->foreground().color(), QColor(0x80, 0, 0));
    // NoBrush means that the cell has no colour of its own and takes the palette's. Checking the
    // style is needed, because the colour of an unset brush would read as black.
    EXPECT_EQ(list()->item(0, 1)->foreground().style(), Qt::NoBrush);
    EXPECT_EQ(list()->item(0, 2)->background().color(), QColor(246, 246, 246));
    EXPECT_EQ(list()->item(2, 0)->background().color(), QColor(246, 246, 246));
    EXPECT_EQ(list()->item(1, 0)->background().style(), Qt::NoBrush);
    EXPECT_FALSE(list()->item(0, 0)->icon().isNull());

    EXPECT_TRUE(frame.cmdFresh->isEnabled());
    EXPECT_FALSE(frame.cmdEdit->isEnabled());
    EXPECT_TRUE(frame.mInfo->toPlainText().isEmpty());
    select(2);
    EXPECT_EQ(frame.SelectedEventID(), events.IDOf(2));
    EXPECT_TRUE(frame.cmdEdit->isEnabled());
    EXPECT_TRUE(frame.cmdDelete->isEnabled());
    // The page puts one space after the description, so a comparison with the bare description
    // would fail.
    EXPECT_EQ(frame.mInfo->toPlainText(), events.DescribeEvent(2) + QLatin1Char(' '));

    // A refresh selects the row at the same place again.
    events.Remove(0);
    // Row 2 was selected out of three. With one event removed only rows 0 and 1 remain, so nothing
    // is selected, although the event that was in row 2 is still listed in row 1: a refresh goes
    // by place and not by event.
    frame.RefreshEventsList();
    EXPECT_EQ(list()->rowCount(), 2);
    EXPECT_EQ(frame.SelectedEventID(), -1) << "row 2 is gone";
    select(1);
    frame.cmdFresh->click();
    EXPECT_EQ(frame.SelectedEventID(), events.IDOf(1));
}

TEST_F(EventsList, DeleteKeyWithoutConfirmationRemovesTheEventAndRewritesTheFile)
{
    add(QStringLiteral("keep"));
    add(QStringLiteral("drop"));
    // Two events are written first, so finding one in the file afterwards shows that the delete
    // rewrote it.
    saveFile();
    frame.RefreshEventsList();
    select(1);
    // Were the program to ask, this answer would keep the event.
    TMessageBox::setNextAnswer(QMessageBox::Cancel);
    QTest::keyClick(list(), Qt::Key_Delete);

    EXPECT_EQ(names(), QStringList {QStringLiteral("keep")});
    const TMyEvents read = fileEvents();
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Items(0).Name, QStringLiteral("keep"));
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(EventsList, DeleteAsksWhenConfirmActionsIsOn)
{
    Options().ConfirmActions = true;
    add(QStringLiteral("one"));
    saveFile();
    frame.RefreshEventsList();
    select(0);

    // The answer must be prepared before the click, because the question is asked and answered
    // inside click().
    TMessageBox::setNextAnswer(QMessageBox::Cancel);
    frame.cmdDelete->click();
    EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Delete \"one\"?"));
    EXPECT_EQ(events.Count(), 1);
    EXPECT_EQ(list()->rowCount(), 1);

    TMessageBox::setNextAnswer(QMessageBox::Ok);
    frame.cmdDelete->click();
    EXPECT_EQ(events.Count(), 0);
    EXPECT_EQ(fileEvents().Count(), 0);
    EXPECT_FALSE(frame.cmdDelete->isEnabled());
}

TEST_F(EventsList, UntickingMakesTheSchedulerSkipTheNextDueSecondBeforeAnySave)
{
    add(QStringLiteral("ticking"), "30");
    saveFile();
    frame.RefreshEventsList();
    test::FakeClock clock(at("10:00:28"));
    RecordingExecutor executor;
    TScheduler scheduler(events, executor);
    // The pump is replaced by one that does nothing, so a tick does not handle window events
    // through it and the test alone decides what happens between ticks.
    scheduler.setMessagePump([] {});

    // Setting the state in code raises the table's itemChanged signal just as a click on the box
    // does, so the page reacts as it would to a user.
    list()->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(events.Items(0).Active) << "at once, in memory";
    EXPECT_EQ(list()->item(0, 1)->foreground().color(), QColor(0x80, 0, 0));
    EXPECT_TRUE(fileEvents().Items(0).Active) << "the file follows at the next save";
    // The clock moves on after each tick, so the four ticks fall at 10:00:28, :29, :30 and :31.
    // The due second :30 is among them, which gives the empty list below its meaning.
    for (int i = 0; i < 4; ++i, clock.advance(1))
        scheduler.EventsTick();
    EXPECT_TRUE(executor.runs.isEmpty());

    list()->item(0, 0)->setCheckState(Qt::Checked);
    // This is the next due second after the one that was skipped. One run here shows that ticking
    // the box is enough, with no save and no new scheduler, and that the missed run is not made up
    // for.
    clock.set(at("10:01:30"));
    scheduler.EventsTick();
    EXPECT_EQ(executor.runs, QStringList {QStringLiteral("ticking")});
}

TEST_F(EventsList, EditStillFindsTheRightEventAfterTheSchedulerCompletedOneAndReloaded)
{
    TMyEvent &once = add(QStringLiteral("once"), "30");
    once.DeleteAfter = true; // done after its run: the scheduler saves and reloads
    add(QStringLiteral("other"), "45");
    saveFile();
    frame.RefreshEventsList();
    select(1);
    QList<int> asked;
    frame.editEvent = [&](QWidget *, int id) {
        asked << id;
        // The id is turned into a position at the moment of the edit, since the reload has
        // replaced the events since the row was drawn. A negative position means that the id is
        // unknown, and then nothing is changed.
        const int position = events.IndexOfID(id);
        if (position >= 0)
            events.Items(position).Name = QStringLiteral("other, edited");
        return true;
    };

    // At this second "once" is due and "other", set for :45, is not, so a single tick completes
    // exactly one event.
    test::FakeClock clock(at("10:00:30"));
    RecordingExecutor executor;
    TScheduler scheduler(events, executor);
    scheduler.setMessagePump([] {});
    scheduler.EventsTick();
    ASSERT_EQ(executor.runs, QStringList {QStringLiteral("once")});
    // The completed event stays in the file with a mark and is not taken out, so "other" keeps
    // position 1 and row 1.
    ASSERT_TRUE(fileEvents().Items(0).MarkAsDeleted) << "the scheduler saved";

    // There is no refresh between the tick and this click. The selected row was drawn before the
    // reload, so the page must still reach the right event from what that row holds.
    frame.cmdEdit->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(events.Items(events.IndexOfID(asked[0])).Name, QStringLiteral("other, edited"));
    EXPECT_EQ(name(1), QStringLiteral("other, edited"));
    EXPECT_EQ(list()->item(0, 0)->checkState(), Qt::Unchecked) << "the done event, after the refresh";
}

TEST_F(EventsList, AddAndEditGoThroughTheEditorHookAndDoNothingWithoutIt)
{
    add(QStringLiteral("first"));
    frame.RefreshEventsList();
    select(0);
    // No hook is set yet, so neither key may add a row or change a name.
    QTest::keyClick(list(), Qt::Key_Insert);
    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_EQ(names(), QStringList {QStringLiteral("first")});

    QList<int> asked;
    // As the editor does: a new event is added and the file saved; an edit changes the event.
    frame.editEvent = [&](QWidget *parent, int id) {
        EXPECT_EQ(parent, &frame);
        asked << id;
        // A negative id asks for a new event; any other id names the event to change.
        if (id < 0)
            add(QStringLiteral("added"));
        else
            events.Items(events.IndexOfID(id)).Name = QStringLiteral("changed");
        return true;
    };
    QTest::keyClick(list(), Qt::Key_Insert);
    EXPECT_EQ(names(), (QStringList {QStringLiteral("first"), QStringLiteral("added")}));
    select(1);
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport. Column
    // 1 keeps them away from the check box in column 0.
    const QPoint cell = list()->visualItemRect(list()->item(1, 1)).center();
    // An item view takes a double click only after a press on the same cell.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, cell);
    // Exactly two calls: Insert gave -1 and the double click gave the id of row 1. The single
    // click before it opened nothing.
    EXPECT_EQ(asked, (QList<int> {-1, events.IDOf(1)}));
    EXPECT_EQ(name(1), QStringLiteral("changed"));
    EXPECT_EQ(frame.pFoot->text(), QStringLiteral("Total : 2  "));
}

// The column says when each event runs next, from the same search as the scheduler's; a
// one-off that ran is greyed with its last run, and sorting puts the soonest first.
TEST_F(EventsList, NextRunColumnShowsWhenEachEventRunsAndGreysTheDoneOnes)
{
    // Two seconds before 10:00, the event for second 0 is next due at 10:00:00 and the one for
    // second 30 at 10:00:30, so the event added last has the soonest run.
    test::FakeClock clock(at("09:59:58"));
    const TDateTimeText dates;
    add(QStringLiteral("half past"), "30");
    TMyEvent &once = add(QStringLiteral("ran"));
    once.Year = QStringLiteral("2024");
    once.Month = QStringLiteral("5");
    once.Day = QStringLiteral("6");
    once.Hour = QStringLiteral("9");
    once.Minute = QStringLiteral("0");
    // The fixed fields leave 09:00:00 on this day as the one due moment, and the last run is that
    // moment. Nothing is left to come, so the row shows a dash with the last run in place of a
    // next one.
    once.DateLastM = EncodeDateTime(QDate(2024, 5, 6), QTime(9, 0));
    add(QStringLiteral("off")).Active = false;
    add(QStringLiteral("on the minute"));
    frame.RefreshEventsList();

    const auto next = [&](int row) { return list()->item(row, 3)->text(); };
    // The expected text is made by the same formatter class, so the test does not depend on one
    // date format.
    const auto moment = [&](QTime t) { return dates.format(EncodeDateTime(QDate(2024, 5, 6), t)); };
    EXPECT_EQ(next(0), moment(QTime(10, 0, 30)));
    EXPECT_EQ(next(1), QStringLiteral("\u2014  Last run ") + moment(QTime(9, 0)));
    EXPECT_EQ(list()->item(1, 0)->foreground().color(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(next(2), QStringLiteral("\u2014"));
    EXPECT_EQ(list()->item(2, 3)->toolTip(), QStringLiteral("it is not active"));
    EXPECT_EQ(list()->item(2, 0)->foreground().color(), QColor(0x80, 0, 0));
    EXPECT_EQ(next(3), moment(QTime(10, 0)));

    // The rows with a next run come first, 10:00:00 before 10:00:30. "ran" and "off" have none and
    // follow them.
    clickHeader(3);
    EXPECT_EQ(names(), (QStringList {"on the minute", "half past", "ran", "off"}));
    list()->item(3, 0)->setCheckState(Qt::Checked); // "off" ticked: it runs again
    // The new next run equals that of the first row, yet the row is still at place 3: ticking a
    // box updates its text and colour without sorting again.
    EXPECT_EQ(next(3), moment(QTime(10, 0)));
    EXPECT_EQ(list()->item(3, 0)->foreground().style(), Qt::NoBrush);
}

TEST_F(EventsList, HeaderClicksSortByTheRulesOfEachColumn)
{
    // Names and descriptions in different orders, start dates in a third.
    add(QStringLiteral("b"), "0", QDate(2024, 1, 3)).EventActIndex = 0;
    add(QStringLiteral("A"), "0", QDate(2024, 1, 1)).EventActIndex = 8;
    add(QStringLiteral("c"), "0", QDate(2024, 1, 2)).EventActIndex = 2;
    frame.RefreshEventsList();
    select(0);

    // The first sorted column is Name with the flag clear; a click on it flips the flag.
    const struct {
        int column;
        QStringList order;
    } clicks[] = {
        {0, {"A", "b", "c"}}, // flag set: names ascending
        {0, {"c", "b", "A"}}, // flag clear: descending
        {2, {"A", "c", "b"}}, // another column clears the flag: dates ascending
        {2, {"b", "c", "A"}}, // flag set: dates descending
        {1, {"c", "b", "A"}}, // descriptions descending: "show ...", "run ...", "open ..."
        {1, {"A", "b", "c"}},
    };
    // The steps depend on each other, since each starts from the column and flag the last one
    // left. Columns 0 and 1 ascend with the flag set, column 2 with it clear. So the first click
    // on column 2 gives 1, 2 and 3 January, while the first on column 1 starts descending.
    for (const auto &click : clicks) {
        clickHeader(click.column);
        EXPECT_EQ(names(), click.order) << "column " << click.column;
        // Sorting moves rows and leaves the collection alone, so position 0 is still "b" wherever
        // its row now stands.
        EXPECT_EQ(frame.SelectedEventID(), events.IDOf(0)) << "the selection follows its event";
    }
    frame.RefreshEventsList();
    EXPECT_EQ(names(), (QStringList {"b", "A", "c"})) << "a refresh lists in collection order";
}
