/*
 * Shows the password list behind a lock panel: categories on the left, the entries of the selected
 * category on the right, and the details of the selected entry below. A typed master password is
 * checked, if need be on a thread of its own, and success fills the lists from the collection;
 * idling or a screen lock empties them again and remembers the selection. Rows carry item IDs, and
 * the commands find the item again by ID after a dialog or question, because the page may lock or
 * the list change meanwhile. One flag mutes the selection signals during fills.
 */
#include "app/ui/PasswordsFrame.h"

#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/TextLimits.h"
#include "core/ui/Forms.h"
#include "core/ui/Icons.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/PassList.h"
#include "organiser/ui/CategoryDialog.h"
#include "organiser/ui/PassDetailsDialog.h"
#include "organiser/ui/SecretClipboard.h"
#include "platform/Error.h"
#include "platform/ScreenLock.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace zt {

namespace {

// The order is shared by the header labels, the cells built in fillEntries and the column number
// that a header click passes to sortEntries, so the three have to change together.
enum ListColumn { ColLocation, ColTitle, ColText };

const QColor kEvenRow(246, 246, 246); // light grey, every other row from the first
const QColor kFocusText(0x80, 0x00, 0x00); // maroon
const QString kMaskedPassword = QStringLiteral("********"); // the same whatever its length

// The focused row in bold.
class BoldSelection final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class comes first because it sets the font from the item; the bold is then put
        // on top of it.
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            option->font.setBold(true);
    }
};

// A splitter whose handle hides or shows the first side on a double click.
class FoldingSplitter final : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    // The splitter calls this for the widgets it is given, so its handles are of the folding kind.
    QSplitterHandle *createHandle() override { return new Handle(orientation(), this); }

private:
    class Handle final : public QSplitterHandle {
    public:
        using QSplitterHandle::QSplitterHandle;

    protected:
        // Folded to nothing rather than hidden: a hidden first side would take this handle
        // with it, and nothing would bring the side back.
        void mouseDoubleClickEvent(QMouseEvent *) override
        {
            auto *owner = static_cast<FoldingSplitter *>(splitter());
            QList<int> sizes = owner->sizes();
            if (sizes.size() < 2)
                return;
            // Folding gives the first side's width to the second: 180 and 500 become 0 and 680,
            // with 180 remembered. Unfolding takes it back but never more than half of the second
            // side: the smaller of 180 and 340 restores 180 and 500, while in a window shrunk to
            // 300 only 150 would be taken.
            if (sizes[0] > 0) {
                owner->m_unfolded = sizes[0];
                sizes[1] += sizes[0];
                sizes[0] = 0;
            } else {
                const int width = qMin(owner->m_unfolded, sizes[1] / 2);
                sizes[0] = width;
                sizes[1] -= width;
            }
            owner->setSizes(sizes);
        }
    };

    int m_unfolded = 0;
};

void StyleList(QTreeWidget *list)
{
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformRowHeights(true);
    // A view does not own its delegate, so the list is made the delegate's parent and deletes it.
    list->setItemDelegate(new BoldSelection(list));
    QPalette palette = list->palette();
    // Both groups are set so that the selected row looks the same when the focus is elsewhere: a
    // quiet button colour behind maroon text instead of the system's highlight.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, palette.color(group, QPalette::Button));
        palette.setColor(group, QPalette::HighlightedText, kFocusText);
    }
    list->setPalette(palette);
}

// Works on the columns the item already has, so the cells must be filled in before the row is
// shaded.
void ShadeRow(QTreeWidgetItem *item, int row)
{
    if (row % 2 == 0)
        for (int c = 0; c < item->columnCount(); ++c)
            item->setBackground(c, kEvenRow);
}

// The one form in which list cells are shown; fillEntries sorts by it too, so that the order
// agrees with what is on the screen.
QString ListCell(const QString &text)
{
    return ListedText(text).trimmed();
}

// What the password check thread works on; shared with it until it ends.
struct PasswordCheck {
    QString password; // trimmed
    TPassHeader header;
    TPassKeys keys;
    // Set only when the derivation ran to its end; while it is false, the keys must not be used.
    bool derived = false;
    QString error;
    // Runs when the last holder lets go, which may be the thread's function or the finished
    // handler.
    ~PasswordCheck() { WipeString(password); }
};

} // namespace

TfrmFrame7::TfrmFrame7(TMyPass &passwords, int lastCategory, int lastEntry, QWidget *parent)
    : TManagerFrame("frmFrame7", QStringLiteral("Passwords"), parent)
    , runDialog([](QDialog &dialog) { return dialog.exec(); })
    , m_passwords(passwords)
    , m_lastCategory(lastCategory)
    , m_lastEntry(lastEntry)
{
    // Both panels have to exist before showState, which shows one and hides the other.
    buildLockPanel();
    buildMain();
    // The timer is only prepared here; opened() starts it, and only for a list with a master
    // password.
    m_idle.setSingleShot(true);
    m_idle.setInterval(DefaultIdleLockMs);
    connect(&m_idle, &QTimer::timeout, this, &TfrmFrame7::lock);
    showState();
}

TfrmFrame7::~TfrmFrame7()
{
    // m_check is still set only when the finished handler has not run. That handler is queued to
    // this object and is dropped with it, so the waiting, the deletion and the restoring of the
    // cursor happen here instead. Deleting a QThread that is still running would abort the
    // program.
    if (m_check) {
        // The hash ends on its own within a second; its result is no longer wanted.
        m_check->wait();
        delete m_check;
        QApplication::restoreOverrideCursor();
    }
}

