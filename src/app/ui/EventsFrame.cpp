/*
 * Lists the scheduler's events in a four-column table and lets the user refresh, add, edit,
 * delete, tick and sort them. Rows carry event IDs, and handlers turn an ID back into a position
 * with IndexOfID just before use, because a reload of the scheduler can move or drop events.
 * Refreshing and sorting both build a list of IDs for fillRows, which rebuilds the table and then
 * has selectionChanged update the description and the buttons. While m_filling is set, the table's
 * signals are ignored, so the code's own changes are not taken for the user's.
 */
#include "app/ui/EventsFrame.h"

#include "core/DateTimeValue.h"
#include "core/Encodings.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/ui/Forms.h"
#include "core/ui/Icons.h"
#include "core/ui/Lists.h"
#include "core/ui/MessageBoxes.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "scheduler/EventSchedule.h"
#include "scheduler/MyEvents.h"
#include "scheduler/ui/EventIcons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <utility>

namespace zt {

namespace {

// The order must match the header labels set in the constructor and the cells fillRows passes to
// AppendRow.
enum Column { ColName, ColAction, ColDate, ColNext };

const QColor kInactiveText(0x80, 0x00, 0x00); // maroon
const QColor kDoneText(0x80, 0x80, 0x80); // grey

// What the "Next run" column shows for an event, and the value it sorts by (never: last).
struct NextRunCell {
    // The reason goes into the cell's tooltip; it stays empty when there is a next run.
    QString text, why;
    double value = std::numeric_limits<double>::max();
    bool done = false;
};

// An event with a next run gets its formatted time, and the seconds since the epoch as sort value.
// Otherwise the cell shows a dash and keeps the largest double, which puts it behind every real
// time in ascending order.
NextRunCell nextRunCell(const TMyEvent &e, const QDateTime &now, const TDateTimeText &dates)
{
    TNeverRuns why = TNeverRuns::No;
    const std::optional<QDateTime> next = NextRun(e, now, &why);
    if (next)
        return {dates.format(DateTimeFromQ(*next)), QString(), double(next->toSecsSinceEpoch()), false};
    NextRunCell cell;
    cell.text = QStringLiteral("\u2014");
    cell.why = NeverRunsText(why);
    // Done: marked so, or it ran as often or as long as it was set to; shown with its last run.
    cell.done = e.MarkAsDeleted || why == TNeverRuns::RunsUsedUp || why == TNeverRuns::NotAgain
        || why == TNeverRuns::DeadlinePassed;
    // Without a positive last-run value there is no date to show, so a done event then has just
    // the dash.
    if (cell.done && e.DateLastM > 0)
        cell.text += QStringLiteral("  ") + Lang("events", "Last run") + QStringLiteral(" ")
            + dates.format(e.DateLastM);
    return cell;
}

} // namespace

// Builds the page but leaves the table empty; rows first appear with a call to RefreshEventsList
// or another path into fillRows.
TfrmFrame1::TfrmFrame1(TMyEvents &events, const QString &eventsFile, QWidget *parent)
    : TManagerFrame("frmFrame1", Lang("events", "Events"), parent)
    , cmdFresh(toolButton(
          "cmdFresh", Lang("actions", "Refresh"), ThemeIcon("view-refresh", QStyle::SP_BrowserReload)))
    , cmdAdd(toolButton(
          "cmdAdd", Lang("actions", "Add"), ThemeIcon("list-add", QLatin1Char('+'), Qt::darkGreen)))
    , cmdEdit(toolButton(
          "cmdEdit", Lang("actions", "Edit"), ThemeIcon("document-edit", QStyle::SP_FileDialogDetailedView)))
    , cmdDelete(
          toolButton("cmdDelete", Lang("actions", "Delete"), ThemeIcon("edit-delete", QStyle::SP_TrashIcon)))
    , lvcEvents(NamedControl<QTableWidget>(this, "lvcEvents", 0, 4))
    , pFoot(footer())
    , mInfo(NamedControl<QPlainTextEdit>(this, "mInfo"))
    , m_events(events)
    , m_file(eventsFile)
{
    lvcEvents->setHorizontalHeaderLabels({Lang("interface", "Name"), Lang("events", "Action"),
        Lang("datetime", "Date"), Lang("events", "Next run")});
    SetUpRecordList(lvcEvents);
    lvcEvents->setShowGrid(false);
    QHeaderView *header = lvcEvents->horizontalHeader();
    header->setSectionResizeMode(ColAction, QHeaderView::Stretch);
    lvcEvents->setColumnWidth(ColName, 255);
    // A long date of the user's format needs more than the design's 80 pixels in a large font.
    const QString longDate = TDateTimeText().formatDate(QDate(2000, 12, 28));
    // The 80 pixels are a minimum: a date 50 pixels wide gives 66 and so 80, one of 100 gives 116.
    lvcEvents->setColumnWidth(ColDate, qMax(80, fontMetrics().horizontalAdvance(longDate) + 16));
    const QString longMoment = TDateTimeText().format(EncodeDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)));
    lvcEvents->setColumnWidth(ColNext, fontMetrics().horizontalAdvance(longMoment) + 16);
    // Lets eventFilter see key presses before the table handles them.
    lvcEvents->installEventFilter(this);

    mInfo->setEnabled(false);
    mInfo->setFixedHeight(fontMetrics().lineSpacing() * 3 + 2 * mInfo->frameWidth() + 8);

    auto *bar = new QHBoxLayout;
    for (QToolButton *b : {cmdFresh, cmdAdd, cmdEdit, cmdDelete})
        bar->addWidget(b);
    bar->addStretch();
    body()->addLayout(bar);
    body()->addWidget(lvcEvents, 1);
    body()->addWidget(pFoot);
    body()->addWidget(mInfo);

    connect(cmdFresh, &QToolButton::clicked, this, &TfrmFrame1::RefreshEventsList);
    connect(cmdAdd, &QToolButton::clicked, this, &TfrmFrame1::AddEvent);
    connect(cmdEdit, &QToolButton::clicked, this, &TfrmFrame1::EditEvent);
    connect(cmdDelete, &QToolButton::clicked, this, &TfrmFrame1::DeleteEvent);
    // The clicked row and column are dropped, as EditEvent works from the selection.
    connect(lvcEvents, &QTableWidget::cellDoubleClicked, this, [this] { EditEvent(); });
    connect(lvcEvents, &QTableWidget::itemChanged, this, &TfrmFrame1::rowTicked);
    connect(lvcEvents, &QTableWidget::itemSelectionChanged, this, &TfrmFrame1::selectionChanged);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmFrame1::sortByColumn);
}

