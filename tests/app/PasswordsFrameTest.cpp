/*
 * Drives the passwords page, TfrmFrame7, inside a real manager window: unlocking, locking again,
 * editing, the details list, the clipboard and opening a location. A typical test writes a
 * password file with writeList(), opens the manager, unlocks the page if there is a master
 * password, acts and closes the window. Ordinary edits reach the file at that close, while a new
 * master password is written at once, so tests read the file at different moments. A password
 * check can end later than the click that starts it, so unlock() waits for the page's signal.
 */
#include "app/ui/PasswordsFrame.h"
#include "app/ui/TaskWindow.h"
#include "compress/TavrelCompressor.h"
#include "controls/ui/PlainTextField.h"
#include "core/Options.h"
#include "core/TextLimits.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/PassList.h"
#include "organiser/Stickers.h"
#include "organiser/ui/CategoryDialog.h"
#include "organiser/ui/PassDetailsDialog.h"
#include "organiser/ui/SecretClipboard.h"
#include "platform/ScreenLock.h"
#include "scheduler/MyEvents.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// Tells the page that the session's screen locked, when the test says so.
class FakeScreenLock final : public ScreenLockWatcher {
public:
    // Installs itself as the watcher of the whole process, so it must exist before a window is
    // opened. The destructor takes it out again, so no pointer to a dead object is left behind.
    FakeScreenLock() { setScreenLockWatcher(this); }
    ~FakeScreenLock() override { setScreenLockWatcher(nullptr); }
    // With ordinary connections in one thread the receivers run inside the emit, so the page has
    // locked by the time this returns and a test can check it on the next line.
    void lockNow() { Q_EMIT locked(); }
};

// Two categories: "Mail" with two entries and "Bank" with one.
void sampleList(TMyPass &list)
{
    // Entries are tied to their category by this id. The list holds five records in all, as
    // categories count too.
    const qint32 mail = list.AddCategory(QStringLiteral("Mail")).ID;
    TMyPassItem &a = list.AddEntry(mail);
    a.Title = QStringLiteral("Work mail");
    a.Location = QStringLiteral("https://mail.example.org");
    a.UserName = QStringLiteral("ann");
    a.Password = QStringLiteral("ann-secret");
    a.Text = QStringLiteral("the office");
    TMyPassItem &b = list.AddEntry(mail);
    // The small first letter matters: "Work mail" comes first in the order of adding and when case
    // counts, and "home mail" only when case is ignored.
    b.Title = QStringLiteral("home mail");
    b.Location = QStringLiteral("imap.example.net");
    b.UserName = QStringLiteral("bob");
    b.Password = QStringLiteral("bob-secret");
    const qint32 bank = list.AddCategory(QStringLiteral("Bank")).ID;
    list.AddEntry(bank).Title = QStringLiteral("Savings");
}

class PasswordsPage : public ::testing::Test {
protected:
    PasswordsPage()
    {
        Options().ConfirmActions = false;
        // The secret clipboard is shared by the tests of this program, and one of them shortens
        // its delay, so each test starts by setting the default again.
        SecretClipboard().setDelay(TSecretClipboard::DefaultDelayMs);
    }
    ~PasswordsPage() override
    {
        TMessageBox::setNextAnswer(QMessageBox::NoButton);
        // A copy still waiting to be cleared would otherwise carry its text and its timer into the
        // next test.
        SecretClipboard().clearNow();
    }

