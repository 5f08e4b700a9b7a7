#pragma once

#include "controls/ui/PanelWidget.h"

#include <QDialog>

class QToolButton;
class QTreeWidget;

namespace zt {

class CalendarWidget;

// The list window (the birthdays list): this month and the next as calendars, a two-column
// list sorted by a click on a column header, and a footer. Filled by its caller, then shown
// as a window of its own, without a modal loop.
class TfrmDisplayList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDisplayList(QWidget *parent = nullptr);
    ~TfrmDisplayList() override;

    PanelWidget *pListHead;
    QToolButton *SpeedButton2;
    CalendarWidget *ztCal1, *ztCal2;
    QTreeWidget *lvcList;
    PanelWidget *pListFoot;

    void setHeaderCaption(const QString &text);
    void setFooterCaption(const QString &text);
    // Long texts show only their ShownText part.
    void addRow(const QString &caption, const QString &second);

    // What a click on a column header does: the column sorted last turns round, another
    // column sorts descending.
    void sortByColumnClick(int column);
    int lastSortedColumn() const { return m_lastColumn; }
    bool ascending() const { return m_ascending; }

    // Rows 0, 2, 4 ... light grey, the others white.
    static QColor rowColor(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void paintRows();

    int m_lastColumn = 0;
    bool m_ascending = false;
};

} // namespace zt
