/*
 * Tests the to-do calendar from its date rules up to its windows. Plain functions and the calendar
 * control are checked alone; the fixture then opens a window over its own entry list, a fixed
 * clock and a temporary folder, and the dialog fixture adds an entry dialog over the same list.
 * Tests drive real widgets with clicks and keys, then look at the rows, the list and the file read
 * back into a second list. The selected day is global state shared by windows, so it has to be
 * reset before each window test.
 */
#include "organiser/ToDoCalendar.h"
#include "controls/ui/PanelWidget.h"
#include "controls/ui/PlainTextField.h"
#include "core/DateTimeValue.h"
#include "core/Options.h"
#include "core/TextLimits.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/ToDo.h"
#include "organiser/ui/QtCalendar.h"
#include "organiser/ui/ToDoAlarms.h"
#include "organiser/ui/ToDoCalendarWindow.h"
#include "organiser/ui/ToDoDetails.h"
#include "support/FakeReminderDisplay.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// The time of day is encoded on one fixed day, 30 December 1899, so the entry's day lives in Date
// alone. The returned reference lets a test set further fields such as RemindMe on the entry just
// added.
TMyToDoItem &addItem(TMyToDoItems &items, QDate day, const QString &text, bool done = false)
{
    TMyToDoItem &item = items.Add();
    item.Date = EncodeDateTime(day);
    item.Time = EncodeDateTime(QDate(1899, 12, 30), QTime(9, 30));
    item.Text = text;
    item.Done = done;
    return item;
}

// A window over its own list, with the clock at a fixed day and the settings in a temporary
// folder.
struct CalendarWindow : ::testing::Test {
    // CalendarDate() is global and follows the day selected in a window. An invalid date makes the
    // next window open on the clock's day; without the reset, a day chosen by an earlier test
    // would be the opening day here.
    void SetUp() override { CalendarDate() = QDate(); }

    QString file() const { return data.dir().file(QStringLiteral("todolist.ini")); }
    std::unique_ptr<TfrmTavrelCalendar> open()
    {
        auto w = std::make_unique<TfrmTavrelCalendar>(items, file());
        w->show();
        return w;
    }
    // Reads column 0 from top to bottom as the table shows it, so the result reflects filtering
    // and sorting and not the order of the entry list.
    static QStringList rowTexts(const TfrmTavrelCalendar &w)
    {
        QStringList texts;
        for (int row = 0; row < w.frame5->lvcTodo->rowCount(); ++row)
            texts << w.frame5->lvcTodo->item(row, 0)->text();
        return texts;
    }
    // Gives -1 when no row has this text, so callers assert on the result before using it as a row
    // number.
    static int rowOf(const TfrmTavrelCalendar &w, const QString &text) { return rowTexts(w).indexOf(text); }

    test::TestData data;
    test::FakeClock clock {QDateTime(QDate(2025, 3, 3), QTime(8, 0))}; // a Monday
    // The window works on this list itself, not on a copy: ticking a row changes the entry here.
    // Windows are locals of the test bodies and so are gone before the list is.
    TMyToDoItems items;
};

} // namespace

// The result is never today, even when today is the wanted weekday. From Sunday 9 March, Monday is
// one day away but Sunday is seven, because the following week runs from the 10th to the 16th.
TEST(ToDoCalendarRules, NextWeekdayIsInTheFollowingMondayToSundayWeek)
{
    const struct {
        QDate today;
        int isoDay;
        QDate expected;
    } cases[] = {
        {QDate(2025, 3, 3), 1, QDate(2025, 3, 10)}, // Monday -> Monday seven days later
        {QDate(2025, 3, 9), 1, QDate(2025, 3, 10)}, // Sunday -> the next day
        {QDate(2025, 3, 9), 7, QDate(2025, 3, 16)},
        {QDate(2025, 3, 5), 3, QDate(2025, 3, 12)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextWeekday(c.today, c.isoDay), c.expected) << c.today.toString(Qt::ISODate).toStdString();
}

// Row 0 is the day of the year, row 2 the weekday with Monday as 1 and Sunday as 7, and row 3 the
// length of the year. The last day of a leap year makes rows 0 and 3 both 366, so the 2025 date is
// needed to tell a common year's 365.
TEST(ToDoCalendarRules, StatisticsOfADay)
{
    const auto rows = DayStatistics(QDate(2024, 12, 31)); // a Tuesday in a leap year
    EXPECT_EQ(rows[0].value, 366);
    EXPECT_EQ(rows[1].value, 31);
    EXPECT_EQ(rows[2].value, 2);
    EXPECT_EQ(rows[3].value, 366);
    EXPECT_EQ(DayStatistics(QDate(2025, 1, 5))[2].value, 7); // Sunday
    EXPECT_EQ(DayStatistics(QDate(2025, 1, 5))[3].value, 365);
}

// Four letters is the limit that still fits unchanged, as "June" shows. "February" is over it and
// becomes three letters and a full stop. The locale is passed in, so the result does not depend on
// the machine.
TEST(ToDoCalendarRules, YearViewNamesLongerThanFourLettersAreShortened)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(YearViewMonthName(5, english), QStringLiteral("May"));
    EXPECT_EQ(YearViewMonthName(6, english), QStringLiteral("June"));
    EXPECT_EQ(YearViewMonthName(2, english), QStringLiteral("Feb."));
}

