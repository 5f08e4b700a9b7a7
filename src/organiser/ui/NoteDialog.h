#pragma once

#include "core/ui/Forms.h"
#include "core/ui/RecordEdit.h"
#include "organiser/Notes.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace zt {

class TPlainTextField;

// The note dialog, modal. In new mode it adds a note under the given parent; in edit mode it
// changes the name and text of the note with that ID, and only when Save is pressed. Saving
// writes the notes file and closes. Enter saves and Escape closes, also in the multi-line
// text field.
class TfrmTavrelNoteDetail : public TEditorDialog {
    Q_OBJECT
public:
    TfrmTavrelNoteDetail(TMyNotes &notes, const QString &notesPath, QWidget *parent = nullptr);
    ~TfrmTavrelNoteDetail() override;

    QLineEdit *txtNoteName;
    TPlainTextField *txtNoteText;
    QPushButton *cmdSave, *cmdClose;

    // Both fields "{new}"; parentRootId 0 adds a top-level note.
    void setNewMode(int parentRootId);
    // The note with that collection ID (the notes page gives the ID of CurrentNote); throws
    // zt::Error when no note has it.
    void setEditMode(int id);
    bool newMode() const { return m_new; }

    void load() override;
    void store() override;

protected:
    // Adds the note or writes the edited one back, and saves the notes file. A failed save is
    // reported as a notice; the note stays in the collection for the next save.
    bool commit() override;

private:
    TMyNotes &m_notes;
    QString m_path;
    bool m_new = true;
    int m_parent = 0;
    TRecordEdit<TMyNotes> m_note;
    QString m_newName, m_newText;
};

} // namespace zt
