/*
 * Shows the stickers of a shared collection as table rows and turns ticks, buttons, double clicks
 * and keys into changes of that collection. A row carries its sticker's ID, and handlers turn that
 * ID into a position just before use, since row numbers, positions and IDs can all differ. Rows
 * are rebuilt rather than patched: the collection or a sort gives a list of IDs, and one routine
 * makes the rows from it. A shared flag mutes the table's own signals meanwhile, and the selection
 * is then handled once by hand. The editor learns which sticker to edit from CurrentSticker, which
 * must therefore be set before it opens.
 */
#include "app/ui/StickersFrame.h"

#include "core/Encodings.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/TextLimits.h"
#include "core/ui/Forms.h"
#include "core/ui/Icons.h"
#include "core/ui/Lists.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/Stickers.h"
#include "organiser/ui/StickerDetails.h"
#include "platform/Error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace zt {

namespace {

enum Column { ColName, ColSize };

const QColor kInactiveText(0x80, 0x00, 0x00); // maroon

QIcon activeIcon()
{
    // Made on the first call, when the application already runs, and then shared by the rows; a
    // QIcon at namespace scope would be built before the application object exists.
    static const QIcon icon = ThemeIcon("view-visible", QLatin1Char('S'), QColor(0xf9a825));
    return icon;
}

QIcon inactiveIcon()
{
    static const QIcon icon = ThemeIcon("view-hidden", QLatin1Char('S'), QColor(0x9e9e9e));
    return icon;
}

// A font text that makes TextToFont throw Error gives the window text colour, so one bad sticker
// doesn't stop the list from filling.
TColor fontColour(const TMySticker &sticker)
{
    try {
        return TextToFont(sticker.Font).color;
    } catch (const Error &) {
        return clWindowText;
    }
}

// Width comes first: 150 wide and 90 high gives "150x90". Sorting by size compares this very text.
QString sizeText(const TMySticker &sticker)
{
    return QStringLiteral("%1x%2").arg(sticker.DialogWidth).arg(sticker.DialogHeight);
}

} // namespace

TfrmFrame3::TfrmFrame3(TMyStickers &stickers, QWidget *parent)
    : TManagerFrame("frmFrame3", Lang("events", "Stickers"), parent)
    , cmdFresh(toolButton(
          "cmdFresh", Lang("actions", "Refresh"), ThemeIcon("view-refresh", QStyle::SP_BrowserReload)))
    , cmdAdd(toolButton(
          "cmdAdd", Lang("actions", "Add"), ThemeIcon("list-add", QLatin1Char('+'), Qt::darkGreen)))
    , cmdEdit(toolButton(
          "cmdEdit", Lang("actions", "Edit"), ThemeIcon("document-edit", QStyle::SP_FileDialogDetailedView)))
    , cmdDelete(
          toolButton("cmdDelete", Lang("actions", "Delete"), ThemeIcon("edit-delete", QStyle::SP_TrashIcon)))
    , lvcStickers(NamedControl<QTableWidget>(this, "lvcStickers", 0, 2))
    , pFoot(footer())
    , runEditor([](TfrmTavrelStickerDetails &editor) { editor.exec(); })
    , m_stickers(stickers)
{
    lvcStickers->setHorizontalHeaderLabels({Lang("interface", "Name"), Lang("interface", "Size")});
    SetUpRecordList(lvcStickers);
    lvcStickers->setShowGrid(false);
    QHeaderView *header = lvcStickers->horizontalHeader();
    header->setSectionResizeMode(ColName, QHeaderView::Stretch);
    // Wide enough for two five-digit numbers plus 16 pixels, and never under 80; the name column
    // takes the rest.
    lvcStickers->setColumnWidth(
        ColSize, qMax(80, fontMetrics().horizontalAdvance(QStringLiteral("10000x10000")) + 16));
    // Lets the page see the table's keys before the table acts on them.
    lvcStickers->installEventFilter(this);

    auto *bar = new QHBoxLayout;
    for (QToolButton *b : {cmdFresh, cmdAdd, cmdEdit, cmdDelete})
        bar->addWidget(b);
    bar->addStretch();
    body()->addLayout(bar);
    body()->addWidget(lvcStickers, 1);
    body()->addWidget(pFoot);

    connect(cmdFresh, &QToolButton::clicked, this, &TfrmFrame3::RefreshStickers);
    connect(cmdAdd, &QToolButton::clicked, this, &TfrmFrame3::AddSticker);
    connect(cmdEdit, &QToolButton::clicked, this, &TfrmFrame3::EditSticker);
    connect(cmdDelete, &QToolButton::clicked, this, &TfrmFrame3::DeleteSticker);
    connect(lvcStickers, &QTableWidget::cellDoubleClicked, this, [this] { EditSticker(); });
    // The table also sends itemChanged for changes made by code, so every such change has to
    // happen while m_filling is set.
    connect(lvcStickers, &QTableWidget::itemChanged, this, &TfrmFrame3::rowTicked);
    connect(lvcStickers, &QTableWidget::itemSelectionChanged, this, &TfrmFrame3::rowSelected);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmFrame3::sortByColumn);

    // The page fills itself; the stickers' windows are as the start-up left them.
    RunReported([this] { RefreshStickers(); });
    // Cleared only after the first fill; from here on a refresh also calls ShowSticker for the
    // listed stickers.
    m_building = false;
}