// ---- the calendar control ----

TEST(QtCalendarControl, MonthStartingOnTheFirstColumnShowsThePreviousWeekFirst)
{
    // The grid has 42 cells, numbered from 0 at the top left. When the 1st falls on the first
    // column, the month still starts in cell 7, with a full week of the previous month above it:
    // cell 0 is 25 August, cell 7 is 1 September, and cell 41 is 5 October.
    TQtCalendar c;
    c.setStartOfWeek(Qt::Sunday);
    c.setDate(QDate(2024, 9, 10)); // 1 September 2024 is a Sunday
    EXPECT_EQ(c.cellDate(0), QDate(2024, 8, 25));
    EXPECT_EQ(c.cellDate(6), QDate(2024, 8, 31));
    EXPECT_EQ(c.cellDate(7), QDate(2024, 9, 1));
    EXPECT_EQ(c.cellDate(41), QDate(2024, 10, 5));
    c.setDate(QDate(2024, 10, 10)); // a Tuesday: two days of September before it
    EXPECT_EQ(c.cellDate(0), QDate(2024, 9, 29));
}

// A part that would give an impossible date is dropped whole, not clamped, and no change is
// signalled. This makes the order of calls matter: from 31 January, setMonth(2) does nothing until
// setDay(28) has been made. Callers that want the day lowered need another way, as the arrows and
// the year view have.
TEST(QtCalendarControl, PartSettersIgnoreDaysTheMonthLacks)
{
    TQtCalendar c;
    c.setDate(QDate(2025, 1, 31));
    int changes = 0;
    QObject::connect(&c, &TQtCalendar::OnChange, [&] { ++changes; });
    c.setMonth(2); // no 31 February
    c.setMonth(13);
    c.setDay(0);
    // Setting the value already held must not signal a change either, otherwise a listener would
    // refill for nothing.
    c.setYear(2025); // the same
    EXPECT_EQ(c.date(), QDate(2025, 1, 31));
    EXPECT_EQ(changes, 0);
    c.setDay(28);
    c.setMonth(2);
    EXPECT_EQ(c.date(), QDate(2025, 2, 28));
    EXPECT_EQ(changes, 2);
}

// No start of week is set here, so the cell numbers rest on Sunday being the default first column.
// Cell 10 is then 25 August plus ten days, 4 September. A click on a day outside the shown month
// selects it and moves the control to that month, so the Left key goes on from 25 August.
TEST(QtCalendarControl, ClicksSelectDaysAndJumpToTrailingOnes)
{
    TQtCalendar c;
    c.resize(300, 240);
    c.show();
    c.setDate(QDate(2024, 9, 10));
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.dayCellRect(7 + 3).center());
    EXPECT_EQ(c.date(), QDate(2024, 9, 4));
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.dayCellRect(0).center());
    EXPECT_EQ(c.date(), QDate(2024, 8, 25));
    QTest::keyClick(&c, Qt::Key_Left);
    EXPECT_EQ(c.date(), QDate(2024, 8, 24));
    c.setDate(QDate(2024, 8, 31));
    // Keypad plus steps one day, not one month: 31 August becomes 1 September.
    QTest::keyClick(&c, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(c.date(), QDate(2024, 9, 1));
}

