#pragma once

#include "core/DateTimeValue.h"
#include "core/ui/Forms.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QTimeEdit;
class QToolButton;

namespace zt {

class TMyToDoItems;
class TPlainTextField;

// The to-do entry dialog, modal. In new mode Save adds an entry; in edit mode it writes the
// date, time, state, reminder and text back into the entry with the ID, wherever it moved,
// and leaves its alarm flags as they are. Save (or Enter) writes the list's file and closes;
// Close (or Escape) changes nothing.
class TfrmTavrelToDoDetails : public TEditorDialog {
    Q_OBJECT
public:
    TfrmTavrelToDoDetails(TMyToDoItems &items, const QString &fileName, QWidget *parent = nullptr);
    ~TfrmTavrelToDoDetails() override;

    QDateEdit *txtTodoDate;
    QToolButton *cmdDateNow;
    TPlainTextField *txtTodoText;
    QCheckBox *chkComplete, *chkRemindme;
    QWidget *pRemind;
    QComboBox *cmbRemindID;
    QTimeEdit *txtTodoTime;
    QToolButton *cmdTimeNow;
    QPushButton *cmdSave, *cmdClose;
    QMenu *pmDate, *pmTime;

    // A new entry on that day, at the current time, with the text "...", open and without
    // reminder.
    void setNewMode(const QDate &day);
    // The entry with that collection ID; false when none has it.
    bool setEditMode(int id);
    bool newMode() const { return m_new; }
    // The entry's ID once it exists (edit mode, or new mode after Save); -1 before.
    int entryId() const { return m_id; }

    void load() override;
    void store() override;

protected:
    bool commit() override;

private:
    struct Values {
        QDate date;
        QTime time;
        bool done = false;
        bool remind = false;
        int remindId = 0;
        QString text;
    };
    void buildMenus();
    void updateStates();

    TMyToDoItems &m_items;
    QString m_file;
    bool m_new = true;
    int m_id = -1;
    Values m_values;
};

} // namespace zt
