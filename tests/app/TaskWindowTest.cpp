/*
 * Opens the events manager on files in a test folder, changes its collections or presses its keys
 * and buttons, and closes it to see what was written. The fixture saves a small set of notes,
 * categories and contacts beforehand, which the window loads for itself, while events and stickers
 * belong to the fixture and are handed in. Results are read back through new collection objects or
 * as raw bytes, so they show the state on disk and not the window's memory. Further tests cover
 * files that cannot be read and the tray menu's way of opening a single manager.
 */
#include "app/ui/TaskWindow.h"
#include "app/ui/ContactsFrame.h"
#include "app/ui/EventsFrame.h"
#include "app/ui/NotesFrame.h"
#include "app/ui/PasswordsFrame.h"
#include "app/ui/StickersFrame.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "core/ui/DataModule.h"
#include "core/ui/MenuCommands.h"
#include "core/ui/WindowHub.h"
#include "organiser/Categories.h"
#include "organiser/Contacts.h"
#include "organiser/Notes.h"
#include "organiser/PassList.h"
#include "organiser/Stickers.h"
#include "scheduler/MyEvents.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zt;

namespace {

class Manager : public ::testing::Test {
protected:
    // Categories and contacts go into the same file one after the other, so saving the contacts
    // must keep the categories already there. The first test finds one of each.
    Manager()
    {
        TMyNotes notes;
        notes.AddNote(QStringLiteral("kept note"), QString(), 0);
        notes.SaveToFile(o().NotesFile);
        TMyCategory categories;
        categories.AddCategory(QStringLiteral("Friends"));
        categories.SaveToFile(o().ContactsFile);
        TMyContact contacts;
        contacts.Add().LastName = QStringLiteral("Smith");
        contacts.SaveToFile(o().ContactsFile);
    }

    static TOptions &o() { return Options(); }
    // A fresh window, as the menu makes it, with a cheap seal for the password list.
    std::unique_ptr<TfrmTask> open()
    {
        // The window works on the fixture's own events and stickers, which outlive it because a
        // test's locals are destroyed before the fixture's members.
        auto window = std::make_unique<TfrmTask>(events, stickers);
        window->passKdf = TPassKdfParams::Lowest();
        window->show();
        return window;
    }
    // Gives the names in the fixed order of this list. A result with one name also proves that the
    // other four buttons are up.
    QStringList pressedButtons(const TfrmTask &w) const
    {
        QStringList pressed;
        for (QToolButton *b : {w.cmdo1, w.cmdo3, w.cmdo4, w.cmdo5, w.cmdo7})
            if (b->isChecked())
                pressed << b->objectName();
        return pressed;
    }
    // Reads the settings file and not the options in memory, so it shows what closing the window
    // really wrote.
    QString setting(const char *key) const
    {
        return IniFile(o().SettingsFile)
            .readString(QStringLiteral("CONFIGURATION"), QString::fromLatin1(key));
    }

    // Built before the constructor saves its files and destroyed after the other members.
    test::TestData data;
    test::ErrorCapture errors;
    TMyEvents events;
    TMyStickers stickers;
};

} // namespace

TEST_F(Manager, OpensOnTheEventsPageWithTheCollectionsLoaded)
{
    events.Add().Name = QStringLiteral("an event");
    // Set before the window is opened, which is when the page's list is expected to take it over.
    o().GridLines = true;
    const auto w = open();
    EXPECT_TRUE(w->frame1->lvcEvents->showGrid());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Events Manager"));
    EXPECT_EQ(w->currentPage(), TfrmTask::PageEvents);
    EXPECT_EQ(pressedButtons(*w), QStringList {"cmdo1"});
    EXPECT_EQ(w->frame1->lvcEvents->rowCount(), 1);
    EXPECT_EQ(w->notes().Count(), 1);
    EXPECT_EQ(w->frame4->pFoot->text(), QStringLiteral("Total : 1  "));
    EXPECT_EQ(w->categories().Count(), 1);
    EXPECT_EQ(w->contacts().Count(), 1);
    // The fixture writes no password file, and a list without one starts open and not locked.
    EXPECT_TRUE(w->passwords().IsOpen());
    EXPECT_GE(w->width(), 640);
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Manager, EachLeftButtonShowsItsPageAndAloneIsPressed)
{
    const auto w = open();
    // Each row pairs a button, given as a pointer to member, with its page and header. Events
    // comes last because the window already opens on that page: clicking its button first would
    // pass even if the button did nothing.
    const struct {
        QToolButton *TfrmTask::*button;
        QWidget *page;
        const char *header;
    } pages[] = {
        {&TfrmTask::cmdo3, w->frame3, "Stickers"},
        {&TfrmTask::cmdo4, w->frame4, "MY NOTES"},
        {&TfrmTask::cmdo5, w->frame6, "Contacts"},
        {&TfrmTask::cmdo7, w->frame7, "Passwords"},
        {&TfrmTask::cmdo1, w->frame1, "Events"},
    };
    for (const auto &p : pages) {
        QToolButton *button = (*w).*p.button;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(w->pFrames->currentWidget(), p.page) << p.header;
        EXPECT_EQ(pressedButtons(*w), QStringList {button->objectName()});
        EXPECT_EQ(
            p.page->findChild<QLabel *>(QStringLiteral("pHeader"))->text(), QString::fromLatin1(p.header));
    }
}