    // The password file with that master password and the sample records.
    void writeList(const QString &passKey, void (*content)(TMyPass &) = sampleList)
    {
        // An empty passKey gives a file that opens without asking. The content is a plain function
        // pointer, so a lambda passed here must capture nothing.
        TMyPass list;
        content(list);
        list.SetPassKey(passKey);
        // The lowest cost of turning a password into a key keeps the tests quick. A failed ASSERT
        // leaves this helper but not the test that called it.
        ASSERT_TRUE(list.SaveToFile(Options().PassFile, TPassKdfParams::Lowest()));
    }
    // The events manager as the menu opens it, on its passwords page.
    std::unique_ptr<TfrmTask> openManager()
    {
        // The window works with the fixture's events and stickers, so it must be gone before the
        // fixture is. Tests see to that by holding it in a local variable.
        auto window = std::make_unique<TfrmTask>(events, stickers);
        // Set before the page is shown, so that later saves by the window also use the low cost.
        window->passKdf = TPassKdfParams::Lowest();
        // isVisible() is true for a part only when its window is shown too, so without this the
        // checks on the panels would fail.
        window->show();
        window->showPage(TfrmTask::PagePasswords);
        return window;
    }
    // Types the password into the lock panel, presses Ok and waits for the check.
    static bool unlock(TfrmFrame7 &page, const QString &typed)
    {
        // The spy must be there before the click, since a check that ended at once would send its
        // signal unseen.
        QSignalSpy done(&page, &TfrmFrame7::unlockFinished);
        page.cPassword->setText(typed);
        QTest::mouseClick(page.cmdOk, Qt::LeftButton);
        // wait() looks for a further signal, so one that has already come must be tested for
        // first, or the wait would run its full ten seconds. Running out of time gives false, the
        // same as a refused password.
        if (done.isEmpty() && !done.wait(10000))
            return false;
        return done.first().first().toBool();
    }
    static QStringList rows(const QTreeWidget *list, int column = 0)
    {
        QStringList all;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            all << list->topLevelItem(i)->text(column);
        return all;
    }
    static QString selected(const QTreeWidget *list, int column = 0)
    {
        // An empty result means that nothing is selected. The entry list has its titles in column
        // 1, so callers pass that column for it.
        const auto items = list->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text(column);
    }
    static void select(QTreeWidget *list, const QString &text, int column = 0)
    {
        const auto found = list->findItems(text, Qt::MatchExactly, column);
        // Insisting on one match catches both a missing row and two rows with the same text, where
        // the first would be taken silently.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.first());
    }
    static QString clipboardText() { return QApplication::clipboard()->text(); }

    // The fakes are built before a test opens a window and destroyed after that window has gone,
    // so the page finds them in place for its whole life.
    test::TestData data;
    test::ErrorCapture errors;
    test::FakeLauncher launcher;
    FakeScreenLock screenLock;
    TMyEvents events;
    TMyStickers stickers;
};

} // namespace

// An entry whose title has two lines and whose text is ten megabytes of lines.
void longTexts(TMyPass &list)
{
    TMyPassItem &e = list.AddEntry(list.AddCategory(QStringLiteral("Notes")).ID);
    e.Title = QStringLiteral("first\r\nsecond");
    // One line is 18 characters with its break, so this makes 18 x 550,000 = 9,900,000 characters.
    // A page that put the whole text into a row or hint would fail the checks on their size.
    e.Text = QStringLiteral("a line of a text\r\n").repeated(550000);
}

TEST_F(PasswordsPage, RowsShowTheFirstLineOfATextAndItsHintADisplaySizedPart)
{
    // With an empty master password the page opens by itself, so the rows can be read without
    // unlock().
    writeList(QString(), longTexts);
    const auto w = openManager();
    TfrmFrame7 &page = *w->frame7;
    EXPECT_EQ(rows(page.ctvCategory), QStringList {"Notes"});
    EXPECT_EQ(rows(page.lvcList, 1), QStringList {"first"});
    EXPECT_EQ(rows(page.lvcList, 2), QStringList {"a line of a text"});
    EXPECT_EQ(rows(page.lvcInfo, 1), (QStringList {"first", "a line of a text"}));
    EXPECT_LE(page.lvcInfo->toolTip().size(), kShownTextMaxLength + 2);
}

