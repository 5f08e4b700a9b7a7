/*
 * Builds a dialog that edits several lists on stacked pages and ties their loading and saving to
 * its own lifetime. The constructor loads the collections first, then builds pages that work on
 * them by reference, then shows the first page. Flags set while loading decide later what may be
 * written back. Closing by button, key or window frame runs through done() to saveOnClose(), and
 * the destructor calls the same method, which does its work once.
 */
#include "app/ui/TaskWindow.h"

#include "app/ui/ContactsFrame.h"
#include "app/ui/EventsFrame.h"
#include "app/ui/NotesFrame.h"
#include "app/ui/PasswordsFrame.h"
#include "app/ui/StickersFrame.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/ui/Forms.h"
#include "core/ui/Icons.h"
#include "core/ui/WindowHub.h"
#include "organiser/Categories.h"
#include "organiser/Contacts.h"
#include "organiser/Notes.h"
#include "organiser/Stickers.h"
#include "platform/Error.h"
#include "scheduler/MyEvents.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

namespace {

// Runs one step of loading or saving; its error is told, and false returned.
bool Reported(const std::function<void()> &step)
{
    // Catches Error and nothing else; other exceptions pass through. Loading keeps the result as a
    // flag, while saving ignores it, so one failed save is told and the next still runs.
    try {
        step();
        return true;
    } catch (const Error &e) {
        ReportError(e.message());
        return false;
    }
}

} // namespace

TfrmTask::TfrmTask(QWidget *parent)
    : TfrmTask(MyEvents(), MyStickers(), parent)
{
}

