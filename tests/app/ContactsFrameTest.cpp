#include "app/ui/ContactsFrame.h"
#include "app/ui/TaskWindow.h"
#include "controls/ui/PlainTextField.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/Categories.h"
#include "organiser/Contacts.h"
#include "organiser/Stickers.h"
#include "organiser/ui/CategoryDialog.h"
#include "organiser/ui/ContactDialog.h"
#include "scheduler/MyEvents.h"
#include "support/Fakes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// Friends (ID 0) holds Smith, a contact with only a first name, and Adams; Work (ID 1) holds
// Brown; Family (ID 2) is empty.
class ContactsPage : public ::testing::Test {
protected:
    ContactsPage()
    {
        Options().ConfirmActions = false;
        for (const char *name : {"Friends", "Work", "Family"})
            categories.AddCategory(QString::fromLatin1(name));
        add("Smith", "John", 0);
        add("Brown", "Anna", 1);
        add("  ", "Zed", 0);
        TMyContactItem &adams = add("Adams", "Carl", 0);
        adams.City = QStringLiteral("Bonn");
        adams.WebPage = QStringLiteral(" example.org ");
        adams.Email = QStringLiteral("carl@example.org");
        adams.Notes = QStringLiteral("met at school");
        adams.Children = QStringLiteral("Ann\nBob");
        adams.Birthday = true;
        adams.BirthdayDate = EncodeDateTime(QDate(1980, 3, 4));
        adams.Anniversary = EncodeDateTime(QDate(2005, 6, 7), QTime(10, 0));
    }
    ~ContactsPage() override { TMessageBox::setNextAnswer(QMessageBox::NoButton); }

    TMyContactItem &add(const char *last, const char *first, int category)
    {
        TMyContactItem &c = contacts.Add();
        c.LastName = QString::fromLatin1(last);
        c.FirstName = QString::fromLatin1(first);
        c.ParentID = category;
        return c;
    }
    std::unique_ptr<TfrmFrame6> page(int lastCategory, int lastContact)
    {
        auto frame = std::make_unique<TfrmFrame6>(categories, contacts, lastCategory, lastContact);
        frame->resize(560, 420);
        frame->show();
        return frame;
    }
    static QStringList rows(const QTreeWidget *list)
    {
        QStringList all;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            all << list->topLevelItem(i)->text(0);
        return all;
    }
    static QString selected(const QTreeWidget *list)
    {
        const auto items = list->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text(0);
    }
    static void select(QTreeWidget *list, const char *text)
    {
        const auto found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text;
        list->setCurrentItem(found.first());
    }
    static QStringList details(const QTableWidget *table)
    {
        QStringList all;
        for (int r = 0; r < table->rowCount(); ++r)
            all << table->item(r, 0)->text() + QLatin1Char('=') + table->item(r, 1)->text();
        return all;
    }

    test::TestData data;
    test::ErrorCapture errors;
    TMyCategory categories;
    TMyContact contacts;
};

} // namespace

TEST_F(ContactsPage, FillsTheChosenCategoryAndContactWithItsDetails)
{
    const auto f = page(0, 3);
    EXPECT_EQ(rows(f->ctvCategory), (QStringList {"Friends", "Work", "Family"}));
    EXPECT_EQ(selected(f->ctvCategory), QStringLiteral("Friends"));
    // A blank last name leaves no leading blank.
    EXPECT_EQ(rows(f->ctvContact), (QStringList {"Smith John", "Zed", "Adams Carl"}));
    EXPECT_EQ(selected(f->ctvContact), QStringLiteral("Adams Carl"));
    EXPECT_EQ(f->pFoot->text(), QStringLiteral("Total : 3  "));
    EXPECT_TRUE(f->cmdContactEdit->isEnabled());
    EXPECT_TRUE(f->cmdCategoryDelete->isEnabled());

    EXPECT_EQ(details(f->lvvDetails),
        (QStringList {"Last Name=Adams", "First Name=Carl", "City=Bonn", "Web Page= example.org ",
            "E-mail=carl@example.org", "Birthday=3/4/1980", "Anniversary=6/7/2005", "Children=Ann Bob"}));
    EXPECT_EQ(f->lvvDetails->item(0, 0)->background().color(), QColor(0xF6, 0xF6, 0xF6));
    EXPECT_NE(f->lvvDetails->item(1, 1)->background().color(), QColor(0xF6, 0xF6, 0xF6));
    EXPECT_EQ(f->lvvDetails->item(2, 1)->background().color(), QColor(0xF6, 0xF6, 0xF6));
    EXPECT_EQ(f->lURL->text(), QStringLiteral("example.org"));
    EXPECT_EQ(f->mNotes->toPlainText(), QStringLiteral("met at school"));

    // Without a birthday and with nothing else, only the names and the anniversary are shown,
    // the anniversary empty when the contact has none.
    select(f->ctvContact, "Smith John");
    EXPECT_EQ(details(f->lvvDetails).size(), 3);
    EXPECT_EQ(details(f->lvvDetails).last(), QStringLiteral("Anniversary="));
    EXPECT_FALSE(f->cmdURL->isEnabled());
    EXPECT_FALSE(f->cmdmail->isEnabled());

    // Another category: its first contact; an empty one: nothing to edit.
    select(f->ctvCategory, "Work");
    EXPECT_EQ(rows(f->ctvContact), QStringList {"Brown Anna"});
    EXPECT_EQ(selected(f->ctvContact), QStringLiteral("Brown Anna"));
    select(f->ctvCategory, "Family");
    EXPECT_TRUE(rows(f->ctvContact).isEmpty());
    EXPECT_EQ(f->pFoot->text(), QStringLiteral("Total : 0  "));
    EXPECT_FALSE(f->cmdContactEdit->isEnabled());
    EXPECT_FALSE(f->cmdContactDelete->isEnabled());
    EXPECT_EQ(f->lvvDetails->rowCount(), 0);
}

