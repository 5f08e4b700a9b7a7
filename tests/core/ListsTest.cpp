/*
 * Checks the helpers behind sortable record lists: ordering rows by text or value, following
 * clicks on column headers, and tying table rows to record IDs. Sorting works on plain rows and
 * gives back IDs, while the last test fills a real table and reads IDs and selection from it.
 */
#include "core/ui/Lists.h"
#include "support/App.h"

#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace zt;

TEST(Lists, SortedIDsOrdersByTextOrValueAndKeepsTiesInTheirOrder)
{
    // Texts differ in case only between 1 and 3, values tie between 2 and 4.
    const std::vector<TListRow> rows = {{1, QStringLiteral("beta"), 5}, {2, QStringLiteral("Alpha"), 2},
        {3, QStringLiteral("BETA"), 9}, {4, QStringLiteral("gamma"), 2}};
    struct Case {
        bool byValue;
        bool ascending;
        std::vector<int> ids;
    };
    // Turning the direction does not reverse ties. The values are 5, 2, 9 and 2, so descending
    // gives 3, 1, 2, 4, with 2 still ahead of 4; a plain reversal of the ascending order would
    // give 3, 1, 4, 2.
    const Case cases[] = {
        {false, true, {2, 1, 3, 4}},
        {false, false, {4, 1, 3, 2}},
        {true, true, {2, 4, 1, 3}},
        {true, false, {3, 1, 2, 4}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SortedIDs(rows, c.byValue, c.ascending), c.ids)
            << "byValue " << c.byValue << " ascending " << c.ascending;
}

TEST(Lists, AClickOnTheSameColumnFlipsTheFlagAndAnotherClearsIt)
{
    // A new TListSort already stands on column 0 with its flag off, which is why the first click
    // there gives true.
    TListSort sort;
    const std::pair<int, bool> clicks[]
        = {{0, true}, {0, false}, {0, true}, {2, false}, {2, true}, {0, false}};
    for (const auto &[column, flag] : clicks) {
        sort.click(column);
        EXPECT_EQ(sort.column, column);
        EXPECT_EQ(sort.flag, flag) << "click on " << column;
    }
    TListSort unsorted {-1};
    unsorted.click(0);
    EXPECT_FALSE(unsorted.flag) << "the first click on a list with no sorted column";
}

TEST(Lists, RowsKeepTheirRecordsIDsAndTheSelectionGivesItsID)
{
    test::app();
    QTableWidget table(0, 2);
    SetUpRecordList(&table);
    EXPECT_EQ(SelectedRow(&table), -1);
    // Here -1 means that nothing is selected, so it cannot serve as a record's ID.
    EXPECT_EQ(SelectedRecordID(&table), -1);
    // The IDs are neither sorted nor equal to the row numbers, so mixing up the two would show.
    for (const int id : {7, 3, 11})
        AppendRow(&table, {RecordCell(QStringLiteral("name %1").arg(id), id), TextCell(QStringLiteral("x"))});
    EXPECT_EQ(RecordIDs(&table), (std::vector<int> {7, 3, 11}));
    EXPECT_TRUE(table.item(0, 0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(table.item(0, 1)->flags() & Qt::ItemIsEditable);

    table.selectRow(1);
    EXPECT_EQ(SelectedRow(&table), 1);
    EXPECT_EQ(SelectedRecordID(&table), 3);

    PaintRow(&table, 1, QBrush(Qt::red), AlternateRowBrush(1));
    for (int column = 0; column < 2; ++column) {
        EXPECT_EQ(table.item(1, column)->foreground().color(), QColor(Qt::red));
        EXPECT_EQ(table.item(1, column)->background().style(), Qt::NoBrush) << "odd rows have no shade";
    }
    EXPECT_NE(AlternateRowBrush(0).style(), Qt::NoBrush);

    ShowSortIndicator(&table, 1, false);
    EXPECT_TRUE(table.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}