TfrmFrame1::~TfrmFrame1() = default;

void TfrmFrame1::setGridLines(bool on)
{
    lvcEvents->setShowGrid(on);
}

int TfrmFrame1::SelectedEventID() const
{
    return SelectedRecordID(lvcEvents);
}

void TfrmFrame1::RefreshEventsList()
{
    // The row number is kept, not the ID, so after an event is removed from an unsorted list the
    // one that moves up into its row becomes selected.
    const int remembered = SelectedRow(lvcEvents);
    std::vector<int> ids;
    for (int p = 0; p < m_events.Count(); ++p)
        ids.push_back(m_events.IDOf(p));
    fillRows(ids, remembered);
}

// Rebuilds all rows in the order of the IDs given. selectRow counts the rows actually shown; -1,
// or a row past the end, such as after deleting the last one, leaves nothing selected.
void TfrmFrame1::fillRows(const std::vector<int> &ids, int selectRow)
{
    const TDateTimeText dates;
    // One moment serves every row, so the next runs are all worked out from the same time.
    const QDateTime now = clock().now();
    m_filling = true;
    lvcEvents->clearSelection();
    lvcEvents->setRowCount(0);
    for (const int id : ids) {
        const int position = m_events.IndexOfID(id);
        if (position < 0)
            continue; // gone with a reload of the scheduler
        const TMyEvent &event = m_events.Items(position);
        QTableWidgetItem *name = RecordCell(OneLineText(event.Name), id);
        name->setCheckState(event.Active ? Qt::Checked : Qt::Unchecked);
        const NextRunCell next = nextRunCell(event, now, dates);
        QTableWidgetItem *nextItem = TextCell(next.text);
        nextItem->setToolTip(next.why);
        const int row = AppendRow(lvcEvents,
            {name, TextCell(m_events.DescribeEvent(position)),
                TextCell(dates.formatDate(DateOfValue(event.DateStart))), nextItem});
        paintRow(row, event, next.done);
    }
    if (selectRow >= 0 && selectRow < lvcEvents->rowCount())
        lvcEvents->selectRow(selectRow);
    // Must be cleared before the call below, since selectionChanged returns at once while it is
    // set.
    m_filling = false;
    selectionChanged();
}

void TfrmFrame1::paintRow(int row, const TMyEvent &event, bool done)
{
    // The old value is put back at the end: fillRows calls this with the flag already set and
    // needs it to stay set, while rowTicked calls it with the flag clear.
    const bool filling = m_filling;
    m_filling = true; // the looks of a row are no tick
    lvcEvents->item(row, ColName)
        ->setIcon(event.Active ? EventActionIcon(event.EventActIndex) : InactiveEventIcon());
    // Done wins over inactive, so a finished event that is also unticked is grey, not maroon. The
    // empty brush stands for the normal text colour.
    const QBrush text = done ? QBrush(kDoneText) : event.Active ? QBrush() : QBrush(kInactiveText);
    PaintRow(lvcEvents, row, text, AlternateRowBrush(row));
    m_filling = filling;
}

