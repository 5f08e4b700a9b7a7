#pragma once

#include "controls/CalendarGrid.h"
#include "core/Color.h"
#include "core/Encodings.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace zt {

enum TSelecteTavrelhape { ssEllipse, ssRectangle };

constexpr TColor clNavy = 0x800000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clPurple = 0x800080;

struct TTavrelCalendarColors {
    TColor BkColor = clInfoBk;
    TColor TitleColor = clNavy;
    TColor CircleColor = clRed;
    TColor MarkColor = clRed; // Sundays
    TColor SelectedColor = clGreen; // kept for the stored forms; not drawn
    TColor TrailingDasyColor = clSilver; // days of the neighbouring months
    TColor WeekColor = clBlue;
    TColor HolidayColor = clRed;
    bool operator==(const TTavrelCalendarColors &) const = default;
};

struct THoliday {
    int Day = 1;
    int Month = 1;
    QString Name; // not drawn
};

// Marked days, the same in every year.
class THolidays {
public:
    void AddHoliday(int day, int month, const QString &name = QString());
    bool isHoliday(int day, int month) const;
    void clear() { m_items.clear(); }
    const QList<THoliday> &items() const { return m_items; }

private:
    QList<THoliday> m_items;
};

// The program's month calendar: title band, day names, six rows of seven days, optional week
// numbers and today line, drawn cell by cell into an image. It keeps no window of its own:
// a widget (or the tooltip's bitmap) shows render() and feeds it keys and clicks. The month
// menu and the year arrows need widgets too, so they are requested through signals.
class TTavrelCalendar : public QObject {
    Q_OBJECT
public:
    explicit TTavrelCalendar(QObject *parent = nullptr);

    QDate Date() const;
    void setDate(const QDate &date); // moves the view, raises no event
    // Shows another month of the same year; the day is kept as it is (see Date()).
    void SetMonth(int month);
    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }

    const TTavrelCalendarColors &Colors() const { return m_colors; }
    void setColors(const TTavrelCalendarColors &colors);
    const TFontSpec &TextFont() const { return m_textFont; }
    void setTextFont(const TFontSpec &font);
    const TFontSpec &TitleFont() const { return m_titleFont; }
    void setTitleFont(const TFontSpec &font);

    TSelecteTavrelhape SelecteTavrelhape() const { return m_shape; }
    void setSelecteTavrelhape(TSelecteTavrelhape shape);
    bool TransparentCursor() const { return m_transparentCursor; }
    void setTransparentCursor(bool on);
    bool InfoOnly() const { return m_infoOnly; }
    void setInfoOnly(bool on) { m_infoOnly = on; }
    TDayOfWeek FirstDayOfWeek() const { return CalendarGrid::DayOfWeekOf(m_firstWeekday); }
    void setFirstDayOfWeek(TDayOfWeek day);
    int firstWeekday() const { return m_firstWeekday; }

    bool ShowSelection() const { return m_showSelection; }
    void setShowSelection(bool on);
    bool ShowToday() const { return m_showToday; }
    void setShowToday(bool on);
    bool ShowTodayCircle() const { return m_showTodayCircle; }
    void setShowTodayCircle(bool on);
    bool ShowWeekNumbers() const { return m_showWeekNumbers; }
    void setShowWeekNumbers(bool on);
    bool ShowYear() const { return m_showYear; }
    void setShowYear(bool on);
    bool ShowTitle() const { return m_showTitle; }
    void setShowTitle(bool on);
    QString TodayString() const { return m_todayString; }
    void setTodayString(const QString &text);
    int CellWidth() const { return m_cellWidth; }
    void setCellWidth(int width);
    int CellHeight() const { return m_cellHeight; }
    void setCellHeight(int height);

    THolidays &Holidays() { return m_holidays; }
    const THolidays &Holidays() const { return m_holidays; }

    // Grid size in cells and the control's size in pixels.
    int columns() const { return m_showWeekNumbers ? 8 : 7; }
    int rows() const { return 9 + (m_showToday ? 1 : 0) - (m_showTitle ? 0 : 2); }
    QSize size() const { return {columns() * m_cellWidth + 10, rows() * m_cellHeight + 6}; }
    int leadingDays() const { return CalendarGrid::LeadingDays(m_year, m_month, m_firstWeekday); }
    int gridTop() const { return (m_showTitle ? 3 : 1) * m_cellHeight; }
    QRect cellRect(int row, int column) const;

    // Moves the selection; raises OnDateChange. Always true.
    bool ChangeDate(const QDate &newDate, const QDate &oldDate);

    // Input, ignored with InfoOnly. Keys are Qt::Key values.
    void keyPress(int key, Qt::KeyboardModifiers modifiers);
    void mousePress(const QPoint &pos);
    void focusLost();
    // The month menu's choice (1..12) and the year arrows' steps.
    void chooseMonth(int month);
    void stepYear(int delta);
    bool yearArrowsVisible() const { return m_yearArrowsVisible; }

    // Paints the whole control at `origin` of the painter's device.
    void paint(QPainter &painter, const QPoint &origin = QPoint()) const;
    // The control at its own size on a fresh RGB32 image.
    QImage render() const;

Q_SIGNALS:
    void OnDateSelect();
    void OnDateChange(const QDate &FromDate, const QDate &ToDate);
    void changed(); // repaint
    void resized(); // size() changed
    void monthMenuRequested(const QPoint &pos);
    void yearArrowsShown(const QRect &area); // 24 x 20 pixels, in control coordinates
    void yearArrowsHidden();

private:
    template<typename T> void setAndRepaint(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }
    template<typename T> void setAndResize(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT resized();
        Q_EMIT changed();
    }
    void hideYearArrows();
    QDate today() const;
    QString titleMonthText() const;
    QFont titleQFont() const;
    void paintTitle(QPainter &p) const;
    void paintDayNames(QPainter &p) const;
    void paintGrid(QPainter &p) const;
    void paintCell(QPainter &p, int cell, bool selected) const;
    void paintShape(QPainter &p, const QRect &r, TColor pen, const TColor *fill) const;
    void paintWeekNumbers(QPainter &p) const;
    void paintTodayLine(QPainter &p) const;

    int m_year, m_month, m_day;
    TTavrelCalendarColors m_colors;
    TFontSpec m_textFont;
    TFontSpec m_titleFont;
    TSelecteTavrelhape m_shape = ssEllipse;
    bool m_transparentCursor = false;
    bool m_infoOnly = false;
    int m_firstWeekday;
    bool m_showSelection = true;
    bool m_showToday = true;
    bool m_showTodayCircle = true;
    bool m_showWeekNumbers = false;
    bool m_showYear = true;
    bool m_showTitle = true;
    QString m_todayString = QStringLiteral("Today: ");
    THolidays m_holidays;
    int m_cellWidth = 28;
    int m_cellHeight = 22;
    bool m_yearArrowsVisible = false;
};

// The calendar as the tooltip paints it into its bitmap; it adds nothing.
class TTavrelCalendarBody : public TTavrelCalendar {
    Q_OBJECT
public:
    using TTavrelCalendar::TTavrelCalendar;
};

} // namespace zt
