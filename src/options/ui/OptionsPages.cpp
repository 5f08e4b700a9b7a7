/*
 * Builds pages of an options dialog and carries values between their controls and a TOptions
 * record. A page's constructor makes and wires its controls, its load functions copy settings into
 * them, and its collect functions write them back, so a page must be loaded before it is
 * collected. Most simple settings are bound by pointer to member, which lets one table row or
 * helper call serve creation, loading and collecting alike. The log and directories pages also
 * work directly on the shared Options(): one reads and deletes the log file, the other saves a
 * chosen language at once.
 */
#include "options/ui/OptionsPages.h"

#include "core/Language.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBoxes.h"
#include "core/ui/WindowHelpers.h"
#include "platform/FileSave.h"
#include "platform/ui/TrayIcon.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <climits>

namespace zt {

// The style's standard icon is handed over as the fallback, so the button still gets a picture on
// a desktop whose icon theme lacks the named one.
QToolButton *ToolButton(
    QWidget *parent, const char *name, const char *theme, QStyle::StandardPixmap fallback, const QString &tip)
{
    auto *b = NamedControl<QToolButton>(parent, name);
    b->setIcon(QIcon::fromTheme(QLatin1String(theme), parent->style()->standardIcon(fallback)));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

namespace {

// The page constructors put the result into their controls as plain text, so those captions do not
// follow a later change of language by themselves.
QString Caption(const char *section, const char *key)
{
    return Lang(section, key);
}

// A widget's font is read-only through font(), so it is copied, made bold and set again. That
// keeps the family and size of the current style.
QLabel *BoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// The range matters for data, not just for typing: QSpinBox clamps setValue to it, so a stored
// number outside the range would load changed and be collected changed. The step only affects the
// arrows and the wheel; with a step of 5 a typed 43 is still accepted.
QSpinBox *SpinBox(QWidget *parent, const char *name, int min, int max, int step = 1)
{
    auto *box = NamedControl<QSpinBox>(parent, name);
    box->setRange(min, max);
    box->setSingleStep(step);
    return box;
}

// The desktop has no such switch: the settings stay in the file, shown but not offered.
const char *const kNoMeaningHere
    = "This desktop has no such switch; the setting is kept in the settings file for other systems.";

} // namespace

// Boxes appear in the order of the table, and a second call would append to those already there.
// The list holds plain pointers beside the member each box stands for, so it must not be used
// after the parent widget has gone.
void TCheckBoxes::add(QWidget *parent, QVBoxLayout *layout, std::initializer_list<TCheckBinding> bindings)
{
    for (const TCheckBinding &b : bindings) {
        auto *box = NamedControl<QCheckBox>(parent, b.name, Caption(b.section, b.caption));
        layout->addWidget(box);
        m_boxes.emplace_back(box, b.field);
    }
}

// The member pointers belong to TSettings but are applied to a TOptions, which works only while
// TOptions is, or derives from, TSettings.
void TCheckBoxes::load(const TOptions &o) const
{
    for (const auto &[box, field] : m_boxes)
        box->setChecked(o.*field);
}

// Every bound setting is written, whether or not the user touched its box, so collecting before
// load would overwrite the settings with the boxes' initial state.
void TCheckBoxes::collect(TOptions &o) const
{
    for (const auto &[box, field] : m_boxes)
        o.*field = box->isChecked();
}

// Searches by objectName, the same name the table gave the box. An unknown name yields null, which
// the caller has to expect or rule out.
QCheckBox *TCheckBoxes::box(const char *name) const
{
    for (const auto &entry : m_boxes)
        if (entry.first->objectName() == QLatin1String(name))
            return entry.first;
    return nullptr;
}

// --- General ---

TfraOptions1::TfraOptions1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TfraOptions1"));
    auto *layout = new QVBoxLayout(this);
    m_checks.add(this, layout,
        {
            {"chkOnTop", "options", "Always On Top", &TSettings::OnTop},
            {"chkRunAtStart", "options", "Run at windows start", &TSettings::RunAtStart},
            {"chkProhibitMove", "options", "Prohibit clock move", &TSettings::ProhibitMove},
            {"chkMoveInBounds", "options", "Move only in screen bounds", &TSettings::MoveInBounds},
            {"chkSysHint", "options", "Show hints in systray", &TSettings::SysHint},
            {"chkRememberPosition", "options", "Remember position on exit", &TSettings::RememberPosition},
            {"chkConfirmActions", "options", "Confirm actions", &TSettings::ConfirmActions},
            {"chkConfirmExit", "options", "Confirm on exit", &TSettings::ConfirmExit},
        });
    layout->addStretch();
}

void TfraOptions1::load(const TOptions &o)
{
    m_checks.load(o);
}

void TfraOptions1::collect(TOptions &o)
{
    m_checks.collect(o);
}

// --- Miscellaneous ---

TfraOptions2::TfraOptions2(QWidget *parent)
    : QWidget(parent)
    , cDblClickAction(NamedControl<QComboBox>(this, "cDblClickAction"))
{
    setObjectName(QStringLiteral("TfraOptions2"));
    auto *layout = new QVBoxLayout(this);
    m_checks.add(this, layout,
        {
            {"cShowContentWhenMove", "options", "Show Content When Windows Move",
                &TSettings::ShowContentWhenMove},
            {"cHideSystray", "options", "Hide Windows Systray", &TSettings::HideSystray},
            {"cHideClock", "options", "Hide Systray Clock", &TSettings::HideClock},
            {"cHideStart", "options", "Hide Start Button", &TSettings::HideStart},
            {"cHideTaskPanel", "options", "Hide Task Panel", &TSettings::HideTaskPanel},
        });
    // These names must match the table above, because the result of box() is used without a null
    // test. Disabling a box stops only the user: load still sets it and collect still reads it, so
    // the stored values pass through unchanged.
    for (const char *name :
        {"cShowContentWhenMove", "cHideSystray", "cHideClock", "cHideStart", "cHideTaskPanel"}) {
        QCheckBox *box = m_checks.box(name);
        box->setEnabled(false);
        box->setToolTip(tr(kNoMeaningHere));
    }
    layout->addSpacing(8);
    layout->addWidget(new QLabel(Caption("options", "Action On Double Click"), this));
    // The position in this list is the value that gets stored: 0 is the Events Manager, 3 closes
    // the program, 8 minimizes all windows. New actions belong at the end, since inserting or
    // reordering would change what already saved numbers mean.
    cDblClickAction->addItems({Caption("events", "Events Manager"), Caption("calendar", "My Calendar"),
        Caption("options", "Options"), Caption("actions", "Close program"),
        Caption("options", "System Date and Time"), Caption("options", "Home Page"),
        Caption("options", "Bug Report"), Caption("options", "About"),
        Caption("options", "Minimize All Windows")});
    layout->addWidget(cDblClickAction);
    layout->addStretch();
}

void TfraOptions2::load(const TOptions &o)
{
    m_checks.load(o);
    // With nine entries, a stored 8 selects the last one, while a stored 9 gives -1 and leaves the
    // box blank. The blank state is what tells collect to leave the setting alone.
    cDblClickAction->setCurrentIndex(o.DblClickAction < cDblClickAction->count() ? o.DblClickAction : -1);
}

void TfraOptions2::collect(TOptions &o)
{
    m_checks.collect(o);
    // Nothing chosen (a stored value past the list) keeps the stored value.
    if (cDblClickAction->currentIndex() >= 0)
        o.DblClickAction = cDblClickAction->currentIndex();
}

// --- System Tray ---

TIconPicker::TIconPicker(const char *name, const QIcon &fallback, QWidget *parent)
    : QToolButton(parent)
    , m_fallback(fallback)
{
    // No icon is set here; the button gets its first one when the page's load calls setFileName.
    setObjectName(QString::fromLatin1(name));
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(18, 18));
    setFixedSize(26, 26);
    connect(this, &QToolButton::clicked, this, &TIconPicker::choose);
}

