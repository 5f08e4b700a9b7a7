/*
 * Lets the user type a new note or change an existing one, holding the edits in a draft until
 * commit(). setNewMode() and setEditMode() set m_new, which decides where the draft lives: in
 * m_newName and m_newText for a new note, in m_note for an existing one. load() copies the draft
 * into the fields and store() copies the fields back, so store() has to run before commit(), which
 * reads only the draft.
 */
#include "organiser/ui/NoteDialog.h"

#include "controls/ui/PlainTextField.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/ui/PlaceholderField.h"
#include "platform/Error.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

namespace {
const QString kNewPlaceholder = QStringLiteral("{new}");
} // namespace

// Keeps a reference to notes, so the collection must outlive the dialog.
TfrmTavrelNoteDetail::TfrmTavrelNoteDetail(TMyNotes &notes, const QString &notesPath, QWidget *parent)
    : TEditorDialog("frmTavrelNoteDetail", QSize(380, 300), parent)
    , txtNoteName(NamedControl<QLineEdit>(this, "txtNoteName"))
    , txtNoteText(NamedControl<TPlainTextField>(this, "txtNoteText"))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
    , m_notes(notes)
    , m_path(notesPath)
    , m_note(notes)
{
    setWindowTitle(Lang("interface", "Details"));
    setModal(true);

    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &TEditorDialog::applyAndClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    applyOnEnter(txtNoteText);

    auto *nameLabel = new QLabel(Lang("interface", "Name"), this);
    nameLabel->setBuddy(txtNoteName);
    auto *textLabel = new QLabel(Lang("interface", "Content"), this);
    textLabel->setBuddy(txtNoteText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(txtNoteName);
    layout->addWidget(textLabel);
    layout->addWidget(txtNoteText, 1);
    layout->addLayout(ButtonRow({cmdSave, cmdClose}));

    // A new note's "{new}" is typed over, starting with its name.
    SelectPlaceholderOnFocus(txtNoteName, kNewPlaceholder);
    SelectPlaceholderOnFocus(txtNoteText, kNewPlaceholder);
    txtNoteName->setFocus();
    // Starts as a new top-level note, so both fields are filled even before the caller picks a
    // mode.
    setNewMode(0);
}

TfrmTavrelNoteDetail::~TfrmTavrelNoteDetail() = default;

void TfrmTavrelNoteDetail::setNewMode(int parentRootId)
{
    m_new = true;
    m_parent = parentRootId;
    m_newName = m_newText = kNewPlaceholder;
    load();
}

void TfrmTavrelNoteDetail::setEditMode(int id)
{
    if (!m_note.load(id))
        throw Error(QStringLiteral("No note with ID %1").arg(id));
    // Set only after the lookup succeeded: an unknown ID throws with the mode and the shown texts
    // unchanged.
    m_new = false;
    load();
}

void TfrmTavrelNoteDetail::load()
{
    txtNoteName->setText(m_new ? m_newName : m_note.value().Name);
    txtNoteText->setText(m_new ? m_newText : m_note.value().Text);
}

void TfrmTavrelNoteDetail::store()
{
    if (m_new) {
        m_newName = txtNoteName->text();
        m_newText = txtNoteText->text();
        return;
    }
    m_note.value().Name = txtNoteName->text();
    m_note.value().Text = txtNoteText->text();
}

bool TfrmTavrelNoteDetail::commit()
{
    if (m_new)
        m_notes.AddNote(m_newName, m_newText, m_parent);
    else
        m_note.store(); // a note deleted meanwhile stays deleted
    // The collection already holds the change at this point, so a failed write is only reported
    // and the result is still true.
    try {
        m_notes.SaveToFile(m_path);
    } catch (const Error &e) {
        ShowNotification(QStringLiteral("Error"), e.message(), 4);
    }
    return true;
}

} // namespace zt