TEST_F(PasswordsPage, AsksEachTimeTheManagerOpensAndIgnoresBlanksAroundThePassword)
{
    writeList(QStringLiteral("open sesame"));
    // Each pass opens a new window and destroys it at its end, so the second pass also shows that
    // an earlier unlocking does not carry over. The second text has spaces before the password and
    // a tab after it.
    for (const char *typed : {"open sesame", "  open sesame\t"}) {
        SCOPED_TRACE(typed);
        const auto w = openManager();
        TfrmFrame7 &page = *w->frame7;
        EXPECT_TRUE(page.pEnter->isVisible());
        EXPECT_FALSE(page.pMain->isVisible());
        EXPECT_EQ(page.cPassword->echoMode(), QLineEdit::Password);

        // The check runs on its own thread under a busy cursor; the window goes on.
        QSignalSpy done(&page, &TfrmFrame7::unlockFinished);
        page.cPassword->setText(QString::fromLatin1(typed));
        QTest::keyClick(page.cPassword, Qt::Key_Return);
        EXPECT_TRUE(w->isVisible()) << "Enter in the field does not close the manager";
        // The check may already be over when keyClick() returns, so its outward signs are looked
        // at only while it still runs.
        if (page.isChecking()) {
            ASSERT_TRUE(QApplication::overrideCursor());
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            EXPECT_FALSE(page.cmdOk->isEnabled());
        }
        ASSERT_TRUE(!done.isEmpty() || done.wait(10000));
        EXPECT_TRUE(done.first().first().toBool());
        // A null pointer here means that the page took back the busy cursor it had set. One left
        // over would stay on for the whole program.
        EXPECT_FALSE(QApplication::overrideCursor());
        EXPECT_TRUE(page.pMain->isVisible());
        EXPECT_FALSE(page.pEnter->isVisible());
        // The typed password must not stay in the field once it has been accepted.
        EXPECT_TRUE(page.cPassword->text().isEmpty());
        EXPECT_EQ(rows(page.ctvCategory), (QStringList {"Mail", "Bank"}));
        EXPECT_EQ(page.pCatFoot->text(), QStringLiteral(" Total : 2 "));
        // Unlocking is no edit. If it counted as one, merely looking at the list would lead to a
        // write.
        EXPECT_FALSE(w->passwords().Changed());
    }
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PasswordsPage, WrongPasswordWarnsAndChangesNothing)
{
    writeList(QStringLiteral("right"));
    // The raw bytes are compared, because a file saved again could hold the same records and still
    // differ.
    const QByteArray before = data.dir().read(QStringLiteral("passlist.ztf"));
    {
        const auto w = openManager();
        TfrmFrame7 &page = *w->frame7;
        TMessageBox::setNextAnswer(QMessageBox::Ok);
        // The answer is prepared beforehand because the warning comes up while the helper waits.
        EXPECT_FALSE(unlock(page, QStringLiteral("wrong")));
        EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Wrong Password"));
        EXPECT_TRUE(page.pEnter->isVisible());
        EXPECT_FALSE(page.pMain->isVisible());
        // The button, disabled during a check, must come back so that another password can be
        // tried.
        EXPECT_TRUE(page.cmdOk->isEnabled());
        EXPECT_EQ(w->passwords().State(), TMyPass::TState::Locked);
        EXPECT_EQ(page.ctvCategory->topLevelItemCount(), 0);
        w->close();
    }
    // The comparison stands outside the block so that it also covers what closing and destroying
    // the window might write.
    EXPECT_EQ(data.dir().read(QStringLiteral("passlist.ztf")), before);
}

TEST_F(PasswordsPage, EmptyMasterPasswordOpensAtOnce)
{
    writeList(QString());
    // There is no signal to wait for here: the page is already open when the helper returns.
    const auto w = openManager();
    TfrmFrame7 &page = *w->frame7;
    EXPECT_TRUE(page.pMain->isVisible());
    EXPECT_FALSE(page.pEnter->isVisible());
    // Locking has nothing to hide behind.
    screenLock.lockNow();
    EXPECT_TRUE(page.pMain->isVisible());
}

TEST_F(PasswordsPage, AnOlderPlainListAsksTooAndIsWrittenProtected)
{
    // The older form is compressed text whose first line is the master password itself, followed
    // by one line for each record with its fields set apart by |TAVREL|. This file holds one
    // record, "Mail".
    data.dir().write(QStringLiteral("passlist.ztf"),
        TTavrelCompressor().compressText(
            "plain pw\r\nMail|TAVREL|-1|TAVREL|3|TAVREL|0|TAVREL|//|TAVREL|//|TAVREL|"
            "//|TAVREL|//|TAVREL|//|TAVREL|0|TAVREL|\r\n"));
    {
        const auto w = openManager();
        TfrmFrame7 &page = *w->frame7;
        EXPECT_TRUE(page.pEnter->isVisible());
        TMessageBox::setNextAnswer(QMessageBox::Ok);
        // The first word of the password alone is refused: the whole line has to match.
        EXPECT_FALSE(unlock(page, QStringLiteral("plain")));
        // The blanks around it are dropped, while the one between the two words counts.
        ASSERT_TRUE(unlock(page, QStringLiteral(" plain pw ")));
        EXPECT_EQ(rows(page.ctvCategory), QStringList {"Mail"});
        w->close();
    }
    // Nothing was edited, yet the file has changed its form: opening an older list is reason
    // enough to write it on closing.
    EXPECT_EQ(ClassifyPassFile(Options().PassFile), TPassFileForm::Protected);
    TMyPass read;
    read.LoadFromFile(Options().PassFile);
    ASSERT_TRUE(read.Unlock(QStringLiteral("plain pw")));
    EXPECT_EQ(read.Count(), 1);
}

