/*
 * Edits a longer text in a modal dialog and lets the keyboard finish it from inside the memo. The
 * dialog filters the memo's events and passes them to MemoKeyActsOnDialog, which turns Enter into
 * accept and Escape into reject. The text stays in edMemo, whichever way the dialog ends.
 */
#include "scheduler/ui/TextEditDialog.h"

#include "core/Language.h"
#include "core/ui/Forms.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zt {

// True means the key is used up, so an event filter that returns it keeps the memo from seeing the
// key as well.
bool MemoKeyActsOnDialog(QEvent *event, QDialog *dialog, void (*apply)(QDialog *))
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape) {
        dialog->reject();
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Just Shift and Ctrl are tested, because Enter on the number pad carries a keypad modifier
    // and must still count.
    if (enter && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        apply(dialog);
        return true;
    }
    return false;
}

TfrmTavrelEdit::TfrmTavrelEdit(QWidget *parent)
    : QDialog(parent)
    , edMemo(NamedControl<QPlainTextEdit>(this, "edMemo"))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", QStringLiteral("&") + Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", QStringLiteral("&") + Lang("actions", "Close")))
    , cmdClear(NamedControl<QPushButton>(this, "cmdClear"))
{
    setObjectName(QStringLiteral("frmTavrelEdit"));
    setWindowTitle(Lang("actions", "Edit"));
    setModal(true);
    resize(480, 360);
    cmdClear->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-clear"), style()->standardIcon(QStyle::SP_DialogResetButton)));
    cmdClear->setToolTip(QStringLiteral("Clear"));
    cmdClear->setAccessibleName(QStringLiteral("Clear"));
    // An auto-default button becomes the default while it has the focus; with that off here, Enter
    // on these two buttons still means Save.
    cmdClear->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdClear, &QPushButton::clicked, edMemo, &QPlainTextEdit::clear);
    // The memo would take Enter as a line break before the dialog saw the key, hence the filter.
    edMemo->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdClear);
    buttons->addLayout(ButtonRow({cmdSave, cmdClose}), 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edMemo, 1);
    layout->addLayout(buttons);
}

TfrmTavrelEdit::~TfrmTavrelEdit() = default;

bool TfrmTavrelEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edMemo && MemoKeyActsOnDialog(event, this, [](QDialog *d) { d->accept(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace zt