TfrmTask::TfrmTask(TMyEvents &events, TMyStickers &stickers, QWidget *parent)
    : QDialog(parent)
    , pFrames(NamedControl<QStackedWidget>(this, "pFrames"))
    , m_stickers(stickers)
    , m_notes(std::make_unique<TMyNotes>())
    , m_categories(std::make_unique<TMyCategory>())
    , m_contacts(std::make_unique<TMyContact>())
    , m_passwords(std::make_unique<TMyPass>())
{
    setObjectName(QStringLiteral("frmTask"));
    setWindowTitle(Lang("events", "Events Manager"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    setMinimumSize(640, 480);
    resize(690, 480);

    // The order matters: buildFrames() hands the loaded collections to the pages and reads
    // m_contactsLoaded, and showPage() needs the filled stack and m_pageButtons.
    loadCollections();
    buildFrames(events, stickers);
    showPage(PageEvents);
}

TfrmTask::~TfrmTask()
{
    // Does nothing after done(), because m_saved is set by then. Otherwise it still can read
    // frame6 and frame7: child widgets are deleted by the base class destructor, which runs after
    // this body.
    saveOnClose();
}

void TfrmTask::loadCollections()
{
    const TOptions &o = Options();
    m_notesLoaded = Reported([&] { m_notes->LoadFromFile(o.NotesFile); });
    // One flag covers both reads of the same file. If the categories fail, the contacts are not
    // read and neither is written on closing.
    m_contactsLoaded = Reported([&] {
        m_categories->LoadFromFile(o.ContactsFile);
        m_contacts->LoadFromFile(o.ContactsFile);
    });
    m_passwords->LoadFromFile(o.PassFile);
}

void TfrmTask::buildFrames(TMyEvents &events, TMyStickers &stickers)
{
    const TOptions &o = Options();
    frame1 = new TfrmFrame1(events, o.EventsFile, pFrames);
    frame3 = new TfrmFrame3(stickers, pFrames);
    frame4 = new TfrmFrame4(*m_notes, o.NotesFile, pFrames);
    frame6 = new TfrmFrame6(*m_categories, *m_contacts, o.LastPersCat, o.LastPersLst, pFrames);
    // The contacts page saves as it goes: a file that could not be read must not be written over.
    frame6->setEnabled(m_contactsLoaded);
    frame7 = new TfrmFrame7(*m_passwords, o.LastPassCat, o.LastPassLst, pFrames);
    // Reads the path and passKdf at the moment of saving, so a passKdf changed after construction
    // counts.
    frame7->saveList = [this] { return m_passwords->SaveToFile(Options().PassFile, passKdf); };

    struct PageButton {
        // A reference to the member pointer, so the loop below sets cmdo1 and the others through
        // it even though the table is const.
        QToolButton *&button;
        const char *name;
        QString caption;
        TManagerFrame *frame;
        QIcon icon;
    };
    // The order of the rows must match the Page enum, because a row's position becomes both its
    // page number and its index in the stack.
    const PageButton pages[] = {
        {cmdo1, "cmdo1", Lang("events", "Events"), frame1,
            ThemeIcon("x-office-calendar", QLatin1Char('E'), QColor(0x1565c0))},
        {cmdo3, "cmdo3", Lang("events", "Stickers"), frame3,
            ThemeIcon("accessories-text-editor", QLatin1Char('S'), QColor(0xf9a825))},
        {cmdo4, "cmdo4", Lang("events", "Notes"), frame4,
            ThemeIcon("text-x-generic", QLatin1Char('N'), QColor(0x2e7d32))},
        {cmdo5, "cmdo5", Lang("events", "Contacts"), frame6,
            ThemeIcon("x-office-address-book", QLatin1Char('C'), QColor(0x6a1b9a))},
        {cmdo7, "cmdo7", QStringLiteral("Passwords"), frame7,
            ThemeIcon("dialog-password", QLatin1Char('P'), QColor(0xc62828))},
    };

    auto *bar = NamedControl<QFrame>(this, "pLeft");
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setBackgroundRole(QPalette::Dark);
    bar->setAutoFillBackground(true);
    auto *barLayout = new QVBoxLayout(bar);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const PageButton &p : pages) {
        p.button = NamedControl<QToolButton>(bar, p.name);
        p.button->setText(p.caption);
        p.button->setIcon(p.icon);
        p.button->setIconSize(QSize(32, 32));
        p.button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        p.button->setCheckable(true);
        p.button->setAutoRaise(true);
        p.button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The buttons can be reached with Tab, but a mouse click leaves the keyboard focus where
        // it was.
        p.button->setFocusPolicy(Qt::TabFocus);
        barLayout->addWidget(p.button);
        group->addButton(p.button);
        // The count before appending is the new page's number: at the Notes row two buttons are
        // already listed, which gives 2, PageNotes. The addWidget() below puts the frame at the
        // same index of the stack.
        const Page page = Page(m_pageButtons.size());
        m_pageButtons << p.button;
        pFrames->addWidget(p.frame);
        connect(p.button, &QToolButton::clicked, this, [this, page] { showPage(page); });
        p.frame->setGridLines(Options().GridLines);
    }
    barLayout->addStretch();
    cmdClose = NamedControl<QPushButton>(bar, "cmdClose", QStringLiteral("&Close"));
    cmdClose->setDefault(true);
    barLayout->addWidget(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(pFrames, 1);

    // A page that cannot fill itself opens with what it has.
    try {
        frame1->RefreshEventsList();
        frame4->RefreshNotes();
    } catch (const Error &) {
    }
}

void TfrmTask::showPage(Page page)
{
    // The page must be one of the enum's values: value() gives a null button for an index outside
    // the list. The exclusive group releases the button pressed before, and setChecked() does not
    // emit clicked, so this does not call itself again.
    pFrames->setCurrentIndex(int(page));
    m_pageButtons.value(int(page))->setChecked(true);
}

TfrmTask::Page TfrmTask::currentPage() const
{
    return Page(pFrames->currentIndex());
}

void TfrmTask::keyPressEvent(QKeyEvent *event)
{
    // Both Enter keys close the window by accept(), which saves. Other keys go to QDialog, whose
    // Escape handling rejects and so also reaches done().
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmTask::done(int result)
{
    // accept() and reject() both end here. Saving comes before the base call, while the window and
    // its pages are still in place.
    saveOnClose();
    QDialog::done(result);
}

void TfrmTask::saveOnClose()
{
    if (m_saved)
        return;
    // Set before the work, not after it: processEvents() below can deliver another request to
    // close, and that nested call must return at once instead of saving again.
    m_saved = true;
    TOptions &o = Options();
    if (m_notesLoaded)
        Reported([&] { m_notes->SaveToFile(o.NotesFile); });
    if (m_contactsLoaded) {
        // Contacts and categories go to the same file in two separate steps, so a failure of the
        // first does not keep the second from being tried.
        Reported([&] { m_contacts->SaveToFile(o.ContactsFile, *m_categories); });
        Reported([&] { m_categories->SaveToFile(o.ContactsFile); });
    }
    // Needs no loaded flag, since this window did not read the stickers; it holds a reference to a
    // list that must outlive it.
    Reported([&] { m_stickers.SaveToFile(o.StickersFile); });
    QCoreApplication::processEvents();
    // A locked or damaged list is never written: only an open one can have changed.
    if (m_passwords->IsOpen() && m_passwords->Changed() && !m_passwords->SaveToFile(o.PassFile, passKdf))
        ReportError(QStringLiteral("Unable to write to %1").arg(o.PassFile));
    // These are the same options buildFrames() passes to the two pages, so the next window starts
    // from these selections.
    o.LastPersCat = frame6->lastCategory();
    o.LastPersLst = frame6->lastContact();
    o.LastPassCat = frame7->lastCategory();
    o.LastPassLst = frame7->lastEntry();
    try {
        SaveSettings();
    } catch (const Error &) {
        // The last selections are a convenience; the settings file stays as it was.
    }
}

void AddEventsManager(TWindowHub &hub, std::function<void(TfrmTask &)> prepare)
{
    // The hub keeps this function, not a window, and prepare moves into it so that it is there for
    // each window made later. An empty prepare is skipped.
    hub.add(QString::fromLatin1(WindowName::Events), [prepare = std::move(prepare)]() -> QWidget * {
        auto *window = new TfrmTask;
        if (prepare)
            prepare(*window);
        return window;
    });
}

} // namespace zt
