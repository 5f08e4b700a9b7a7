/*
 * Drives the organiser dialogs with simulated keys and button clicks, then checks the dialog
 * result and what reached the collection or the file. A note dialog is given the collection and
 * its path, is put into new or edit mode, and holds the typed values in its own fields until it is
 * applied. The category dialog is checked for its keys and captions, and five dialogs for new
 * records are checked for where typing goes first. The birthday test replaces the clock and the
 * display, so the day counts are fixed and no window is needed.
 */
#include "controls/ui/PlainTextField.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/ui/PlaceholderField.h"
#include "organiser/Birthdays.h"
#include "organiser/Categories.h"
#include "organiser/Contacts.h"
#include "organiser/Notes.h"
#include "organiser/Stickers.h"
#include "organiser/ToDo.h"
#include "organiser/ui/CategoryDialog.h"
#include "organiser/ui/ContactDialog.h"
#include "organiser/ui/NoteDialog.h"
#include "organiser/ui/StickerDetails.h"
#include "organiser/ui/ToDoDetails.h"
#include "platform/Error.h"
#include "support/FakeReminderDisplay.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace zt;

namespace {

// Each test gets a fresh instance, so notes and the file in the temporary folder are not carried
// over from one test to the next.
struct NotesDialog : ::testing::Test {
    test::TempDir dir;
    // Initialised from dir, so it has to stay declared after it.
    QString path = dir.file(QStringLiteral("notes.ini"));
    TMyNotes notes;
};

} // namespace

TEST_F(NotesDialog, EnterInTheTextFieldAppliesNewNote)
{
    notes.AddNote(QStringLiteral("parent"), QString(), 0); // RootID 2
    TfrmTavrelNoteDetail dialog(notes, path);
    // The argument is the RootID of the parent, not its position; it comes back as ParentID 2
    // below.
    dialog.setNewMode(2);
    EXPECT_EQ(dialog.txtNoteName->text(), QStringLiteral("{new}"));
    EXPECT_EQ(dialog.txtNoteText->toPlainText(), QStringLiteral("{new}"));
    dialog.show();
    dialog.txtNoteName->setText(QStringLiteral("child"));
    dialog.txtNoteText->setPlainText(QStringLiteral("line 1"));
    dialog.txtNoteText->setFocus();
    dialog.txtNoteText->moveCursor(QTextCursor::End);
    // Shift+Enter and Ctrl+Enter break the line; only a plain Enter applies.
    QTest::keyClick(dialog.txtNoteText, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(dialog.txtNoteText, QStringLiteral("line 2"));
    QTest::keyClick(dialog.txtNoteText, Qt::Key_Enter, Qt::ControlModifier);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.txtNoteText, Qt::Key_Return);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(notes.Count(), 2);
    // The last break comes from Ctrl+Enter. The plain Enter that applied the dialog added none.
    EXPECT_EQ(notes.Items(1).Text, QStringLiteral("line 1\nline 2\n"));
    EXPECT_EQ(notes.Items(1).ParentID, 2);
    EXPECT_EQ(notes.Items(1).RootID, 3);
    // Loading into a second collection shows that applying also wrote the file, not just the notes
    // in memory.
    TMyNotes saved;
    saved.LoadFromFile(path);
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.Items(1).Name, QStringLiteral("child"));
}

