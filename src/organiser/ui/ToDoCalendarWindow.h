#pragma once

#include "core/ui/Lists.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class QTreeWidget;

namespace zt {

class PanelWidget;
class TMyToDoItem;
class TMyToDoItems;
class TQtCalendar;

// The to-do list beside the calendar: the entries of the selected day (or all of them, as the
// filters say), one row per entry by its ID, so the list stays right while the to-do tick and
// the alarm windows change entries under it.
class TfrmFrame5 : public QWidget {
    Q_OBJECT
public:
    TfrmFrame5(TMyToDoItems &items, const QString &fileName, QWidget *parent = nullptr);
    ~TfrmFrame5() override;

    PanelWidget *pHeader, *pDate;
    QToolButton *cmdFresh, *cmdAdd, *cmdEdit, *cmdDelete, *cmdAdvanced;
    QFrame *pSettings;
    QCheckBox *chkShowAll, *chkHideExpired, *chkHideDone, *chkHideIncoming;
    QTableWidget *lvcTodo;
    QLabel *pFoot;

    // Runs the entry dialog modally over the parent for the entry with that ID, or for a new
    // one with -1; true when it saved. The dialog by default; tests put their own.
    std::function<bool(QWidget *parent, int id)> editToDo;

    // The day the list is for: the date bar and the rows follow it.
    void setCalendarDate(const QDate &day);
    // The rows again from the list, in its order.
    void RefreshToDoList();
    void AddToDo();
    void EditToDo();
    // Removes the selected entry (after the question when ConfirmActions is on), writes the
    // file and refills.
    void DeleteToDo();
    // Shows or hides the filter panel; hiding it writes the settings.
    void ToggleSettings();
    int SelectedToDoID() const;
    // A click on a column header: sorts by it; the same column again reverses the order.
    void sortByColumn(int column);

Q_SIGNALS:
    // Entries were added, edited or removed: the calendar's marks may have changed.
    void listChanged();

private:
    bool runDialog(QWidget *parent, int id);
    void fillRows(const std::vector<int> &ids, int selectId);
    void paintRow(int row, const TMyToDoItem &item);
    void rowTicked(QTableWidgetItem *cell);
    void filterToggled();
    void updateButtons();
    void updateDateBar();
    QToolButton *toolButton(const char *name, const QString &caption, const QIcon &icon);

    TMyToDoItems &m_items;
    QString m_file;
    QDate m_day;
    // No column yet: the first click sorts ascending.
    TListSort m_sort {-1};
    bool m_filling = false;
};

// The to-do calendar: the month calendar with the statistics of the selected day on the left,
// the to-do list on the right. Closing, whichever way, writes the list's file.
class TfrmTavrelCalendar : public QDialog {
    Q_OBJECT
public:
    // The program's list and file, unless others are given.
    explicit TfrmTavrelCalendar(QWidget *parent = nullptr);
    TfrmTavrelCalendar(TMyToDoItems &items, const QString &fileName, QWidget *parent = nullptr);
    ~TfrmTavrelCalendar() override;

    PanelWidget *pHeader;
    QToolButton *cmdFresh, *cmdToday, *cmdClose;
    TQtCalendar *calendar;
    QTreeWidget *lvcStat;
    TfrmFrame5 *frame5;

    // Shows today in the calendar, whatever it shows.
    void GoToday();
    // The statistics of the selected day again.
    void RefreshStatistics();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void calendarChanged();
    void save();

    TMyToDoItems &m_items;
    QString m_file;
};

} // namespace zt