TfrmFrame3::~TfrmFrame3() = default;

void TfrmFrame3::setGridLines(bool on)
{
    lvcStickers->setShowGrid(on);
}

int TfrmFrame3::SelectedStickerID() const
{
    return SelectedRecordID(lvcStickers);
}

// Counts in the collection, not in the table, because deleted stickers keep their place there:
// five stickers with two marked Deleted give 3.
int TfrmFrame3::ListedCount() const
{
    int count = 0;
    for (int p = 0; p < m_stickers.Count(); ++p)
        count += m_stickers.Items(p).Deleted ? 0 : 1;
    return count;
}

void TfrmFrame3::RefreshStickers()
{
    // A row number, not an ID: after row 2 of five is deleted, the sticker that moved up into row
    // 2 gets selected; after the last row is deleted, none does.
    const int remembered = SelectedRow(lvcStickers);
    std::vector<int> ids;
    for (int p = 0; p < m_stickers.Count(); ++p)
        if (!m_stickers.Items(p).Deleted)
            ids.push_back(m_stickers.IDOf(p));
    fillRows(ids, remembered);
    if (m_building)
        return;
    // Each row's tick counts as set anew: a ticked sticker without a window (one just added,
    // say) gets one, and an edit that unticked "Show Sticker" closes its window.
    for (const int id : ids) {
        const int position = m_stickers.IndexOfID(id);
        if (position >= 0)
            m_stickers.ShowSticker(position);
    }
}

// Rebuilds the table in the order of the given IDs and skips those no longer in the collection. A
// selectRow of -1, or one past the end, leaves nothing selected.
void TfrmFrame3::fillRows(const std::vector<int> &ids, int selectRow)
{
    m_filling = true;
    lvcStickers->clearSelection();
    lvcStickers->setRowCount(0);
    for (const int id : ids) {
        const int position = m_stickers.IndexOfID(id);
        if (position < 0)
            continue;
        const TMySticker &sticker = m_stickers.Items(position);
        QTableWidgetItem *name = RecordCell(ListedText(sticker.Text), id);
        name->setCheckState(sticker.Active ? Qt::Checked : Qt::Unchecked);
        paintRow(AppendRow(lvcStickers, {name, TextCell(sizeText(sticker))}), sticker);
    }
    if (selectRow >= 0 && selectRow < lvcStickers->rowCount())
        lvcStickers->selectRow(selectRow);
    // Must come before the call below: rowSelected returns at once while the flag is set, which
    // would leave CurrentSticker and the buttons as they were for the old rows.
    m_filling = false;
    rowSelected();
}

void TfrmFrame3::paintRow(int row, const TMySticker &sticker)
{
    // Restored rather than cleared at the end, because fillRows calls this with the flag already
    // set and still needs it for its next rows. Without the flag, setting the icon would send
    // itemChanged and lead through rowTicked back here.
    const bool filling = m_filling;
    m_filling = true; // the looks of a row are no tick
    const bool ticked = lvcStickers->item(row, ColName)->checkState() == Qt::Checked;
    lvcStickers->item(row, ColName)->setIcon(ticked ? activeIcon() : inactiveIcon());
    // A ticked row wears its sticker's colours.
    if (ticked)
        PaintRow(lvcStickers, row, QBrush(ToQColor(fontColour(sticker))), QBrush(ToQColor(sticker.BkgColor)));
    else
        PaintRow(lvcStickers, row, QBrush(kInactiveText), AlternateRowBrush(row));
    m_filling = filling;
}

