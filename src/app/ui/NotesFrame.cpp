/*
 * Shows the note collection as a tree, with the selected note's text below it. Each tree line
 * carries its note's RootID, and editing and deleting look the position up again from that ID, so
 * tree lines and collection positions need not agree. Adding and editing share one dialog routine,
 * while deleting works on the collection directly; both ways end in a rebuild of the whole tree,
 * which restores the selection by line number. A filling flag keeps the selection handler quiet
 * during the rebuild.
 */
#include "app/ui/NotesFrame.h"

#include "controls/ui/PlainTextField.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/ui/Forms.h"
#include "core/ui/Icons.h"
#include "core/ui/Lists.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/Notes.h"
#include "organiser/ui/NoteDialog.h"
#include "platform/Error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zt {

TfrmFrame4::TfrmFrame4(TMyNotes &notes, const QString &notesFile, QWidget *parent)
    : TManagerFrame("frmFrame4", QStringLiteral("MY NOTES"), parent)
    , cmdAdd(toolButton(
          "cmdAdd", Lang("actions", "Add"), ThemeIcon("list-add", QLatin1Char('+'), Qt::darkGreen)))
    , cmdAddSub(toolButton("cmdAddSub", Lang("actions", "Add sub"),
          ThemeIcon("format-indent-more", QLatin1Char('>'), Qt::darkCyan)))
    , cmdEdit(toolButton(
          "cmdEdit", Lang("actions", "Edit"), ThemeIcon("document-edit", QStyle::SP_FileDialogDetailedView)))
    , cmdDelete(
          toolButton("cmdDelete", Lang("actions", "Delete"), ThemeIcon("edit-delete", QStyle::SP_TrashIcon)))
    , cmdDeleteAll(toolButton("cmdDeleteAll", Lang("actions", "Delete All"),
          ThemeIcon("edit-clear-all", QStyle::SP_DialogDiscardButton)))
    , ctvNotes(NamedControl<QTreeWidget>(this, "ctvNotes"))
    , pFoot(footer())
    , splNotes(NamedControl<QSplitter>(this, "splNotes", Qt::Vertical))
    , txtNoteText(NamedControl<TPlainTextField>(this, "txtNoteText"))
    , runNoteDialog([](TfrmTavrelNoteDetail &dialog) { dialog.exec(); })
    , m_notes(notes)
    , m_file(notesFile)
{
    ctvNotes->setHeaderHidden(true);
    ctvNotes->setColumnCount(1);
    ctvNotes->setSelectionMode(QAbstractItemView::SingleSelection);
    txtNoteText->setReadOnly(true);
    QPalette palette = txtNoteText->palette();
    // The note's text is read-only here, so it takes the tooltip colours to look different from a
    // field that can be edited.
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    txtNoteText->setPalette(palette);

    auto *bar = new QHBoxLayout;
    for (QToolButton *b : {cmdAdd, cmdAddSub, cmdEdit, cmdDelete, cmdDeleteAll})
        bar->addWidget(b);
    bar->addStretch();
    auto *top = new QWidget(splNotes);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(ctvNotes, 1);
    topLayout->addWidget(pFoot);
    splNotes->addWidget(top);
    splNotes->addWidget(txtNoteText);
    splNotes->setStretchFactor(0, 3);
    splNotes->setStretchFactor(1, 1);
    splNotes->setChildrenCollapsible(false);
    body()->addLayout(bar);
    body()->addWidget(splNotes, 1);

    connect(cmdAdd, &QToolButton::clicked, this, &TfrmFrame4::AddNote);
    connect(cmdAddSub, &QToolButton::clicked, this, &TfrmFrame4::AddSubNote);
    connect(cmdEdit, &QToolButton::clicked, this, &TfrmFrame4::EditNote);
    connect(cmdDelete, &QToolButton::clicked, this, &TfrmFrame4::DeleteNote);
    connect(cmdDeleteAll, &QToolButton::clicked, this, &TfrmFrame4::DeleteAllNotes);
    connect(ctvNotes, &QTreeWidget::itemSelectionChanged, this, &TfrmFrame4::lineSelected);
    connect(ctvNotes, &QTreeWidget::itemDoubleClicked, this, [this] { EditNote(); });
}

TfrmFrame4::~TfrmFrame4() = default;

int TfrmFrame4::SelectedRootID() const
{
    const QList<QTreeWidgetItem *> selected = ctvNotes->selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->data(0, Qt::UserRole).toInt();
}

