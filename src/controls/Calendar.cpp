/*
 * Keeps a selected date as a year, month and day, draws its month as a grid, and turns keys and
 * clicks into new dates. Painting places the cells with cellRect() and mousePress() does the same
 * arithmetic backwards, so a change to the layout must reach both. Setters store a value and
 * signal changed(), preceded by resized() where the size may differ; equal values signal nothing.
 * Keys, clicks, month choices and year steps move the date through ChangeDate(), which reports the
 * move with OnDateChange. Painting reads the fields afresh and changes none of them.
 */
#include "controls/Calendar.h"

#include "platform/Clock.h"

#include <QFontMetrics>
#include <QPainter>

namespace zt {

using namespace CalendarGrid;

void THolidays::AddHoliday(int day, int month, const QString &name)
{
    m_items.append({day, month, name});
}

bool THolidays::isHoliday(int day, int month) const
{
    for (const THoliday &h : m_items)
        if (h.Day == day && h.Month == month)
            return true;
    return false;
}

TTavrelCalendar::TTavrelCalendar(QObject *parent)
    : QObject(parent)
    , m_firstWeekday(LocaleFirstWeekday())
{
    const QDate now = today();
    m_year = now.year();
    m_month = now.month();
    m_day = now.day();
    m_textFont.name = QStringLiteral("Tahoma");
    m_textFont.size = 8;
    // Copied after the name and size are set, so the title starts with the same face and size.
    m_titleFont = m_textFont;
    m_titleFont.color = clWhite;
    m_titleFont.bold = true;
}

// The result is an invalid QDate when the stored day does not exist in the stored month, as after
// SetMonth(4) on 31 March. Date arithmetic on it gives an invalid date again.
QDate TTavrelCalendar::Date() const
{
    return QDate(m_year, m_month, m_day);
}

void TTavrelCalendar::setDate(const QDate &date)
{
    if (!date.isValid() || date == Date())
        return;
    m_year = date.year();
    m_month = date.month();
    m_day = date.day();
    Q_EMIT changed();
}

void TTavrelCalendar::SetMonth(int month)
{
    if (month < 1 || month > 12 || month == m_month)
        return;
    m_month = month;
    Q_EMIT changed();
}

void TTavrelCalendar::setColors(const TTavrelCalendarColors &colors)
{
    setAndRepaint(m_colors, colors);
}
void TTavrelCalendar::setTextFont(const TFontSpec &font)
{
    setAndRepaint(m_textFont, font);
}
void TTavrelCalendar::setTitleFont(const TFontSpec &font)
{
    setAndRepaint(m_titleFont, font);
}
void TTavrelCalendar::setSelecteTavrelhape(TSelecteTavrelhape shape)
{
    setAndRepaint(m_shape, shape);
}
void TTavrelCalendar::setTransparentCursor(bool on)
{
    setAndRepaint(m_transparentCursor, on);
}
void TTavrelCalendar::setFirstDayOfWeek(TDayOfWeek day)
{
    setAndRepaint(m_firstWeekday, WeekdayNumberOf(day));
}
void TTavrelCalendar::setShowSelection(bool on)
{
    setAndResize(m_showSelection, on);
}
void TTavrelCalendar::setShowToday(bool on)
{
    setAndResize(m_showToday, on);
}
void TTavrelCalendar::setShowTodayCircle(bool on)
{
    setAndRepaint(m_showTodayCircle, on);
}
void TTavrelCalendar::setShowWeekNumbers(bool on)
{
    setAndResize(m_showWeekNumbers, on);
}
void TTavrelCalendar::setShowYear(bool on)
{
    setAndRepaint(m_showYear, on);
}
void TTavrelCalendar::setShowTitle(bool on)
{
    setAndResize(m_showTitle, on);
}
void TTavrelCalendar::setTodayString(const QString &text)
{
    setAndRepaint(m_todayString, text);
}
void TTavrelCalendar::setCellWidth(int width)
{
    // At least one pixel, because mousePress() divides by the cell width and height to find the
    // cell.
    setAndResize(m_cellWidth, qMax(1, width));
}
void TTavrelCalendar::setCellHeight(int height)
{
    setAndResize(m_cellHeight, qMax(1, height));
}

// Row 0 is the first row of days, below the title's two rows and the row of day names. With the
// default 28 by 22 cells, title and week numbers shown, row 1, column 2 starts at x = 28 * 3 + 5 =
// 89 and y = 4 * 22 = 88.
QRect TTavrelCalendar::cellRect(int row, int column) const
{
    const int left = m_cellWidth * (m_showWeekNumbers ? column + 1 : column) + 5;
    const int top = (m_showTitle ? row + 3 : row + 1) * m_cellHeight;
    return QRect(left, top, m_cellWidth, m_cellHeight);
}

QDate TTavrelCalendar::today() const
{
    return clock().now().date();
}

// --- Moving the selection ---

bool TTavrelCalendar::ChangeDate(const QDate &newDate, const QDate &oldDate)
{
    // An invalid date leaves the selection alone. The fields are set before either signal, so
    // handlers of changed() and OnDateChange already read the new date. OnDateChange goes out in
    // both cases, even when the two dates are equal.
    if (newDate.isValid()) {
        m_year = newDate.year();
        m_month = newDate.month();
        m_day = newDate.day();
        Q_EMIT changed();
    }
    Q_EMIT OnDateChange(oldDate, newDate);
    return true;
}

void TTavrelCalendar::hideYearArrows()
{
    if (!m_yearArrowsVisible)
        return;
    m_yearArrowsVisible = false;
    Q_EMIT yearArrowsHidden();
}

void TTavrelCalendar::keyPress(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_infoOnly)
        return;
    hideYearArrows();
    const QDate d = Date();
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT OnDateSelect();
        break;
    case Qt::Key_Space:
        ChangeDate(today(), d);
        break;
    case Qt::Key_Left:
        ChangeDate(d.addDays(-1), d);
        break;
    case Qt::Key_Right:
        ChangeDate(d.addDays(1), d);
        break;
    case Qt::Key_Up:
        ChangeDate(d.addDays(-7), d);
        break;
    case Qt::Key_Down:
        ChangeDate(d.addDays(7), d);
        break;
    // QDate lowers the day to the target month's last day, and 29 February to the 28th.
    case Qt::Key_PageUp:
        ChangeDate(ctrl ? d.addYears(1) : d.addMonths(1), d);
        break;
    case Qt::Key_PageDown:
        ChangeDate(ctrl ? d.addYears(-1) : d.addMonths(-1), d);
        break;
    default:
        break;
    }
}