void TfrmFrame7::buildLockPanel()
{
    pEnter = NamedControl<QFrame>(this, "pEnter");
    pEnter->setFrameShape(QFrame::StyledPanel);
    auto *picture = new QLabel(pEnter);
    picture->setPixmap(ThemeIcon("dialog-password", QLatin1Char('P'), QColor(0xc62828)).pixmap(48, 48));
    lblPassword
        = NamedControl<QLabel>(pEnter, "lblPassword", Lang("password", "Password") + QLatin1Char(':'));
    lblPassword->setWordWrap(true);
    cPassword = NamedControl<QLineEdit>(pEnter, "cPassword");
    cPassword->setEchoMode(QLineEdit::Password);
    cPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    cPassword->setMinimumWidth(200);
    lblPassword->setBuddy(cPassword);
    cmdOk = NamedControl<QPushButton>(pEnter, "cmdOk", QStringLiteral("Ok"));
    // An auto-default button in a dialog would answer Enter by itself; here Enter in the field
    // goes through eventFilter.
    cmdOk->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &TfrmFrame7::Unlock);
    // Needed on the field itself, because the application-wide filter is installed only once a
    // list with a master password has been opened.
    cPassword->installEventFilter(this);

    auto *grid = new QGridLayout(pEnter);
    grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblPassword, 0, 1, 1, 2);
    grid->addWidget(cPassword, 1, 1);
    grid->addWidget(cmdOk, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *centre = new QHBoxLayout;
    // The stretches 1, 2 and 1 give the panel about half of the page's width.
    centre->addStretch(1);
    centre->addWidget(pEnter, 2);
    centre->addStretch(1);
    body()->addStretch(1);
    body()->addLayout(centre);
    body()->addStretch(2);
}

