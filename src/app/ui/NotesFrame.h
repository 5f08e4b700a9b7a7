#pragma once

#include "app/ui/ManagerFrame.h"

#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zt {

class TMyNotes;
class TPlainTextField;
class TfrmTavrelNoteDetail;

// The notes page of the events manager: the notes tree, its commands through the note
// dialog, and the selected note's text below a splitter.
class TfrmFrame4 : public TManagerFrame {
    Q_OBJECT
public:
    TfrmFrame4(TMyNotes &notes, const QString &notesFile, QWidget *parent = nullptr);
    ~TfrmFrame4() override;

    QToolButton *cmdAdd, *cmdAddSub, *cmdEdit, *cmdDelete, *cmdDeleteAll;
    QTreeWidget *ctvNotes;
    QLabel *pFoot;
    QSplitter *splNotes;
    TPlainTextField *txtNoteText;

    // Runs the note dialog; modally unless replaced (tests answer it there).
    std::function<void(TfrmTavrelNoteDetail &)> runNoteDialog;

    // The tree again from the collection; the line at the selected line's place stays
    // selected when it still exists.
    void RefreshNotes();
    // The RootID of the selected line's note; 0 when nothing is selected.
    int SelectedRootID() const;
    bool hasSelection() const;

    void AddNote();
    void AddSubNote();
    void EditNote();
    void DeleteNote();
    void DeleteAllNotes();

private:
    void openDialog(bool newNote, int parentRootId);
    void lineSelected();

    TMyNotes &m_notes;
    QString m_file;
    std::vector<QTreeWidgetItem *> m_lines; // in the order they were added
    bool m_filling = false;
};

} // namespace zt