// Builds the date from the fields, not from Date(), so it works even when the stored day does not
// fit the month. The day is lowered to the new month's last: 31 January with month 4 gives 30
// April.
void TTavrelCalendar::chooseMonth(int month)
{
    if (month < 1 || month > 12)
        return;
    const QDate d = Date();
    const QDate first(m_year, month, 1);
    ChangeDate(QDate(m_year, month, qMin(m_day, first.daysInMonth())), d);
}

void TTavrelCalendar::stepYear(int delta)
{
    const QDate d = Date();
    ChangeDate(d.addYears(delta), d);
}

void TTavrelCalendar::focusLost()
{
    hideYearArrows();
}

// The standalone form is for a month without a day beside it, which differs in some languages.
// Both paintTitle() and mousePress() use this text, so the clickable width follows the drawn one.
QString TTavrelCalendar::titleMonthText() const
{
    return QLocale().standaloneMonthName(m_month, QLocale::LongFormat);
}

QFont TTavrelCalendar::titleQFont() const
{
    return m_titleFont.toQFont();
}

// Tests the areas in order: month name, year, day grid, today line. The first three return once
// hit, and a press outside all of them does nothing.
void TTavrelCalendar::mousePress(const QPoint &pos)
{
    if (m_infoOnly)
        return;
    const QFontMetrics title(titleQFont());
    const int cw = m_cellWidth, ch = m_cellHeight;
    // The title text is centred in a band of two cells, so its middle lies at y = ch, and half the
    // font's height above that is its top. A font 14 pixels high in 22 pixel cells gives 15 to 36.
    const int bandTop = ch - title.height() / 2;
    const bool inBand = pos.y() >= bandTop && pos.y() < bandTop + ch;
    const int monthWidth = title.horizontalAdvance(titleMonthText());

    if (m_showTitle && inBand && pos.x() >= 5 && pos.x() < 5 + monthWidth) {
        hideYearArrows();
        Q_EMIT monthMenuRequested(pos);
        return;
    }
    const int yearLeft = monthWidth + 6;
    const int yearRight = yearLeft + title.horizontalAdvance(QString::number(m_year));
    if (m_showTitle && m_showYear && inBand && pos.x() >= yearLeft && pos.x() < yearRight) {
        if (!m_yearArrowsVisible) {
            m_yearArrowsVisible = true;
            Q_EMIT yearArrowsShown(QRect(yearRight + 5, ch - 12, 24, 20));
        }
        return;
    }
    const int gridLeft = 5 + (m_showWeekNumbers ? cw : 0);
    const int top = gridTop();
    if (pos.x() >= gridLeft && pos.x() < size().width() - 5 && pos.y() >= top && pos.y() < top + 6 * ch) {
        hideYearArrows();
        // The inverse of cellRect(). With the title but no week numbers, a press at (100, 95)
        // gives row 95 / 22 - 3 = 1 and column 95 / 28 = 3, hence cell 10.
        const int row = pos.y() / ch - (m_showTitle ? 3 : 1);
        const int column = (pos.x() - 5) / cw - (m_showWeekNumbers ? 1 : 0);
        const QDate old = Date();
        // Remembered because ChangeDate() replaces the fields: a day of the shown month also
        // counts as a choice and raises OnDateSelect, while one of a neighbouring month only moves
        // the view.
        const int shownMonth = m_month, shownYear = m_year;
        ChangeDate(CellDate(m_year, m_month, m_firstWeekday, 7 * row + column), old);
        if (m_month == shownMonth && m_year == shownYear)
            Q_EMIT OnDateSelect();
        return;
    }
    if (m_showToday) {
        const int h = size().height();
        const QString text = m_todayString + QLocale().toString(Date(), QLocale::ShortFormat);
        const int right = cw + 15 + title.horizontalAdvance(text);
        if (pos.x() >= 5 && pos.x() < right && pos.y() >= h - ch - 3 && pos.y() < h - 3) {
            hideYearArrows();
            ChangeDate(today(), Date());
        }
    }
}