void TfrmFrame7::buildMain()
{
    pMain = NamedControl<QWidget>(this, "pMain");
    splMain = new FoldingSplitter(Qt::Horizontal, pMain);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(false);

    // Left: the categories.
    auto *left = new QWidget(splMain);
    cmdCatAdd = toolButton(
        "cmdCatAdd", Lang("actions", "Add"), ThemeIcon("list-add", QLatin1Char('+'), Qt::darkGreen));
    cmdCatEdit = toolButton(
        "cmdCatEdit", Lang("actions", "Edit"), ThemeIcon("document-edit", QStyle::SP_FileDialogDetailedView));
    cmdCatDel
        = toolButton("cmdCatDel", Lang("actions", "Delete"), ThemeIcon("edit-delete", QStyle::SP_TrashIcon));
    ctvCategory = NamedControl<QTreeWidget>(left, "ctvCategory");
    ctvCategory->setColumnCount(1);
    ctvCategory->setHeaderLabels({Lang("interface", "Name")});
    StyleList(ctvCategory);
    pCatFoot = NamedControl<QLabel>(left, "pCatFoot");
    pCatFoot->setFrameShape(QFrame::StyledPanel);
    pCatFoot->setMargin(2);
    auto *catBar = new QHBoxLayout;
    for (QToolButton *b : {cmdCatAdd, cmdCatEdit, cmdCatDel}) {
        // toolButton() makes the page the parent, so the buttons are moved into the left panel.
        // They show only their icons there, and the caption moves to the tooltip.
        b->setParent(left);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setToolTip(b->text());
        catBar->addWidget(b);
    }
    catBar->addStretch();
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(catBar);
    leftLayout->addWidget(ctvCategory, 1);
    leftLayout->addWidget(pCatFoot);

    // Right: the entries of the selected category.
    auto *right = new QWidget(splMain);
    pItemHead = NamedControl<QLabel>(right, "pItemHead", QStringLiteral(" ..."));
    pItemHead->setFrameShape(QFrame::StyledPanel);
    pItemHead->setMargin(2);
    QFont bold = pItemHead->font();
    bold.setBold(true);
    pItemHead->setFont(bold);
    cmdAdd = toolButton(
        "cmdAdd", Lang("actions", "Add"), ThemeIcon("list-add", QLatin1Char('+'), Qt::darkGreen));
    cmdEdit = toolButton(
        "cmdEdit", Lang("actions", "Edit"), ThemeIcon("document-edit", QStyle::SP_FileDialogDetailedView));
    cmdDel = toolButton("cmdDel", Lang("actions", "Delete"), ThemeIcon("edit-delete", QStyle::SP_TrashIcon));
    cmdAdv = toolButton("cmdAdv", Lang("password", "Select Password"),
        ThemeIcon("dialog-password", QLatin1Char('P'), QColor(0xc62828)));
    // The button's checked state is what opens the password panel: its toggled signal drives the
    // visibility of pAdv, so unchecking it from code closes the panel as well.
    cmdAdv->setCheckable(true);
    auto *bar = new QHBoxLayout;
    for (QToolButton *b : {cmdAdd, cmdEdit, cmdDel}) {
        b->setParent(right);
        bar->addWidget(b);
    }
    bar->addStretch();
    cmdAdv->setParent(right);
    bar->addWidget(cmdAdv);

    pAdv = NamedControl<QFrame>(right, "pAdv");
    pAdv->setFrameShape(QFrame::StyledPanel);
    // The three fields of the password panel are made alike: hidden input, no prediction by input
    // methods, and the page's event filter, through which Enter saves.
    auto masked = [this](const char *name) {
        auto *edit = NamedControl<QLineEdit>(pAdv, name);
        edit->setEchoMode(QLineEdit::Password);
        edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        edit->installEventFilter(this);
        return edit;
    };
    cPass1 = masked("cPass1");
    cPass2 = masked("cPass2");
    cPass3 = masked("cPass3");
    cmdPassReset = NamedControl<QPushButton>(pAdv, "cmdPassReset", Lang("actions", "Reset"));
    cmdPassSave = NamedControl<QPushButton>(pAdv, "cmdPassSave", Lang("actions", "Save"));
    for (QPushButton *b : {cmdPassReset, cmdPassSave})
        b->setAutoDefault(false);
    auto *advGrid = new QGridLayout(pAdv);
    auto *advTitle = new QLabel(Lang("password", "Select Password"), pAdv);
    advTitle->setFont(bold);
    advGrid->addWidget(advTitle, 0, 0, 1, 3);
    // The captions are keys for Lang; each row ties a label to its field, so the order here is the
    // order on the screen.
    const struct {
        const char *caption;
        QLineEdit *edit;
    } advRows[] = {{"Old Password", cPass1}, {"New Password", cPass2}, {"Confirm Password", cPass3}};
    // Row 0 holds the title, so the fields fill rows 1 to 3.
    int row = 1;
    for (const auto &r : advRows) {
        auto *label = new QLabel(Lang("password", r.caption), pAdv);
        label->setBuddy(r.edit);
        advGrid->addWidget(label, row, 0);
        advGrid->addWidget(r.edit, row, 1);
        ++row;
    }
    auto *advButtons = new QVBoxLayout;
    advButtons->addWidget(cmdPassSave);
    advButtons->addWidget(cmdPassReset);
    advButtons->addStretch();
    // Placed beside the fields in column 2, spanning the same three rows.
    advGrid->addLayout(advButtons, 1, 2, 3, 1);
    advGrid->setColumnStretch(1, 1);
    pAdv->hide();
    lblPassNote = NamedControl<QLabel>(right, "lblPassNote");
    lblPassNote->setWordWrap(true);
    lblPassNote->hide();

    lvcList = NamedControl<QTreeWidget>(right, "lvcList");
    lvcList->setColumnCount(3);
    lvcList->setHeaderLabels(
        {Lang("password", "Location"), Lang("password", "Title"), Lang("password", "Text")});
    StyleList(lvcList);
    // The widget's own sorting stays off because fillEntries sorts before it adds the rows. Header
    // clicks have to be switched on separately, since sortEntries depends on them.
    lvcList->setSortingEnabled(false);
    lvcList->header()->setSectionsClickable(true);
    lvcList->header()->setSortIndicatorShown(false); // until the first click on a header
    lvcList->setColumnWidth(ColLocation, 160);
    lvcList->setColumnWidth(ColTitle, 120);
    pListFoot = NamedControl<QLabel>(right, "pListFoot");
    pListFoot->setFrameShape(QFrame::StyledPanel);
    pListFoot->setMargin(2);

    pCategory = NamedControl<QFrame>(right, "pCategory");
    pCategory->setFrameShape(QFrame::StyledPanel);
    auto small = [this](const char *name, const QString &caption, const QIcon &icon) {
        auto *b = NamedControl<QToolButton>(pCategory, name);
        b->setText(caption);
        b->setIcon(icon);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        return b;
    };
    cmdDirect
        = small("cmdDirect", Lang("actions", "Open"), ThemeIcon("document-open", QStyle::SP_DirOpenIcon));
    cmdCopyUser = small("cmdCopyUser", QStringLiteral("Copy User Name"),
        ThemeIcon("edit-copy", QLatin1Char('U'), QColor(0x455a64)));
    cmdCopyPass = small("cmdCopyPass", QStringLiteral("Copy Password"),
        ThemeIcon("edit-copy", QLatin1Char('P'), QColor(0x455a64)));
    auto *detailsBar = new QHBoxLayout(pCategory);
    detailsBar->setContentsMargins(2, 2, 2, 2);
    detailsBar->addWidget(cmdDirect);
    detailsBar->addWidget(cmdCopyUser);
    detailsBar->addWidget(cmdCopyPass);
    detailsBar->addStretch();

    lvcInfo = NamedControl<QTreeWidget>(right, "lvcInfo");
    lvcInfo->setColumnCount(2);
    lvcInfo->setHeaderHidden(true);
    lvcInfo->setRootIsDecorated(false);
    // The details are for reading only: no row can be selected and the list takes no focus, so the
    // entry list keeps both.
    lvcInfo->setSelectionMode(QAbstractItemView::NoSelection);
    lvcInfo->setFocusPolicy(Qt::NoFocus);
    lvcInfo->setColumnWidth(0, 120);
    // Six is the number of rows fillDetails can show at most. With a line spacing of 16 and a
    // frame of 1, the height is 96 + 24 + 2 = 122 pixels, enough without scrolling when rows need
    // no more than 4 pixels of padding.
    const int rows = 6;
    lvcInfo->setFixedHeight(fontMetrics().lineSpacing() * rows + 4 * rows + 2 * lvcInfo->frameWidth());

    auto *entries = new QSplitter(Qt::Vertical, right);
    entries->setChildrenCollapsible(false);
    auto *top = new QWidget(entries);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(lvcList, 1);
    topLayout->addWidget(pListFoot);
    entries->addWidget(top);
    auto *bottom = new QWidget(entries);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(pCategory);
    bottomLayout->addWidget(lvcInfo, 1);
    entries->addWidget(bottom);
    entries->setStretchFactor(0, 3);
    entries->setStretchFactor(1, 1);

    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(pItemHead);
    rightLayout->addLayout(bar);
    rightLayout->addWidget(pAdv);
    rightLayout->addWidget(lblPassNote);
    rightLayout->addWidget(entries, 1);

    splMain->addWidget(left);
    splMain->addWidget(right);
    // Only the first side may shrink to nothing; without this the splitter would hold it at its
    // minimum width and the folding would not work. It has to come after the widgets are added, as
    // it goes by index.
    splMain->setCollapsible(0, true); // folded by a double click on the handle
    splMain->setStretchFactor(0, 1);
    splMain->setStretchFactor(1, 3);
    splMain->setSizes({180, 500});
    auto *mainLayout = new QVBoxLayout(pMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(splMain);
    body()->addWidget(pMain, 1);

    // The entry list's own commands, by key and by its context menu.
    actCopyUser = new QAction(QStringLiteral("Copy User Name"), lvcList);
    actCopyUser->setObjectName(QStringLiteral("actCopyUser"));
    actCopyUser->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    actCopyPass = new QAction(QStringLiteral("Copy Password"), lvcList);
    actCopyPass->setObjectName(QStringLiteral("actCopyPass"));
    actCopyPass->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    auto *actEdit = new QAction(Lang("actions", "Edit"), lvcList);
    auto *actDel = new QAction(Lang("actions", "Delete"), lvcList);
    auto *separator = new QAction(lvcList);
    // The separator is an action of the list like the others, so updateCommands passes over it
    // too, without effect.
    separator->setSeparator(true);
    // The shortcuts belong to the list alone while it has the focus, so Ctrl+C in a text field
    // elsewhere keeps its usual meaning.
    for (QAction *a : {actCopyUser, actCopyPass})
        a->setShortcutContext(Qt::WidgetShortcut);
    // This one call gives the list its shortcuts and its context menu, and updateCommands later
    // reaches Edit and Delete, which have no members of their own, through the same list of
    // actions.
    lvcList->addActions({actCopyUser, actCopyPass, separator, actEdit, actDel});
    lvcList->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The list's own copy of the focused cell would take Ctrl+C.
    lvcList->installEventFilter(this);

    connect(cmdCatAdd, &QToolButton::clicked, this, &TfrmFrame7::AddCategory);
    connect(cmdCatEdit, &QToolButton::clicked, this, &TfrmFrame7::EditCategory);
    connect(cmdCatDel, &QToolButton::clicked, this, &TfrmFrame7::DeleteCategory);
    connect(cmdAdd, &QToolButton::clicked, this, &TfrmFrame7::AddEntry);
    connect(cmdEdit, &QToolButton::clicked, this, &TfrmFrame7::EditEntry);
    connect(cmdDel, &QToolButton::clicked, this, &TfrmFrame7::DeleteEntry);
    connect(actEdit, &QAction::triggered, this, &TfrmFrame7::EditEntry);
    connect(actDel, &QAction::triggered, this, &TfrmFrame7::DeleteEntry);
    connect(cmdAdv, &QToolButton::toggled, pAdv, &QWidget::setVisible);
    connect(cmdPassSave, &QPushButton::clicked, this, &TfrmFrame7::SavePassKey);
    connect(cmdPassReset, &QPushButton::clicked, this, &TfrmFrame7::ResetPassKey);
    connect(cmdDirect, &QToolButton::clicked, this, &TfrmFrame7::OpenLocation);
    connect(cmdCopyUser, &QToolButton::clicked, this, &TfrmFrame7::CopyUserName);
    connect(cmdCopyPass, &QToolButton::clicked, this, &TfrmFrame7::CopyPassword);
    connect(actCopyUser, &QAction::triggered, this, &TfrmFrame7::CopyUserName);
    connect(actCopyPass, &QAction::triggered, this, &TfrmFrame7::CopyPassword);
    // Another category shows its entries with the first one selected, as -1 matches no entry.
    // During a fill the signal is ignored, because the code that fills calls fillEntries itself.
    connect(ctvCategory, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            fillEntries(-1);
    });
    connect(ctvCategory, &QTreeWidget::itemDoubleClicked, this, [this] { EditCategory(); });
    // Replacing the rows changes the selection several times; fillEntries updates the details and
    // commands once at its end instead.
    connect(lvcList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_filling) {
            fillDetails();
            updateCommands();
        }
    });
    connect(lvcList, &QTreeWidget::itemDoubleClicked, this, [this] { EditEntry(); });
    connect(lvcList->header(), &QHeaderView::sectionClicked, this, &TfrmFrame7::sortEntries);
}