void TIconPicker::setFileName(const QString &file)
{
    // The name is kept even when no icon can be made from it, so a missing file or a word such as
    // "none" goes back into the settings as it came. Only the picture falls back to the built-in
    // one.
    m_file = file;
    const QIcon fromFile = QFileInfo(file).isFile() ? QIcon(file) : QIcon();
    setIcon(fromFile.isNull() ? m_fallback : fromFile);
    setToolTip(file);
}

// The stored word "none" is not a path, so the dialog then opens without a starting file.
// Cancelling returns an empty name and keeps the current icon. A choice changes only this button
// until the page is collected.
void TIconPicker::choose()
{
    const QString file
        = QFileDialog::getOpenFileName(this, QString(), m_file == QLatin1String("none") ? QString() : m_file,
            tr("Images (*.png *.svg *.ico *.xpm *.bmp);;All files (*)"));
    if (!file.isEmpty())
        setFileName(file);
}

TfraOptions3::TfraOptions3(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TfraOptions3"));
    auto *layout = new QVBoxLayout(this);
    m_checks.add(this, layout,
        {
            {"cSysTrayIcon", "options", "Show Icon In Systray", &TSettings::SysTrayIcon},
            {"cSysTrayTips", "options", "Show Tips", &TSettings::SysTrayTips},
            {"cSysTrayBlinkEvn", "options", "Blink Icon On Events", &TSettings::SysTrayBlinkEvn},
            {"cSysTrayBlinkSyn", "options", "Blink On Time Synchronizing", &TSettings::SysTrayBlinkSyn},
        });
    layout->addSpacing(8);
    // The default images are the clock's own built-in tray icons.
    auto picker = [&](const char *name, const char *caption, const QColor &face, const QColor &hands) {
        auto *p = new TIconPicker(name, TrayIcon::builtInIcon(face, hands), this);
        auto *row = new QHBoxLayout;
        row->addWidget(p);
        row->addWidget(new QLabel(Caption("options", caption), this), 1);
        layout->addLayout(row);
        return p;
    };
    // Each call adds one row to the layout, so the order of these lines is the order on the page.
    m_program = picker("imgSysTrayIconPrg", "Systray Icon", QColor(255, 255, 214), QColor(40, 40, 60));
    m_event = picker("imgSysTrayIconEvn", "Event Icon", QColor(255, 120, 90), QColor(60, 0, 0));
    m_sync = picker("imgSysTrayIconSyn", "Synchronizing Icon", QColor(140, 200, 255), QColor(0, 30, 80));
    layout->addStretch();
}