// --- Painting ---

namespace {
QColor qc(TColor c)
{
    return ToQColor(c);
}
} // namespace

QImage TTavrelCalendar::render() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(qc(m_colors.BkColor));
    QPainter p(&image);
    paint(p);
    return image;
}

void TTavrelCalendar::paint(QPainter &painter, const QPoint &origin) const
{
    painter.save();
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Each step draws on its own, so one that fails leaves the others' work in place.
    if (m_showTitle)
        paintTitle(painter);
    paintDayNames(painter);
    paintGrid(painter);
    if (m_showWeekNumbers)
        paintWeekNumbers(painter);
    // Comes after the week numbers because its background covers the end of their vertical line,
    // which runs past the last row.
    if (m_showToday)
        paintTodayLine(painter);
    painter.restore();
}

void TTavrelCalendar::paintTitle(QPainter &p) const
{
    const QRect band(0, 0, size().width(), 2 * m_cellHeight);
    p.fillRect(band, qc(m_colors.TitleColor));
    QString text = titleMonthText();
    if (m_showYear)
        text += QLatin1Char(' ') + QString::number(m_year);
    p.setFont(titleQFont());
    p.setPen(qc(m_titleFont.color));
    p.drawText(band.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void TTavrelCalendar::paintDayNames(QPainter &p) const
{
    const int top = m_showTitle ? 2 * m_cellHeight : 0;
    const int width = size().width();
    p.fillRect(QRect(0, top, width, m_cellHeight), qc(m_colors.BkColor));
    p.setPen(qc(m_colors.TitleColor));
    p.drawLine(5, top + m_cellHeight - 1, width - 5, top + m_cellHeight - 1);
    p.setFont(m_textFont.toQFont());
    const QLocale locale;
    for (int i = 0; i < 7; ++i) {
        // Counts round from the first weekday. With Monday first (2), i = 0 gives 2 and i = 6
        // gives 7 % 7 + 1 = 1, Sunday, which Qt numbers 7.
        const int weekday = (m_firstWeekday + i - 1) % 7 + 1; // 1 = Sunday
        const int qtDay = weekday == 1 ? 7 : weekday - 1;
        QRect r = cellRect(0, i);
        r.moveTop(top);
        p.drawText(r, Qt::AlignCenter, locale.dayName(qtDay, QLocale::ShortFormat));
    }
}

void TTavrelCalendar::paintGrid(QPainter &p) const
{
    const int top = gridTop();
    const int left = m_showWeekNumbers ? m_cellWidth : 0;
    p.fillRect(QRect(left, top, size().width() - left, 6 * m_cellHeight + 2), qc(m_colors.BkColor));
    // All cells are drawn plain first; paintCell() clears its own rectangle, so the selected one
    // can then be drawn over its plain version.
    for (int k = 0; k < kCells; ++k)
        paintCell(p, k, false);
    if (m_showSelection) {
        const int selected = leadingDays() + m_day - 1;
        if (selected >= 0 && selected < kCells)
            paintCell(p, selected, true);
    }
    const QDate now = today();
    if (m_showTodayCircle && now.year() == m_year && now.month() == m_month) {
        const int k = leadingDays() + now.day() - 1;
        // Drawn last and over the whole cell, while the selection's shape is 2 pixels smaller on
        // each side, so both show when today is selected.
        paintShape(p, cellRect(k / 7, k % 7), m_colors.CircleColor, nullptr);
    }
}

void TTavrelCalendar::paintCell(QPainter &p, int cell, bool selected) const
{
    const QRect r = cellRect(cell / 7, cell % 7);
    const QDate date = CellDate(m_year, m_month, m_firstWeekday, cell);
    const bool inMonth = date.month() == m_month;
    QFont font = m_textFont.toQFont();
    TColor color = m_textFont.color;
    p.fillRect(r, qc(m_colors.BkColor));
    if (selected) {
        const TColor fill = m_colors.TitleColor;
        paintShape(p, r.adjusted(2, 2, -2, -2), m_colors.TitleColor, m_transparentCursor ? nullptr : &fill);
        // A selected cell lies outside the month when the stored day exceeds it: day 31 in April
        // falls on the cell of 1 May.
        color = !inMonth ? m_colors.TrailingDasyColor : m_transparentCursor ? clBlack : clWhite;
    } else if (!inMonth) {
        color = m_colors.TrailingDasyColor;
    } else if (m_holidays.isHoliday(date.day(), date.month())) {
        // Comes before the Sunday test, so a holiday on a Sunday takes the holiday colour and the
        // underline.
        color = m_colors.HolidayColor;
        font.setUnderline(true);
    } else if (date.dayOfWeek() == Qt::Sunday) {
        color = m_colors.MarkColor;
    }
    p.setFont(font);
    // The pen is set after paintShape(), which leaves its own pen behind.
    p.setPen(qc(color));
    p.drawText(r, Qt::AlignCenter, QString::number(date.day()));
}

// The shape covers the rectangle's pixels, right and bottom edges excluded, as the toolkit's
// rectangle and ellipse calls do.
void TTavrelCalendar::paintShape(QPainter &p, const QRect &r, TColor pen, const TColor *fill) const
{
    p.setPen(QPen(qc(pen), 1));
    if (fill)
        p.setBrush(qc(*fill));
    else
        p.setBrush(Qt::NoBrush);
    // Qt's one-pixel pen adds a pixel to the width and height, so a 28 by 22 cell is passed as 27
    // by 21 to stay inside it.
    const QRect outline = r.adjusted(0, 0, -1, -1);
    if (m_shape == ssEllipse)
        p.drawEllipse(outline);
    else
        p.drawRect(outline);
    p.setBrush(Qt::NoBrush);
}

void TTavrelCalendar::paintWeekNumbers(QPainter &p) const
{
    const int top = gridTop();
    const int bottom = top + 6 * m_cellHeight + 6;
    p.fillRect(QRect(0, top, m_cellWidth, bottom - top), qc(m_colors.BkColor));
    p.setPen(qc(m_colors.WeekColor));
    p.drawLine(m_cellWidth - 1, top + 2, m_cellWidth - 1, bottom + 1);
    QFont font = m_textFont.toQFont();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    p.setFont(font);
    for (int row = 0; row < 6; ++row) {
        const QRect r(0, top + row * m_cellHeight, m_cellWidth, m_cellHeight);
        p.drawText(r, Qt::AlignCenter, QString::number(RowWeekNumber(m_year, m_month, m_firstWeekday, row)));
    }
}

void TTavrelCalendar::paintTodayLine(QPainter &p) const
{
    const QSize s = size();
    // The last row counted by rows() belongs to this line. By default its background starts at 9 *
    // 22 = 198 and reaches the bottom of the control.
    const int bandTop = (rows() - 1) * m_cellHeight;
    p.fillRect(QRect(0, bandTop, s.width(), rows() * m_cellHeight + 6 - bandTop), qc(m_colors.BkColor));
    const QRect area(5, s.height() - m_cellHeight - 3, s.width() - 5, m_cellHeight);
    p.setPen(qc(m_colors.TitleColor));
    p.drawLine(5, area.top() - 1, columns() * m_cellWidth + 5, area.top() - 1);
    if (m_showSelection)
        paintShape(p, QRect(QPoint(6, area.top() + 3), QPoint(3 + m_cellWidth, area.bottom() - 1)),
            m_colors.CircleColor, nullptr);
    QFont font = titleQFont();
    font.setBold(true);
    p.setFont(font);
    p.setPen(qc(m_textFont.color));
    const QString text = m_todayString + QLocale().toString(today(), QLocale::ShortFormat);
    p.drawText(QRect(m_cellWidth + 10, area.top() + 1, s.width(), area.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace zt