void TfrmFrame1::rowTicked(QTableWidgetItem *item)
{
    // itemChanged comes for any change to any cell, including icons and texts set here; only the
    // Name cell holds the tick.
    if (m_filling || item->column() != ColName)
        return;
    const int position = m_events.IndexOfID(item->data(Qt::UserRole).toInt());
    if (position < 0)
        return;
    // Kept in memory at once, so the next tick already sees it; the file follows with the
    // next save of the events.
    TMyEvent &event = m_events.Items(position);
    event.Active = item->checkState() == Qt::Checked;
    const NextRunCell next = nextRunCell(event, clock().now(), TDateTimeText());
    const bool filling = std::exchange(m_filling, true);
    lvcEvents->item(item->row(), ColNext)->setText(next.text);
    lvcEvents->item(item->row(), ColNext)->setToolTip(next.why);
    m_filling = filling;
    paintRow(item->row(), event, next.done);
}

void TfrmFrame1::selectionChanged()
{
    if (m_filling)
        return;
    // With no selection, or when the selected event is gone, the description is cleared.
    const int position = m_events.IndexOfID(SelectedEventID());
    if (position >= 0)
        mInfo->setPlainText(m_events.DescribeEvent(position) + QLatin1Char(' '));
    else
        mInfo->clear();
    updateButtons();
}

// Add is left alone, so it stays usable when the list is empty.
void TfrmFrame1::updateButtons()
{
    const bool any = !m_events.isEmpty();
    const bool selected = SelectedEventID() >= 0;
    cmdFresh->setEnabled(any);
    cmdEdit->setEnabled(any && selected);
    cmdDelete->setEnabled(any && selected);
    pFoot->setText(TotalText(m_events.Count()));
}

void TfrmFrame1::AddEvent()
{
    if (!editEvent)
        return;
    // The -1 stands where EditEvent passes an ID, as there is no event yet.
    editEvent(this, -1);
    RefreshEventsList();
}

void TfrmFrame1::EditEvent()
{
    const int id = SelectedEventID();
    if (!editEvent || m_events.IndexOfID(id) < 0)
        return;
    editEvent(this, id);
    RefreshEventsList();
}

void TfrmFrame1::DeleteEvent()
{
    const int id = SelectedEventID();
    if (id < 0)
        return;
    const int asked = m_events.IndexOfID(id);
    if (asked < 0 || !DeleteConfirmed(this, OneLineText(m_events.Items(asked).Name)))
        return;
    const int position = m_events.IndexOfID(id); // the scheduler may have reloaded meanwhile
    if (position < 0)
        return;
    m_events.Remove(position);
    try {
        m_events.SaveToFile(m_file);
    } catch (const Error &e) {
        // A failed save is only reported: the event stays removed in memory, and the list is
        // refreshed either way.
        ReportError(e.message());
    }
    RefreshEventsList();
}

void TfrmFrame1::sortByColumn(int column)
{
    // Has to come first, as the flag read below depends on this click.
    m_sort.click(column);
    std::vector<TListRow> rows;
    const QDateTime now = clock().now();
    const TDateTimeText dates;
    // Sorts the rows on display, not the collection, so events the table does not show yet wait
    // for a refresh.
    for (const int id : RecordIDs(lvcEvents)) {
        const int position = m_events.IndexOfID(id);
        if (position < 0)
            continue;
        const TMyEvent &event = m_events.Items(position);
        rows.push_back({id, column == ColAction ? m_events.DescribeEvent(position) : OneLineText(event.Name),
            column == ColNext ? nextRunCell(event, now, dates).value : double(DateOf(event.DateStart))});
    }
    // With the flag set: texts ascending, moments descending; without it the opposite, so the
    // first click on "Next run" puts the soonest first and the ones that never run last.
    const bool byDate = column == ColDate || column == ColNext;
    const bool ascending = byDate ? !m_sort.flag : m_sort.flag;
    const std::vector<int> ids = SortedIDs(std::move(rows), byDate, ascending);
    ShowSortIndicator(lvcEvents, column, ascending);

    // The selection follows the event here, not the row: with IDs 7, 3, 9 after sorting and 3
    // selected, row 1 is chosen. It must be read before fillRows clears it.
    const auto selected = std::find(ids.begin(), ids.end(), SelectedEventID());
    fillRows(ids, selected == ids.end() ? -1 : int(selected - ids.begin()));
}

// Returning true keeps the key from the table, where Space would otherwise toggle the current
// row's tick instead of just opening the editor.
bool TfrmFrame1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvcEvents && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Insert:
            AddEvent();
            return true;
        case Qt::Key_Space:
            EditEvent();
            return true;
        case Qt::Key_Delete:
            DeleteEvent();
            return true;
        default:
            break;
        }
    }
    return TManagerFrame::eventFilter(watched, event);
}

} // namespace zt