bool TfrmFrame4::hasSelection() const
{
    return !ctvNotes->selectedItems().isEmpty();
}

void TfrmFrame4::RefreshNotes()
{
    const QList<QTreeWidgetItem *> selected = ctvNotes->selectedItems();
    const auto found
        = selected.isEmpty() ? m_lines.end() : std::find(m_lines.begin(), m_lines.end(), selected.first());
    // Kept as an index because clear() deletes the items. With nothing selected it becomes the
    // largest size_t, which the bounds test after the rebuild rejects. If the last of five lines
    // was selected and one is gone, index 4 is not below the new size 4, so nothing is selected.
    const size_t remembered = found == m_lines.end() ? size_t(-1) : size_t(found - m_lines.begin());

    m_filling = true;
    ctvNotes->clear();
    m_lines.clear();
    for (const TNoteTreeLine &line : BuildNoteTree(m_notes)) {
        // The parent is an index into the lines built so far, so BuildNoteTree has to list a
        // parent before its children. A negative parent makes a top-level line.
        QTreeWidgetItem *item = line.parent < 0 ? new QTreeWidgetItem(ctvNotes)
                                                : new QTreeWidgetItem(m_lines[size_t(line.parent)]);
        item->setText(0, line.Name);
        item->setData(0, Qt::UserRole, line.RootID);
        m_lines.push_back(item);
    }
    if (remembered < m_lines.size()) {
        QTreeWidgetItem *item = m_lines[remembered];
        if (item->parent())
            item->parent()->setExpanded(true);
        item->setSelected(true);
        ctvNotes->setCurrentItem(item);
    }
    m_filling = false;
    pFoot->setText(TotalText(m_notes.Count()));
    // The signals sent during the fill were ignored, so the buttons and the text are brought up to
    // date once here.
    lineSelected();
}

void TfrmFrame4::lineSelected()
{
    if (m_filling)
        return;
    const bool selected = hasSelection();
    const int position = selected ? m_notes.IndexOfRootID(SelectedRootID()) : -1;
    for (QToolButton *b : {cmdAddSub, cmdEdit, cmdDelete, cmdDeleteAll})
        b->setEnabled(selected);
    cmdAdd->setEnabled(true);
    // With no note to show, CurrentNote keeps its last value and only the text is emptied.
    if (position >= 0) {
        CurrentNote = position;
        txtNoteText->setText(m_notes.Items(position).Text);
    } else {
        txtNoteText->clear();
    }
}

void TfrmFrame4::openDialog(bool newNote, int parentRootId)
{
    TfrmTavrelNoteDetail dialog(m_notes, m_file, this);
    if (newNote) {
        dialog.setNewMode(parentRootId);
    } else {
        // The position is found from the RootID just before the dialog opens; a line whose note is
        // no longer in the collection opens nothing.
        const int position = m_notes.IndexOfRootID(SelectedRootID());
        if (position < 0)
            return;
        CurrentNote = position;
        dialog.setEditMode(m_notes.IDOf(position));
    }
    runNoteDialog(dialog);
    // Runs whether or not the dialog changed anything, as its outcome is not reported back.
    RefreshNotes();
}

void TfrmFrame4::AddNote()
{
    openDialog(true, 0);
}

void TfrmFrame4::AddSubNote()
{
    // With nothing selected this passes 0, the same parent that AddNote gives.
    openDialog(true, SelectedRootID());
}

void TfrmFrame4::EditNote()
{
    if (hasSelection())
        openDialog(false, 0);
}

void TfrmFrame4::DeleteNote()
{
    if (!hasSelection() || !DeleteConfirmed(this))
        return;
    // Looked up only after the question is answered, so that no position is carried across it.
    const int position = m_notes.IndexOfRootID(SelectedRootID());
    if (position < 0)
        return;
    // The note leaves the collection before the file is written. If writing fails, the error is
    // reported, the note stays removed in memory, and the tree is still rebuilt to match.
    m_notes.DeleteNote(position);
    try {
        m_notes.SaveToFile(m_file);
    } catch (const Error &e) {
        ReportError(e.message());
    }
    RefreshNotes();
}

void TfrmFrame4::DeleteAllNotes()
{
    if (!hasSelection() || !DeleteConfirmed(this))
        return;
    // The file follows when the events manager closes.
    m_notes.Clear();
    RefreshNotes();
}

} // namespace zt