TEST_F(Manager, EscapeSavesNotesContactsCategoriesStickersAndTheLastSelections)
{
    // None of these four values can be selected, since there is one category, one contact and no
    // password entry. Reading them back unchanged would mean that the selection was not saved.
    o().LastPersCat = 1;
    o().LastPersLst = 2;
    o().LastPassCat = 3;
    o().LastPassLst = 4;
    stickers.Add().Text = QStringLiteral("a sticker");
    // Events are left out of the manager's own saving, so their file must still be missing at the
    // end.
    events.Add().Name = QStringLiteral("not written here");
    auto w = open();
    w->notes().AddNote(QStringLiteral("new note"), QString(), 0);
    w->categories().AddCategory(QStringLiteral("Work"));
    w->contacts().Add().LastName = QStringLiteral("Jones");
    // The key goes to the window itself, and the files must be complete when this call returns.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());

    // Two are expected in each of the next three collections: the one saved by the fixture and the
    // one added above.
    TMyNotes notes;
    notes.LoadFromFile(o().NotesFile);
    EXPECT_EQ(notes.Count(), 2);
    TMyCategory categories;
    categories.LoadFromFile(o().ContactsFile);
    EXPECT_EQ(categories.Count(), 2);
    TMyContact contacts;
    contacts.LoadFromFile(o().ContactsFile);
    EXPECT_EQ(contacts.Count(), 2);
    TMyStickers savedStickers;
    savedStickers.LoadFromFile(o().StickersFile);
    ASSERT_EQ(savedStickers.Count(), 1);
    EXPECT_EQ(savedStickers.Items(0).Text, QStringLiteral("a sticker"));
    // No category 1 when the page was filled: it chose the first and its contact.
    EXPECT_EQ(setting("LastPersCat"), QStringLiteral("0"));
    EXPECT_EQ(setting("LastPersLst"), QStringLiteral("0"));
    // The password list is open (no master password) and empty: nothing is selected.
    EXPECT_EQ(setting("LastPassCat"), QStringLiteral("-1"));
    EXPECT_EQ(setting("LastPassLst"), QStringLiteral("-1"));
    EXPECT_FALSE(QFile::exists(o().EventsFile));

    // Destroying the closed window saves nothing twice.
    QFile::remove(o().NotesFile);
    // The notes file was removed just before, so a second save from the destructor would bring it
    // back.
    w.reset();
    EXPECT_FALSE(QFile::exists(o().NotesFile));
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Manager, EnterClosesAndSavesToo)
{
    const auto w = open();
    w->notes().AddNote(QStringLiteral("by enter"), QString(), 0);
    // Sent to the list and not to the window, so the table must let the key through for the
    // manager to close.
    QTest::keyClick(w->frame1->lvcEvents, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    TMyNotes notes;
    notes.LoadFromFile(o().NotesFile);
    EXPECT_EQ(notes.Count(), 2);
}

TEST_F(Manager, PasswordListIsWrittenOnlyWhenChangedAndNeverWhileLocked)
{
    {
        TMyPass list;
        list.AddCategory(QStringLiteral("Mail"));
        // Saved without a password, so the next window can open the list without being asked for
        // one.
        ASSERT_TRUE(list.SaveToFile(o().PassFile, TPassKdfParams::Lowest()));
    }
    const QByteArray unchanged = data.dir().read(QStringLiteral("passlist.ztf"));
    // The temporary window lives to the end of this statement, so it is both closed and destroyed
    // before the bytes are compared.
    open()->close();
    EXPECT_EQ(data.dir().read(QStringLiteral("passlist.ztf")), unchanged) << "nothing changed";

    {
        const auto w = open();
        w->passwords().AddCategory(QStringLiteral("Bank"));
        w->passwords().SetPassKey(QStringLiteral("secret")); // sets Changed
        w->close();
    }
    // These bytes are the new baseline for the locked case below.
    const QByteArray locked = data.dir().read(QStringLiteral("passlist.ztf"));
    EXPECT_NE(locked, unchanged);
    TMyPass read;
    read.LoadFromFile(o().PassFile);
    // Loading a list that has a password only gets as far as Locked; the entries are counted after
    // unlocking.
    ASSERT_EQ(read.State(), TMyPass::TState::Locked);
    ASSERT_TRUE(read.Unlock(QStringLiteral("secret")));
    // "Mail" from the first file and "Bank" added in the window.
    EXPECT_EQ(read.Count(), 2);

    {
        const auto w = open();
        ASSERT_EQ(w->passwords().State(), TMyPass::TState::Locked);
        // Sets the flag by hand, so that being unchanged cannot be the reason for not writing.
        // Only the lock is left to hold the save back.
        w->passwords().SetChanged();
        w->close();
    }
    EXPECT_EQ(data.dir().read(QStringLiteral("passlist.ztf")), locked);
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Manager, ANotesFileThatCannotBeReadIsToldAndNotWrittenOver)
{
    // A folder in the file's place cannot be read, even by root.
    ASSERT_TRUE(QFile::remove(o().NotesFile));
    // The fixture has already saved a real file under this name, so it has to be removed before
    // the folder can take its place.
    ASSERT_TRUE(QDir().mkdir(o().NotesFile));
    {
        const auto w = open();
        EXPECT_EQ(w->notes().Count(), 0);
        // Gives the window something to save, so a missing guard would show up as a second error.
        w->notes().AddNote(QStringLiteral("would replace the file"), QString(), 0);
        w->close();
    }
    EXPECT_EQ(errors.texts.size(), 1) << "the load's error only: no save was tried";
    EXPECT_TRUE(QFileInfo(o().NotesFile).isDir());
}

TEST_F(Manager, AContactsFileThatCannotBeReadLeavesTheContactsPageDisabled)
{
    ASSERT_TRUE(QFile::remove(o().ContactsFile));
    ASSERT_TRUE(QDir().mkdir(o().ContactsFile));
    {
        const auto w = open();
        // The whole page is switched off, so no contact can be entered that would not be saved.
        EXPECT_FALSE(w->frame6->isEnabled());
        w->close();
    }
    // Categories and contacts both come from this file, yet the failure is told once.
    EXPECT_EQ(errors.texts.size(), 1) << "the load's error only: no save was tried";
    EXPECT_TRUE(QFileInfo(o().ContactsFile).isDir());
}

TEST_F(Manager, TheTrayItemOpensTheManagerAndASecondRequestRaisesTheOpenOne)
{
    TDM dm;
    TWindowHub hub;
    // The function is given each manager the hub makes, and here it sets the cheap seal that
    // open() sets in the other tests.
    AddEventsManager(hub, [](TfrmTask &w) { w.passKdf = TPassKdfParams::Lowest(); });
    test::FakeLauncher launcher;
    test::FakeWindowManager windowManager;
    ConnectMenuCommands(dm, hub, launcher, windowManager);
    ASSERT_TRUE(dm.mnuTask->isEnabled());

    dm.mnuTask->trigger(); // returns with the manager open: the tray stays usable
    // A QPointer turns null when its widget is destroyed, which the last check relies on.
    QPointer<QWidget> first = hub.window(QStringLiteral("events"));
    ASSERT_NE(qobject_cast<TfrmTask *>(first), nullptr);
    dm.mnuTask->trigger();
    EXPECT_EQ(hub.window(QStringLiteral("events")), first.data());
    // The hub gives back one window per name, so a second manager could go unnoticed there.
    // Counting the top level widgets would find it.
    int managers = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        managers += qobject_cast<TfrmTask *>(w) != nullptr;
    EXPECT_EQ(managers, 1);

    qobject_cast<QDialog *>(first)->reject();
    // The hub forgets the window as soon as it closes, though the object itself is deleted later.
    EXPECT_EQ(hub.window(QStringLiteral("events")), nullptr) << "gone once closed";
    // Deferred deletes normally wait for the event loop, which does not run here, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
}