TEST_F(PasswordsPage, ADamagedFileIsToldOnThePageAndLeftAsItIs)
{
    data.dir().write(QStringLiteral("passlist.ztf"), QByteArray("ZTPWLISTbroken"));
    {
        const auto w = openManager();
        TfrmFrame7 &page = *w->frame7;
        EXPECT_TRUE(page.pEnter->isVisible());
        // With the field and the button both off, no password can be tried on a file that cannot
        // be read.
        EXPECT_FALSE(page.cmdOk->isEnabled());
        EXPECT_FALSE(page.cPassword->isEnabled());
        EXPECT_TRUE(page.lblPassword->text().contains(QStringLiteral("damaged")));
        w->close();
    }
    // The file must keep its bytes after the window closes. Writing the empty list in memory over
    // it would destroy whatever could still be rescued.
    EXPECT_EQ(data.dir().read(QStringLiteral("passlist.ztf")), QByteArray("ZTPWLISTbroken"));
}

TEST_F(PasswordsPage, MasterPasswordSetOnAnEmptyListIsKeptAcrossARestart)
{
    {
        const auto w = openManager();
        TfrmFrame7 &page = *w->frame7;
        ASSERT_TRUE(page.pMain->isVisible()) << "no file: no master password";
        page.cmdAdv->click();
        ASSERT_TRUE(page.pAdv->isVisible());

        // A wrong old password or a repeat that differs changes nothing.
        const struct {
            const char *old, *fresh, *repeat;
        } refused[] = {{"x", "new", "new"}, {"", "new", "other"}};
        // A new list has an empty old password, so "x" fails on the old one although the new ones
        // agree. The second case has the right old password and fails because "new" and "other"
        // differ.
        for (const auto &r : refused) {
            page.cPass1->setText(QString::fromLatin1(r.old));
            page.cPass2->setText(QString::fromLatin1(r.fresh));
            page.cPass3->setText(QString::fromLatin1(r.repeat));
            TMessageBox::setNextAnswer(QMessageBox::Ok);
            page.cmdPassSave->click();
            EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Mismatch or wrong data"));
            // A refused attempt must not count as a change, or closing the manager would write the
            // list.
            EXPECT_FALSE(w->passwords().Changed());
        }

        page.cPass1->clear();
        // The repeat below has no blanks, so the two fields agree only if both are trimmed before
        // they are compared. The stored password is then "kept".
        page.cPass2->setText(QStringLiteral("  kept  "));
        page.cPass3->setText(QStringLiteral("kept"));
        QTest::keyClick(page.cPass3, Qt::Key_Return); // saves, and the manager stays
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->passwords().Changed()) << "a new master password is written at once";
        // The window is still open at this point, so it is the Save button and not the close that
        // wrote the file.
        EXPECT_EQ(ClassifyPassFile(Options().PassFile), TPassFileForm::Protected);
        EXPECT_EQ(w->passwords().PassKey(), QStringLiteral("kept"));
        EXPECT_FALSE(page.pAdv->isVisible());
        // The new password must not be left readable in a field after it has been stored.
        EXPECT_TRUE(page.cPass2->text().isEmpty());
        w->close();
    }
    // The block above has destroyed the first window, so this one can know the password only
    // through the file.
    const auto w = openManager();
    TfrmFrame7 &page = *w->frame7;
    EXPECT_TRUE(page.pEnter->isVisible()) << "asks after the restart";
    EXPECT_TRUE(unlock(page, QStringLiteral("kept")));
}

