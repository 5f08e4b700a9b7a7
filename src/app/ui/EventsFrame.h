#pragma once

#include "app/ui/ManagerFrame.h"
#include "core/ui/Lists.h"

#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace zt {

class TMyEvent;
class TMyEvents;

// The events page of the events manager: one row per event, refering to it by ID, so that the
// list keeps working while the scheduler ticks, saves and reloads the collection. The page
// keeps no copy of the events; each refresh reads the collection again.
class TfrmFrame1 : public TManagerFrame {
    Q_OBJECT
public:
    TfrmFrame1(TMyEvents &events, const QString &eventsFile, QWidget *parent = nullptr);
    ~TfrmFrame1() override;

    QToolButton *cmdFresh, *cmdAdd, *cmdEdit, *cmdDelete;
    QTableWidget *lvcEvents;
    QLabel *pFoot;
    QPlainTextEdit *mInfo;

    // Runs the event editor modally over the parent for the event with that ID, or for a new
    // event with -1; true when the editor applied its changes. Without it, Add and Edit do
    // nothing.
    std::function<bool(QWidget *parent, int eventId)> editEvent;

    // The rows again from the collection, in its order; the row at the selected row's place
    // is selected again when it still exists.
    void RefreshEventsList();
    void AddEvent();
    void EditEvent();
    // Removes the selected event (after the question when ConfirmActions is on) and writes
    // the events file.
    void DeleteEvent();
    // The ID of the selected row's event; -1 when nothing is selected.
    int SelectedEventID() const;

    // A click on a column header: sorts by that column; the same column again flips the order.
    void sortByColumn(int column);

    void setGridLines(bool on) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillRows(const std::vector<int> &ids, int selectRow);
    // Done events (nothing left to run) in grey, other inactive ones in maroon.
    void paintRow(int row, const TMyEvent &event, bool done);
    void rowTicked(QTableWidgetItem *item);
    void selectionChanged();
    void updateButtons();

    TMyEvents &m_events;
    QString m_file;
    TListSort m_sort;
    bool m_filling = false;
};

} // namespace zt