// While the page is locked its lists are empty, so the ID remembered from before is returned;
// otherwise the live selection counts, with -1 for none.
int TfrmFrame7::lastCategory() const
{
    return m_unlocked ? selectedCategoryId() : m_lastCategory;
}

int TfrmFrame7::lastEntry() const
{
    return m_unlocked ? selectedEntryId() : m_lastEntry;
}

void TfrmFrame7::showEvent(QShowEvent *event)
{
    // The state is read again at each showing, as the list may have changed while the page was
    // hidden. The password field can take the focus only now, because showState leaves it alone on
    // an invisible page.
    showState();
    TManagerFrame::showEvent(event);
}

// Brings the page in line with the list's state and the lock flag, and may be called at any time.
// A damaged list shows its error in place of the caption and takes no input.
void TfrmFrame7::showState()
{
    const bool damaged = m_passwords.State() == TMyPass::TState::Damaged;
    // Without a master password there is nothing to ask for, so such a list opens by itself.
    // opened() does not call back here, so this cannot recurse.
    if (!m_unlocked && !damaged && !m_passwords.HasMasterPassword())
        opened();
    pMain->setVisible(m_unlocked);
    pEnter->setVisible(!m_unlocked);
    lblPassword->setText(damaged ? m_passwords.ErrorText() : Lang("password", "Password") + QLatin1Char(':'));
    cPassword->setEnabled(!damaged && !isChecking());
    cmdOk->setEnabled(!damaged && !isChecking());
    if (!m_unlocked && isVisible() && cPassword->isEnabled())
        cPassword->setFocus();
}

