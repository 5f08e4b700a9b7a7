/*
 * Shows a dialog where the user picks two dates with times, reads their difference and adds
 * amounts to the first. A change in a calendar or time box leads to recompute, which reads the
 * controls into m_date1 and m_date2 and refreshes the list, the title and the spin box colours.
 * The calculation buttons add their amounts to m_date1 and pass the sum to setDates, which writes
 * the controls while m_settingDates is set and then recomputes once. Both pages must be built
 * before the first setDates, since recompute uses their widgets.
 */
#include "tools/ui/DatesDiffWindow.h"

#include "controls/ui/CalendarWidget.h"
#include "controls/ui/PanelWidget.h"
#include "core/Language.h"
#include "core/ui/Forms.h"
#include "platform/Clock.h"
#include "tools/DatesDifference.h"
#include "tools/ui/ToolIcons.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zt {

namespace {

constexpr int kLeftWidth = 300;
constexpr int kValueWidth = 128;
constexpr int kHeaderHeight = 20;
constexpr int kCellHeight = 20;
constexpr TColor clMaroon = RGBColor(0x80, 0, 0);

struct DateBoxLook {
    TColor background;
    TColor text;
};
const DateBoxLook kDateBoxes[] = {
    {RGBColor(0xD6, 0xEA, 0xFF), clNavy}, // Date 1: light blue, navy
    {RGBColor(0xFF, 0xFF, 0xD8), clMaroon}, // Date 2: light yellow, maroon
};

PanelWidget *header(QWidget *parent, const char *name, const QString &caption)
{
    auto *h = NamedControl<PanelWidget>(parent, name);
    h->setFixedHeight(kHeaderHeight);
    h->panel().setPanelType(ptHeader);
    h->panel().setCaption(caption);
    return h;
}

// The range is the same either way, so negative amounts can subtract. With the OffsetLimit values
// passed in, no box can hold an amount that AddDateOffset or AddWeeks refuses for its size; a
// nullopt from them then means the sum left the calendar.
QSpinBox *spinBox(QWidget *parent, const char *name, int limit)
{
    auto *s = NamedControl<QSpinBox>(parent, name);
    s->setRange(-limit, limit);
    s->setAccelerated(true);
    return s;
}

QLabel *unitLabel(QWidget *parent, const char *unit)
{
    return new QLabel(Lang("datetime", unit).toLower(), parent);
}

// Measures, dates and the difference lines, in the list's image order.
QIcon rowIcon(TDifferenceRow::Image image)
{
    switch (image) {
    case TDifferenceRow::Measure:
        return ThemeIcon("accessories-calculator", QStyle::SP_FileDialogListView);
    case TDifferenceRow::DateImage:
        return ThemeIcon("x-office-calendar", QStyle::SP_FileDialogInfoView);
    case TDifferenceRow::DifferenceLine:
        return ThemeIcon("go-next", QStyle::SP_ArrowRight);
    // fillList does not ask for an icon in this case. Naming it in place of a default label lets a
    // compiler warn when a new image has no icon.
    case TDifferenceRow::NoImage:
        break;
    }
    return {};
}

} // namespace

