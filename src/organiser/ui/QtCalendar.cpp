/*
 * Draws and runs a calendar with a title row, a month view of six weeks and a year view of twelve
 * months. Mouse and key handlers turn input into a new date and pass it to setDate, the one place
 * that changes m_date after construction; it asks for a repaint and emits OnChange. No layout is
 * stored: partRect, dayCellRect and monthCellRect work it out from size and options, for painting
 * and hit testing alike. m_held and m_repeat carry a pressed arrow from press to release.
 */
#include "organiser/ui/QtCalendar.h"

#include "controls/CalendarGrid.h"
#include "core/ui/Icons.h"
#include "organiser/ToDoCalendar.h"
#include "platform/Clock.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

namespace zt {

namespace {

constexpr TColor clBtnShadow = clSystemBase | 0x10;
constexpr int kRepeatDelay = 400;
constexpr int kRepeatInterval = 100;
// Six weeks give 42 cells. Five would not do: a 31-day month that starts in the last column needs
// 6 + 31 = 37.
constexpr int kMonthRows = 6;
constexpr int kYearColumns = 4;
constexpr int kYearRows = 3;

QColor colour(TColor c)
{
    return ToQColor(c);
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

TQtCalendar::TQtCalendar(QWidget *parent)
    : QWidget(parent)
    , m_date(today())
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is down, and nothing would light
    // up under the mouse.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&m_repeat, &QTimer::timeout, this, &TQtCalendar::repeatStep);
}

QDate TQtCalendar::today() const
{
    return clock().now().date();
}

// The equality test keeps OnChange quiet when nothing changes, so a slot that sets the same date
// back does not start a loop. m_date is already new when the signal goes out.
void TQtCalendar::setDate(const QDate &date)
{
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    update();
    Q_EMIT OnChange();
}

// From 29 February 2024, year 2023 gives no valid date and is dropped, unlike step, which would
// move to the 28th. Negative years need their own test because QDate accepts them.
void TQtCalendar::setYear(int year)
{
    if (year >= 1 && QDate::isValid(year, Month(), Day()))
        setDate(QDate(year, Month(), Day()));
}

void TQtCalendar::setMonth(int month)
{
    if (month >= 1 && month <= 12 && QDate::isValid(Year(), month, Day()))
        setDate(QDate(Year(), month, Day()));
}

void TQtCalendar::setDay(int day)
{
    if (day >= 1 && day <= m_date.daysInMonth())
        setDate(QDate(Year(), Month(), day));
}

void TQtCalendar::setViewStyle(TQtCalendarView view)
{
    if (view == m_view)
        return;
    m_view = view;
    update();
    Q_EMIT OnViewChange();
}

void TQtCalendar::setStartOfWeek(Qt::DayOfWeek day)
{
    m_startOfWeek = day;
    update();
}

void TQtCalendar::setOptions(int options)
{
    m_options = options;
    update();
}

void TQtCalendar::setColors(const TQtCalendarColors &colors)
{
    m_colors = colors;
    update();
}

QDate TQtCalendar::cellDate(int cell) const
{
    // Sunday is 7 in Qt and becomes 7 % 7 + 1 = 1; Monday is 1 and becomes 2.
    const int first = int(m_startOfWeek) % 7 + 1; // the grid counts from Sunday = 1
    return CalendarGrid::CellDate(Year(), Month(), first, cell);
}

// Measured in bold because paintTitle draws in bold. Without coTitle it is 0, which leaves the
// arrows and the title no height, so partAt finds none of them and the body takes the whole
// widget.
int TQtCalendar::titleHeight() const
{
    if (!(m_options & coTitle))
        return 0;
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).height() + 10;
}

QRect TQtCalendar::bodyRect() const
{
    return rect().adjusted(0, titleHeight(), 0, 0);
}

QRect TQtCalendar::partRect(Part part) const
{
    const int h = titleHeight();
    const bool arrows = m_options & coNavButtons;
    const int arrow = arrows ? h + 4 : 0;
    switch (part) {
    case PrevButton:
        return arrows ? QRect(0, 0, arrow, h) : QRect();
    case NextButton:
        return arrows ? QRect(width() - arrow, 0, arrow, h) : QRect();
    case TitleButton:
        return QRect(arrow, 0, width() - 2 * arrow, h);
    case NoPart:
        break;
    }
    return {};
}

// Multiplying before dividing spreads the rounding remainder over the cells without gaps. With a
// body 100 wide, column 3 runs from 300 / 7 = 42 to 56 and column 4 starts at 400 / 7 = 57. A
// QRect made from two points includes both corners, hence the - 1 at the end.
QRect TQtCalendar::dayCellRect(int cell) const
{
    const QRect body = bodyRect();
    const int heading = (m_options & coHeading) ? 1 : 0;
    const int rows = kMonthRows + heading;
    const int row = cell < 0 ? 0 : cell / 7 + heading; // -1 .. -7: the heading's cells
    // Heading cells count downwards: -1 is column 0, -7 is column 6. With coHeading off the first
    // week has row 0 as well, so paintMonthView asks for them only when it is on.
    const int column = cell < 0 ? -cell - 1 : cell % 7;
    const int left = body.left() + body.width() * column / 7;
    const int right = body.left() + body.width() * (column + 1) / 7;
    const int top = body.top() + body.height() * row / rows;
    const int bottom = body.top() + body.height() * (row + 1) / rows;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect TQtCalendar::monthCellRect(int month) const
{
    const QRect body = bodyRect();
    // The caption row as high as the month view's heading, the months share the rest.
    const int caption = qMin(body.height() / (kMonthRows + 1), body.height() / 2);
    if (month < 1)
        return QRect(body.left(), body.top(), body.width(), caption);
    const int index = month - 1;
    const int row = index / kYearColumns;
    const int column = index % kYearColumns;
    const int height = body.height() - caption;
    const int left = body.left() + body.width() * column / kYearColumns;
    const int right = body.left() + body.width() * (column + 1) / kYearColumns;
    const int top = body.top() + caption + height * row / kYearRows;
    const int bottom = body.top() + caption + height * (row + 1) / kYearRows;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QSize TQtCalendar::sizeHint() const
{
    const QFontMetrics fm(font());
    const int cellWidth
        = qMax(fm.horizontalAdvance(QStringLiteral("Wed")), fm.horizontalAdvance(u'8') * 2) + 14;
    const int cellHeight = fm.height() + 10;
    return {7 * cellWidth, titleHeight() + (kMonthRows + 1) * cellHeight};
}

QSize TQtCalendar::minimumSizeHint() const
{
    return sizeHint();
}

TQtCalendar::Part TQtCalendar::partAt(const QPoint &pos) const
{
    for (const Part part : {PrevButton, NextButton, TitleButton})
        if (partRect(part).contains(pos))
            return part;
    return NoPart;
}

// The heading's cells are not tried, so a click on a weekday name gives -1 and does nothing.
int TQtCalendar::dayCellAt(const QPoint &pos) const
{
    for (int cell = 0; cell < CalendarGrid::kCells; ++cell)
        if (dayCellRect(cell).contains(pos))
            return cell;
    return -1;
}

int TQtCalendar::monthCellAt(const QPoint &pos) const
{
    for (int month = 1; month <= 12; ++month)
        if (monthCellRect(month).contains(pos))
            return month;
    return 0;
}

void TQtCalendar::stepBack()
{
    step(-1);
}

void TQtCalendar::stepOn()
{
    step(1);
}

// QDate lowers the day to the target month's last day, and 29 February to the 28th.
void TQtCalendar::step(int direction)
{
    // The lowered day then stays: 31 March steps to 30 April and from there to 30 May, not 31.
    setDate(m_view == cvMonth ? m_date.addMonths(direction) : m_date.addYears(direction));
}

// Runs on each tick of m_repeat. mousePressEvent has already made the first step, so the first
// tick, after the long delay, brings the second.
void TQtCalendar::repeatStep()
{
    if (m_held == PrevButton)
        stepBack();
    else if (m_held == NextButton)
        stepOn();
    else
        m_repeat.stop();
    // A new interval on a running timer restarts it with that time, so the short pause applies
    // from the first tick on. A stopped timer stays stopped, and the next press sets the long
    // delay again through start.
    m_repeat.setInterval(kRepeatInterval);
}

// A month in the year view: the day is lowered to the month's last day when it has fewer.
void TQtCalendar::chooseMonth(int month)
{
    const int days = QDate(Year(), month, 1).daysInMonth();
    setDate(QDate(Year(), month, qMin(Day(), days)));
}

void TQtCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    switch (partAt(pos)) {
    case PrevButton:
    case NextButton:
        m_held = partAt(pos);
        m_held == PrevButton ? stepBack() : stepOn();
        m_repeat.start(kRepeatDelay);
        update();
        return;
    case TitleButton:
        if (m_options & coViewChange)
            setViewStyle(m_view == cvMonth ? cvYear : cvMonth);
        return;
    case NoPart:
        break;
    }
    if (m_view == cvYear) {
        if (const int month = monthCellAt(pos))
            chooseMonth(month);
        return;
    }
    const int cell = dayCellAt(pos);
    if (cell < 0)
        return;
    const QDate date = cellDate(cell);
    const bool trailing = date.month() != Month();
    // Days of neighbouring months react only when they are both shown and allowed; with
    // coTrailingDays off their cells are blank.
    if (trailing && (!(m_options & coJumpOnTrailing) || !(m_options & coTrailingDays)))
        return;
    setDate(date);
}

void TQtCalendar::mouseReleaseEvent(QMouseEvent *)
{
    m_repeat.stop();
    m_held = NoPart;
    update();
}

void TQtCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Qt sends press, release, double-click, so the first press has already chosen the month and
    // the second click opens it. Everything else goes to mousePressEvent below, as Qt sends no
    // second press of its own.
    if (m_view == cvYear && partAt(pos) == NoPart) {
        if (const int month = monthCellAt(pos)) {
            chooseMonth(month);
            setViewStyle(cvMonth);
        }
        return;
    }
    // A quick second click on an arrow or a day is one more click.
    mousePressEvent(event);
}

void TQtCalendar::mouseMoveEvent(QMouseEvent *event)
{
    const Part part = partAt(event->position().toPoint());
    if (part != m_hover) {
        m_hover = part;
        update();
    }
}

void TQtCalendar::leaveEvent(QEvent *)
{
    m_hover = NoPart;
    update();
}

// Moves by a day in the month view and by a month in the year view, one unit finer than the
// title's arrows. Ignored keys go on to the parent widget.
void TQtCalendar::keyPressEvent(QKeyEvent *event)
{
    const bool month = m_view == cvMonth;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Minus:
        setDate(month ? m_date.addDays(-1) : m_date.addMonths(-1));
        return;
    case Qt::Key_Right:
    case Qt::Key_Plus:
        setDate(month ? m_date.addDays(1) : m_date.addMonths(1));
        return;
    default:
        event->ignore();
    }
}