// Holding an arrow: one step at once, one when the 400 ms delay runs out and one at every
// 100 ms after it; letting go stops it.
TEST(QtCalendarControl, HeldArrowRepeats)
{
    TQtCalendar c;
    c.resize(300, 240);
    c.show();
    c.setDate(QDate(2025, 1, 31));
    const QPoint next = c.partRect(TQtCalendar::NextButton).center();
    QTest::mousePress(&c, Qt::LeftButton, {}, next);
    // Arrows lower the day to fit the month, unlike setMonth(). The lowered day is then kept: 31
    // January gives 28 February, and the next steps give 28 March and 28 April, not the 31st and
    // 30th.
    EXPECT_EQ(c.date(), QDate(2025, 2, 28));
    ASSERT_TRUE(c.repeatTimer().isActive());
    EXPECT_EQ(c.repeatTimer().interval(), 400);
    // Raising the timer's signal by name runs the repeat step at once, so the test neither waits
    // nor depends on the machine's speed. The first timeout also has to shorten the interval from
    // 400 to 100 ms.
    QMetaObject::invokeMethod(&c.repeatTimer(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(c.date(), QDate(2025, 3, 28));
    EXPECT_EQ(c.repeatTimer().interval(), 100);
    QMetaObject::invokeMethod(&c.repeatTimer(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(c.date(), QDate(2025, 4, 28));
    QTest::mouseRelease(&c, Qt::LeftButton, {}, next);
    EXPECT_FALSE(c.repeatTimer().isActive());

    // A new press begins with the long delay again. If the interval stayed at 100 ms, a short
    // click could step more than once.
    QTest::mousePress(&c, Qt::LeftButton, {}, c.partRect(TQtCalendar::PrevButton).center());
    EXPECT_EQ(c.date(), QDate(2025, 3, 28));
    EXPECT_EQ(c.repeatTimer().interval(), 400);
    QTest::mouseRelease(&c, Qt::LeftButton, {}, c.partRect(TQtCalendar::PrevButton).center());
}

// The sampled point lies one pixel inside the button's corner, where the background shows and not
// the arrow. The first grab proves that the colour is absent before the mouse arrives, so the
// second one proves that hovering caused it.
TEST(QtCalendarControl, ArrowUnderTheMouseTakesTheFlyByColour)
{
    TQtCalendar c;
    c.resize(300, 240);
    c.show();
    const QRect next = c.partRect(TQtCalendar::NextButton);
    const QPoint corner = next.topLeft() + QPoint(1, 1);
    EXPECT_NE(c.grab().toImage().pixelColor(corner), ToQColor(c.Colors().FlyByColor));
    QTest::mouseMove(&c, next.center());
    EXPECT_EQ(c.hoveredPart(), TQtCalendar::NextButton);
    EXPECT_EQ(c.grab().toImage().pixelColor(corner), ToQColor(c.Colors().FlyByColor));
}

// In the year view a click on the title has replaced days by months, and the arrows step years
// while the Left and Right keys step months. The day is lowered where needed: 31 January, 29
// February 2024, 28 February 2025, 28 March. A double click on a month chooses it and also returns
// to the month view.
TEST(QtCalendarControl, YearViewChoosesMonthsWithTheDayLowered)
{
    TQtCalendar c;
    c.resize(300, 240);
    c.show();
    c.setDate(QDate(2024, 1, 31));
    int views = 0;
    QObject::connect(&c, &TQtCalendar::OnViewChange, [&] { ++views; });
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.partRect(TQtCalendar::TitleButton).center());
    ASSERT_EQ(c.ViewStyle(), cvYear);
    EXPECT_EQ(views, 1);
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.monthCellRect(2).center());
    EXPECT_EQ(c.date(), QDate(2024, 2, 29));
    // A year on in the year view: 29 February becomes the 28th.
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.partRect(TQtCalendar::NextButton).center());
    EXPECT_EQ(c.date(), QDate(2025, 2, 28));
    QTest::keyClick(&c, Qt::Key_Right);
    EXPECT_EQ(c.date(), QDate(2025, 3, 28));
    QTest::mouseDClick(&c, Qt::LeftButton, {}, c.monthCellRect(7).center());
    EXPECT_EQ(c.date(), QDate(2025, 7, 28));
    EXPECT_EQ(c.ViewStyle(), cvMonth);
}

// ---- the window ----

TEST_F(CalendarWindow, OpensOnTodayWithItsStatistics)
{
    auto w = open();
    EXPECT_EQ(w->calendar->date(), QDate(2025, 3, 3));
    // Opening the window also fills the global selected day, which SetUp had made invalid.
    EXPECT_EQ(CalendarDate(), QDate(2025, 3, 3));
    EXPECT_EQ(w->calendar->ViewStyle(), cvMonth);
    EXPECT_EQ(w->calendar->StartOfWeek(), Qt::Sunday);
    EXPECT_TRUE(w->frame5->pSettings->isHidden());
    ASSERT_EQ(w->lvcStat->topLevelItemCount(), 4);
    EXPECT_EQ(w->lvcStat->topLevelItem(0)->text(0), QStringLiteral("Day Of Year"));
    // 3 March 2025 is day 31 + 28 + 3 = 62 of the year.
    EXPECT_EQ(w->lvcStat->topLevelItem(0)->text(1), QStringLiteral("62"));
    EXPECT_EQ(w->lvcStat->topLevelItem(2)->text(1), QStringLiteral("1"));
    EXPECT_EQ(w->frame5->pDate->panel().Caption(), QStringLiteral("03 March 2025"));
}

// With the first filter off, only the selected day's entries are listed and the filters for
// earlier and later days make no difference. With it on, the second flag hides earlier entries,
// the third hides done ones and the fourth hides later ones. Done entries stay listed unless the
// third is set.
TEST_F(CalendarWindow, FiltersDecideTheRows)
{
    addItem(items, QDate(2025, 3, 2), QStringLiteral("before"));
    addItem(items, QDate(2025, 3, 3), QStringLiteral("on the day"));
    addItem(items, QDate(2025, 3, 3), QStringLiteral("done on the day"), true);
    addItem(items, QDate(2025, 3, 4), QStringLiteral("after"));
    const struct {
        TToDoFilters filters;
        QStringList rows;
    } cases[] = {
        {{false, false, false, false}, {"on the day", "done on the day"}},
        {{false, true, false, true}, {"on the day", "done on the day"}},
        {{true, false, false, false}, {"before", "on the day", "done on the day", "after"}},
        {{true, true, false, false}, {"on the day", "done on the day", "after"}},
        {{true, false, false, true}, {"before", "on the day", "done on the day"}},
        {{true, false, true, false}, {"before", "on the day", "after"}},
    };
    for (const auto &c : cases) {
        // The window takes its filters from the options, so they have to be stored before it is
        // opened. Each case gets a new window for that reason.
        c.filters.toOptions();
        auto w = open();
        EXPECT_EQ(rowTexts(*w), c.rows);
        EXPECT_EQ(w->frame5->pFoot->text(), QStringLiteral("Total : %1  ").arg(c.rows.size()));
    }
}

TEST_F(CalendarWindow, FilterBoxesStoreTheirSettingsAndRefill)
{
    addItem(items, QDate(2025, 3, 2), QStringLiteral("before"));
    addItem(items, QDate(2025, 3, 3), QStringLiteral("on the day"));
    auto w = open();
    QTest::mouseClick(w->frame5->cmdAdvanced, Qt::LeftButton);
    ASSERT_TRUE(w->frame5->pSettings->isVisible());
    // The click goes through the box's own signal, so it has to store the option and refill the
    // list in one go. The entry of 2 March disappears while the one of the selected day stays.
    w->frame5->chkHideExpired->click();
    EXPECT_TRUE(Options().HEXPIRED);
    EXPECT_EQ(rowTexts(*w), QStringList {"on the day"});
    w->frame5->chkShowAll->click();
    EXPECT_FALSE(Options().SHOWALL);
    QTest::mouseClick(w->frame5->cmdAdvanced, Qt::LeftButton);
    EXPECT_TRUE(w->frame5->pSettings->isHidden());
    // Hiding the panel writes the settings.
    EXPECT_TRUE(data.dir().read(QStringLiteral("config.ini")).contains("SHOWALL=0"));
}

// The selected day is a week after the clock's day, so the numbers prove that the day column
// counts from the selection: 12 March shows 2 and 9 March shows -1, where counting from today
// would give 9 and 6. Later entries are green, earlier ones dark red, and done ones grey and
// struck out whatever their day.
TEST_F(CalendarWindow, DayColumnAndColoursFollowTheSelectedDay)
{
    addItem(items, QDate(2025, 3, 12), QStringLiteral("later"));
    addItem(items, QDate(2025, 3, 9), QStringLiteral("earlier"));
    addItem(items, QDate(2025, 3, 10), QStringLiteral("done"), true).RemindMe = true;
    // Position 0 is the entry "later". Both it and the done entry ask for an alarm, so the missing
    // icon on the done row comes from its being done.
    items.Items(0).RemindMe = true;
    auto w = open();
    w->calendar->setDate(QDate(2025, 3, 10));
    QTableWidget *list = w->frame5->lvcTodo;
    const int later = rowOf(*w, QStringLiteral("later"));
    const int earlier = rowOf(*w, QStringLiteral("earlier"));
    const int done = rowOf(*w, QStringLiteral("done"));
    ASSERT_GE(later, 0);
    ASSERT_GE(earlier, 0);
    ASSERT_GE(done, 0);
    EXPECT_EQ(list->item(later, 2)->text(), QStringLiteral("2"));
    EXPECT_EQ(list->item(later, 0)->foreground().color(), QColor(0, 0x80, 0));
    EXPECT_FALSE(list->item(later, 0)->icon().isNull()); // an alarm to come
    EXPECT_EQ(list->item(earlier, 2)->text(), QStringLiteral("-1"));
    EXPECT_EQ(list->item(earlier, 1)->foreground().color(), QColor(0x80, 0, 0));
    EXPECT_EQ(list->item(done, 2)->text(), QStringLiteral("0"));
    EXPECT_EQ(list->item(done, 0)->checkState(), Qt::Checked);
    EXPECT_TRUE(list->item(done, 0)->font().strikeOut());
    EXPECT_EQ(list->item(done, 0)->foreground().color(), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(list->item(done, 0)->icon().isNull()); // done: no alarm
    EXPECT_EQ(list->item(later, 1)->text(), QStringLiteral("3/12/2025 9:30:00 AM"));
}

// The capital C separates the two ways of comparing text: ignoring case gives a, b, C, while
// comparing character codes would put C first. A second click on the same header reverses the
// order, and a click on another header starts ascending again, even after a descending sort. The
// day column orders -2, 2, 9 for 1, 5 and 12 March.
TEST_F(CalendarWindow, HeadersSortAndReverse)
{
    addItem(items, QDate(2025, 3, 12), QStringLiteral("b"));
    addItem(items, QDate(2025, 3, 1), QStringLiteral("C"));
    addItem(items, QDate(2025, 3, 5), QStringLiteral("a"));
    auto w = open();
    QHeaderView *header = w->frame5->lvcTodo->horizontalHeader();
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    clickHeader(0);
    EXPECT_EQ(rowTexts(*w), (QStringList {"a", "b", "C"}));
    clickHeader(0);
    EXPECT_EQ(rowTexts(*w), (QStringList {"C", "b", "a"}));
    clickHeader(1);
    EXPECT_EQ(rowTexts(*w), (QStringList {"C", "a", "b"}));
    clickHeader(2);
    EXPECT_EQ(rowTexts(*w), (QStringList {"C", "a", "b"}));
    clickHeader(2);
    EXPECT_EQ(rowTexts(*w), (QStringList {"b", "a", "C"}));
}

// Ticking marks the entry at once; closing by the button, Enter or Escape writes the file.
TEST_F(CalendarWindow, TickedRowSurvivesClosing)
{
    // Zero stands for the close button, the other values for the key that closes the window.
    const int keys[] = {0, Qt::Key_Return, Qt::Key_Escape};
    for (const int key : keys) {
        items.Clear();
        addItem(items, QDate(2025, 3, 3), QStringLiteral("call Ann"));
        auto w = open();
        QTableWidgetItem *cell = w->frame5->lvcTodo->item(0, 0);
        cell->setCheckState(Qt::Checked);
        EXPECT_TRUE(items.Items(0).Done);
        EXPECT_TRUE(cell->font().strikeOut());
        if (key == 0)
            QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        else
            QTest::keyClick(w->frame5->lvcTodo, Qt::Key(key));
        EXPECT_FALSE(w->isVisible()) << key;
        // Reading the file into a second list proves that closing wrote it; the list in memory was
        // already changed by the tick.
        TMyToDoItems back;
        back.LoadFromFile(file());
        ASSERT_EQ(back.Count(), 1);
        EXPECT_TRUE(back.Items(0).Done) << key;
    }
}

// February has no 30th, so going back to 30 March must not set the day before the month:
// setDay(30) would be ignored while February is shown. The button has to arrive at the full date,
// and the global day and the caption have to follow.
TEST_F(CalendarWindow, TodayComesBackFromAnotherMonth)
{
    clock.set(QDateTime(QDate(2025, 3, 30), QTime(12, 0)));
    auto w = open();
    w->calendar->setDate(QDate(2025, 2, 10));
    EXPECT_EQ(CalendarDate(), QDate(2025, 2, 10));
    QTest::mouseClick(w->cmdToday, Qt::LeftButton);
    EXPECT_EQ(w->calendar->date(), QDate(2025, 3, 30));
    EXPECT_EQ(CalendarDate(), QDate(2025, 3, 30));
    EXPECT_EQ(w->frame5->pDate->panel().Caption(), QStringLiteral("30 March 2025"));
}

TEST_F(CalendarWindow, DeleteAsksRemovesAndSaves)
{
    addItem(items, QDate(2025, 3, 3), QStringLiteral("keep"));
    addItem(items, QDate(2025, 3, 3), QStringLiteral("drop"));
    auto w = open();
    // Edit and delete need a selected row, so delete is disabled on a freshly opened list.
    EXPECT_FALSE(w->frame5->cmdDelete->isEnabled());
    w->frame5->lvcTodo->selectRow(1);
    EXPECT_TRUE(w->frame5->cmdDelete->isEnabled());
    // The answer is prepared before the click, because the click itself asks the question. Cancel
    // has to leave both entries in place.
    TMessageBox::setNextAnswer(QMessageBox::Cancel);
    QTest::mouseClick(w->frame5->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(items.Count(), 2);
    TMessageBox::setNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(w->frame5->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Delete?"));
    EXPECT_EQ(rowTexts(*w), QStringList {"keep"});
    TMyToDoItems back;
    back.LoadFromFile(file());
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0).Text, QStringLiteral("keep"));
    // The prepared answer is set through a static call and could reach beyond this test, so Ok is
    // not left behind.
    TMessageBox::setNextAnswer(QMessageBox::NoButton);
}

// The list refers to entries by ID: an alarm window's "Done" shows on the right row while
// entries before it have gone.
TEST_F(CalendarWindow, AlarmDoneShowsInTheOpenList)
{
    addItem(items, QDate(2025, 3, 3), QStringLiteral("first"));
    addItem(items, QDate(2025, 3, 3), QStringLiteral("alarm")).RemindMe = true;
    // The clock stands at 8:00, so 7:00 makes this entry due while the 9:30 given by addItem would
    // not be.
    items.Items(1).Time = EncodeDateTime(QDate(1899, 12, 30), QTime(7, 0));
    test::FakeReminderDisplay display;
    TToDoAlarms alarms(items, display);
    // With an empty function here, a tick cannot run other pending events in the middle of the
    // test.
    alarms.processEvents = [] {};
    auto w = open();
    // The alarms and the window know nothing of each other; this connection is what refills the
    // list when an entry changes. The ID carried by the signal is dropped, as the whole list is
    // filled again.
    QObject::connect(&alarms, &TToDoAlarms::toDoChanged, w->frame5, &TfrmFrame5::RefreshToDoList);
    alarms.Tick();
    const int id = items.IDOf(1);
    ASSERT_TRUE(display.alarms[id].open);
    // The alarm's entry moves from position 1 to 0 while its alarm is open. Its ID, taken before,
    // still finds it, where the old position would point past the end.
    items.Remove(0);
    display.closeAlarm(id, true);
    ASSERT_EQ(rowTexts(*w), QStringList {"alarm"});
    EXPECT_EQ(w->frame5->lvcTodo->item(0, 0)->checkState(), Qt::Checked);
}

TEST_F(CalendarWindow, AddAndEditGoThroughTheDialogHook)
{
    addItem(items, QDate(2025, 3, 3), QStringLiteral("old"));
    auto w = open();
    std::vector<int> asked;
    // The hook stands in for the modal dialog. A negative ID asks for a new entry, which the hook
    // adds itself; any other value is the ID of the selected row's entry. After it returns true,
    // the list shows the added row.
    w->frame5->editToDo = [&](QWidget *, int id) {
        asked.push_back(id);
        if (id < 0)
            addItem(items, QDate(2025, 3, 3), QStringLiteral("new"));
        return true;
    };
    QTest::mouseClick(w->frame5->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(rowTexts(*w), (QStringList {"old", "new"}));
    w->frame5->lvcTodo->selectRow(0);
    QTest::mouseClick(w->frame5->cmdEdit, Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<int> {-1, items.IDOf(0)}));
}

// A new entry starts on the selected day when all entries are listed, else on today.
TEST_F(CalendarWindow, NewEntryStartsOnTheSelectedDayOnlyWithShowAll)
{
    for (const bool showAll : {true, false}) {
        Options().SHOWALL = showAll;
        auto w = open();
        w->calendar->setDate(QDate(2025, 3, 20));
        QDate shown;
        // The click below opens a modal dialog and does not return until that closes, so the look
        // at the dialog has to be queued first. The timer fires inside the dialog's own event
        // loop, notes the date and rejects, which also lets the click return without adding an
        // entry.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TfrmTavrelToDoDetails *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->txtTodoDate->date();
            dialog->reject();
        });
        QTest::mouseClick(w->frame5->cmdAdd, Qt::LeftButton);
        EXPECT_EQ(shown, showAll ? QDate(2025, 3, 20) : QDate(2025, 3, 3));
        EXPECT_EQ(items.Count(), 0);
    }
}