TEST_F(ContactsPage, SelectionCarriedToTheNextOpeningOfTheManager)
{
    SaveContactsFile(Options().ContactsFile, contacts, categories);
    Options().LastPersCat = 1;
    Options().LastPersLst = 1;
    TMyEvents events;
    TMyStickers stickers;
    {
        TfrmTask w(events, stickers);
        w.passKdf = TPassKdfParams::Lowest();
        EXPECT_EQ(selected(w.frame6->ctvCategory), QStringLiteral("Work"));
        EXPECT_EQ(selected(w.frame6->ctvContact), QStringLiteral("Brown Anna"));
        // Smith goes; Adams is then the third contact the file holds.
        select(w.frame6->ctvCategory, "Friends");
        select(w.frame6->ctvContact, "Smith John");
        w.frame6->DeleteContact();
        select(w.frame6->ctvContact, "Adams Carl");
        w.reject();
    }
    EXPECT_EQ(Options().LastPersCat, 0);
    EXPECT_EQ(Options().LastPersLst, 2);
    TfrmTask again(events, stickers);
    again.passKdf = TPassKdfParams::Lowest();
    EXPECT_EQ(selected(again.frame6->ctvCategory), QStringLiteral("Friends"));
    EXPECT_EQ(selected(again.frame6->ctvContact), QStringLiteral("Adams Carl"));
    EXPECT_EQ(again.contacts().Count(), 3);
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ContactsPage, DeleteAsksOnlyWhenConfirmActionsIsOn)
{
    struct Case {
        bool confirm;
        QMessageBox::StandardButton answer;
        bool deleted;
    };
    const Case cases[] = {
        {true, QMessageBox::Cancel, false}, {true, QMessageBox::Ok, true},
        {false, QMessageBox::Cancel, true}, // not asked: the answer is never used
    };
    for (const Case &k : cases) {
        TMyContact list;
        list.Add().LastName = QStringLiteral("Only");
        TfrmFrame6 f(categories, list, 0, 0);
        Options().ConfirmActions = k.confirm;
        TMessageBox::setNextAnswer(k.answer);
        f.cmdContactDelete->click();
        EXPECT_EQ(list.Count(), k.deleted ? 0 : 1) << k.confirm << " " << k.answer;
        EXPECT_EQ(rows(f.ctvContact).size(), k.deleted ? 0 : 1);
        TMessageBox::setNextAnswer(QMessageBox::NoButton);
    }
}

TEST_F(ContactsPage, AddAndEditThroughTheEditor)
{
    const auto f = page(1, -1);
    f->runContactDialog = [](TfrmTavrelContactDetails &d) {
        EXPECT_TRUE(d.newMode());
        EXPECT_EQ(d.ctvCategory->currentText(), QStringLiteral("Work"));
        d.LastName->setText(QStringLiteral("Green"));
        d.FirstName->setText(QStringLiteral("Gil"));
        d.cmdSave->click();
        return d.result() == QDialog::Accepted;
    };
    QTest::keyClick(f->ctvContact, Qt::Key_Insert);
    ASSERT_EQ(contacts.Count(), 5);
    EXPECT_EQ(contacts.Items(4).ParentID, 1);
    EXPECT_EQ(contacts.Items(4).RootID, 3);
    EXPECT_EQ(rows(f->ctvContact), (QStringList {"Brown Anna", "Green Gil"}));
    EXPECT_EQ(selected(f->ctvContact), QStringLiteral("Green Gil"));
    TMyContact saved;
    saved.LoadFromFile(Options().ContactsFile);
    EXPECT_EQ(saved.Count(), 5);

    // Moved to another category in the editor, the contact is shown there.
    f->runContactDialog = [](TfrmTavrelContactDetails &d) {
        EXPECT_FALSE(d.newMode());
        EXPECT_EQ(d.LastName->text(), QStringLiteral("Green"));
        d.ctvCategory->setCurrentText(QStringLiteral("Family"));
        d.cmdSave->click();
        return true;
    };
    QTest::keyClick(f->ctvContact, Qt::Key_Return);
    EXPECT_EQ(contacts.Items(4).ParentID, 2);
    EXPECT_EQ(selected(f->ctvCategory), QStringLiteral("Family"));
    EXPECT_EQ(rows(f->ctvContact), QStringList {"Green Gil"});

    // Nothing to add to without a category.
    TMyCategory none;
    TMyContact empty;
    TfrmFrame6 bare(none, empty, -1, -1);
    bool opened = false;
    bare.runContactDialog = [&](TfrmTavrelContactDetails &) { return opened = true; };
    bare.cmdContactAdd->click();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(bare.cmdCategoryEdit->isEnabled());
}