TfrmTavrelDatesDiff::TfrmTavrelDatesDiff(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTavrelDatesDiff"));
    resize(640, 448);

    auto *left = new QWidget(this);
    left->setFixedWidth(kLeftWidth);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(4);
    leftLayout->addWidget(buildDateBox(1, &cCalendar1, &cCalendarTime1));
    leftLayout->addWidget(buildDateBox(2, &cCalendar2, &cCalendarTime2));
    leftLayout->addStretch();

    pcDates = NamedControl<QTabWidget>(this, "pcDates");
    pcDates->setDocumentMode(true);
    pcDates->addTab(buildInformationPage(), Lang("interface", "Information"));
    pcDates->addTab(buildCalculationPage(), Lang("interface", "Calculation"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(left);
    layout->addWidget(pcDates, 1);

    // The clock is read once, so both boxes open on the same second.
    const QDateTime now = clock().now();
    const QDateTime wall = WallTime(now.date(), now.time());
    // Two equal moments give zero totals and no difference lines. This call also runs the first
    // recompute, so the calendars, the list and the spin boxes must exist by now.
    setDates(wall, wall);
    // The design's width, or more where the language's names need it.
    resize(std::max(width(), kLeftWidth + listWidthNeeded() + 16), height());
    // Centring comes after the resize, because rect() must have its final size. Without a primary
    // screen the position is left to the window system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmTavrelDatesDiff::~TfrmTavrelDatesDiff() = default;

// Builds the coloured box of one date and hands its calendar and time picker back through the two
// pointers. number must be 1 or 2: it picks the entry of kDateBoxes and ends the object names, as
// in cCalendar1.
QWidget *TfrmTavrelDatesDiff::buildDateBox(int number, CalendarWidget **calendar, QTimeEdit **time)
{
    const DateBoxLook &look = kDateBoxes[number - 1];
    const QByteArray suffix = QByteArray::number(number);
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("pDate") + QString::number(number));
    // A child widget does not paint its background by default, so without this the palette's
    // colour would not show.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, ToQColor(look.background));
    pal.setColor(QPalette::WindowText, ToQColor(look.text));
    box->setPalette(pal);

    // The joined name is a temporary that lives until the end of this statement, so the pointer is
    // valid only during the call.
    auto *cal = NamedControl<CalendarWidget>(box, ("cCalendar" + suffix).constData());
    // Colours and font are changed in a copy and set back whole, which keeps their other settings.
    TTavrelCalendarColors colours = cal->calendar().Colors();
    colours.BkColor = look.background;
    cal->calendar().setColors(colours);
    TFontSpec font = cal->calendar().TextFont();
    font.color = look.text;
    cal->calendar().setTextFont(font);
    cal->calendar().setCellHeight(kCellHeight);
    // recompute derives everything from the controls, so running it for both signals gives the
    // same result as running it once.
    connect(&cal->calendar(), &TTavrelCalendar::OnDateChange, this, &TfrmTavrelDatesDiff::recompute);
    connect(&cal->calendar(), &TTavrelCalendar::OnDateSelect, this, &TfrmTavrelDatesDiff::recompute);

    auto *picker = NamedControl<QTimeEdit>(box, ("cCalendarTime" + suffix).constData());
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // From here on a change of time runs recompute, which needs the list and the spin boxes; the
    // constructor therefore sets no time until both pages are built.
    connect(picker, &QTimeEdit::timeChanged, this, &TfrmTavrelDatesDiff::recompute);

    auto *label = new QLabel(Lang("datetime", "Date") + QStringLiteral(" %1 ").arg(number), box);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);

    auto *side = new QVBoxLayout;
    side->addWidget(label);
    side->addWidget(picker);
    side->addStretch();
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cal, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(side, 1);
    *calendar = cal;
    *time = picker;
    return box;
}

// Builds the page with the result list, which stays empty until fillList runs. The page has no
// parent yet; addTab in the constructor takes ownership of it.
QWidget *TfrmTavrelDatesDiff::buildInformationPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsInformation"));
    lvcStat = NamedControl<QTreeWidget>(page, "lvcStat");
    lvcStat->setColumnCount(2);
    lvcStat->setHeaderHidden(true);
    lvcStat->setRootIsDecorated(false);
    lvcStat->setUniformRowHeights(true);
    lvcStat->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvcStat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvcStat->setIconSize(QSize(16, 16));
    QHeaderView *columns = lvcStat->header();
    // The text column takes the spare width and the value column fits its contents. The minimum
    // holds for both columns, and listWidthNeeded starts its value width from the same constant.
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(0, QHeaderView::Stretch);
    columns->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    columns->setMinimumSectionSize(kValueWidth);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->addWidget(header(page, "pInformationHeader", Lang("interface", "Information")));
    layout->addWidget(lvcStat, 1);
    return page;
}