TEST_F(CalendarWindow, ClickOnARowCountsItsItems)
{
    addItem(items, QDate(2025, 3, 3), QStringLiteral("one"));
    addItem(items, QDate(2025, 3, 3), QStringLiteral("two"));
    auto w = open();
    EXPECT_FALSE(w->frame5->cmdEdit->isEnabled());
    QTableWidget *list = w->frame5->lvcTodo;
    // The click lands in column 1, away from the check box in column 0, so it selects the row
    // without ticking it. Item rectangles are relative to the viewport, hence the viewport as the
    // target. The footer changes from its "Total" form to "Items 2 ".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 1)).center());
    EXPECT_EQ(w->frame5->pFoot->text(), QStringLiteral("Items 2 "));
    EXPECT_EQ(w->frame5->SelectedToDoID(), items.IDOf(1));
    EXPECT_TRUE(w->frame5->cmdEdit->isEnabled());
}

namespace {

// Ten megabytes in short lines and in one line, and a text of every kind of line break and
// a character Qt's text fields change.
std::vector<QString> longAndOddTexts()
{
    return {QStringLiteral("first line\r\n").repeated(800000), QString(10000000, u'x'),
        QStringLiteral("CR LF\r\nCR\rLF\nno-break\u00A0space\r\n")};
}

} // namespace

