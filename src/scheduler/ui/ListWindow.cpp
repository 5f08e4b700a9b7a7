/*
 * Builds a frameless window of two calendars over a two-column list, between a header bar and a
 * footer bar. The caller sets the captions and adds the rows; a click on a column header reorders
 * them. Adding and sorting both end in paintRows, since the stripes go by position and not by
 * content. The calendars are set at each show, so they follow the current date even when the
 * window is reused.
 */
#include "scheduler/ui/ListWindow.h"

#include "controls/ui/CalendarWidget.h"
#include "controls/ui/WindowDragger.h"
#include "core/Color.h"
#include "core/TextLimits.h"
#include "platform/Clock.h"

#include <QCollator>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zt {

namespace {

// This is 0xF6F6F6: all three channels are 246, so the order of red and blue makes no difference.
constexpr TColor kLightGrey = 16185078;
constexpr int kBarHeight = 20;

// Information only: week numbers, no selection, no today mark.
CalendarWidget *makeCalendar(const char *name, QWidget *parent)
{
    auto *widget = new CalendarWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFocusPolicy(Qt::NoFocus);
    TTavrelCalendar &cal = widget->calendar();
    cal.setInfoOnly(true);
    cal.setShowWeekNumbers(true);
    cal.setShowSelection(false);
    cal.setShowToday(false);
    cal.setShowTodayCircle(false);
    return widget;
}

// The month, with the day of today limited to the month's length.
void showMonth(CalendarWidget *widget, QDate firstOfMonth, int day)
{
    // Expects the first of a month. On the 31st, a February of 28 days gets min(31, 28) - 1 = 27
    // days added, which is the 28th; without the limit the date would run into March.
    widget->calendar().setDate(firstOfMonth.addDays(std::min(day, firstOfMonth.daysInMonth()) - 1));
}

} // namespace

// Above the stickers that stay on top, as the other reminder windows are: it is opened to be read.
TfrmDisplayList::TfrmDisplayList(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , pListHead(new PanelWidget(this))
    , SpeedButton2(new QToolButton(pListHead))
    , ztCal1(makeCalendar("ztCal1", this))
    , ztCal2(makeCalendar("ztCal2", this))
    , lvcList(new QTreeWidget(this))
    , pListFoot(new PanelWidget(this))
{
    setObjectName(QStringLiteral("frmDisplayList"));
    resize(498, 421);

    pListHead->setObjectName(QStringLiteral("pListHead"));
    pListHead->setFixedHeight(kBarHeight);
    pListHead->panel().setPanelType(ptHeader);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("X"));
    SpeedButton2->setAutoRaise(true);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    auto *headLayout = new QHBoxLayout(pListHead);
    headLayout->setContentsMargins(0, 0, 1, 0);
    headLayout->addStretch();
    headLayout->addWidget(SpeedButton2);

    lvcList->setObjectName(QStringLiteral("lvcList"));
    lvcList->setColumnCount(2);
    lvcList->setRootIsDecorated(false);
    lvcList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvcList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvcList->setUniformRowHeights(true);
    lvcList->setHeaderLabels({QString(), QString()});
    QHeaderView *header = lvcList->header();
    // Must be off, or the second column would take the spare width that is meant for the first.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The header emits sectionClicked only while its sections are clickable.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmDisplayList::sortByColumnClick);

    pListFoot->setObjectName(QStringLiteral("pListFoot"));
    pListFoot->setFixedHeight(kBarHeight);
    pListFoot->panel().setAlignment(taRightJustify);
    // Stands until the caller sets a footer; addRow does not count the rows.
    pListFoot->panel().setCaption(QStringLiteral("Total : 0 "));

    auto *calendars = new QHBoxLayout;
    calendars->addStretch();
    calendars->addWidget(ztCal1);
    calendars->addWidget(ztCal2);
    calendars->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(pListHead);
    layout->addLayout(calendars);
    layout->addWidget(lvcList, 1);
    layout->addWidget(pListFoot);

    // Without a frame there is no title bar to drag, so both bars serve as handles.
    auto *dragger = new WindowDragger(this);
    dragger->watch(pListHead);
    dragger->watch(pListFoot);
}

TfrmDisplayList::~TfrmDisplayList() = default;

void TfrmDisplayList::setHeaderCaption(const QString &text)
{
    pListHead->panel().setCaption(text);
}

void TfrmDisplayList::setFooterCaption(const QString &text)
{
    pListFoot->panel().setCaption(text);
}

// The row goes to the end of the list even after a sort, which is not applied again.
void TfrmDisplayList::addRow(const QString &caption, const QString &second)
{
    auto *item = new QTreeWidgetItem(lvcList, {ShownText(caption), ShownText(second)});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    paintRows();
}

QColor TfrmDisplayList::rowColor(int row)
{
    return row % 2 == 0 ? ToQColor(kLightGrey) : QColor(Qt::white);
}

// A background belongs to its item and moves with it, so all rows are coloured anew after each
// change of order.
void TfrmDisplayList::paintRows()
{
    for (int row = 0; row < lvcList->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = lvcList->topLevelItem(row);
        for (int column = 0; column < 2; ++column)
            item->setBackground(column, rowColor(row));
    }
}

// The last column starts as 0 and descending, so a first click on column 0 sorts ascending, but a
// first click on column 1 descending.
void TfrmDisplayList::sortByColumnClick(int column)
{
    m_ascending = column == m_lastColumn ? !m_ascending : false;
    m_lastColumn = column;

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<QTreeWidgetItem *> items;
    // Taking an item out passes its ownership to this function until addTopLevelItems gives it
    // back.
    while (lvcList->topLevelItemCount() > 0)
        items << lvcList->takeTopLevelItem(0);
    // Rows with equal texts keep their present order in both directions, so sorting by one column
    // and then the other leaves ties in the first one's order.
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        // Compares as text, without numeric mode: "10" comes before "9" when ascending.
        const int order = collator.compare(a->text(column), b->text(column));
        return m_ascending ? order < 0 : order > 0;
    });
    lvcList->addTopLevelItems(items);
    paintRows();
}

void TfrmDisplayList::showEvent(QShowEvent *event)
{
    const QDate today = clock().now().date();
    const QDate thisMonth(today.year(), today.month(), 1);
    showMonth(ztCal1, thisMonth, today.day());
    // Counting from the first of the month keeps the step exact, and December leads to January of
    // the next year.
    showMonth(ztCal2, thisMonth.addMonths(1), today.day());
    // Centred on the whole primary screen: for 1920 by 1080 at the origin and a window of 498 by
    // 421, (959, 539) - (248, 210) puts the corner at (711, 329).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace zt