// Builds the page with the amounts and their two buttons: the first adds years to seconds
// together, the second adds weeks alone. As with the other page, addTab takes ownership.
QWidget *TfrmTavrelDatesDiff::buildCalculationPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsCalculation"));
    const QString calculation = Lang("interface", "Calculation");
    edYears = spinBox(page, "edYears", OffsetLimit::Years);
    edMonths = spinBox(page, "edMonths", OffsetLimit::Months);
    edDays = spinBox(page, "edDays", OffsetLimit::Days);
    edHours = spinBox(page, "edHours", OffsetLimit::Hours);
    edMinutes = spinBox(page, "edMinutes", OffsetLimit::Minutes);
    edSeconds = spinBox(page, "edSeconds", OffsetLimit::Seconds);
    edWeeks = spinBox(page, "edWeeks", OffsetLimit::Weeks);
    cmdCalculation1 = NamedControl<QPushButton>(page, "cmdCalculation1", calculation);
    cmdCalculation2 = NamedControl<QPushButton>(page, "cmdCalculation2", calculation);
    connect(cmdCalculation1, &QPushButton::clicked, this, &TfrmTavrelDatesDiff::calculateOffset);
    connect(cmdCalculation2, &QPushButton::clicked, this, &TfrmTavrelDatesDiff::calculateWeeks);

    // Both parts in one grid, so their labels and boxes line up.
    auto *grid = new QGridLayout;
    grid->addWidget(header(page, "pCalculation1", calculation + QStringLiteral(" 1 ")), 0, 0, 1, 3);
    const std::pair<QSpinBox *, const char *> amounts[]
        = {{edYears, "Years"}, {edMonths, "Months"}, {edDays, "Days"}, {edHours, "Hours"},
            {edMinutes, "Minutes"}, {edSeconds, "Seconds"}, {edWeeks, "Weeks"}};
    int row = 1;
    for (const auto &[spin, unit] : amounts) {
        // Weeks must stay last in the array: reaching it closes part 1 with its button and opens
        // part 2. The six units fill rows 1 to 6, the button row 7, the second header row 8, the
        // weeks row 9 and the second button row 10.
        if (spin == edWeeks) {
            grid->addWidget(cmdCalculation1, row++, 1);
            grid->addWidget(
                header(page, "pCalculation2", calculation + QStringLiteral(" 2 ")), row++, 0, 1, 3);
        }
        // The label is placed before the box, because the box's line moves row on.
        grid->addWidget(unitLabel(page, unit), row, 0);
        grid->addWidget(spin, row++, 1);
        // The slot walks through every spin box, so all of them are created before the first
        // connection.
        connect(spin, &QSpinBox::valueChanged, this, &TfrmTavrelDatesDiff::colourSpinBoxes);
    }
    grid->addWidget(cmdCalculation2, row, 1);
    // The empty column 2 and the empty row below the last button take the spare space, which keeps
    // the boxes together at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row + 1, 1);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->addLayout(grid);
    return page;
}

// Measures sample rows instead of the current ones, so the width does not depend on the dates the
// dialog opens with. Lang and the default locale supply the words, so a language with longer names
// gives a wider result.
int TfrmTavrelDatesDiff::listWidthNeeded() const
{
    // Long day and month names and a long time, on both sides.
    const QDateTime wide1 = WallTime(QDate(2025, 9, 24), QTime(22, 59, 59));
    const QDateTime wide2 = WallTime(QDate(2027, 12, 22), QTime(23, 58, 58));
    const QFontMetrics metrics(lvcStat->font());
    int text = 0, value = kValueWidth;
    for (const TDifferenceRow &row : DifferenceRows(wide1, wide2)) {
        // Rows without a value span both columns in fillList, so their text does not count towards
        // the first column.
        if (row.value.isEmpty())
            continue;
        text = std::max(text, metrics.horizontalAdvance(row.text));
        value = std::max(value, metrics.horizontalAdvance(row.value));
    }
    const int padding = 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    // Frame on both sides and room for a vertical scroll bar, so that its appearance does not
    // squeeze the columns.
    const int chrome = 2 * lvcStat->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    return lvcStat->iconSize().width() + text + value + 2 * padding + chrome;
}