void TfrmFrame3::rowTicked(QTableWidgetItem *item)
{
    if (m_filling || item->column() != ColName)
        return;
    // Goes by the ID in the cell, since after a sort, or with deleted stickers left out, the row
    // number isn't the position.
    const int position = m_stickers.IndexOfID(item->data(Qt::UserRole).toInt());
    if (position < 0)
        return;
    // Only in memory: the manager saves the stickers when it closes.
    TMySticker &sticker = m_stickers.Items(position);
    sticker.Active = item->checkState() == Qt::Checked;
    paintRow(item->row(), sticker);
    if (!m_building)
        RunReported([&] { m_stickers.ShowSticker(position); });
}

void TfrmFrame3::rowSelected()
{
    if (m_filling)
        return;
    // CurrentSticker holds a position in the collection. With no sticker found it keeps its former
    // value, so the buttons go by the selection instead.
    const int position = m_stickers.IndexOfID(SelectedStickerID());
    if (position >= 0)
        CurrentSticker = position;
    updateButtons();
}

// Add is left alone, so that a first sticker can be made while the list is empty.
void TfrmFrame3::updateButtons()
{
    const int count = ListedCount();
    const bool selected = m_stickers.IndexOfID(SelectedStickerID()) >= 0;
    cmdFresh->setEnabled(count > 0);
    cmdEdit->setEnabled(count > 0 && selected);
    cmdDelete->setEnabled(count > 0 && selected);
    pFoot->setText(TotalText(count));
}

// The editor lives on this function's stack, so whatever replaces runEditor must be done with it
// on return. When setEditMode refuses, the editor never runs.
void TfrmFrame3::openEditor(bool newMode)
{
    TfrmTavrelStickerDetails editor(m_stickers, Options().StickersFile, this);
    if (newMode)
        editor.setNewMode();
    else if (!editor.setEditMode())
        return;
    runEditor(editor);
}

void TfrmFrame3::AddSticker()
{
    openEditor(true);
    RefreshStickers();
}

void TfrmFrame3::EditSticker()
{
    const int position = m_stickers.IndexOfID(SelectedStickerID());
    if (position < 0)
        return;
    // openEditor passes no position on, so this has to be set first.
    CurrentSticker = position;
    openEditor(false);
    RefreshStickers();
}

void TfrmFrame3::DeleteSticker()
{
    const int id = SelectedStickerID();
    if (id < 0)
        return;
    if (!DeleteConfirmed(this))
        return;
    // Looked up only after the question: events are handled while it is open, so a position taken
    // earlier could be out of date.
    const int position = m_stickers.IndexOfID(id);
    if (position < 0)
        return;
    CurrentSticker = position;
    m_stickers.Remove(position);
    RunReported([this] { m_stickers.SaveToFile(Options().StickersFile); });
    RefreshStickers();
}

// Sorts the shown texts and leaves the collection's order alone, so the next refresh puts the rows
// back in collection order.
void TfrmFrame3::sortByColumn(int column)
{
    m_sort.click(column);
    std::vector<TListRow> rows;
    for (int row = 0; row < lvcStickers->rowCount(); ++row)
        rows.push_back({lvcStickers->item(row, ColName)->data(Qt::UserRole).toInt(),
            lvcStickers->item(row, column)->text()});
    // The size sorts as text too: 90x50 comes after 150x50.
    const bool ascending = m_sort.flag;
    const std::vector<int> ids = SortedIDs(std::move(rows), false, ascending);
    ShowSortIndicator(lvcStickers, column, ascending);

    // The selection follows the sticker, not the row: with 3 selected and the new order 7, 3, 5,
    // row 1 is selected. It is read here because fillRows clears it.
    const auto selected = std::find(ids.begin(), ids.end(), SelectedStickerID());
    fillRows(ids, selected == ids.end() ? -1 : int(selected - ids.begin()));
}

// Returning true keeps an event from the table. Presses of the three keys are swallowed so that
// the table doesn't act on them, and auto-repeated releases are ignored, so a key held down acts
// once.
bool TfrmFrame3::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == lvcStickers && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        if (k != Qt::Key_Insert && k != Qt::Key_Space && k != Qt::Key_Delete)
            return TManagerFrame::eventFilter(watched, event);
        // The keys act when let go; Space never ticks here, it opens the editor.
        if (type == QEvent::KeyPress || key->isAutoRepeat() || ListedCount() == 0)
            return true;
        if (k == Qt::Key_Insert)
            AddSticker();
        else if (k == Qt::Key_Space)
            EditSticker();
        else
            DeleteSticker();
        return true;
    }
    return TManagerFrame::eventFilter(watched, event);
}

} // namespace zt