void TfraOptions3::load(const TOptions &o)
{
    m_checks.load(o);
    m_program->setFileName(o.SysTrayIconPrg);
    m_event->setFileName(o.SysTrayIconEvn);
    m_sync->setFileName(o.SysTrayIconSyn);
}

void TfraOptions3::collect(TOptions &o)
{
    m_checks.collect(o);
    o.SysTrayIconPrg = m_program->fileName();
    o.SysTrayIconEvn = m_event->fileName();
    o.SysTrayIconSyn = m_sync->fileName();
}

// --- Mail Connections ---

TfraOptions4::TfraOptions4(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TfraOptions4"));
    // One form for both groups, so that their fields line up.
    auto *form = new QFormLayout(this);
    // Creates the edit, its form row and its binding in one go, so a field cannot be shown but
    // forgotten in load or collect. The edit is returned for callers that need to adjust it
    // further.
    auto text = [&](const char *name, const char *caption, QString TSettings::*field) {
        auto *edit = NamedControl<QLineEdit>(this, name);
        form->addRow(Caption("mail", caption), edit);
        m_texts.push_back({edit, field});
        return edit;
    };
    // The full int range keeps stored numbers from being clamped. With QSpinBox's default range of
    // 0 to 99, a port of 995 would load as 99 and be saved that way.
    auto number = [&](const char *name, const char *caption, int TSettings::*field) {
        QSpinBox *box = SpinBox(this, name, INT_MIN, INT_MAX);
        form->addRow(Caption("mail", caption), box);
        m_numbers.push_back({box, field});
    };
    form->addRow(BoldLabel(Caption("mail", "Mail Servers"), this));
    text("cMailServerIn", "Incoming Mail Server", &TSettings::MailServerIn);
    number("cMailPortIn", "Server In Port", &TSettings::MailPortIn);
    text("cMailServerOut", "Outgoing Mail Server", &TSettings::MailServerOut);
    number("cMailPortOut", "Server Out Port", &TSettings::MailPortOut);
    number("cMailTimeOut", "Server Timeout", &TSettings::MailTimeOut);
    form->addItem(new QSpacerItem(0, 8));
    form->addRow(BoldLabel(Caption("mail", "Mail Account"), this));
    text("cMailLogin", "Login", &TSettings::MailLogin);
    // The echo mode changes only what is drawn. text() still returns the real characters, so
    // collect treats this field like the others.
    text("cMailPassword", "Password", &TSettings::MailPassword)->setEchoMode(QLineEdit::Password);
    text("cMailName", "User Name", &TSettings::MailName);
    text("cMailReply", "Email", &TSettings::MailReply);
}

