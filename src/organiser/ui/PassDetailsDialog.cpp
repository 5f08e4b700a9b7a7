/*
 * Shows one password entry for editing and hands the values back on request. The caller fills the
 * fields with setEntry(), runs the dialog and, once it is accepted, calls storeEntry() to write
 * them into an item; accepting alone changes no item. The buttons beside the fields work on the
 * text shown at that moment, not on the stored entry. An event filter gives the multi-line fields
 * the same Enter and Escape keys as the rest of the dialog. OpenPassLocation() uses nothing of the
 * dialog and can be called without it.
 */
#include "organiser/ui/PassDetailsDialog.h"

#include "controls/ui/PlainTextField.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/ui/Forms.h"
#include "core/ui/Icons.h"
#include "organiser/PassList.h"
#include "organiser/ui/SecretClipboard.h"
#include "platform/Launcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

namespace {

// Gives an empty string when the clipboard holds no text, for example only an image.
QString clipboardText()
{
    return QApplication::clipboard()->text();
}

void copyPlain(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

} // namespace

TfrmTavrelPassDetails::TfrmTavrelPassDetails(QWidget *parent)
    : QDialog(parent)
    , cTitle(NamedControl<TPlainTextField>(this, "cTitle"))
    , cLocation(NamedControl<TPlainTextField>(this, "cLocation"))
    , cUserName(NamedControl<QLineEdit>(this, "cUserName"))
    , cPassword(NamedControl<QLineEdit>(this, "cPassword"))
    , cAccountID(NamedControl<QLineEdit>(this, "cAccountID"))
    , cText(NamedControl<TPlainTextField>(this, "cText"))
    , chkPass(NamedControl<QCheckBox>(this, "chkPass", Lang("password", "Show Password")))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
{
    setObjectName(QStringLiteral("frmTavrelPassDetails"));
    setModal(true);
    resize(480, 440);

    const QIcon copy = ThemeIcon("edit-copy", QLatin1Char('C'), QColor(0x455a64));
    const QIcon paste = ThemeIcon("edit-paste", QLatin1Char('V'), QColor(0x455a64));
    const QString copyHint = Lang("actions", "Copy");
    cmdCopyTitle = smallButton("cmdCopyTitle", copyHint, copy);
    cmdCopyLocation = smallButton("cmdCopyLocation", copyHint, copy);
    cmdCopyUserName = smallButton("cmdCopyUserName", copyHint, copy);
    cmdCopyPassword = smallButton("cmdCopyPassword", copyHint, copy);
    cmdCopyAccountID = smallButton("cmdCopyAccountID", copyHint, copy);
    cmdCopyText = smallButton("cmdCopyText", copyHint, copy);
    cmdPasteTitle = smallButton("cmdPasteTitle", Lang("actions", "Paste"), paste);
    cmdPasteText = smallButton("cmdPasteText", Lang("actions", "Paste"), paste);
    cmdPasteLocation = smallButton("cmdPasteLocation", Lang("actions", "Paste"), paste);
    cmdOpenLocation = smallButton(
        "cmdOpenLocation", Lang("actions", "Open"), ThemeIcon("document-open", QStyle::SP_DirOpenIcon));

    cPassword->setEchoMode(QLineEdit::Password);
    // Typed secrets stay out of input-method helpers and out of the undo history.
    cPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The height follows the font: two text lines plus 12 pixels for the frame and margins, so a
    // line spacing of 16 gives 44 pixels.
    const int line = fontMetrics().lineSpacing();
    cTitle->setFixedHeight(line * 2 + 12);
    cLocation->setFixedHeight(line * 2 + 12);
    for (TPlainTextField *edit : {cTitle, cLocation, cText}) {
        // Tab moves on to the next control instead of being typed into the text.
        edit->setTabChangesFocus(true);
        edit->installEventFilter(this);
    }

    // Changes only how the password is drawn; the text in the field stays the same.
    connect(chkPass, &QCheckBox::toggled, this,
        [this](bool show) { cPassword->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password); });
    connect(cmdCopyTitle, &QToolButton::clicked, this, [this] { copyPlain(cTitle->text()); });
    connect(cmdCopyLocation, &QToolButton::clicked, this, [this] { copyPlain(cLocation->text()); });
    // The user name is handled like the password and goes through SecretClipboard, not through
    // copyPlain().
    connect(
        cmdCopyUserName, &QToolButton::clicked, this, [this] { SecretClipboard().copy(cUserName->text()); });
    // text() returns the real characters even while the field shows dots, so copying works without
    // ticking the box.
    connect(
        cmdCopyPassword, &QToolButton::clicked, this, [this] { SecretClipboard().copy(cPassword->text()); });
    connect(cmdCopyAccountID, &QToolButton::clicked, this, [this] { copyPlain(cAccountID->text()); });
    connect(cmdCopyText, &QToolButton::clicked, this, [this] { copyPlain(cText->text()); });
    // Appends at the end with no separator, wherever the cursor is: "abc" with "def" on the
    // clipboard becomes "abcdef". An empty clipboard text leaves the field as it was.
    connect(cmdPasteTitle, &QToolButton::clicked, this,
        [this] { cTitle->setText(cTitle->text() + clipboardText()); });
    connect(cmdPasteText, &QToolButton::clicked, this,
        [this] { cText->setText(cText->text() + clipboardText()); });
    // Replaces the old location instead of appending, as two locations run together would not make
    // one.
    connect(cmdPasteLocation, &QToolButton::clicked, this, [this] { cLocation->setText(clipboardText()); });
    connect(cmdOpenLocation, &QToolButton::clicked, this, [this] { OpenPassLocation(cLocation->text()); });
    // Enter in a single-line field presses this button; the multi-line fields get the same result
    // from eventFilter().
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    // Lays out one row: caption in column 0, field in column 1, buttons in column 2. The stretch
    // after the buttons keeps them next to the field, however many there are.
    auto addRow
        = [&](int row, const char *caption, QWidget *field, std::initializer_list<QToolButton *> buttons) {
              auto *label = new QLabel(Lang("password", caption), this);
              label->setBuddy(field);
              grid->addWidget(label, row, 0, Qt::AlignTop | Qt::AlignLeft);
              grid->addWidget(field, row, 1);
              auto *side = new QHBoxLayout;
              side->setSpacing(2);
              for (QToolButton *b : buttons)
                  side->addWidget(b);
              side->addStretch();
              grid->addLayout(side, row, 2, Qt::AlignTop);
          };
    addRow(0, "Title", cTitle, {cmdCopyTitle, cmdPasteTitle});
    addRow(1, "Location", cLocation, {cmdCopyLocation, cmdPasteLocation, cmdOpenLocation});
    addRow(2, "User Name", cUserName, {cmdCopyUserName});
    addRow(3, "Password", cPassword, {cmdCopyPassword});
    // Row 4 has no caption or buttons, so it bypasses addRow() and the next call continues with
    // row 5.
    grid->addWidget(chkPass, 4, 1);
    addRow(5, "Account ID", cAccountID, {cmdCopyAccountID});
    addRow(6, "Text", cText, {cmdCopyText, cmdPasteText});
    grid->setColumnStretch(1, 1);
    // Only the Text row takes up extra height; Title and Location have fixed heights.
    grid->setRowStretch(6, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(ButtonRow({cmdSave, cmdClose}));
}

TfrmTavrelPassDetails::~TfrmTavrelPassDetails() = default;

QToolButton *TfrmTavrelPassDetails::smallButton(const char *name, const QString &hint, const QIcon &icon)
{
    auto *button = NamedControl<QToolButton>(this, name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Reachable with Tab, but a mouse click does not take the focus away from the field being
    // edited.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Copies the values into the fields and keeps no link to the item, so storeEntry() has to be given
// the item to write to.
void TfrmTavrelPassDetails::setEntry(const TMyPassItem &item)
{
    cTitle->setText(item.Title);
    cLocation->setText(item.Location);
    cUserName->setText(item.UserName);
    cPassword->setText(item.Password);
    cAccountID->setText(item.AccountID);
    cText->setText(item.Text);
}

// Writes back only the fields that differ and returns whether there were any, so the caller can
// tell an untouched entry from an edited one. If just the password went from "a" to "b", only
// Password is assigned and the result is true.
bool TfrmTavrelPassDetails::storeEntry(TMyPassItem &item) const
{
    bool changed = false;
    // A null and an empty QString compare equal, so a field that was never set and is still blank
    // does not count as a change.
    auto put = [&changed](QString &field, const QString &value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    put(item.Title, cTitle->text());
    put(item.Location, cLocation->text());
    put(item.UserName, cUserName->text());
    put(item.Password, cPassword->text());
    put(item.AccountID, cAccountID->text());
    put(item.Text, cText->text());
    return changed;
}

bool TfrmTavrelPassDetails::eventFilter(QObject *watched, QEvent *event)
{
    // The text fields would take Enter as a line break and keep it from the dialog.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Covers both the main and the keypad Enter key. Shift+Enter is let through, which leaves
        // a way to type a line break.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & Qt::ShiftModifier)) {
            accept();
            // Returning true stops the key here, so the field does not insert a line break as
            // well.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OpenPassLocation(const QString &location)
{
    // An empty URL is the sign that the text cannot be opened as a location.
    const QUrl url = PassLocationUrl(location);
    if (url.isEmpty()) {
        // The location can span several lines; simplified() turns line breaks and runs of spaces
        // into single spaces, so "a", a line break and "b" are reported as "a b".
        ReportError(QStringLiteral("This location cannot be opened: %1").arg(location.simplified()));
        return;
    }
    // toDisplayString() leaves out a password contained in the URL, so it does not appear in the
    // error message.
    if (!launcher().openUrl(url))
        ReportError(QStringLiteral("Unable to open %1").arg(url.toDisplayString()));
}

} // namespace zt
