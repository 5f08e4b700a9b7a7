/*
 * Drives the stop watch window and the dates window through their controls and checks what they
 * display. Fake clocks stand in for the wall clock and the monotonic clock, so texts can be
 * compared to the millisecond without waiting. The stop watch itself is shared state outside the
 * window, and its fixture resets it around each test. File, colour and font choices go through
 * replaceable functions on the window, which the tests set in place of dialogs.
 */
#include "controls/ui/CalendarWidget.h"
#include "controls/ui/PanelWidget.h"
#include "support/Fakes.h"
#include "tools/DatesDifference.h"
#include "tools/StopWatch.h"
#include "tools/ui/DatesDiffWindow.h"
#include "tools/ui/StopWatchWindow.h"

#include "FakeMonotonicClock.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace zt {

namespace {

// A fixed moment, so that titles and snap lines can be compared as whole strings.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 0, 0));

// Finds a child by its Qt object name and type. Renaming a control or changing its class therefore
// shows up when the tests run, not when they are compiled.
template<class W> W *control(QWidget &window, const char *name)
{
    W *w = window.findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

// StopWatch() refers to one watch that outlives the window. It is replaced before and after each
// test, so that a start made in one test does not count in the next.
class StopWatchWindow : public ::testing::Test {
protected:
    void SetUp() override { StopWatch() = TStopWatch(); }
    void TearDown() override { StopWatch() = TStopWatch(); }

    // Works for controls that are QToolButtons; a button of another class has to be looked up with
    // its own type.
    void click(const char *name) { QTest::mouseClick(control<QToolButton>(window, name), Qt::LeftButton); }
    QString display() { return control<PanelWidget>(window, "pTime")->panel().Caption(); }
    // With no text this still returns one entry, an empty string, because split() keeps empty
    // parts.
    QStringList snaps() { return control<QPlainTextEdit>(window, "mSnaps")->toPlainText().split(u'\n'); }
    // What the 100 ms timer does.
    void tick() { window.refreshDisplay(); }

    // The clocks are declared before the window, so they are installed when it is built and are
    // still there when it is destroyed.
    test::FakeClock wall {kNow};
    test::FakeMonotonicClock ticks;
    TfrmTavrelStopWatch window;
};

TEST_F(StopWatchWindow, SnapAfterNinetyAndAHalfSecondsNotesTheTime)
{
    click("cmdStart");
    // 90500 ms is 1 min 30 s 500 ms. The wall clock is not moved, so both snap lines carry the
    // same time of day while the count differs.
    ticks.advance(90500);
    tick();
    click("cmdSnap");
    EXPECT_EQ(snaps(),
        QStringList({QStringLiteral("[12/15/26 10:00:00 am] : start stop watch"),
            QStringLiteral("[12/15/26 10:00:00 am] : 00:01:30:500")}));
}

// Pause stops the display only: after Continue it shows the whole time since Start.
TEST_F(StopWatchWindow, PauseAndContinueKeepTheStart)
{
    // The display timer needs a visible window, so without this the checks on tmStopWatch after
    // Continue would fail.
    window.show();
    click("cmdStart");
    ticks.advance(10000);
    click("cmdPause");
    EXPECT_FALSE(window.tmStopWatch.isActive());
    EXPECT_FALSE(control<QToolButton>(window, "cmdPause")->isEnabled());
    EXPECT_TRUE(control<QToolButton>(window, "cmdContinue")->isEnabled());
    ticks.advance(50000);
    click("cmdContinue");
    // 10000 ms before the pause and 50000 ms during it make 60000 ms, one full minute.
    EXPECT_EQ(display(), QLatin1String("00:01:00:000"));
    EXPECT_TRUE(window.tmStopWatch.isActive());
    EXPECT_TRUE(control<QToolButton>(window, "cmdPause")->isEnabled());
    EXPECT_FALSE(control<QToolButton>(window, "cmdContinue")->isEnabled());
    EXPECT_TRUE(snaps().at(1).endsWith(QLatin1String("] : pause stop watch")));
    EXPECT_TRUE(snaps().at(2).endsWith(QLatin1String("] : continue stop watch")));
}

TEST_F(StopWatchWindow, HoursWrapAtADay)
{
    click("cmdStart");
    // 25 hours is one day and one hour, and the whole day is dropped from the display.
    ticks.advance(25LL * 3600 * 1000);
    tick();
    EXPECT_EQ(display(), QLatin1String("01:00:00:000"));
}

TEST_F(StopWatchWindow, DisplayTimerRunsOnlyWhileShownAndRunning)
{
    // Starting while the window is hidden must not start the timer; showing the window does.
    click("cmdStart");
    EXPECT_FALSE(window.tmStopWatch.isActive());
    window.show();
    EXPECT_TRUE(window.tmStopWatch.isActive());
    EXPECT_EQ(window.tmStopWatch.interval(), 100);
    window.hide();
    EXPECT_FALSE(window.tmStopWatch.isActive());
    // Pausing while hidden has to be remembered, so that showing the window again leaves the timer
    // stopped.
    click("cmdPause");
    window.show();
    EXPECT_FALSE(window.tmStopWatch.isActive());
}

// The start lasts for the program run; before the first one the display is the time of day.
TEST_F(StopWatchWindow, StartOutlivesTheWindowAndResetMovesIt)
{
    // Pause followed by Continue refreshes the display without setting a start. As the watch was
    // just reset, the count runs from midnight, which at the fake time of day is ten hours.
    click("cmdPause");
    click("cmdContinue");
    EXPECT_EQ(display(), QLatin1String("10:00:00:000"));
    click("cmdStart");
    ticks.advance(5000);
    {
        // A second window works on the same watch: it shows the 5000 ms counted since the first
        // window's Start, and its Reset moves the start for both.
        TfrmTavrelStopWatch again;
        QTest::mouseClick(control<QToolButton>(again, "cmdPause"), Qt::LeftButton);
        QTest::mouseClick(control<QToolButton>(again, "cmdContinue"), Qt::LeftButton);
        EXPECT_EQ(control<PanelWidget>(again, "pTime")->panel().Caption(), QLatin1String("00:00:05:000"));
        QTest::mouseClick(control<QToolButton>(again, "cmdReset"), Qt::LeftButton);
        EXPECT_EQ(control<PanelWidget>(again, "pTime")->panel().Caption(), QLatin1String("00:00:00:000"));
    }
    ticks.advance(2000);
    // The first window learns of the new start when it refreshes, and then counts the 2000 ms
    // since the Reset.
    tick();
    EXPECT_EQ(display(), QLatin1String("00:00:02:000"));
}

TEST_F(StopWatchWindow, SavesTheSnapsWithCrLfAndNothingWhenEmpty)
{
    const test::TempDir dir;
    int asked = 0;
    // Replaces the file dialog and counts the calls. It refers to locals of this test, so it must
    // not be called after the test body ends.
    window.chooseSaveFile = [&] {
        ++asked;
        return dir.file(QStringLiteral("snaps.txt"));
    };
    click("cmdSaveSnaps");
    // With no snaps the user is not even asked for a file name.
    EXPECT_EQ(asked, 0);
    control<QPlainTextEdit>(window, "mSnaps")->setPlainText(QStringLiteral("one\ntwo"));
    click("cmdSaveSnaps");
    EXPECT_EQ(asked, 1);
    // The last line gets an end of line too, although the edit's text has none there.
    EXPECT_EQ(dir.read(QStringLiteral("snaps.txt")), QByteArray("one\r\ntwo\r\n"));
    click("cmdClearSnaps");
    EXPECT_TRUE(control<QPlainTextEdit>(window, "mSnaps")->toPlainText().isEmpty());
}

TEST_F(StopWatchWindow, FontPageSetsTheDigitsFont)
{
    PanelWidget *sample = control<PanelWidget>(window, "pFontSample");
    EXPECT_EQ(sample->panel().Caption(), QLatin1String("Tahoma,48"));
    click("cmdFontIncrease");
    EXPECT_EQ(sample->panel().Caption(), QLatin1String("Tahoma,49"));
    // The sample and the digits have to change together, so both are checked after one click.
    EXPECT_EQ(control<PanelWidget>(window, "pTime")->panel().Font().size, 49);

    window.chooseColour = [](TColor) { return clRed; };
    click("pFontColor");
    EXPECT_EQ(control<PanelWidget>(window, "pTime")->panel().Font().color, clRed);
    // clNone means that no colour was chosen, and the digits keep the red from before.
    window.chooseColour = [](TColor) { return clNone; };
    click("pFontColor");
    EXPECT_EQ(control<PanelWidget>(window, "pTime")->panel().Font().color, clRed);

    // A QFont carries no colour, so choosing one must take over name and size and leave the digits
    // red.
    window.chooseFont
        = [](const QFont &) { return std::optional<QFont>(QFont(QStringLiteral("Courier"), 2)); };
    // This control is a QPushButton, so click(), which looks for a QToolButton, would not find it.
    QTest::mouseClick(control<QPushButton>(window, "cmdFontSelect"), Qt::LeftButton);
    const TFontSpec digits = control<PanelWidget>(window, "pTime")->panel().Font();
    EXPECT_EQ(digits.name, QLatin1String("Courier"));
    EXPECT_EQ(digits.color, clRed);
    // The size starts at 2, so the first click gives 1 and the second must leave it there.
    click("cmdFontDecrease");
    click("cmdFontDecrease");
    EXPECT_EQ(sample->panel().Caption(), QLatin1String("Courier,1"));
}

// The dates window reads the current time when it opens, so the fake clock is declared before it.
class DatesDiffWindow : public ::testing::Test {
protected:
    // Joins both columns of each row with a tab, so that one comparison covers order, text and
    // value.
    QStringList rowTexts()
    {
        QStringList texts;
        for (int i = 0; i < window.lvcStat->topLevelItemCount(); ++i)
            texts << window.lvcStat->topLevelItem(i)->text(0) + QLatin1Char('\t')
                    + window.lvcStat->topLevelItem(i)->text(1);
        return texts;
    }
    // Changes the calendar and the time edit themselves and does not call recompute(), so the
    // window has to notice the changes on its own.
    void pick(CalendarWidget *calendar, QTimeEdit *time, const QDateTime &moment)
    {
        TTavrelCalendar &c = calendar->calendar();
        c.ChangeDate(moment.date(), c.Date());
        time->setTime(moment.time());
    }

    test::FakeClock wall {kNow};
    TfrmTavrelDatesDiff window;
};

TEST_F(DatesDiffWindow, OpensOnNowTwice)
{
    EXPECT_EQ(window.date1(), WallTime(kNow.date(), kNow.time()));
    EXPECT_EQ(window.date2(), window.date1());
    EXPECT_EQ(
        window.windowTitle(), QLatin1String("Time Difference : 12/15/26 10:00:00 AM - 12/15/26 10:00:00 AM"));
    // Two dates, a blank row, the heading, seven measures and another blank row make 12.
    EXPECT_EQ(window.lvcStat->topLevelItemCount(), 12); // no difference lines
}

TEST_F(DatesDiffWindow, RecomputesOnEveryChangeOfACalendarOrClock)
{
    pick(window.cCalendar1, window.cCalendarTime1, WallTime(QDate(2020, 1, 31), QTime(10, 0)));
    pick(window.cCalendar2, window.cCalendarTime2, WallTime(QDate(2020, 3, 1), QTime(9, 30, 15)));
    QStringList expected;
    // The expected rows come from the same function that the window should use, so this checks the
    // display and not the arithmetic. The fixed row and title below tie it to known values.
    for (const TDifferenceRow &row : DifferenceRows(window.date1(), window.date2()))
        expected << row.text + QLatin1Char('\t') + row.value;
    EXPECT_EQ(rowTexts(), expected);
    EXPECT_EQ(rowTexts().at(7), QLatin1String("Days ( 31 - 01 )\t30"));
    EXPECT_EQ(
        window.windowTitle(), QLatin1String("Time Difference : 1/31/20 10:00:00 AM - 3/1/20 9:30:15 AM"));
    // Headings bold and without image; measures with one.
    QTreeWidgetItem *total = window.lvcStat->topLevelItem(3);
    EXPECT_TRUE(total->font(0).bold());
    EXPECT_TRUE(total->icon(0).isNull());
    EXPECT_FALSE(window.lvcStat->topLevelItem(4)->icon(0).isNull());
}

TEST_F(DatesDiffWindow, CalculationSetsDate2)
{
    pick(window.cCalendar1, window.cCalendarTime1, WallTime(QDate(2024, 1, 31), QTime(10, 0)));
    window.edMonths->setValue(1);
    QTest::mouseClick(window.cmdCalculation1, Qt::LeftButton);
    // 31 January plus one month falls on a day that February lacks, so the last day of February
    // 2024 is taken.
    EXPECT_EQ(window.cCalendar2->calendar().Date(), QDate(2024, 2, 29));
    EXPECT_EQ(window.cCalendarTime2->time(), QTime(10, 0));
    EXPECT_EQ(window.date2(), WallTime(QDate(2024, 2, 29), QTime(10, 0)));
    EXPECT_TRUE(window.windowTitle().endsWith(QLatin1String(" - 2/29/24 10:00:00 AM")));

    window.edWeeks->setValue(2);
    QTest::mouseClick(window.cmdCalculation2, Qt::LeftButton);
    // Weeks are counted from Date 1: 31 January plus 14 days is 14 February. Counting from the
    // present Date 2, 29 February, would give 14 March.
    EXPECT_EQ(window.date2(), WallTime(QDate(2024, 2, 14), QTime(10, 0)));

    // A sum past the calendar leaves Date 2 alone.
    window.edYears->setValue(OffsetLimit::Years);
    QTest::mouseClick(window.cmdCalculation1, Qt::LeftButton);
    EXPECT_EQ(window.date2(), WallTime(QDate(2024, 2, 14), QTime(10, 0)));
}

// An amount in use stands out from the zeros.
TEST_F(DatesDiffWindow, SpinBoxesShowWhichAmountsAreUsed)
{
    window.edDays->setValue(3);
    // Called directly so that the colours are up to date before they are read.
    window.recompute();
    EXPECT_EQ(window.edDays->palette().color(QPalette::Base), ToQColor(clWindow));
    EXPECT_EQ(window.edDays->palette().color(QPalette::Text), QColor(0x80, 0, 0));
    // The years were left at 0, so this box shows the colours of an unused amount.
    EXPECT_EQ(window.edYears->palette().color(QPalette::Base), ToQColor(clBtnFace));
    EXPECT_EQ(window.edYears->palette().color(QPalette::Text), QColor(Qt::blue));
}

} // namespace zt
