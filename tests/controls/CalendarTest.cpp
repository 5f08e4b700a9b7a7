/*
 * Drives a calendar control through its key, mouse and rendering calls, then reads back the date,
 * the emitted signals, the geometry and the painted pixels. Each test gets a fresh control whose
 * today is fixed at 12 May 2021 and whose weeks start on Monday. Row 0, column 0 of the grid is
 * then 26 April, and cellRect turns such a position into the point to click or sample.
 */
#include "controls/Calendar.h"

#include "support/Fakes.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// The clock is declared before the calendar because members are constructed in that order and the
// control takes its starting date from it: the title test reaches 12 February without setting a
// date.
struct CalendarFixture : ::testing::Test {
    test::FakeClock clock {QDateTime(QDate(2021, 5, 12), QTime(10, 0))};
    TTavrelCalendar cal;
    CalendarFixture() { cal.setFirstDayOfWeek(dwMonday); }
};

// The width is eight columns, the week column included, plus 10: 8 * 26 + 10 = 218. The today band
// adds one cell height: 150 + 16 = 166. Without the title eight rows remain: one above the grid,
// six weeks and today.
TEST_F(CalendarFixture, SizeFollowsCellsAndBands)
{
    cal.setCellWidth(26);
    cal.setCellHeight(16);
    cal.setShowWeekNumbers(true);
    cal.setShowToday(false);
    EXPECT_EQ(cal.size(), QSize(218, 150));
    cal.setCellWidth(32);
    cal.setShowToday(true);
    EXPECT_EQ(cal.size(), QSize(266, 166));
    cal.setShowTitle(false);
    EXPECT_EQ(cal.rows(), 8);
    EXPECT_EQ(cal.cellRect(0, 0), QRect(37, 16, 32, 16));
}

// Page Up goes forward and Page Down back, by a month, or by a year with Control. The day is cut
// to the length of the target month: 31 January becomes 29 February in 2020 but 28 February in
// 2021. Space goes to the clock's today.
TEST_F(CalendarFixture, KeysMoveTheSelection)
{
    const struct {
        QDate from;
        int key;
        Qt::KeyboardModifiers mods;
        QDate to;
    } cases[] = {
        {{2020, 2, 29}, Qt::Key_PageUp, Qt::ControlModifier, {2021, 2, 28}},
        {{2020, 2, 29}, Qt::Key_PageDown, Qt::ControlModifier, {2019, 2, 28}},
        {{2020, 1, 31}, Qt::Key_PageUp, Qt::NoModifier, {2020, 2, 29}},
        {{2021, 1, 31}, Qt::Key_PageUp, Qt::NoModifier, {2021, 2, 28}},
        {{2021, 3, 31}, Qt::Key_PageDown, Qt::NoModifier, {2021, 2, 28}},
        {{2021, 5, 31}, Qt::Key_Right, Qt::NoModifier, {2021, 6, 1}},
        {{2021, 5, 3}, Qt::Key_Up, Qt::NoModifier, {2021, 4, 26}},
        {{2021, 5, 3}, Qt::Key_Space, Qt::NoModifier, {2021, 5, 12}},
    };
    for (const auto &c : cases) {
        cal.setDate(c.from);
        // Made after setDate, so that it holds only the signal of the key, with the old date first
        // and the new one second.
        QSignalSpy change(&cal, &TTavrelCalendar::OnDateChange);
        cal.keyPress(c.key, c.mods);
        EXPECT_EQ(cal.Date(), c.to) << qPrintable(c.from.toString(Qt::ISODate)) << " key " << c.key;
        ASSERT_EQ(change.count(), 1);
        EXPECT_EQ(change.at(0).at(0).toDate(), c.from);
        EXPECT_EQ(change.at(0).at(1).toDate(), c.to);
    }
}

// Both clicks change the date, but only a day of the month on view counts as selected, hence two
// changes and one selection.
TEST_F(CalendarFixture, ClicksInTheGrid)
{
    cal.setDate(QDate(2021, 5, 12));
    QSignalSpy select(&cal, &TTavrelCalendar::OnDateSelect);
    QSignalSpy change(&cal, &TTavrelCalendar::OnDateChange);
    // Row 1, column 2 of May 2021 with Monday first: Wednesday 5 May.
    cal.mousePress(cal.cellRect(1, 2).center());
    EXPECT_EQ(cal.Date(), QDate(2021, 5, 5));
    EXPECT_EQ(select.count(), 1);
    // Last row, last column: Sunday 6 June moves the view only.
    cal.mousePress(cal.cellRect(5, 6).center());
    EXPECT_EQ(cal.Date(), QDate(2021, 6, 6));
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(select.count(), 1);
}