void TfrmTavrelDatesDiff::setDates(const QDateTime &date1, const QDateTime &date2)
{
    // The setters below can fire signals that lead to recompute, which would read a mix of new and
    // old controls. It would also assign m_date1, and date1 may be that very member, as showDate2
    // passes it. The flag keeps both members unchanged until the four controls are written.
    m_settingDates = true;
    cCalendar1->calendar().setDate(date1.date());
    cCalendar2->calendar().setDate(date2.date());
    cCalendarTime1->setTime(date1.time());
    cCalendarTime2->setTime(date2.time());
    m_settingDates = false;
    // Needed because the signals above were ignored, and because controls that already held these
    // values send none.
    recompute();
}

void TfrmTavrelDatesDiff::recompute()
{
    if (m_settingDates)
        return;
    // The members are copies of the controls; fillList and the calculate methods read them, so
    // they are set before anything is refreshed.
    m_date1 = WallTime(cCalendar1->calendar().Date(), cCalendarTime1->time());
    m_date2 = WallTime(cCalendar2->calendar().Date(), cCalendarTime2->time());
    // Gives the boxes their first colours too, since one still at 0 has sent no valueChanged.
    colourSpinBoxes();
    fillList();
    setWindowTitle(DifferenceTitle(m_date1, m_date2));
}

// An amount that takes part stands out: window colour and maroon; a zero is greyed in blue.
void TfrmTavrelDatesDiff::colourSpinBoxes()
{
    for (QSpinBox *spin : {edYears, edMonths, edDays, edHours, edMinutes, edSeconds, edWeeks}) {
        const bool used = spin->value() != 0;
        QPalette pal = spin->palette();
        pal.setColor(QPalette::Base, ToQColor(used ? clWindow : clBtnFace));
        pal.setColor(QPalette::Text, ToQColor(used ? clMaroon : clBlue));
        spin->setPalette(pal);
    }
}

void TfrmTavrelDatesDiff::fillList()
{
    // Deletes the old items, so a selection in the list does not outlast a change of date.
    lvcStat->clear();
    for (const TDifferenceRow &row : DifferenceRows(m_date1, m_date2)) {
        // Passing the list as parent adds the item at once and gives the list ownership.
        // setFirstColumnSpanned below needs this, as it has no effect on an item outside a tree.
        auto *item = new QTreeWidgetItem(lvcStat, {row.text, row.value});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // A row without a value has the whole width for its text.
        item->setFirstColumnSpanned(row.value.isEmpty());
        if (row.image == TDifferenceRow::NoImage) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        } else {
            item->setIcon(0, rowIcon(row.image));
        }
    }
}

// Weeks are left out, as they have their own button. The sum starts from Date 1 and not from the
// Date 2 shown, so pressing the button again gives the same result instead of adding twice.
void TfrmTavrelDatesDiff::calculateOffset()
{
    TDateOffset offset;
    offset.years = edYears->value();
    offset.months = edMonths->value();
    offset.days = edDays->value();
    offset.hours = edHours->value();
    offset.minutes = edMinutes->value();
    offset.seconds = edSeconds->value();
    showDate2(AddDateOffset(m_date1, offset));
}

void TfrmTavrelDatesDiff::calculateWeeks()
{
    showDate2(AddWeeks(m_date1, edWeeks->value()));
}

// A sum past the calendar's years leaves Date 2 as it was.
void TfrmTavrelDatesDiff::showDate2(const std::optional<QDateTime> &date2)
{
    if (!date2) {
        QApplication::beep();
        return;
    }
    // Date 1 is written back unchanged; going through setDates brings the list and the title in
    // line with the new Date 2.
    setDates(m_date1, *date2);
}

} // namespace zt