void TfrmFrame7::Unlock()
{
    // Enter and the button both lead here, so a second try while a check is running is dropped.
    if (m_unlocked || isChecking())
        return;
    const QString typed = cPassword->text();
    // Emptied before the outcome is known, so a wrong password has to be typed again in full.
    cPassword->clear();
    if (m_passwords.State() != TMyPass::TState::Locked) {
        // An older plain list or a page locked again: the master password is in memory.
        checkDone(m_passwords.CheckPassKey(typed));
        return;
    }
    // Held by the thread's function and by the finished handler alike, so the data lasts for as
    // long as either needs it, even if the page goes first.
    auto check = std::make_shared<PasswordCheck>();
    // A header that cannot be read for the check is reported in the same way as a wrong password.
    if (!m_passwords.UnlockHeader(&check->header)) {
        checkDone(false);
        return;
    }
    check->password = typed.trimmed();
    // The hash takes a good part of a second by design: it runs on a thread of its own so that
    // the window keeps drawing, and the list is opened here once the keys are ready.
    m_check = QThread::create([check] {
        // An exception leaving the thread's function would end the program, so an Error is turned
        // into text here and reported later on the window's thread.
        try {
            TPassKeys::Derive(check->password, check->header.salt, check->header.kdf, &check->keys);
            check->derived = true;
        } catch (const Error &e) {
            check->error = e.message();
        }
    });
    // With this page as the context, the handler runs on the window's thread, where the list and
    // the widgets may be touched. It is connected before the start so that the signal cannot be
    // missed.
    connect(m_check, &QThread::finished, this, [this, check] {
        // deleteLater is used because the thread object is the sender of the signal being handled.
        // The pointer is cleared before showState, which enables the field again only when no
        // check is running.
        m_check->deleteLater();
        m_check = nullptr;
        QApplication::restoreOverrideCursor();
        // A failed derivation says nothing about the password, so it is reported as an error and
        // not as a wrong password; listeners still get false.
        if (!check->derived) {
            showState();
            ReportError(check->error);
            Q_EMIT unlockFinished(false);
            return;
        }
        checkDone(m_passwords.UnlockWith(check->password, check->keys));
    });
    // This override has to be undone exactly once, by the finished handler or by the destructor,
    // since Qt keeps overrides on a stack.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    cPassword->setEnabled(false);
    cmdOk->setEnabled(false);
    m_check->start();
}

// The common end of an attempt, with or without the thread. A wrong password brings the field back
// before the message appears, and the signal goes out last, when the page is already in its new
// state.
void TfrmFrame7::checkDone(bool right)
{
    if (right) {
        opened();
    } else {
        showState();
        TMessageBox::warning(this, Lang("interface", "Information"), Lang("password", "Wrong Password"));
    }
    showState();
    Q_EMIT unlockFinished(right);
}

// Called for a list that needs no password, after a right one, and after a new one is set.
// Repeating it is harmless: the lists are filled only on the change from locked to open, and the
// watching is connected once.
void TfrmFrame7::opened()
{
    // Filled when it opens; a master password set while open only arms the locking.
    if (!m_unlocked) {
        m_unlocked = true;
        Refill();
    }
    if (m_passwords.HasMasterPassword()) {
        if (!m_watchingLock) {
            m_watchingLock = true;
            connect(&screenLockWatcher(), &ScreenLockWatcher::locked, this, &TfrmFrame7::lock);
            // On the application the filter sees input to other windows as well, so working in a
            // dialog also puts off the idle lock.
            qApp->installEventFilter(this);
        }
        // Restarts the full interval if the timer is already running.
        m_idle.start();
    }
}

void TfrmFrame7::lock()
{
    // Without a master password there would be nothing to unlock with, so such a list stays open.
    if (!m_unlocked || !m_passwords.HasMasterPassword())
        return;
    // Has to come before the lists are cleared; Refill uses these IDs to restore the selection
    // after the next unlock.
    m_lastCategory = selectedCategoryId();
    m_lastEntry = selectedEntryId();
    // Cleared before the dialog is rejected, so that run() finds the page locked and reports the
    // dialog as cancelled.
    m_unlocked = false;
    m_idle.stop();
    if (m_dialog)
        m_dialog->reject();
    for (QLineEdit *edit : {cPass1, cPass2, cPass3})
        edit->clear();
    // Also hides the password panel, through the toggled signal.
    cmdAdv->setChecked(false);
    lblPassNote->hide();
    // Without the flag, clearing the categories would send a selection change and refill the
    // entries in the middle of locking.
    m_filling = true;
    ctvCategory->clear();
    lvcList->clear();
    lvcInfo->clear();
    lvcInfo->setToolTip(QString());
    m_filling = false;
    SecretClipboard().clearNow();
    showState();
}

bool TfrmFrame7::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        // Only a running timer is restarted. A stopped one means that the page is locked or has no
        // master password, and a key press must not arm it.
        if (m_idle.isActive())
            m_idle.start();
        break;
    default:
        break;
    }
    if (watched == lvcList && event->type() == QEvent::KeyPress) {
        // Ctrl+C is Copy Password here, not the list's copy of a cell; the keys are taken
        // here too, for when the window's shortcuts do not reach the list.
        auto *key = static_cast<QKeyEvent *>(event);
        // The shortcuts are read from the actions, so changing one there is enough. The key is
        // taken even when the action is disabled and does nothing, so the list's own copy does not
        // run then either.
        for (QAction *action : {actCopyUser, actCopyPass})
            if (key->keyCombination() == action->shortcut()[0]) {
                action->trigger();
                return true;
            }
    }
    // Enter in a password field acts on it; the manager would otherwise close on it.
    if (event->type() == QEvent::KeyPress
        && (watched == cPassword || watched == cPass1 || watched == cPass2 || watched == cPass3)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cPassword)
                Unlock();
            else
                SavePassKey();
            return true;
        }
    }
    return TManagerFrame::eventFilter(watched, event);
}

