#pragma once

#include "controls/ui/PanelWidget.h"

#include <QSize>
#include <QWidget>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace zt {

// The to-do alarm window: a header with a close button, the item's text, and the buttons
// "Snooze" and "Done", cascading from the top-left corner through the alarm windows' own slots.
// It is kept and shown again at each repeat of its item's alarm.
class TfrmDisplayPro : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDisplayPro(QWidget *parent = nullptr);
    ~TfrmDisplayPro() override;

    PanelWidget *pMain;
    PanelWidget *pHeader;
    QToolButton *SpeedButton1; // "X"
    QPlainTextEdit *txtText;
    QPushButton *cmdSnooze; // drops down pmSnooze
    QPushButton *cmdDone; // as Done1 (Ctrl+D)
    QMenu *pmHeader;
    QAction *Done1, *Close1;
    QMenu *pmSnooze; // one item per kSnoozeMinutes, then "Tomorrow" (kSnoozeUntilTomorrow)

    int ItemPosition = -1; // the to-do item's position
    bool NoItem = false; // no to-do item stands behind the window

    void setHeader(const QString &text);
    // A long text shows only its ShownText part; text() is the text as shown.
    void setText(const QString &text);
    QString text() const;

    int slot() const { return m_slot; }
    // Taken when the window is next shown; a window on the screen keeps its place.
    void setSlot(int slot);
    bool holdsPlace() const { return m_placed; }

    // Closes the window and gives its slot back, once per showing; "Done" tells the item's
    // owner that the user marked it done.
    void closeAlarm(bool done);
    // Closes the window and gives its slot back, once per showing, putting the alarm off by
    // that many minutes or kSnoozeUntilTomorrow.
    void snoozeAlarm(int minutes);

Q_SIGNALS:
    // The window of a to-do item was closed (done: through "Done"). Not sent with NoItem.
    void alarmClosed(int itemPosition, bool done);
    // The window of a to-do item was closed through "Snooze". Not sent with NoItem.
    void alarmSnoozed(int itemPosition, int minutes);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layOut();
    // Hides the window and gives its slot back; false when it was not open.
    bool release();

    int m_slot = 0;
    bool m_open = false; // shown and not yet closed
    bool m_placed = false; // holds a place in its slot
    QSize m_takenSize;
};

} // namespace zt
