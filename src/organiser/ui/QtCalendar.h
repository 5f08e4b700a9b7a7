#pragma once

#include "core/Color.h"

#include <QDate>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zt {

struct TQtCalendarColors {
    TColor BackColor = clBtnFace;
    TColor TextColor = clWindowText;
    TColor TitleBackColor = clBtnFace;
    TColor TitleTextColor = clWindowText;
    TColor MonthBackColor = clWindow;
    TColor TrailingTextColor = clSystemBase | 0x10; // button shadow
    TColor TodaysColor = clBtnFace;
    TColor TodaysBorderColor = clRed;
    TColor TodaysTextColor = clRed;
    TColor SelectedBorderColor = clSystemBase | 0x0D; // highlight
    TColor SelectedColor = clInfoBk;
    TColor SelectedTextColor = clWindowText;
    TColor FlyByColor = 0xFF8000;
};

enum TQtCalendarView { cvMonth, cvYear };

// The calendar's switches; the ones this program leaves off are kept so that a caller can
// name them, and are not drawn.
enum TQtCalendarOption {
    coViewChange = 1 << 0,
    coJumpOnTrailing = 1 << 1,
    coTrailingDays = 1 << 2,
    coHeading = 1 << 3,
    coFocusRect = 1 << 4,
    coCellFrames = 1 << 5,
    coNavButtons = 1 << 6,
    coTitle = 1 << 7,
    coWeekNumbers = 1 << 8,
    coHorzLines = 1 << 9,
    coFrame = 1 << 10,
};

// The to-do calendar's month control: a title row with previous and next arrows, a month view
// of six weeks and a year view of twelve months. The arrows repeat while held (after 400 ms,
// then every 100 ms) and light up in the fly-by colour under the mouse.
class TQtCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TQtCalendar(QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    // Raises OnChange when the date differs; an invalid date is ignored.
    void setDate(const QDate &date);
    int Year() const { return m_date.year(); }
    int Month() const { return m_date.month(); }
    int Day() const { return m_date.day(); }
    // Each keeps the other parts and ignores a value below 1, a month above 12 or a day beyond
    // the month; setting the month or the year keeps the day, so a day that does not exist in
    // the resulting month is ignored too.
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);

    TQtCalendarView ViewStyle() const { return m_view; }
    void setViewStyle(TQtCalendarView view);
    // The first column of the month view, as Qt numbers days (Monday 1 .. Sunday 7).
    Qt::DayOfWeek StartOfWeek() const { return m_startOfWeek; }
    void setStartOfWeek(Qt::DayOfWeek day);
    int Options() const { return m_options; }
    void setOptions(int options);
    const TQtCalendarColors &Colors() const { return m_colors; }
    void setColors(const TQtCalendarColors &colors);

    // Days for which this answers more than 0 show the calendar mark.
    std::function<int(const QDate &)> dayMarks;

    // The date under cell k (row k div 7, column k mod 7) of the month view's six weeks.
    QDate cellDate(int cell) const;
    // Where things are, in widget coordinates, for drawing, clicks and tests.
    enum Part { NoPart, PrevButton, TitleButton, NextButton };
    QRect partRect(Part part) const;
    QRect dayCellRect(int cell) const; // month view, 0..41
    QRect monthCellRect(int month) const; // year view, 1..12
    Part hoveredPart() const { return m_hover; }
    // Drives the held arrow's repeats.
    QTimer &repeatTimer() { return m_repeat; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The arrows' steps: a month (month view) or a year (year view), the day kept where the
    // target month has it.
    void stepBack();
    void stepOn();

Q_SIGNALS:
    void OnChange();
    void OnViewChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int titleHeight() const;
    QRect bodyRect() const;
    Part partAt(const QPoint &pos) const;
    int dayCellAt(const QPoint &pos) const;
    int monthCellAt(const QPoint &pos) const;
    void step(int direction);
    void repeatStep();
    void chooseMonth(int month);
    QDate today() const;

    void paintTitle(QPainter &p) const;
    void paintArrow(QPainter &p, const QRect &r, bool back) const;
    void paintMonthView(QPainter &p) const;
    void paintYearView(QPainter &p) const;
    void paintCellFace(QPainter &p, const QRect &r, bool focused) const;
    void paintCellFrames(QPainter &p, const QRect &r) const;
    void paintCellText(
        QPainter &p, const QRect &r, const QString &text, TColor colour, bool bold = false) const;
    void paintCellBorder(QPainter &p, const QRect &r, TColor colour, bool focused) const;

    QDate m_date;
    TQtCalendarView m_view = cvMonth;
    Qt::DayOfWeek m_startOfWeek = Qt::Sunday;
    int m_options = coViewChange | coJumpOnTrailing | coTrailingDays | coHeading | coFocusRect | coCellFrames
        | coNavButtons | coTitle;
    TQtCalendarColors m_colors;
    Part m_hover = NoPart;
    Part m_held = NoPart;
    QTimer m_repeat;
};

} // namespace zt
