#include "app/ui/EventsFrame.h"

#include "core/DateTimeValue.h"
#include "core/Encodings.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/ui/Forms.h"
#include "core/ui/Icons.h"
#include "core/ui/Lists.h"
#include "core/ui/MessageBoxes.h"
#include "platform/Error.h"
#include "scheduler/MyEvents.h"
#include "scheduler/ui/EventIcons.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zt {

namespace {

enum Column { ColName, ColAction, ColDate };

const QColor kInactiveText(0x80, 0x00, 0x00); // maroon
const QColor kEvenRow(0xF6, 0xF6, 0xF6); // light grey, every other row from the first

} // namespace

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
    , lvcEvents(NamedControl<QTableWidget>(this, "lvcEvents", 0, 3))
    , pFoot(footer())
    , mInfo(NamedControl<QPlainTextEdit>(this, "mInfo"))
    , m_events(events)
    , m_file(eventsFile)
{
    lvcEvents->setHorizontalHeaderLabels(
        {Lang("interface", "Name"), Lang("events", "Action"), Lang("datetime", "Date")});
    lvcEvents->verticalHeader()->hide();
    lvcEvents->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvcEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    lvcEvents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvcEvents->setWordWrap(false);
    lvcEvents->setShowGrid(false);
    QHeaderView *header = lvcEvents->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(ColAction, QHeaderView::Stretch);
    header->setSectionsClickable(true);
    lvcEvents->setColumnWidth(ColName, 255);
    // A long date of the user's format needs more than the design's 80 pixels in a large font.
    const QString longDate = TDateTimeText().formatDate(QDate(2000, 12, 28));
    lvcEvents->setColumnWidth(ColDate, qMax(80, fontMetrics().horizontalAdvance(longDate) + 16));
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
    const QList<QTableWidgetItem *> selected = lvcEvents->selectedItems();
    if (selected.isEmpty())
        return -1;
    const QTableWidgetItem *first = lvcEvents->item(selected.first()->row(), ColName);
    return first ? first->data(Qt::UserRole).toInt() : -1;
}

std::vector<int> TfrmFrame1::shownIds() const
{
    std::vector<int> ids;
    for (int row = 0; row < lvcEvents->rowCount(); ++row)
        ids.push_back(lvcEvents->item(row, ColName)->data(Qt::UserRole).toInt());
    return ids;
}

void TfrmFrame1::RefreshEventsList()
{
    const QList<QTableWidgetItem *> selected = lvcEvents->selectedItems();
    const int remembered = selected.isEmpty() ? -1 : selected.first()->row();
    std::vector<int> ids;
    for (int p = 0; p < m_events.Count(); ++p)
        ids.push_back(m_events.IDOf(p));
    fillRows(ids, remembered);
}

void TfrmFrame1::fillRows(const std::vector<int> &ids, int selectRow)
{
    const TDateTimeText dates;
    m_filling = true;
    lvcEvents->clearSelection();
    lvcEvents->setRowCount(0);
    for (const int id : ids) {
        const int position = m_events.IndexOfID(id);
        if (position < 0)
            continue; // gone with a reload of the scheduler
        const TMyEvent &event = m_events.Items(position);
        auto *name = new QTableWidgetItem(OneLineText(event.Name));
        name->setData(Qt::UserRole, id);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        name->setCheckState(event.Active ? Qt::Checked : Qt::Unchecked);
        auto *action = new QTableWidgetItem(m_events.DescribeEvent(position));
        auto *date = new QTableWidgetItem(dates.formatDate(DateOfValue(event.DateStart)));
        for (QTableWidgetItem *cell : {action, date})
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const int row = lvcEvents->rowCount();
        lvcEvents->insertRow(row);
        lvcEvents->setItem(row, ColName, name);
        lvcEvents->setItem(row, ColAction, action);
        lvcEvents->setItem(row, ColDate, date);
        paintRow(row, event);
    }
    if (selectRow >= 0 && selectRow < lvcEvents->rowCount())
        lvcEvents->selectRow(selectRow);
    m_filling = false;
    selectionChanged();
}

void TfrmFrame1::paintRow(int row, const TMyEvent &event)
{
    const bool filling = m_filling;
    m_filling = true; // the looks of a row are no tick
    lvcEvents->item(row, ColName)
        ->setIcon(event.Active ? EventActionIcon(event.EventActIndex) : InactiveEventIcon());
    for (int column = ColName; column <= ColDate; ++column) {
        QTableWidgetItem *cell = lvcEvents->item(row, column);
        cell->setForeground(event.Active ? QBrush() : QBrush(kInactiveText));
        cell->setBackground(row % 2 == 0 ? QBrush(kEvenRow) : QBrush());
    }
    m_filling = filling;
}

void TfrmFrame1::rowTicked(QTableWidgetItem *item)
{
    if (m_filling || item->column() != ColName)
        return;
    const int position = m_events.IndexOfID(item->data(Qt::UserRole).toInt());
    if (position < 0)
        return;
    // Kept in memory at once, so the next tick already sees it; the file follows with the
    // next save of the events.
    TMyEvent &event = m_events.Items(position);
    event.Active = item->checkState() == Qt::Checked;
    paintRow(item->row(), event);
}

void TfrmFrame1::selectionChanged()
{
    if (m_filling)
        return;
    const int position = m_events.IndexOfID(SelectedEventID());
    if (position >= 0)
        mInfo->setPlainText(m_events.DescribeEvent(position) + QLatin1Char(' '));
    else
        mInfo->clear();
    updateButtons();
}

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
    if (Options().ConfirmActions
        && TMessageBox::question(
               this, Lang("interface", "Information"), Lang("actions", "Delete") + QLatin1Char('?'))
            != QMessageBox::Ok)
        return;
    const int position = m_events.IndexOfID(id);
    if (position < 0)
        return;
    m_events.Remove(position);
    try {
        m_events.SaveToFile(m_file);
    } catch (const Error &e) {
        ReportError(e.message());
    }
    RefreshEventsList();
}

void TfrmFrame1::sortByColumn(int column)
{
    if (column == m_sortColumn) {
        m_sortFlag = !m_sortFlag;
    } else {
        m_sortColumn = column;
        m_sortFlag = false;
    }
    struct Row {
        int id;
        QString text;
        qint64 day;
    };
    std::vector<Row> rows;
    for (const int id : shownIds()) {
        const int position = m_events.IndexOfID(id);
        if (position < 0)
            continue;
        const TMyEvent &event = m_events.Items(position);
        rows.push_back({id, column == ColAction ? m_events.DescribeEvent(position) : OneLineText(event.Name),
            DateOf(event.DateStart)});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // With the flag set: texts ascending, dates descending; without it the opposite.
    const bool flag = m_sortFlag;
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        if (column == ColDate)
            return flag ? a.day > b.day : a.day < b.day;
        const int order = collator.compare(a.text, b.text);
        return flag ? order < 0 : order > 0;
    });
    const bool ascending = column == ColDate ? !flag : flag;
    lvcEvents->horizontalHeader()->setSortIndicatorShown(true);
    lvcEvents->horizontalHeader()->setSortIndicator(
        column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);

    const int selected = SelectedEventID();
    std::vector<int> ids;
    int selectRow = -1;
    for (const Row &r : rows) {
        if (r.id == selected)
            selectRow = int(ids.size());
        ids.push_back(r.id);
    }
    fillRows(ids, selectRow);
}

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
