/*
 * Sets up, fills, reads and paints the tables of records, and works out their sorted order. The
 * record's ID travels as user data in the first cell: RecordCell() writes it, SelectedRecordID()
 * and RecordIDs() read it back, so column 0 must be filled with such cells. SortedIDs() works on
 * plain rows and does not touch a table; its caller applies the order.
 */
#include "core/ui/Lists.h"

#include "core/Language.h"

#include <QCollator>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

namespace zt {

QString TotalText(int count)
{
    return QStringLiteral("%1 : %2  ").arg(Lang("state", "Total")).arg(count);
}

void SetUpRecordList(QTableWidget *table)
{
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    QHeaderView *header = table->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
}

QTableWidgetItem *RecordCell(const QString &text, int id)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setData(Qt::UserRole, id);
    // Checkable only permits a tick; no box is drawn until a check state is set on the cell.
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    return cell;
}

QTableWidgetItem *TextCell(const QString &text)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

int AppendRow(QTableWidget *table, std::initializer_list<QTableWidgetItem *> cells)
{
    const int row = table->rowCount();
    table->insertRow(row);
    int column = 0;
    // The table takes ownership of the cells. Its column count must be set beforehand, as a cell
    // beyond the last column is not taken.
    for (QTableWidgetItem *cell : cells)
        table->setItem(row, column++, cell);
    return row;
}

int SelectedRow(const QTableWidget *table)
{
    // With whole rows selected one at a time, all the selected cells share a row, so the first is
    // enough.
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->row();
}

int SelectedRecordID(const QTableWidget *table)
{
    const int row = SelectedRow(table);
    const QTableWidgetItem *first = row < 0 ? nullptr : table->item(row, 0);
    return first ? first->data(Qt::UserRole).toInt() : -1;
}

std::vector<int> RecordIDs(const QTableWidget *table)
{
    std::vector<int> ids;
    // Expects a cell in column 0 of each row.
    for (int row = 0; row < table->rowCount(); ++row)
        ids.push_back(table->item(row, 0)->data(Qt::UserRole).toInt());
    return ids;
}

QBrush AlternateRowBrush(int row)
{
    static const QColor evenRow(0xF6, 0xF6, 0xF6);
    // Counted from 0, so rows 0, 2 and 4 are grey; the empty brush leaves the others with the
    // table's own background.
    return row % 2 == 0 ? QBrush(evenRow) : QBrush();
}

void PaintRow(QTableWidget *table, int row, const QBrush &text, const QBrush &background)
{
    for (int column = 0; column < table->columnCount(); ++column) {
        // Each column of the row must already have its cell.
        QTableWidgetItem *cell = table->item(row, column);
        cell->setForeground(text);
        cell->setBackground(background);
    }
}

std::vector<int> SortedIDs(std::vector<TListRow> rows, bool byValue, bool ascending)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(), [&](const TListRow &a, const TListRow &b) {
        const int order = byValue ? (a.value < b.value ? -1
                                  : a.value > b.value  ? 1
                                                       : 0)
                                  : collator.compare(a.text, b.text);
        // Descending turns the comparison round instead of reversing the result, so equal rows
        // keep their order: values 2, 1, 2 with IDs 10, 11, 12 give 10, 12, 11.
        return ascending ? order < 0 : order > 0;
    });
    std::vector<int> ids;
    ids.reserve(rows.size());
    for (const TListRow &r : rows)
        ids.push_back(r.id);
    return ids;
}

void ShowSortIndicator(QTableWidget *table, int column, bool ascending)
{
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

} // namespace zt