TEST_F(PasswordsPage, ANewMasterPasswordIsWrittenAtOnceWithItsBackup)
{
    writeList(QStringLiteral("leaked"));
    // A backup an earlier run kept, under the password now leaked.
    data.dir().write(QStringLiteral("passlist.ztf.bak"), data.dir().read(QStringLiteral("passlist.ztf")));
    // Loads the file into a new list at each call, so the answer depends on the bytes on disk and
    // not on the list the page holds open.
    const auto opensWith = [](const QString &file, const char *password) {
        TMyPass list;
        list.LoadFromFile(file);
        return list.Unlock(QString::fromLatin1(password));
    };
    const QString bak = Options().PassFile + QStringLiteral(".bak");
    // Makes sure that the old password does open the backup at the start. Without this, the later
    // check that it no longer does would prove nothing.
    ASSERT_TRUE(opensWith(bak, "leaked"));

    const auto w = openManager();
    TfrmFrame7 &page = *w->frame7;
    ASSERT_TRUE(unlock(page, QStringLiteral("leaked")));
    page.cmdAdv->click();
    page.cPass1->setText(QStringLiteral("leaked"));
    page.cPass2->setText(QStringLiteral("fresh"));
    page.cPass3->setText(QStringLiteral("fresh"));
    page.cmdPassSave->click();
    // Written before the manager closes, and the page says what became of the backup.
    EXPECT_FALSE(w->passwords().Changed());
    // Both files must refuse the old password and accept the new one. A backup left as it was
    // would still give the records to whoever knows the leaked password.
    for (const QString &file : {Options().PassFile, bak}) {
        EXPECT_FALSE(opensWith(file, "leaked")) << file.toStdString();
        EXPECT_TRUE(opensWith(file, "fresh")) << file.toStdString();
    }
    EXPECT_TRUE(page.lblPassNote->isVisible());
    EXPECT_TRUE(page.lblPassNote->text().contains(QStringLiteral("passlist.ztf.bak")));
    EXPECT_TRUE(page.lblPassNote->text().contains(QStringLiteral("old password opens neither")));
}

TEST_F(PasswordsPage, ConfirmedCommandsAskFirst)
{
    writeList(QString());
    Options().ConfirmActions = true;
    const auto w = openManager();
    TfrmFrame7 &page = *w->frame7;
    const struct {
        QAbstractButton *button;
        const char *asked;
    } cases[] = {{page.cmdCatDel, "Delete?"}, {page.cmdDel, "Delete?"}, {page.cmdPassReset, "Reset?"},
        {page.cmdPassSave, "Save?"}};
    page.cmdAdv->click();
    for (const auto &c : cases) {
        // The typed text serves as a probe: if a cancelled Reset or Save went ahead, the field
        // would not keep it.
        page.cPass1->setText(QStringLiteral("typed"));
        TMessageBox::setNextAnswer(QMessageBox::Cancel);
        c.button->click();
        EXPECT_EQ(TMessageBox::lastAnsweredText(), QString::fromLatin1(c.asked));
        EXPECT_EQ(page.cPass1->text(), QStringLiteral("typed"));
    }
    // All five sample records, two categories and three entries, are still there.
    EXPECT_EQ(w->passwords().Count(), 5);
    EXPECT_FALSE(w->passwords().Changed());
}

TEST_F(PasswordsPage, DeletingACategoryDropsItsEntriesAtTheNextSave)
{
    writeList(QStringLiteral("pw"));
    {
        const auto w = openManager();
        TfrmFrame7 &page = *w->frame7;
        ASSERT_TRUE(unlock(page, QStringLiteral("pw")));
        select(page.ctvCategory, QStringLiteral("Mail"));
        page.cmdCatDel->click();
        EXPECT_EQ(rows(page.ctvCategory), QStringList {"Bank"});
        // The deleted category was the selected one, so the page moves to the one left and lists
        // its entry.
        EXPECT_EQ(rows(page.lvcList, 1), QStringList {"Savings"});
        EXPECT_TRUE(w->passwords().Changed());
        // Closing is what writes the change. The file is read after the block, once the window is
        // gone.
        w->close();
    }
    TMyPass read;
    read.LoadFromFile(Options().PassFile);
    ASSERT_TRUE(read.Unlock(QStringLiteral("pw")));
    // Of the five records, "Mail" and its two entries are gone. Had the entries been kept without
    // their category, four would be read.
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Items(0).Title, QStringLiteral("Bank"));
    EXPECT_EQ(read.Items(1).Title, QStringLiteral("Savings"));
}