void TQtCalendar::focusInEvent(QFocusEvent *)
{
    update();
}

// Focus can go before the button is released, and the release may then not arrive here; without
// the stop the calendar could keep stepping.
void TQtCalendar::focusOutEvent(QFocusEvent *)
{
    m_repeat.stop();
    m_held = NoPart;
    update();
}

void TQtCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(bodyRect(), colour(m_colors.MonthBackColor));
    if (m_options & coTitle)
        paintTitle(p);
    if (m_view == cvMonth)
        paintMonthView(p);
    else
        paintYearView(p);
}

void TQtCalendar::paintTitle(QPainter &p) const
{
    // Arrows that are switched off have null rectangles, which united leaves out of the result.
    const QRect title = partRect(TitleButton).united(partRect(PrevButton)).united(partRect(NextButton));
    p.fillRect(title, colour(m_colors.TitleBackColor));
    for (const Part part : {PrevButton, TitleButton, NextButton}) {
        const QRect r = partRect(part);
        if (r.isEmpty())
            continue;
        // A held arrow stays lit while the pointer is off it.
        if (part == m_hover || (part == m_held && part != TitleButton))
            p.fillRect(r, colour(m_colors.FlyByColor));
        if (part != TitleButton)
            paintArrow(p, r, part == PrevButton);
    }
    const QLocale locale;
    const QString text = m_view == cvMonth
        ? locale.standaloneMonthName(Month(), QLocale::LongFormat) + u' ' + QString::number(Year())
        : QString::number(Year());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(colour(m_colors.TitleTextColor));
    p.drawText(partRect(TitleButton), Qt::AlignCenter, text);
    p.setFont(font());
}