void TfraOptions4::load(const TOptions &o)
{
    for (const TextField &f : m_texts)
        f.edit->setText(o.*f.field);
    for (const NumberField &f : m_numbers)
        f.box->setValue(o.*f.field);
}

void TfraOptions4::collect(TOptions &o)
{
    for (const TextField &f : m_texts)
        o.*f.field = f.edit->text();
    for (const NumberField &f : m_numbers)
        o.*f.field = f.box->value();
}

// --- Log File ---

TfraOptions5::TfraOptions5(QWidget *parent)
    : QWidget(parent)
    , chkLogFile(NamedControl<QCheckBox>(this, "chkLogFile", tr("Enable log")))
    , mmLog(NamedControl<QPlainTextEdit>(this, "mmLog"))
    , cmdReload(NamedControl<QToolButton>(this, "cmdReload"))
    , cmdClear(NamedControl<QToolButton>(this, "cmdClear"))
{
    setObjectName(QStringLiteral("TfraOptions5"));
    mmLog->setReadOnly(true);
    mmLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    cmdReload->setAutoRaise(true);
    cmdClear->setAutoRaise(true);
    cmdReload->setIcon(
        QIcon::fromTheme(QStringLiteral("view-refresh"), style()->standardIcon(QStyle::SP_BrowserReload)));
    cmdClear->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-delete"), style()->standardIcon(QStyle::SP_TrashIcon)));
    cmdReload->setToolTip(Caption("actions", "Refresh"));
    cmdClear->setToolTip(Caption("actions", "Delete All"));
    auto *top = new QHBoxLayout;
    top->addWidget(chkLogFile, 1);
    top->addWidget(cmdReload);
    top->addWidget(cmdClear);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mmLog, 1);
    // clicked comes from the user's action and not from setChecked, which is why load has to call
    // updateState itself.
    connect(chkLogFile, &QCheckBox::clicked, this, &TfraOptions5::updateState);
    connect(cmdReload, &QToolButton::clicked, this, &TfraOptions5::reload);
    connect(cmdClear, &QToolButton::clicked, this, &TfraOptions5::clear);
}

void TfraOptions5::load(const TOptions &o)
{
    // The box must be set before updateState, which reads it to decide what is enabled and
    // visible. With logging on in Options(), loading the page also reads the log file.
    chkLogFile->setChecked(o.LOGFILE);
    updateState();
}

void TfraOptions5::collect(TOptions &o)
{
    o.LOGFILE = chkLogFile->isChecked();
}

// Two sources are used on purpose. The box decides whether the text and buttons are available;
// Options() decides whether the file is read. Ticking the box while the saved setting is off
// therefore shows the buttons but does not load any text yet.
void TfraOptions5::updateState()
{
    const bool on = chkLogFile->isChecked();
    SetControlEnabled(mmLog, on);
    cmdReload->setVisible(on);
    cmdClear->setVisible(on);
    // The saved setting, not the box, says whether there is a log to show.
    if (Options().LOGFILE)
        reload();
}