TEST_F(PasswordsPage, ListsDetailsAndSortingFollowTheSelection)
{
    writeList(QString());
    const auto w = openManager();
    TfrmFrame7 &page = *w->frame7;
    EXPECT_EQ(selected(page.ctvCategory), QStringLiteral("Mail")) << "the first when none is remembered";
    EXPECT_EQ(page.pItemHead->text(), QStringLiteral(" Mail"));
    EXPECT_EQ(rows(page.lvcList, 1), (QStringList {"Work mail", "home mail"}));
    EXPECT_EQ(page.pListFoot->text(), QStringLiteral(" Total : 2  "));
    EXPECT_EQ(selected(page.lvcList, 1), QStringLiteral("Work mail"));

    // Details: non-blank rows only, the password masked, never in a hint.
    QStringList details;
    for (int i = 0; i < page.lvcInfo->topLevelItemCount(); ++i)
        details << page.lvcInfo->topLevelItem(i)->text(0) + QLatin1Char('=')
                + page.lvcInfo->topLevelItem(i)->text(1);
    // The mask has eight stars while the password has ten characters, so it does not give the
    // length away.
    EXPECT_EQ(details,
        (QStringList {"Title=Work mail", "Location=https://mail.example.org", "User Name=ann",
            "Password=********", "Text=the office"}));
    EXPECT_EQ(page.lvcInfo->toolTip(), QStringLiteral("the office"));
    // Both sample passwords contain "secret", so one search covers them for each widget in the
    // window.
    for (QWidget *widget : w->findChildren<QWidget *>())
        EXPECT_FALSE(widget->toolTip().contains(QStringLiteral("secret")))
            << widget->objectName().toStdString();

    // A click on a header sorts without regard to case; again, the other way.
    page.lvcList->header()->sectionClicked(1);
    // With case counted, the capital W would come before the small h, and this first click would
    // leave the order as it was.
    EXPECT_EQ(rows(page.lvcList, 1), (QStringList {"home mail", "Work mail"}));
    page.lvcList->header()->sectionClicked(1);
    EXPECT_EQ(rows(page.lvcList, 1), (QStringList {"Work mail", "home mail"}));

    // A double click on the splitter folds the categories away, and another brings them back.
    QSplitterHandle *handle = page.splMain->handle(1);
    // handle(1) is the one between the first two panes; QSplitter keeps handle 0 hidden. A folded
    // pane has the size 0.
    QTest::mouseDClick(handle, Qt::LeftButton);
    EXPECT_EQ(page.splMain->sizes().value(0), 0);
    QTest::mouseDClick(handle, Qt::LeftButton);
    EXPECT_GT(page.splMain->sizes().value(0), 0);

    select(page.ctvCategory, QStringLiteral("Bank"));
    EXPECT_EQ(rows(page.lvcList, 1), QStringList {"Savings"});
    EXPECT_TRUE(page.cmdEdit->isEnabled());

    // The selection goes back to the settings when the manager closes, and comes back.
    const int bankId = page.lastCategory(), savingsId = page.lastEntry();
    // The ids are taken before the close, so the settings are compared with what was selected and
    // not with what the page holds afterwards.
    w->close();
    EXPECT_EQ(Options().LastPassCat, bankId);
    EXPECT_EQ(Options().LastPassLst, savingsId);
    // "Bank" is the second category, and "Mail" is what a page with nothing remembered selects, so
    // this result can only come from the stored ids.
    const auto again = openManager();
    EXPECT_EQ(selected(again->frame7->ctvCategory), QStringLiteral("Bank"));
    EXPECT_EQ(selected(again->frame7->lvcList, 1), QStringLiteral("Savings"));
}