// A filled triangle in the title's text colour, as big as the title font's capitals.
void TQtCalendar::paintArrow(QPainter &p, const QRect &r, bool back) const
{
    const double size = qMax(6, QFontMetrics(font()).capHeight());
    const QPointF c = QRectF(r).center();
    const double half = size / 2;
    // With a size of 10, the tip lies 4 pixels from the centre on one side and the base, 10 high,
    // lies 4 pixels away on the other.
    QPainterPath path;
    if (back) {
        path.moveTo(c.x() - half * 0.8, c.y());
        path.lineTo(c.x() + half * 0.8, c.y() - half);
        path.lineTo(c.x() + half * 0.8, c.y() + half);
    } else {
        path.moveTo(c.x() + half * 0.8, c.y());
        path.lineTo(c.x() - half * 0.8, c.y() - half);
        path.lineTo(c.x() - half * 0.8, c.y() + half);
    }
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, colour(m_colors.TitleTextColor));
    p.restore();
}

// In a widget 210 high, a cell of 30 gets qBound(2, 70, 30) = 30 bands, one per pixel row. The
// lower bound of 2 also keeps the division by bands - 1 away from zero. A focused cell has the
// gradient upside down.
void TQtCalendar::paintCellFace(QPainter &p, const QRect &r, bool focused) const
{
    // Bands rather than a smooth gradient: a third of the client height, at least 2 and at
    // most one per pixel row of the cell.
    const int bands = qBound(2, height() / 3, qMax(2, r.height()));
    const QColor top = focused ? colour(clBtnFace) : QColor(Qt::white);
    const QColor bottom = focused ? QColor(Qt::white) : colour(clBtnFace);
    for (int i = 0; i < bands; ++i) {
        const int y0 = r.top() + r.height() * i / bands;
        const int y1 = r.top() + r.height() * (i + 1) / bands;
        p.fillRect(QRect(r.left(), y0, r.width(), y1 - y0), mix(top, bottom, double(i) / (bands - 1)));
    }
    if (m_options & coCellFrames)
        paintCellFrames(p, r);
}