void TfraOptions5::reload()
{
    // A FIFO or a device in the log's place is not read: the page would wait on it.
    const int fd = OpenDataFile(Options().LogFile, -1);
    // AutoCloseHandle passes the descriptor to the QFile, which closes it when the function ends.
    // With the default flag, each reload would leave one open. If there is nothing to open, the
    // function returns and the text already shown stays.
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return;
    // A log that has grown for years shows its most recent part, from a line's start.
    constexpr qint64 kShownBytes = 1 << 20;
    QByteArray text;
    if (file.size() > kShownBytes) {
        // For a file of 3,000,000 bytes this seeks to 1,951,424 and reads the last 1,048,576. That
        // point usually falls inside a line, so everything up to and including the first line
        // break is removed: "ab\ncd" becomes "cd". Without any line break indexOf gives -1, the
        // count becomes 0, and nothing is cut.
        file.seek(file.size() - kShownBytes);
        text = file.read(kShownBytes);
        text.remove(0, text.indexOf('\n') + 1);
    } else {
        // The limit is given here too, so a log that is still being written cannot grow past it
        // between the size check and the read.
        text = file.read(kShownBytes);
    }
    mmLog->setPlainText(QString::fromLocal8Bit(text));
    // New text leaves the view at the top; moving the cursor to the end scrolls to the latest
    // entries.
    mmLog->moveCursor(QTextCursor::End);
}

// Works on the file at once rather than at collect, so leaving the dialog without applying does
// not bring the log back. If there is no file, the user is not asked; any answer but Ok leaves
// both file and text alone.
void TfraOptions5::clear()
{
    const QString path = Options().LogFile;
    if (!QFileInfo::exists(path))
        return;
    if (TMessageBox::question(this, QStringLiteral(" "), Caption("actions", "Delete All") + QLatin1Char('?'))
        != QMessageBox::Ok)
        return;
    QFile::remove(path);
    mmLog->clear();
}

// --- Directories ---

TfraOptions6::TfraOptions6(QWidget *parent)
    : QWidget(parent)
    , lblLanguage(NamedControl<QLabel>(this, "lblLanguage", QStringLiteral("-")))
    , lstLanguages(NamedControl<QListWidget>(this, "lstLanguages"))
    , cmdSetLanguage(NamedControl<QPushButton>(this, "cmdSetLanguage", tr("Set")))
    , cmdApplyLanguage(NamedControl<QPushButton>(this, "cmdApplyLanguage", Caption("actions", "Apply")))
{
    setObjectName(QStringLiteral("TfraOptions6"));
    auto *layout = new QVBoxLayout(this);
    // The list and its buttons already exist from the initializer list, as refreshFiles, connected
    // inside folderBox, needs them. The folder pointers start as null in the class and are filled
    // only as each call returns.
    cFolderThemes = folderBox("cFolderThemes", "Themes Folder", layout);
    cFolderSounds = folderBox("cFolderSounds", "Sounds Folder", layout);
    cFolderLanguages = folderBox("cFolderLanguages", "Languages Folder", layout);

    auto *group = new QGroupBox(Caption("options", "Language"), this);
    auto *g = new QVBoxLayout(group);
    QFont bold = lblLanguage->font();
    bold.setBold(true);
    lblLanguage->setFont(bold);
    g->addWidget(lblLanguage);
    auto *row = new QHBoxLayout;
    row->addWidget(lstLanguages, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdSetLanguage);
    buttons->addWidget(cmdApplyLanguage);
    buttons->addStretch();
    row->addLayout(buttons);
    g->addLayout(row);
    layout->addWidget(group, 1);

    cmdSetLanguage->setEnabled(false);
    cmdApplyLanguage->setVisible(false);
    cmdApplyLanguage->setEnabled(false);
    // Set becomes available on a click in the list and is switched off again after use, so each
    // change of language starts with a new click.
    connect(lstLanguages, &QListWidget::itemClicked, this, [this] { cmdSetLanguage->setEnabled(true); });
    connect(cmdSetLanguage, &QPushButton::clicked, this, &TfraOptions6::setLanguage);
    connect(cmdApplyLanguage, &QPushButton::clicked, this, [this] {
        // The callback is optional, and calling an empty std::function throws, hence the test.
        if (languageApply)
            languageApply();
        cmdSetLanguage->setEnabled(false);
        cmdApplyLanguage->setEnabled(false);
    });
}