TEST_F(PasswordsPage, DialogsAddAndEditAndChangedFollowsRealChangesOnly)
{
    writeList(QString(), [](TMyPass &) {});
    const auto w = openManager();
    TfrmFrame7 &page = *w->frame7;
    EXPECT_TRUE(page.cmdCatAdd->isEnabled()) << "an empty list can start";
    EXPECT_FALSE(page.cmdAdd->isEnabled());
    EXPECT_FALSE(page.cmdEdit->isEnabled());
    EXPECT_FALSE(page.pCategory->isEnabled());
    EXPECT_EQ(page.pItemHead->text(), QStringLiteral(" ..."));

    QString caption;
    // The hook stands in for running the dialog: it gets the dialog ready built, fills it in and
    // returns the result code, so nothing waits for a user.
    page.runDialog = [&](QDialog &dialog) {
        caption = dialog.windowTitle();
        if (auto *category = qobject_cast<TfrmTavrelCategoryDetails *>(&dialog)) {
            EXPECT_EQ(category->txtCategory->text(), QStringLiteral("New"));
            category->txtCategory->setText(QStringLiteral("Shops"));
        }
        return int(QDialog::Accepted);
    };
    page.cmdCatAdd->click();
    EXPECT_EQ(caption, QStringLiteral("Category : add new"));
    EXPECT_EQ(rows(page.ctvCategory), QStringList {"Shops"});
    EXPECT_TRUE(w->passwords().Changed());

    page.runDialog = [&](QDialog &dialog) {
        caption = dialog.windowTitle();
        // The cast to a reference throws if the page shows another kind of dialog, which ends the
        // test at once.
        auto &entry = dynamic_cast<TfrmTavrelPassDetails &>(dialog);
        EXPECT_TRUE(entry.cTitle->toPlainText().isEmpty());
        entry.cTitle->setPlainText(QStringLiteral("Books"));
        entry.cPassword->setText(QStringLiteral("b00ks"));
        // Enter in a text field applies the dialog.
        entry.show();
        QTest::keyClick(entry.cText, Qt::Key_Return);
        // Returns what the dialog itself decided and not a fixed Accepted. If Enter did not apply
        // the dialog, no entry would be added and the checks below would fail.
        return entry.result();
    };
    page.cmdAdd->click();
    EXPECT_EQ(caption, QStringLiteral(" Shops : add new"));
    EXPECT_EQ(rows(page.lvcList, 1), QStringList {"Books"});
    ASSERT_TRUE(page.pCategory->isEnabled());

    // Saved, then opened and applied as it is: nothing to write.
    ASSERT_TRUE(w->passwords().SaveToFile(Options().PassFile, TPassKdfParams::Lowest()));
    // The save has cleared Changed(), so the check after the double click sees only what this
    // dialog did. Accepting it with the same values must leave the list unchanged.
    page.runDialog = [&](QDialog &dialog) {
        caption = dialog.windowTitle();
        auto &entry = dynamic_cast<TfrmTavrelPassDetails &>(dialog);
        EXPECT_EQ(entry.cPassword->text(), QStringLiteral("b00ks"));
        EXPECT_EQ(entry.cPassword->echoMode(), QLineEdit::Password);
        entry.chkPass->setChecked(true);
        // The password starts masked and shows in clear only once the box is ticked.
        EXPECT_EQ(entry.cPassword->echoMode(), QLineEdit::Normal);
        return int(QDialog::Accepted);
    };
    const QPoint row = page.lvcList->visualItemRect(page.lvcList->topLevelItem(0)).center();
    QTest::mouseClick(page.lvcList->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(page.lvcList->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(caption, QStringLiteral(" Shops : edit"));
    EXPECT_FALSE(w->passwords().Changed());

    page.runDialog = [](QDialog &dialog) {
        dynamic_cast<TfrmTavrelPassDetails &>(dialog).cUserName->setText(QStringLiteral("reader"));
        return int(QDialog::Accepted);
    };
    page.cmdEdit->click();
    // This time a field really differs, so the same Accepted result does mark the list as changed.
    EXPECT_TRUE(w->passwords().Changed());

    page.cmdDel->click();
    EXPECT_EQ(page.lvcList->topLevelItemCount(), 0);
    EXPECT_EQ(page.pListFoot->text(), QStringLiteral(" Total : 0  "));
}

TEST_F(PasswordsPage, CopiedSecretsAreMarkedAndClearedAfterTheDelay)
{
    writeList(QString());
    const auto w = openManager();
    TfrmFrame7 &page = *w->frame7;
    // The delay is in milliseconds and is set before the first copy. The waits below allow five
    // seconds, so a slow machine does not make the test fail.
    SecretClipboard().setDelay(30);
    page.lvcList->setFocus();

    QTest::keyClick(page.lvcList, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("ann"));
    QTest::keyClick(page.lvcList, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("ann-secret"));
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    // This is the mark that KDE's clipboard manager knows, so that it can leave the text out of
    // its history.
    EXPECT_EQ(mime->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    // The clearing hangs on a timer, and qWaitFor() keeps the event loop running so that the timer
    // can fire.
    EXPECT_TRUE(QTest::qWaitFor([] { return clipboardText().isEmpty(); }, 5000));

    // Something copied meanwhile stays.
    page.cmdCopyPass->click();
    EXPECT_EQ(clipboardText(), QStringLiteral("ann-secret"));
    QApplication::clipboard()->setText(QStringLiteral("mine"));
    // Waits for the clearing to be over and not for a change of text, since the text is expected
    // to stay. Looking at the clipboard too early would prove nothing.
    EXPECT_TRUE(QTest::qWaitFor([] { return !SecretClipboard().pending(); }, 5000));
    EXPECT_EQ(clipboardText(), QStringLiteral("mine"));
}

TEST_F(PasswordsPage, LocksAgainWhenTheScreenLocksAndWhenIdle)
{
    writeList(QStringLiteral("pw"));
    const auto w = openManager();
    TfrmFrame7 &page = *w->frame7;
    ASSERT_TRUE(unlock(page, QStringLiteral("pw")));
    // The second entry is chosen on purpose: the first is selected by default, so finding this one
    // after the next unlock shows that it was remembered.
    select(page.lvcList, QStringLiteral("home mail"), 1);
    page.cmdCopyPass->click();

    // An entry dialog open at that moment goes, and its edit with it.
    page.runDialog = [&](QDialog &dialog) {
        dynamic_cast<TfrmTavrelPassDetails &>(dialog).cTitle->setPlainText(QStringLiteral("lost"));
        // The lock comes while the page is still inside its edit command. The hook then returns
        // Accepted all the same, so the page itself must throw the edit away and not touch an
        // entry of a list that is now locked.
        screenLock.lockNow();
        return int(QDialog::Accepted);
    };
    page.cmdEdit->click();
    EXPECT_FALSE(page.isUnlocked());
    EXPECT_TRUE(page.pEnter->isVisible());
    EXPECT_FALSE(page.pMain->isVisible());
    EXPECT_EQ(page.lvcList->topLevelItemCount(), 0);
    EXPECT_EQ(page.lvcInfo->topLevelItemCount(), 0);
    EXPECT_TRUE(clipboardText().isEmpty()) << "the copied password went with the lock";
    EXPECT_FALSE(w->passwords().Changed());

    // Opened again, the same entry is selected.
    TMessageBox::setNextAnswer(QMessageBox::Ok);
    // A refused attempt in between must not lose the remembered entry.
    EXPECT_FALSE(unlock(page, QStringLiteral("nope")));
    ASSERT_TRUE(unlock(page, QStringLiteral("pw")));
    EXPECT_EQ(selected(page.lvcList, 1), QStringLiteral("home mail"));

    // Shortened to 40 milliseconds only now, since a page unlocked with so short a wait could lock
    // before the earlier checks were done.
    page.setIdleLockInterval(40);
    QTest::keyClick(page.lvcList, Qt::Key_Down); // activity starts the wait afresh
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page.isUnlocked(); }, 5000));
    EXPECT_TRUE(page.pEnter->isVisible());
}

TEST_F(PasswordsPage, LocationOpensOnlyAddressesAndExistingFiles)
{
    writeList(QString());
    const auto w = openManager();
    TfrmFrame7 &page = *w->frame7;
    // No entry is chosen first: "Work mail", selected by default, has the address that is expected
    // below.
    page.cmdDirect->click();
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened.first(), QUrl(QStringLiteral("https://mail.example.org")));
    EXPECT_TRUE(launcher.started.isEmpty());

    // From here the launcher reports failure, so the same click must now tell the user. The
    // attempt is still recorded in the launcher's list, which then holds two.
    launcher.urlsOpen = false;
    page.cmdDirect->click();
    EXPECT_EQ(errors.texts.size(), 1);

    TfrmTavrelPassDetails dialog;
    // This text is neither an address nor a file that exists, and must not be run as a command.
    dialog.cLocation->setPlainText(QStringLiteral("rm -rf ~"));
    dialog.cmdOpenLocation->click();
    // The two entries come from the clicks on the page, so the dialog added none. Its refusal is
    // the second error, after that of the failed address.
    EXPECT_EQ(launcher.opened.size(), 2);
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_EQ(errors.texts.size(), 2);
}