// drawRect with a one-pixel pen covers one pixel more than the rectangle's size, so right and
// bottom are pulled in. In a cell 30 wide the outer frame covers pixels 0 to 29 and the inner one
// 1 to 28.
void TQtCalendar::paintCellFrames(QPainter &p, const QRect &r) const
{
    p.setBrush(Qt::NoBrush);
    p.setPen(colour(clBtnShadow));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(colour(clWindow));
    p.drawRect(r.adjusted(1, 1, -2, -2));
}

void TQtCalendar::paintCellText(QPainter &p, const QRect &r, const QString &text, TColor c, bool bold) const
{
    QFont f = font();
    f.setBold(bold);
    p.setFont(f);
    p.setPen(colour(c));
    p.drawText(r, Qt::AlignCenter, text);
    p.setFont(font());
}

// The focus rectangle starts 2 pixels in and the coloured border 3, inside the two frames of
// paintCellFrames. The focused argument marks the selected cell; the rectangle needs the keyboard
// focus as well.
void TQtCalendar::paintCellBorder(QPainter &p, const QRect &r, TColor c, bool focused) const
{
    if (focused && hasFocus() && (m_options & coFocusRect)) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = r.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(colour(c));
    p.drawRect(r.adjusted(3, 3, -4, -4));
}

void TQtCalendar::paintMonthView(QPainter &p) const
{
    const QLocale locale;
    if (m_options & coHeading) {
        for (int column = 0; column < 7; ++column) {
            const QRect r = dayCellRect(-column - 1);
            p.fillRect(r, colour(m_colors.BackColor));
            // QLocale counts Monday 1 to Sunday 7. With the week starting on Sunday, column 0
            // gives 6 % 7 + 1 = 7 and column 1 gives 7 % 7 + 1 = 1.
            const int qtDay = (int(m_startOfWeek) - 1 + column) % 7 + 1;
            paintCellText(
                p, r, locale.standaloneDayName(qtDay, QLocale::ShortFormat), m_colors.TitleTextColor);
            paintCellBorder(p, r, m_colors.TitleBackColor, false);
        }
    }
    const QDate now = today();
    const QIcon mark = ThemeIcon("x-office-calendar", QLatin1Char('*'), QColor(0x1565c0));
    for (int cell = 0; cell < CalendarGrid::kCells; ++cell) {
        const QRect r = dayCellRect(cell);
        const QDate date = cellDate(cell);
        const bool trailing = date.month() != Month();
        const bool selected = date == m_date;
        paintCellFace(p, r, selected);
        // A hidden day keeps its face, so the grid stays whole, but gets no number, border or
        // mark.
        if (trailing && !(m_options & coTrailingDays))
            continue;
        TColor text = trailing ? m_colors.TrailingTextColor : m_colors.TextColor;
        TColor border = m_colors.BackColor;
        // Later choices win: the selected day overrides today, and today overrides trailing, so
        // today shows its own colours only while another day is selected.
        if (date == now) {
            text = m_colors.TodaysTextColor;
            border = m_colors.TodaysBorderColor;
        }
        if (selected) {
            text = m_colors.TitleTextColor;
            border = m_colors.SelectedBorderColor;
        }
        paintCellText(p, r, QString::number(date.day()), text, selected);
        paintCellBorder(p, r, border, selected);
        // Calling an empty std::function throws, so an unset dayMarks is tested first. The mark is
        // a third of the cell's height within 6 to 12 pixels: 10 in a cell of 30.
        if (dayMarks && dayMarks(date) > 0) {
            const int size = qBound(6, r.height() / 3, 12);
            mark.paint(&p, QRect(r.left() + 2, r.top() + 2, size, size));
        }
    }
}

void TQtCalendar::paintYearView(QPainter &p) const
{
    const QRect caption = monthCellRect(0);
    p.fillRect(caption, colour(m_colors.BackColor));
    paintCellText(p, caption, QStringLiteral("Calendar"), m_colors.TitleTextColor);
    paintCellBorder(p, caption, m_colors.TitleBackColor, false);
    const QDate now = today();
    for (int month = 1; month <= 12; ++month) {
        const QRect r = monthCellRect(month);
        // No year test is needed here, as the view shows the year of m_date; today's month below
        // does need one.
        const bool selected = month == Month();
        paintCellFace(p, r, selected);
        TColor text = m_colors.TextColor;
        TColor border = m_colors.BackColor;
        if (now.year() == Year() && now.month() == month) {
            text = m_colors.TodaysTextColor;
            border = m_colors.TodaysBorderColor;
        }
        if (selected) {
            text = m_colors.TitleTextColor;
            border = m_colors.SelectedBorderColor;
        }
        paintCellText(p, r, YearViewMonthName(month), text, selected);
        paintCellBorder(p, r, border, selected);
    }
}

} // namespace zt
