#pragma once

#include <QBrush>
#include <QString>
#include <initializer_list>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace zt {

// "Total : N  ", the footer under the program's lists.
QString TotalText(int count);

// The lists of records (events, stickers, to-do entries) are tables whose rows refer to their
// records by the ID kept in the first column's cell, so that they stay right while others
// change the collection under them.

// What every such list looks like and does: whole rows, one at a time, read-only cells of one
// line, no row numbers, column headers that take a click (for sorting).
void SetUpRecordList(QTableWidget *table);
// The first column's cell: the text, with the record's ID and room for a tick.
QTableWidgetItem *RecordCell(const QString &text, int id);
// Any other column's cell: the text only.
QTableWidgetItem *TextCell(const QString &text);
// Adds a row of these cells, left to right, at the bottom; returns the row.
int AppendRow(QTableWidget *table, std::initializer_list<QTableWidgetItem *> cells);

// The selected row; -1 when nothing is selected.
int SelectedRow(const QTableWidget *table);
// The ID of the selected row's record; -1 when nothing is selected.
int SelectedRecordID(const QTableWidget *table);
// The IDs of the rows, top to bottom.
std::vector<int> RecordIDs(const QTableWidget *table);

// The light grey behind every other row, from the first.
QBrush AlternateRowBrush(int row);
// Every cell of the row in these colours.
void PaintRow(QTableWidget *table, int row, const QBrush &text, const QBrush &background);

// The column a list is sorted by and the direction flag the next click on it flips.
struct TListSort {
    int column = 0;
    bool flag = false;
    // A click on that column's header: the same column again flips the flag, another starts
    // with it off.
    void click(int clicked)
    {
        flag = clicked == column ? !flag : false;
        column = clicked;
    }
};

// A row as sorting sees it: its record, and its text or value in the sorted column.
struct TListRow {
    int id = -1;
    QString text;
    double value = 0;
};

// The IDs of the rows in the order of their values, or of their texts as the user's language
// sorts them, ignoring case; rows that compare equal keep their order.
std::vector<int> SortedIDs(std::vector<TListRow> rows, bool byValue, bool ascending);
// The header's arrow over the sorted column.
void ShowSortIndicator(QTableWidget *table, int column, bool ascending);

} // namespace zt