// A row stops at the first line break, and no ellipsis marks the lines left out. Only a first line
// longer than kListedTextMaxLength is cut there and given an ellipsis.
TEST_F(CalendarWindow, RowsShowTheFirstLineOfEachText)
{
    for (const QString &text : longAndOddTexts())
        addItem(items, QDate(2025, 3, 3), text);
    const auto w = open();
    EXPECT_EQ(rowTexts(*w),
        (QStringList {QStringLiteral("first line"), QString(kListedTextMaxLength, u'x') + QChar(0x2026),
            QStringLiteral("CR LF")}));
}

// ---- the entry dialog ----

struct ToDoDialog : CalendarWindow {
    // The base fixture's members are built first, so the list and the folder are ready when the
    // dialog takes them.
    TfrmTavrelToDoDetails dialog {items, file()};
    // Finds a menu action by its object name and triggers it as a choice from the menu would. The
    // function returns void because ASSERT_NE needs that; a missing name ends only this function,
    // not the calling test.
    void choose(const char *action)
    {
        QAction *a = dialog.findChild<QAction *>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
};

TEST_F(ToDoDialog, NextMondayOnAMondayAndOnASunday)
{
    choose("mnuNext1");
    EXPECT_EQ(dialog.txtTodoDate->date(), QDate(2025, 3, 10));
    clock.set(QDateTime(QDate(2025, 3, 9), QTime(8, 0)));
    choose("mnuNext1");
    EXPECT_EQ(dialog.txtTodoDate->date(), QDate(2025, 3, 10));
    // The offsets count from today and not from the date in the field, which holds 10 March by
    // now: 9 March plus 7 days is the 16th, and one month on is 9 April.
    choose("mnuIn7");
    EXPECT_EQ(dialog.txtTodoDate->date(), QDate(2025, 3, 16));
    choose("mnuInMonth");
    EXPECT_EQ(dialog.txtTodoDate->date(), QDate(2025, 4, 9));
    choose("mnuAt13");
    EXPECT_EQ(dialog.txtTodoTime->time(), QTime(13, 0));
}

TEST_F(ToDoDialog, NewEntryIsAddedWithItsNumberAndSaved)
{
    addItem(items, QDate(2025, 3, 1), QStringLiteral("there"));
    // The day comes from the argument, the time from the clock, which stands at 8:00.
    dialog.setNewMode(QDate(2025, 3, 5));
    EXPECT_EQ(dialog.txtTodoText->toPlainText(), QStringLiteral("..."));
    EXPECT_EQ(dialog.txtTodoDate->date(), QDate(2025, 3, 5));
    EXPECT_EQ(dialog.txtTodoTime->time(), QTime(8, 0));
    EXPECT_FALSE(dialog.chkRemindme->isChecked());
    EXPECT_EQ(dialog.cmbRemindID->currentText(), QStringLiteral("5"));
    // isVisible() is false for the children of a hidden window, so the panel can be checked only
    // once the dialog is shown.
    dialog.show();
    EXPECT_FALSE(dialog.pRemind->isVisible());
    dialog.chkRemindme->setChecked(true);
    EXPECT_TRUE(dialog.pRemind->isVisible());
    // The entry stores the position in the box, not the minutes it displays, so choosing index 2
    // makes RemindId 2.
    dialog.cmbRemindID->setCurrentIndex(2);
    dialog.txtTodoText->setPlainText(QStringLiteral("dentist"));
    dialog.txtTodoText->setFocus();
    // Return in the text field accepts the dialog and does not start a new line; the text stays
    // "dentist".
    QTest::keyClick(dialog.txtTodoText, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(items.Count(), 2);
    const TMyToDoItem &item = items.Items(1);
    EXPECT_EQ(item.RootID, 2);
    EXPECT_EQ(item.Text, QStringLiteral("dentist"));
    EXPECT_TRUE(item.RemindMe);
    EXPECT_EQ(item.RemindId, 2);
    EXPECT_EQ(item.day(), QDate(2025, 3, 5));
    TMyToDoItems back;
    back.LoadFromFile(file());
    EXPECT_EQ(back.Count(), 2);
}

// The dialog has no fields for AlarmShowed and TimerControl, so saving has to carry them over from
// the entry. If they were reset, an alarm already given could come again. Ticking "complete" locks
// the text and date and hides the reminder panel, but the entry itself changes only on saving.
TEST_F(ToDoDialog, EditKeepsTheAlarmFlagsAndEscapeChangesNothing)
{
    TMyToDoItem &item = addItem(items, QDate(2025, 3, 1), QStringLiteral("text"));
    item.AlarmShowed = true;
    item.TimerControl = true;
    ASSERT_TRUE(dialog.setEditMode(items.IDOf(0)));
    dialog.show();
    dialog.chkComplete->setChecked(true);
    EXPECT_FALSE(dialog.txtTodoText->isEnabled());
    EXPECT_FALSE(dialog.txtTodoDate->isEnabled());
    EXPECT_FALSE(dialog.pRemind->isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(items.Items(0).Done);

    ASSERT_TRUE(dialog.setEditMode(items.IDOf(0)));
    dialog.show();
    dialog.chkComplete->setChecked(true);
    dialog.applyAndClose();
    EXPECT_TRUE(items.Items(0).Done);
    EXPECT_TRUE(items.Items(0).AlarmShowed);
    EXPECT_TRUE(items.Items(0).TimerControl);
    // An ID that no entry has is refused with false.
    EXPECT_FALSE(dialog.setEditMode(12345));
}

// Qt's text field gives back every line break as a line feed and a no-break space as a plain one,
// so saving what the field holds would alter an unedited text. The entry must keep its original in
// that case.
TEST_F(ToDoDialog, SavingAnUnchangedTextKeepsItExactly)
{
    for (const QString &text : longAndOddTexts()) {
        TMyToDoItem &item = addItem(items, QDate(2025, 3, 1), text);
        ASSERT_TRUE(dialog.setEditMode(items.IDOf(items.Count() - 1)));
        dialog.show();
        dialog.applyAndClose();
        // Compared as a plain condition so that a failure prints forty characters and not
        // megabytes of text.
        EXPECT_TRUE(item.Text == text) << item.Text.left(40).toStdString();
    }
}