// Builds both lists from the collection again, categories first, since the entries depend on the
// selected category. A locked page shows nothing and ignores the call.
void TfrmFrame7::Refill()
{
    if (!m_unlocked)
        return;
    fillCategories(m_lastCategory);
    fillEntries(m_lastEntry);
}

void TfrmFrame7::fillCategories(qint32 selectId)
{
    m_filling = true;
    ctvCategory->clear();
    QTreeWidgetItem *select = nullptr;
    int rows = 0;
    for (int i = 0; i < m_passwords.Count(); ++i) {
        const TMyPassItem &item = m_passwords.Items(i);
        // Categories and entries share one collection: Root marks a category. Items flagged as
        // deleted remain in it but are not shown.
        if (!item.Root || item.Deleted)
            continue;
        auto *line = new QTreeWidgetItem(ctvCategory, {ListCell(item.Title)});
        line->setData(0, Qt::UserRole, item.ID);
        // Counts only the rows shown, so the shading alternates evenly despite skipped items, and
        // the same count serves as the total in the footer.
        ShadeRow(line, rows++);
        if (item.ID == selectId)
            select = line;
    }
    // The remembered category, else the first, so that a list opens showing entries.
    if (!select)
        select = ctvCategory->topLevelItem(0);
    // Still null only when there is no category at all; then nothing is selected and the entry
    // list stays empty.
    if (select) {
        ctvCategory->setCurrentItem(select);
        select->setSelected(true);
    }
    pCatFoot->setText(QStringLiteral(" %1 : %2 ").arg(Lang("state", "Total")).arg(rows));
    m_filling = false;
}