TEST_F(ContactsPage, CategoryCommands)
{
    const auto f = page(0, 0);
    f->runCategoryDialog = [](TfrmTavrelCategoryDetails &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Category : add new"));
        EXPECT_EQ(d.txtCategory->text(), QStringLiteral("New"));
        d.txtCategory->setText(QStringLiteral("Club"));
        return true;
    };
    f->cmdCategoryAdd->click();
    EXPECT_EQ(rows(f->ctvCategory), (QStringList {"Friends", "Work", "Family", "Club"}));
    EXPECT_EQ(selected(f->ctvCategory), QStringLiteral("Club"));
    TMyCategory saved;
    saved.LoadFromFile(Options().ContactsFile);
    EXPECT_EQ(saved.Count(), 4);
    EXPECT_EQ(saved.Items(3).Text, QStringLiteral("//"));

    select(f->ctvCategory, "Work");
    f->runCategoryDialog = [](TfrmTavrelCategoryDetails &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Work : edit"));
        d.txtCategory->setText(QStringLiteral("Office"));
        return true;
    };
    f->cmdCategoryEdit->click();
    EXPECT_EQ(rows(f->ctvCategory), (QStringList {"Friends", "Office", "Family", "Club"}));

    // Deleting a category takes its contacts with it, and the contacts of the categories after
    // it still find theirs when the file is read again.
    select(f->ctvCategory, "Friends");
    f->cmdCategoryDelete->click();
    EXPECT_EQ(rows(f->ctvCategory), (QStringList {"Office", "Family", "Club"}));
    EXPECT_EQ(rows(f->ctvContact), QStringList {"Brown Anna"});
    SaveContactsFile(Options().ContactsFile, contacts, categories);
    TMyCategory categoriesBack;
    categoriesBack.LoadFromFile(Options().ContactsFile);
    TMyContact contactsBack;
    contactsBack.LoadFromFile(Options().ContactsFile);
    TfrmFrame6 reread(categoriesBack, contactsBack, 0, 0);
    EXPECT_EQ(rows(reread.ctvCategory), (QStringList {"Office", "Family", "Club"}));
    EXPECT_EQ(rows(reread.ctvContact), QStringList {"Brown Anna"});
    EXPECT_EQ(contactsBack.Count(), 1);
}

TEST_F(ContactsPage, SortsAndOpensTheLinks)
{
    test::FakeLauncher launcher;
    const auto f = page(0, 3);
    f->cmdPD->click();
    EXPECT_EQ(rows(f->ctvContact), (QStringList {"Adams Carl", "Smith John", "Zed"}));
    EXPECT_TRUE(f->sortAscending());
    f->cmdPU->click();
    EXPECT_EQ(rows(f->ctvContact), (QStringList {"Zed", "Smith John", "Adams Carl"}));
    EXPECT_EQ(selected(f->ctvContact), QStringLiteral("Adams Carl"));

    EXPECT_FALSE(f->pAdv->isVisible());
    f->cmdAdv->click();
    EXPECT_TRUE(f->pAdv->isVisible());
    f->cmdPhoto->click();
    f->cmdNotes->click();
    EXPECT_TRUE(f->pPhoto->isVisible() && f->pNotes->isVisible());
    f->cmdURL->click();
    f->cmdmail->click();
    ASSERT_EQ(launcher.opened.size(), 2);
    EXPECT_EQ(launcher.opened[0].host(), QStringLiteral("example.org"));
    EXPECT_EQ(launcher.opened[1].toString(), QStringLiteral("mailto:carl@example.org?subject=newmail"));
    f->cmdAdv->click();
    EXPECT_FALSE(f->pAdv->isVisible());
    EXPECT_EQ(contacts.Items(3).WebPage, QStringLiteral(" example.org ")) << "no data changes";

    launcher.urlsOpen = false;
    test::FakeNotifier notices;
    f->cmdmail->click();
    ASSERT_EQ(notices.titles.size(), 1);
    EXPECT_TRUE(notices.titles[0].endsWith(QStringLiteral("Error")));
}