// Adds a label and a row with the edit and its browse button. The chosen directory goes through
// setText, so it triggers the same refresh as typing; a cancelled dialog returns an empty string
// and changes nothing.
QLineEdit *TfraOptions6::folderBox(const char *name, const char *caption, QVBoxLayout *layout)
{
    auto *edit = NamedControl<QLineEdit>(this, name);
    auto *browse = new QToolButton(this);
    browse->setObjectName(QLatin1String(name) + QStringLiteral("Browse"));
    browse->setIcon(
        QIcon::fromTheme(QStringLiteral("folder-open"), style()->standardIcon(QStyle::SP_DirOpenIcon)));
    connect(browse, &QToolButton::clicked, this, [this, edit] {
        const QString dir = QFileDialog::getExistingDirectory(this, QString(), edit->text());
        if (!dir.isEmpty())
            edit->setText(QDir::toNativeSeparators(dir));
    });
    // All three folder edits share this slot, though it reads only the languages folder.
    // textChanged also fires for setText, so load fills the language list without calling
    // refreshFiles itself.
    connect(edit, &QLineEdit::textChanged, this, &TfraOptions6::refreshFiles);
    layout->addWidget(new QLabel(Caption("options", caption), this));
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    return edit;
}

void TfraOptions6::load(const TOptions &o)
{
    cFolderThemes->setText(o.FolderThemes);
    cFolderSounds->setText(o.FolderSounds);
    cFolderLanguages->setText(o.FolderLanguages);
    lblLanguage->setText(o.LANGUAGE.isEmpty() ? QStringLiteral("-") : o.LANGUAGE);
}

// The language is left out because setLanguage has already written it to Options().
void TfraOptions6::collect(TOptions &o)
{
    o.FolderThemes = cFolderThemes->text();
    o.FolderSounds = cFolderSounds->text();
    o.FolderLanguages = cFolderLanguages->text();
}

void TfraOptions6::refreshFiles()
{
    // The edits are connected before cFolderLanguages has been assigned, so a change in one of
    // them during construction would otherwise use a null pointer.
    if (!cFolderLanguages)
        return;
    const QString folder = cFolderLanguages->text();
    // While a path is being typed it often names no directory. The list then keeps its last
    // contents instead of emptying at each keystroke.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Refilling drops the selected item while Set may still be enabled; setLanguage copes with
    // that by checking for a current item. If the folder has no language files, both buttons are
    // switched off, as there is nothing to choose.
    lstLanguages->clear();
    lstLanguages->addItems(QDir(folder).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name));
    if (lstLanguages->count() == 0) {
        cmdSetLanguage->setEnabled(false);
        cmdApplyLanguage->setEnabled(false);
    }
}

void TfraOptions6::setLanguage()
{
    const QListWidgetItem *item = lstLanguages->currentItem();
    if (!item)
        return;
    // This has to be a reference to the shared settings: SaveSettings takes no argument, so a
    // change made to a copy would not reach it. The stored value is the list entry itself, a file
    // name with its extension and without its folder.
    TOptions &o = Options();
    o.LANGUAGE = item->text();
    lblLanguage->setText(o.LANGUAGE);
    cmdApplyLanguage->setEnabled(true);
    // The file gets the settings as they were before this window's edits, plus the language.
    SaveSettings();
    cmdSetLanguage->setEnabled(false);
    // Called last, so that the callback finds the new language both in Options() and already
    // passed to SaveSettings.
    if (languageSet)
        languageSet();
}

// --- Interface ---

