/*
 * Builds the small named controls and the two dialog bases that editing windows derive from.
 * Edited values go from the controls through store() and then commit(), and Save closes the dialog
 * only when commit() returns true. The paged window passes load() and store() on to its pages in
 * the order they were added. The constructors do not call load(), so whoever creates a dialog has
 * to call it to fill the controls.
 */
#include "core/ui/Forms.h"

#include "core/Language.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

QToolButton *CommandButton(QWidget *parent, const char *name, const QString &caption, const QIcon &icon)
{
    auto *button = NamedControl<QToolButton>(parent, name);
    button->setText(caption);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

QToolButton *MenuButton(QWidget *parent, const char *name, QMenu *menu)
{
    auto *b = NamedControl<QToolButton>(parent, name);
    b->setArrowType(Qt::DownArrow);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(menu);
    return b;
}

QAction *MenuItem(QMenu *menu, const QString &name, const QString &caption, std::function<void()> act)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    // The menu is the connection's context, so act is dropped with the menu; whatever act refers
    // to must live as long as the menu does.
    QObject::connect(a, &QAction::triggered, menu, std::move(act));
    return a;
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons to the right.
    // The row has no parent yet: the caller adds it to a layout, which then owns it.
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

TEditorDialog::TEditorDialog(const char *name, QSize designSize, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    resize(designSize);
}

bool TEditorDialog::apply()
{
    // store() has already run when commit() refuses, so a false result does not undo what it
    // wrote.
    store();
    return commit();
}

void TEditorDialog::applyAndClose()
{
    if (apply())
        accept();
}

namespace {

// Sees the key presses of a control before the control does and turns Enter and Escape into the
// dialog's own actions. It is a child of the dialog and is deleted with it.
class TEnterApplies : public QObject {
public:
    explicit TEnterApplies(TEditorDialog *dialog)
        : QObject(dialog)
        , m_dialog(dialog)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *press = static_cast<QKeyEvent *>(event);
            const int key = press->key();
            // Key_Return is the main key, Key_Enter the one on the number pad.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter applies; a multi-line text still needs its line breaks: Shift or Ctrl+Enter.
                if (press->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
                    // In a control of another type, Shift or Ctrl+Enter falls through and applies
                    // like plain Enter.
                    if (auto *plain = qobject_cast<QPlainTextEdit *>(watched)) {
                        // textCursor() returns a copy, but inserting through it changes the
                        // document itself.
                        plain->textCursor().insertBlock();
                        return true;
                    }
                    if (auto *rich = qobject_cast<QTextEdit *>(watched)) {
                        rich->textCursor().insertBlock();
                        return true;
                    }
                }
                m_dialog->applyAndClose();
                // Swallows the key: passed on, it could also reach the dialog and press its
                // default button.
                return true;
            }
            if (key == Qt::Key_Escape) {
                m_dialog->reject();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TEditorDialog *m_dialog;
};

} // namespace

void TEditorDialog::applyOnEnter(QWidget *control)
{
    control->installEventFilter(new TEnterApplies(this));
}

TPagedWindow::TPagedWindow(const char *name, QSize designSize, QWidget *parent)
    : TEditorDialog(name, designSize, parent)
    , lstPages(NamedControl<QListWidget>(this, "lstPages"))
    , pgPages(NamedControl<QStackedWidget>(this, "pgPages"))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
    , cmdApply(NamedControl<QPushButton>(this, "cmdApply", Lang("actions", "Apply")))
{
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &TEditorDialog::applyAndClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdApply, &QPushButton::clicked, this, &TEditorDialog::apply);
    // The selected row number is used as the page index, so list and stack must be filled in step,
    // as addPage() does.
    connect(lstPages, &QListWidget::currentRowChanged, pgPages, &QStackedWidget::setCurrentIndex);

    auto *body = new QHBoxLayout;
    body->addWidget(lstPages);
    body->addWidget(pgPages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(ButtonRow({cmdSave, cmdClose, cmdApply}));
}

int TPagedWindow::addPage(const QString &caption, TPage *page)
{
    m_pages << page;
    pgPages->addWidget(page);
    lstPages->addItem(caption);
    // Selects the first page added. This comes after the page is in the stack, because the row
    // change switches the stack to the same index.
    if (lstPages->currentRow() < 0)
        lstPages->setCurrentRow(0);
    return int(m_pages.size()) - 1;
}

TPage *TPagedWindow::currentPage() const
{
    // Without pages the index is -1 and value() gives nullptr.
    return m_pages.value(pgPages->currentIndex());
}

void TPagedWindow::setCurrentPage(int index)
{
    // Goes through the list, so that the highlighted caption and the shown page stay together; the
    // signal then switches the stack.
    lstPages->setCurrentRow(index);
}

void TPagedWindow::load()
{
    for (TPage *p : m_pages)
        p->load();
}

void TPagedWindow::store()
{
    for (TPage *p : m_pages)
        p->store();
}

} // namespace zt
