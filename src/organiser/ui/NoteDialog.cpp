#include "organiser/ui/NoteDialog.h"

#include "core/Language.h"
#include "core/Log.h"
#include "organiser/Notes.h"
#include "platform/Error.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

TfrmTavrelNoteDetail::TfrmTavrelNoteDetail(TMyNotes &notes, const QString &notesPath, QWidget *parent)
    : QDialog(parent)
    , txtNoteName(new QLineEdit(this))
    , txtNoteText(new QPlainTextEdit(this))
    , cmdSave(new QPushButton(Lang("actions", "Save"), this))
    , cmdClose(new QPushButton(Lang("actions", "Close"), this))
    , m_notes(notes)
    , m_path(notesPath)
{
    setObjectName(QStringLiteral("frmTavrelNoteDetail"));
    setWindowTitle(Lang("interface", "Details"));
    setModal(true);
    resize(380, 300);

    txtNoteName->setObjectName(QStringLiteral("txtNoteName"));
    txtNoteText->setObjectName(QStringLiteral("txtNoteText"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &TfrmTavrelNoteDetail::apply);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // The text field would take Enter as a line break and keep it from the dialog.
    txtNoteText->installEventFilter(this);

    auto *nameLabel = new QLabel(Lang("interface", "Name"), this);
    nameLabel->setBuddy(txtNoteName);
    auto *textLabel = new QLabel(Lang("interface", "Content"), this);
    textLabel->setBuddy(txtNoteText);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(txtNoteName);
    layout->addWidget(textLabel);
    layout->addWidget(txtNoteText, 1);
    layout->addLayout(buttons);

    setNewMode(0);
}

TfrmTavrelNoteDetail::~TfrmTavrelNoteDetail() = default;

void TfrmTavrelNoteDetail::setNewMode(int parentRootId)
{
    m_new = true;
    m_parent = parentRootId;
    m_position = -1;
    txtNoteName->setText(QStringLiteral("{new}"));
    txtNoteText->setPlainText(QStringLiteral("{new}"));
}

void TfrmTavrelNoteDetail::setEditMode(int position)
{
    const TMyNote &note = m_notes.Items(position); // throws for a position out of range
    m_new = false;
    m_position = position;
    txtNoteName->setText(note.Name);
    txtNoteText->setPlainText(note.Text);
}

void TfrmTavrelNoteDetail::apply()
{
    const QString name = txtNoteName->text();
    const QString text = txtNoteText->toPlainText();
    if (m_new) {
        m_notes.AddNote(name, text, m_parent);
    } else if (m_position >= 0 && m_position < m_notes.Count()) {
        TMyNote &note = m_notes.Items(m_position);
        note.Name = name;
        note.Text = text;
    }
    try {
        m_notes.SaveToFile(m_path);
    } catch (const Error &e) {
        ShowNotification(QStringLiteral("Error"), e.message(), 4);
    }
    accept();
}

bool TfrmTavrelNoteDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtNoteText && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            apply();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zt