TEST_F(CalendarFixture, InfoOnlyIgnoresInput)
{
    cal.setInfoOnly(true);
    cal.setDate(QDate(2021, 5, 12));
    QSignalSpy select(&cal, &TTavrelCalendar::OnDateSelect);
    QSignalSpy change(&cal, &TTavrelCalendar::OnDateChange);
    cal.keyPress(Qt::Key_Right, Qt::NoModifier);
    cal.keyPress(Qt::Key_Return, Qt::NoModifier);
    // This cell is 12 May, the date already set, so the date check alone could not show that the
    // click was ignored.
    cal.mousePress(cal.cellRect(2, 2).center());
    EXPECT_EQ(cal.Date(), QDate(2021, 5, 12));
    EXPECT_EQ(select.count() + change.count(), 0);
}

TEST_F(CalendarFixture, TitleOpensMonthMenuAndYearArrows)
{
    QSignalSpy menu(&cal, &TTavrelCalendar::monthMenuRequested);
    QSignalSpy arrows(&cal, &TTavrelCalendar::yearArrowsShown);
    const int y = cal.CellHeight();
    cal.mousePress(QPoint(8, y));
    EXPECT_EQ(menu.count(), 1);
    cal.chooseMonth(2);
    EXPECT_EQ(cal.Date(), QDate(2021, 2, 12));
    const QFontMetrics title(cal.TitleFont().toQFont());
    // The place of the year depends on the width of the month name before it, so it is worked out
    // after chooseMonth has put February there.
    const int yearX = title.horizontalAdvance(QStringLiteral("February")) + 8;
    cal.mousePress(QPoint(yearX, y));
    cal.mousePress(QPoint(yearX, y)); // already shown
    EXPECT_EQ(arrows.count(), 1);
    EXPECT_TRUE(cal.yearArrowsVisible());
    cal.stepYear(-1);
    EXPECT_EQ(cal.Date(), QDate(2020, 2, 12));
    cal.focusLost();
    EXPECT_FALSE(cal.yearArrowsVisible());
}

TEST_F(CalendarFixture, PaintsSelectionTodayAndWeekColumn)
{
    cal.setCellWidth(36);
    cal.setCellHeight(16);
    cal.setShowWeekNumbers(true);
    cal.setShowTodayCircle(true);
    cal.setSelecteTavrelhape(ssRectangle);
    TTavrelCalendarColors colors = cal.Colors();
    colors.BkColor = clWhite;
    colors.CircleColor = clRed;
    cal.setColors(colors);
    // A day other than the clock's 12 May, so that the selection and the today outline fall in
    // separate cells.
    cal.setDate(QDate(2021, 5, 20));
    const QImage img = cal.render();
    ASSERT_EQ(img.size(), cal.size());
    const QRgb title = ToQColor(colors.TitleColor).rgb();
    // The title band.
    EXPECT_EQ(img.pixel(1, 1), title);
    // Selected 20 May (row 3, column 3): a filled rectangle inset by two pixels.
    const QRect sel = cal.cellRect(3, 3);
    EXPECT_EQ(img.pixel(sel.left() + 1, sel.top() + 1), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(sel.left() + 2, sel.top() + 2), title);
    EXPECT_EQ(img.pixel(sel.left() + 3, sel.center().y()), title);
    // Today, 12 May (row 2, column 2): an unfilled outline in the circle colour.
    const QRect today = cal.cellRect(2, 2);
    EXPECT_EQ(img.pixel(today.topLeft()), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(today.right(), today.bottom()), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(today.left() + 1, today.top() + 1), qRgb(255, 255, 255));
    // The week column's line.
    EXPECT_EQ(img.pixel(cal.CellWidth() - 1, cal.gridTop() + 10), ToQColor(colors.WeekColor).rgb());
}

TEST_F(CalendarFixture, HolidaysAreMarkedInAnyYear)
{
    // No year is given, and the order of the two numbers matters: the swapped pair is not found.
    cal.Holidays().AddHoliday(9, 5, QStringLiteral("Victory Day"));
    EXPECT_TRUE(cal.Holidays().isHoliday(9, 5));
    EXPECT_FALSE(cal.Holidays().isHoliday(5, 9));
}

} // namespace