TEST_F(NotesDialog, EditsAndEscapeCloses)
{
    notes.AddNote(QStringLiteral("a"), QStringLiteral("text a"), 0);
    notes.AddNote(QStringLiteral("b"), QStringLiteral("text b"), 0);
    {
        TfrmTavrelNoteDetail dialog(notes, path);
        // Edit mode takes the note's ID, which IDOf gives for a position.
        dialog.setEditMode(notes.IDOf(1));
        EXPECT_EQ(dialog.txtNoteText->toPlainText(), QStringLiteral("text b"));
        dialog.show();
        dialog.txtNoteText->setFocus();
        dialog.txtNoteText->setPlainText(QStringLiteral("changed"));
        QTest::keyClick(dialog.txtNoteText, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // The changed text was only in the field, so Escape leaves the note as it was.
        EXPECT_EQ(notes.Items(1).Text, QStringLiteral("text b"));
    }
    TfrmTavrelNoteDetail dialog(notes, path);
    dialog.setEditMode(notes.IDOf(1));
    dialog.show();
    dialog.txtNoteName->setFocus();
    dialog.txtNoteName->setText(QStringLiteral("renamed"));
    QTest::keyClick(dialog.txtNoteName, Qt::Key_Enter);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // An edit changes the note in place: no note is added, and the RootID stays 3.
    EXPECT_EQ(notes.Count(), 2);
    EXPECT_EQ(notes.Items(1).Name, QStringLiteral("renamed"));
    EXPECT_EQ(notes.Items(1).RootID, 3);
}

TEST_F(NotesDialog, SaveWritesBackToTheNoteWithTheIDWhereverItMoved)
{
    for (const char *name : {"a", "b", "c"})
        notes.AddNote(QString::fromLatin1(name), QString(), 0);
    TfrmTavrelNoteDetail dialog(notes, path);
    dialog.setEditMode(notes.IDOf(2));
    EXPECT_EQ(dialog.txtNoteName->text(), QStringLiteral("c"));
    dialog.txtNoteName->setText(QStringLiteral("c2"));
    EXPECT_EQ(notes.Items(2).Name, QStringLiteral("c")) << "nothing is written before Save";
    // Remove takes the note out altogether, unlike DeleteNote, which only flags it. "c" moves from
    // position 2 to 1, so a dialog that remembered the position would miss it.
    notes.Remove(0);
    dialog.cmdSave->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(notes.Items(0).Name, QStringLiteral("b"));
    EXPECT_EQ(notes.Items(1).Name, QStringLiteral("c2"));

    // A note removed while its dialog is open is not written into another's place.
    dialog.setEditMode(notes.IDOf(1));
    notes.Remove(1);
    dialog.cmdSave->click();
    // The ID no longer matches a note, so the click must neither change "b" nor add the lost note
    // again.
    ASSERT_EQ(notes.Count(), 1);
    EXPECT_EQ(notes.Items(0).Name, QStringLiteral("b"));
    // An ID that no note has is refused with an error when the dialog is set up.
    EXPECT_THROW(dialog.setEditMode(99), Error);
}

TEST(CategoryDialog, EnterAcceptsEscapeCancels)
{
    for (const auto &[key, result] :
        {std::pair {Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}}) {
        // A new dialog for each key keeps the result of one case out of the next.
        TfrmTavrelCategoryDetails dialog;
        dialog.txtCategory->setText(QStringLiteral("Family"));
        dialog.show();
        dialog.txtCategory->setFocus();
        QTest::keyClick(dialog.txtCategory, key);
        EXPECT_EQ(dialog.result(), result);
    }
    EXPECT_EQ(AddCategoryCaption(), QStringLiteral("Category : add new"));
    EXPECT_EQ(EditCategoryCaption(QStringLiteral("Work")), QStringLiteral("Work : edit"));
}

// A new record's dialog opens with the focus on the field a person fills first, and what is
// typed there replaces the placeholder the record starts with.
TEST(NewRecordDialogs, TheFirstFieldHasTheFocusAndTypingReplacesThePlaceholder)
{
    test::TestData data;
    TMyNotes notes;
    TMyToDoItems items;
    TMyStickers stickers;
    TMyCategory categories;
    TMyContact contacts;
    // make builds the dialog only when its case runs, so one dialog at a time competes for the
    // focus. field is the object name by which the widget is found.
    struct Case {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
        const char *field;
    };
    // The lambdas capture by reference, so the collections and data above must outlive this table.
    const Case cases[] = {
        {"note",
            [&] {
                auto d
                    = std::make_unique<TfrmTavrelNoteDetail>(notes, data.dir().file(QStringLiteral("n.ini")));
                // Parent 0 makes it a note at the top level.
                d->setNewMode(0);
                return d;
            },
            "txtNoteName"},
        {"to-do",
            [&] {
                return std::make_unique<TfrmTavrelToDoDetails>(
                    items, data.dir().file(QStringLiteral("t.ini")));
            },
            "txtTodoText"},
        {"sticker",
            [&] { return std::make_unique<TfrmTavrelStickerDetails>(stickers, Options().StickersFile); },
            "txtText"},
        {"category",
            [&] {
                auto d = std::make_unique<TfrmTavrelCategoryDetails>();
                d->txtCategory->setText(Lang("actions", "New")); // as the contacts and passwords pages do
                return d;
            },
            "txtCategory"},
        {"contact",
            [&] {
                return std::make_unique<TfrmTavrelContactDetails>(
                    categories, contacts, Options().ContactsFile);
            },
            "LastName"},
    };
    for (const Case &k : cases) {
        const std::unique_ptr<QDialog> d = k.make();
        d->show();
        d->activateWindow();
        // Qt reports a focus widget only while one of the application's windows is active. Going
        // on without that would send the keys below to a null widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get())) << k.name;
        QWidget *field = d->findChild<QWidget *>(QString::fromLatin1(k.field));
        ASSERT_NE(field, nullptr) << k.name;
        EXPECT_EQ(QApplication::focusWidget(), field) << k.name;
        // The keys go to whatever holds the focus, not to field, as a person's typing would. The
        // exact match afterwards fails if any of the placeholder is left beside "Tea".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Tea"));
        EXPECT_EQ(FieldText(field), QStringLiteral("Tea")) << k.name;
    }
}

TEST(BirthdayList, ShownThroughTheDisplayOrAnInformationBox)
{
    test::TestData data;
    // A date late in December makes the search cross the end of the year.
    test::FakeClock clock(QDateTime(QDate(2024, 12, 20), QTime(10, 0)));
    test::FakeReminderDisplay display;
    QStringList informed;
    auto inform
        = [&](const QString &text, const QString &caption) { informed << caption + QLatin1Char('|') + text; };

    // No contact has been saved yet, so the message goes to inform and the display gets no list.
    ShowBirthdays(display, inform);
    EXPECT_TRUE(display.lists.empty());
    EXPECT_EQ(informed, QStringList({"Information|No dates in nearest future!"}));

    TMyContact contacts;
    // Seen from 20 December, the 25th is 5 days away and 1 January 12 days (11 to the 31st, plus
    // 1). The 19th has just passed and comes round again only after 364 days, so it is left out.
    for (const QDate &born : {QDate(1990, 12, 25), QDate(1990, 1, 1), QDate(1990, 12, 19)}) {
        TMyContactItem &c = contacts.Add();
        c.Birthday = true;
        c.BirthdayDate = EncodeDateTime(born);
    }
    // ShowBirthdays is not handed the contacts, so they have to be in the options' contacts file
    // before the call.
    contacts.SaveToFile(Options().ContactsFile);
    ShowBirthdays(display, inform);
    // Still the one message from the first call: with dates to show, only the display is used.
    EXPECT_EQ(informed.size(), 1);
    ASSERT_EQ(display.lists.size(), 1u);
    const ReminderList &list = display.lists.front();
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].value, QStringLiteral("5"));
    EXPECT_EQ(list.rows[1].value, QStringLiteral("12"));
    EXPECT_EQ(std::make_pair(list.rows[0].day, list.rows[0].month), std::make_pair(25, 12));
    EXPECT_EQ(std::make_pair(list.rows[1].day, list.rows[1].month), std::make_pair(1, 1));
    EXPECT_EQ(list.captionColumn, QStringLiteral("Contact info"));
    EXPECT_EQ(list.valueColumn, QStringLiteral("Days"));
    EXPECT_EQ(list.header, QStringLiteral(" Birthdays : december - january"));
    EXPECT_EQ(list.footer, QStringLiteral(" Total : 2  "));
    // The height follows the number of rows: two rows give 32, on top of the calendar's height and
    // a fixed 60.
    EXPECT_EQ(list.clientHeight, 2 * 16 + display.listCalendarHeight() + 60);
}