void TfrmFrame7::fillEntries(qint32 selectId)
{
    m_filling = true;
    lvcList->clear();
    // Without a category this is -1, and the loop over the entries is skipped.
    const qint32 category = selectedCategoryId();
    pItemHead->setText(headerText());
    // Points into the collection instead of copying the items. This holds because nothing in this
    // method adds or removes items.
    std::vector<const TMyPassItem *> entries;
    if (category >= 0)
        for (int i = 0; i < m_passwords.Count(); ++i) {
            const TMyPassItem &item = m_passwords.Items(i);
            if (!item.Root && !item.Deleted && item.RootID == category)
                entries.push_back(&item);
        }
    auto cells = [](const TMyPassItem &item) {
        return QStringList {ListCell(item.Location), ListCell(item.Title), ListCell(item.Text)};
    };
    // With a negative column the entries keep the collection's order. The comparison ignores case,
    // and equal rows keep the collection's order in both directions, since the sort is stable and
    // neither test is true for equal cells.
    if (m_sortColumn >= 0) {
        std::stable_sort(entries.begin(), entries.end(), [&](const TMyPassItem *a, const TMyPassItem *b) {
            const int order = cells(*a)[m_sortColumn].compare(cells(*b)[m_sortColumn], Qt::CaseInsensitive);
            return m_sortDown ? order > 0 : order < 0;
        });
        lvcList->header()->setSortIndicator(
            m_sortColumn, m_sortDown ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    QTreeWidgetItem *select = nullptr;
    int rows = 0;
    for (const TMyPassItem *item : entries) {
        auto *line = new QTreeWidgetItem(lvcList, cells(*item));
        line->setData(0, Qt::UserRole, item->ID);
        ShadeRow(line, rows++);
        if (item->ID == selectId)
            select = line;
    }
    // An ID that is not in this category, such as the -1 passed after a deletion, falls back to
    // the first row.
    if (!select)
        select = lvcList->topLevelItem(0);
    if (select) {
        lvcList->setCurrentItem(select);
        select->setSelected(true);
    }
    pListFoot->setText(QStringLiteral(" %1 : %2  ").arg(Lang("state", "Total")).arg(rows));
    m_filling = false;
    // The selection signals were muted during the fill, so the details and commands are updated
    // here.
    fillDetails();
    updateCommands();
}

// Shows the selected entry's fields that are not blank, with the password masked; with no entry
// the list is left empty.
void TfrmFrame7::fillDetails()
{
    lvcInfo->clear();
    const TMyPassItem *entry = selectedEntry();
    lvcInfo->setToolTip(entry ? ShownText(entry->Text) : QString());
    if (!entry)
        return;
    const struct {
        const char *caption;
        // A reference and not a copy: the password's row is recognised further down by the address
        // of its field, so two fields with equal text are not confused.
        const QString &value;
        QIcon icon;
    } rows[] = {
        {"Title", entry->Title, ThemeIcon("text-x-generic", QLatin1Char('T'), QColor(0x1565c0))},
        {"Location", entry->Location, ThemeIcon("go-home", QLatin1Char('L'), QColor(0x2e7d32))},
        {"User Name", entry->UserName, ThemeIcon("user-identity", QLatin1Char('U'), QColor(0x6a1b9a))},
        {"Password", entry->Password, ThemeIcon("dialog-password", QLatin1Char('P'), QColor(0xc62828))},
        {"Account ID", entry->AccountID, ThemeIcon("contact-new", QLatin1Char('A'), QColor(0xef6c00))},
        {"Text", entry->Text, ThemeIcon("accessories-text-editor", QLatin1Char('N'), QColor(0x455a64))},
    };
    for (const auto &r : rows) {
        const QString caption = Lang("password", r.caption);
        // A blank field takes no row, and neither does a field whose caption comes back blank from
        // Lang.
        if (caption.trimmed().isEmpty() || r.value.trimmed().isEmpty())
            continue;
        const bool secret = &r.value == &entry->Password;
        auto *line = new QTreeWidgetItem(lvcInfo, {caption, secret ? kMaskedPassword : ListCell(r.value)});
        line->setIcon(0, r.icon);
        // The line is already in the list, so its row is the count less one: the first line gives
        // a count of 1 and row 0, which is shaded.
        ShadeRow(line, lvcInfo->topLevelItemCount() - 1);
    }
}

// Editing or deleting a category and adding an entry need a selected category; the rest need a
// selected entry. Disabling the pCategory frame also disables the open and copy buttons inside it.
void TfrmFrame7::updateCommands()
{
    const bool category = selectedCategoryId() >= 0;
    const bool entry = selectedEntry() != nullptr;
    // Adding a category needs none selected: an empty list must be able to start.
    cmdCatAdd->setEnabled(m_unlocked);
    for (QWidget *w : std::initializer_list<QWidget *> {cmdCatEdit, cmdCatDel, cmdAdd})
        w->setEnabled(category);
    for (QWidget *w : std::initializer_list<QWidget *> {cmdEdit, cmdDel, pCategory})
        w->setEnabled(entry);
    for (QAction *a : lvcList->actions())
        a->setEnabled(entry);
}

// A click on the current column reverses the order, and another column starts ascending. The
// selected entry is found again by its ID, so it stays selected wherever its row moves.
void TfrmFrame7::sortEntries(int column)
{
    if (column == m_sortColumn) {
        m_sortDown = !m_sortDown;
    } else {
        m_sortColumn = column;
        m_sortDown = false;
    }
    fillEntries(selectedEntryId());
}

qint32 TfrmFrame7::selectedCategoryId() const
{
    const QList<QTreeWidgetItem *> selected = ctvCategory->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

qint32 TfrmFrame7::selectedEntryId() const
{
    const QList<QTreeWidgetItem *> selected = lvcList->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

// Looks the entry up anew at each call and returns null when nothing is selected, the list is not
// open or the ID is gone. The pointer is for immediate use; the commands do not keep it across a
// dialog.
TMyPassItem *TfrmFrame7::selectedEntry() const
{
    const qint32 id = selectedEntryId();
    const int position = id < 0 || !m_passwords.IsOpen() ? -1 : m_passwords.IndexOfID(id);
    return position < 0 ? nullptr : &m_passwords.Items(position);
}

// Gives the selected category's title with a leading space, or the placeholder when there is none.
// It serves as the heading over the entries and as the start of the dialog titles.
QString TfrmFrame7::headerText() const
{
    const qint32 id = selectedCategoryId();
    const int position = id < 0 ? -1 : m_passwords.IndexOfID(id);
    return position < 0 ? QStringLiteral(" ...")
                        : QLatin1Char(' ') + ListCell(m_passwords.Items(position).Title);
}

// Asks only when ConfirmActions is on; otherwise the answer counts as yes.
bool TfrmFrame7::confirm(const QString &what)
{
    const bool yes = !Options().ConfirmActions
        || TMessageBox::question(this, Lang("interface", "Information"), what + QLatin1Char('?'))
            == QMessageBox::Ok;
    // The page may have locked while the question was open.
    return yes && m_unlocked;
}

// Runs the page's dialogs. While one is open, m_dialog lets lock() close it; the pointer is
// cleared straight afterwards, because the dialog lives on the caller's stack.
int TfrmFrame7::run(QDialog &dialog)
{
    m_dialog = &dialog;
    const int result = runDialog(dialog);
    m_dialog = nullptr;
    // A dialog the lock closed does not count, whatever it returned.
    return m_unlocked ? result : int(QDialog::Rejected);
}

void TfrmFrame7::AddCategory()
{
    if (!m_unlocked)
        return;
    TfrmTavrelCategoryDetails dialog(this);
    dialog.setWindowTitle(AddCategoryCaption());
    dialog.txtCategory->setText(Lang("actions", "New"));
    if (run(dialog) != QDialog::Accepted)
        return;
    // Added only after the dialog is accepted, so cancelling leaves no empty category behind. Only
    // the ID is kept, to select the new row.
    const qint32 id = m_passwords.AddCategory(dialog.txtCategory->text()).ID;
    m_passwords.SetChanged();
    fillCategories(id);
    fillEntries(-1);
}

void TfrmFrame7::EditCategory()
{
    const qint32 id = selectedCategoryId();
    if (!m_unlocked || id < 0)
        return;
    TfrmTavrelCategoryDetails dialog(this);
    dialog.setWindowTitle(EditCategoryCaption(headerText()));
    dialog.txtCategory->setText(m_passwords.Items(m_passwords.IndexOfID(id)).Title);
    if (run(dialog) != QDialog::Accepted)
        return;
    // The position is looked up again, because the collection may have changed while the dialog
    // was open.
    const int position = m_passwords.IndexOfID(id);
    if (position < 0)
        return;
    QString &title = m_passwords.Items(position).Title;
    // An unchanged title does not mark the list as changed.
    if (title != dialog.txtCategory->text()) {
        title = dialog.txtCategory->text();
        m_passwords.SetChanged();
    }
    fillCategories(id);
    // fillCategories left the entry list alone, so the selected entry can still be read from it
    // before fillEntries clears it.
    fillEntries(selectedEntryId());
}

void TfrmFrame7::DeleteCategory()
{
    if (!m_unlocked || selectedCategoryId() < 0 || !confirm(Lang("actions", "Delete")))
        return;
    // The selection is read again after the question, and a category that has gone meanwhile ends
    // the command.
    const int position = m_passwords.IndexOfID(selectedCategoryId());
    if (position < 0)
        return;
    m_passwords.DeleteCategory(position);
    m_passwords.SetChanged();
    // No row matches -1, so the first remaining category is selected and its entries are listed.
    fillCategories(-1);
    fillEntries(-1);
}

void TfrmFrame7::AddEntry()
{
    // Taken before the dialog opens, so the new entry goes to the category that was selected then.
    // After the dialog, that category has to be still in the collection.
    const qint32 category = selectedCategoryId();
    if (!m_unlocked || category < 0)
        return;
    TfrmTavrelPassDetails dialog(this);
    // For a category titled Mail, with captions that Lang returns unchanged, this reads " Mail :
    // add new".
    dialog.setWindowTitle(headerText() + QStringLiteral(" : ")
        + (Lang("actions", "Add") + QLatin1Char(' ') + Lang("actions", "New")).toLower());
    if (run(dialog) != QDialog::Accepted || m_passwords.IndexOfID(category) < 0)
        return;
    TMyPassItem &entry = m_passwords.AddEntry(category);
    dialog.storeEntry(entry);
    m_passwords.SetChanged();
    fillEntries(entry.ID);
}

void TfrmFrame7::EditEntry()
{
    // The ID is kept over the dialog, not the entry's address, which could become invalid if the
    // collection changed.
    const qint32 id = selectedEntryId();
    if (!m_unlocked || !selectedEntry())
        return;
    TfrmTavrelPassDetails dialog(this);
    dialog.setWindowTitle(headerText() + QStringLiteral(" : ") + Lang("actions", "Edit").toLower());
    dialog.setEntry(*selectedEntry());
    if (run(dialog) != QDialog::Accepted)
        return;
    const int position = m_passwords.IndexOfID(id);
    // storeEntry's result decides whether the list is marked as changed. The rows are rebuilt in
    // either case.
    if (position >= 0 && dialog.storeEntry(m_passwords.Items(position)))
        m_passwords.SetChanged();
    fillEntries(id);
}

void TfrmFrame7::DeleteEntry()
{
    if (!m_unlocked || !selectedEntry() || !confirm(Lang("actions", "Delete")))
        return;
    // As for a category, the position is taken only after the question; the first remaining entry
    // is selected next.
    const int position = m_passwords.IndexOfID(selectedEntryId());
    if (position < 0)
        return;
    m_passwords.Remove(position);
    m_passwords.SetChanged();
    fillEntries(-1);
}

void TfrmFrame7::CopyUserName()
{
    // On a locked page, or without an entry, the pointer is null and the clipboard is left as it
    // is.
    if (const TMyPassItem *entry = m_unlocked ? selectedEntry() : nullptr)
        SecretClipboard().copy(entry->UserName);
}

void TfrmFrame7::CopyPassword()
{
    if (const TMyPassItem *entry = m_unlocked ? selectedEntry() : nullptr)
        SecretClipboard().copy(entry->Password);
}

void TfrmFrame7::OpenLocation()
{
    if (const TMyPassItem *entry = m_unlocked ? selectedEntry() : nullptr)
        OpenPassLocation(entry->Location);
}

void TfrmFrame7::SavePassKey()
{
    if (!m_unlocked || !confirm(Lang("actions", "Save")))
        return;
    // The two new passwords are compared without surrounding spaces, so "abc " matches "abc". On a
    // mismatch the fields keep their contents for correction.
    if (!m_passwords.CheckPassKey(cPass1->text()) || cPass2->text().trimmed() != cPass3->text().trimmed()) {
        TMessageBox::warning(
            this, Lang("interface", "Information"), Lang("strings", "Mismatch or wrong data"));
        return;
    }
    // The same password again changes nothing, and nothing needs writing.
    if (!m_passwords.CheckPassKey(cPass2->text())) {
        // The new password is set in memory first, and the list is then written under it; a failed
        // write does not take it back.
        m_passwords.SetPassKey(cPass2->text());
        writeNewPassKey();
    }
    for (QLineEdit *edit : {cPass1, cPass2, cPass3})
        edit->clear();
    // Closes the password panel through the toggled signal; the note about the outcome lies
    // outside it and stays visible.
    cmdAdv->setChecked(false);
    // A list that now has a master password locks like one that was opened with it.
    opened();
}

// Writes the list at once after a change of the master password and tells the user what became of
// the file and its backup. Without a saveList callback nothing is written and no note appears.
void TfrmFrame7::writeNewPassKey()
{
    if (!saveList)
        return;
    // Only the file's name goes into the note, without its folder: data/list.dat gives
    // list.dat.bak.
    const QString backup = QFileInfo(Options().PassFile).fileName() + QStringLiteral(".bak");
    QString note;
    if (!saveList()) {
        note = QStringLiteral("The password list could not be written: the new master password is "
                              "kept here and written again when this window closes.");
    } else {
        note = QStringLiteral("The master password is changed and the list is written under the new one.");
        // Asked only after a successful write, as the backup's fate is an outcome of that write.
        // None adds nothing to the note.
        switch (m_passwords.BackupFate()) {
        case TMyPass::TBackupFate::None:
            break;
        case TMyPass::TBackupFate::Replaced:
            note += QStringLiteral(" Its backup %1 is written anew under it too: the old password opens "
                                   "neither.")
                        .arg(backup);
            break;
        case TMyPass::TBackupFate::Removed:
            note += QStringLiteral(" Its backup %1, which the old password opened, could not be "
                                   "written anew and is deleted.")
                        .arg(backup);
            break;
        case TMyPass::TBackupFate::Left:
            note += QStringLiteral(" But its backup %1 could be neither written anew nor deleted: the "
                                   "old password still opens it.")
                        .arg(backup);
            break;
        }
    }
    lblPassNote->setText(note);
    // Stays on the page until it locks, as lock() hides it.
    lblPassNote->show();
}

// Only empties the three fields; the master password itself is not changed.
void TfrmFrame7::ResetPassKey()
{
    if (!m_unlocked || !confirm(Lang("actions", "Reset")))
        return;
    for (QLineEdit *edit : {cPass1, cPass2, cPass3})
        edit->clear();
}

} // namespace zt
