#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zt {

class TMyNotes;

// The note dialog, modal. In new mode it adds a note under the given parent; in edit mode it
// changes the name and text of one note. Applying saves the notes file and closes. Enter
// applies and Escape closes, also in the multi-line text field.
class TfrmTavrelNoteDetail : public QDialog {
    Q_OBJECT
public:
    TfrmTavrelNoteDetail(TMyNotes &notes, const QString &notesPath, QWidget *parent = nullptr);
    ~TfrmTavrelNoteDetail() override;

    QLineEdit *txtNoteName;
    QPlainTextEdit *txtNoteText;
    QPushButton *cmdSave, *cmdClose;

    // Both fields "{new}"; parentRootId 0 adds a top-level note.
    void setNewMode(int parentRootId);
    // The note at that position (CurrentNote when the notes page opens it).
    void setEditMode(int position);
    bool newMode() const { return m_new; }

    // Adds or changes the note, saves the notes file and closes. A failed save is reported as
    // a notice; the note stays in the collection for the next save.
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMyNotes &m_notes;
    QString m_path;
    bool m_new = true;
    int m_parent = 0;
    int m_position = -1;
};

} // namespace zt