TfraOptions9::TfraOptions9(QWidget *parent)
    : QWidget(parent)
    , m_anchor(new QButtonGroup(this))
    , chkGridLines(
          NamedControl<QCheckBox>(this, "chkGridLines", Caption("options", "Show Grid Lines in Lists")))
{
    setObjectName(QStringLiteral("TfraOptions9"));
    auto *layout = new QVBoxLayout(this);

    auto *anchor = NamedControl<QGroupBox>(this, "rgScreenAnchor", Caption("options", "Screen Anchor"));
    auto *grid = new QGridLayout(anchor);
    const char *const corners[] = {"Top and Left", "Top and Right", "Bottom and Left", "Bottom and Right"};
    // The loop index is the button's id and also the number stored as the anchor, so the order of
    // the corners must not change. Dividing by 2 gives the grid row and the remainder the column:
    // 2, Bottom and Left, lands in row 1, column 0.
    for (int i = 0; i < 4; ++i) {
        auto *rb = new QRadioButton(Caption("interface", corners[i]), anchor);
        rb->setObjectName(QStringLiteral("rbAnchor%1").arg(i));
        m_anchor->addButton(rb, i);
        grid->addWidget(rb, i / 2, i % 2);
    }
    layout->addWidget(anchor);

    auto *transparency = NamedControl<QGroupBox>(this, "gbTransparency", Caption("options", "Transparency"));
    auto *form = new QGridLayout(transparency);
    struct Row {
        const char *name, *caption;
        int TSettings::*field;
    };
    const Row rows[] = {{"cTPActive", "Active Interface", &TSettings::TPActive},
        {"cTPInActive", "Inactive Interface", &TSettings::TPInActive},
        {"cTPPopUp", "Popup Interface", &TSettings::TPPopUp},
        {"cTPToolTip", "Tooltip Interface", &TSettings::TPToolTip}};
    int r = 0;
    for (const Row &row : rows) {
        // A percentage: above 100 the window would be no more see-through than at 100.
        QSpinBox *box = SpinBox(transparency, row.name, 0, 100, 5);
        form->addWidget(new QLabel(Caption("options", row.caption), transparency), r, 0);
        form->addWidget(box, r, 1);
        form->addWidget(new QLabel(QStringLiteral("%"), transparency), r, 2);
        m_transparency.emplace_back(box, row.field);
        ++r;
    }
    // The caption column takes the spare width, which keeps the boxes and their percent signs
    // together at the right.
    form->setColumnStretch(0, 1);
    layout->addWidget(transparency);
    layout->addWidget(chkGridLines);
    layout->addStretch();
}

// Values outside 0 to 100 are clamped by the boxes: a stored 130 shows as 100, and
// collectTransparency then writes 100.
void TfraOptions9::load(const TOptions &o)
{
    for (const auto &[box, field] : m_transparency)
        box->setValue(o.*field);
    chkGridLines->setChecked(o.GridLines);
}

// A stored number without a button changes no selection. If the group had none checked, as on a
// fresh page, collectAnchor sees an id of -1 and skips the write, so a stored 7 survives.
void TfraOptions9::loadAnchor(const TOptions &o)
{
    if (QAbstractButton *b = m_anchor->button(o.AppScrAnchor))
        b->setChecked(true);
}

// Collecting is split into three functions, so the caller can take the transparencies, the anchor
// and the grid lines at different moments; calling one does not imply the others.
void TfraOptions9::collectTransparency(TOptions &o)
{
    for (const auto &[box, field] : m_transparency)
        o.*field = box->value();
}

void TfraOptions9::collectAnchor(TOptions &o)
{
    if (m_anchor->checkedId() >= 0)
        o.AppScrAnchor = m_anchor->checkedId();
}

void TfraOptions9::collectGridLines(TOptions &o)
{
    o.GridLines = chkGridLines->isChecked();
}

// --- Tool Tip ---

TfraOptions11::TfraOptions11(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TfraOptions11"));
    auto *layout = new QVBoxLayout(this);
    // This table is all the page consists of: a new row here gives a box that load and collect
    // handle without further code.
    m_checks.add(this, layout,
        {
            {"chkShowCld", "options", "Show Calendar", &TSettings::ShowCld},
            {"chkShowDvr", "options", "Show Dividers", &TSettings::ShowDvr},
            {"chkShowHdr", "options", "Show System Information", &TSettings::ShowHdr},
            {"chkShowFtr", "options", "Show Interesting Facts", &TSettings::ShowFtr},
            {"chkShowMns", "options", "Show Moon Information", &TSettings::ShowMns},
        });
    layout->addStretch();
}

void TfraOptions11::load(const TOptions &o)
{
    m_checks.load(o);
}

void TfraOptions11::collect(TOptions &o)
{
    m_checks.collect(o);
}

} // namespace zt
