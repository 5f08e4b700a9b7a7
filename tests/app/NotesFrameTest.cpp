/*
 * Drives the notes page, TfrmFrame4, through its buttons, its tree and the note dialog, and
 * compares the tree lines with the notes in memory and with the notes file. Notes form a tree
 * through ids: a ParentID names the RootID of another note. Deleting one note marks it and its
 * direct children in memory, while the tree and the file leave marked notes out, so the three can
 * rightly give different counts. The dialog is not run by hand: a hook fills in its fields and
 * presses Save.
 */
#include "app/ui/NotesFrame.h"
#include "controls/ui/PlainTextField.h"
#include "core/Options.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/Notes.h"
#include "organiser/ui/NoteDialog.h"
#include "support/Fakes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zt;

namespace {

class NotesPage : public ::testing::Test {
protected:
    NotesPage()
    {
        Options().ConfirmActions = false;
        // RootIDs 2, 3, 4, 5: a top note, its child, its grandchild, and one under a note that
        // does not exist.
        notes.AddNote(QStringLiteral("top"), QStringLiteral("top text"), 0);
        // The last argument is the parent's RootID and not its position: 2 is "top", which stands
        // at position 0. The ids follow the order of adding, so moving one of these calls would
        // change the tree.
        notes.AddNote(QStringLiteral("child"), QStringLiteral("child text"), 2);
        notes.AddNote(QStringLiteral("grandchild"), QString(), 3);
        notes.AddNote(QStringLiteral("orphan"), QString(), 99);
        frame.show();
        frame.RefreshNotes();
    }
    // Drops an answer that a test prepared but did not use, so that it cannot answer a box in the
    // next test.
    ~NotesPage() override { TMessageBox::setNextAnswer(QMessageBox::NoButton); }

    QTreeWidget *tree() const { return frame.ctvNotes; }
    // Each line as its depth in dots and its name, in tree order.
    QStringList lines() const
    {
        QStringList all;
        // The lambda calls itself by name, so it needs a std::function and not auto. A line is
        // added before its children are walked, which gives the order on screen; a line two levels
        // down becomes "..grandchild".
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
            all << QString(depth, QLatin1Char('.')) + item->text(0);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            walk(tree()->topLevelItem(i), 0);
        return all;
    }
    QTreeWidgetItem *line(const char *name) const
    {
        const auto found
            = tree()->findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
        // Gives null when there is no such line and the first one when several share the name, so
        // the names in a test should differ.
        return found.value(0);
    }
    void select(const char *name) { tree()->setCurrentItem(line(name)); }
    QStringList enabled() const
    {
        QStringList on;
        // The result follows the order of this list and not that of the window, and expected lists
        // are written in the same order.
        for (QToolButton *b :
            {frame.cmdAdd, frame.cmdAddSub, frame.cmdEdit, frame.cmdDelete, frame.cmdDeleteAll})
            if (b->isEnabled())
                on << b->objectName();
        return on;
    }
    TMyNotes fileNotes() const
    {
        TMyNotes read;
        read.LoadFromFile(Options().NotesFile);
        return read;
    }
    // The note dialog as the user fills it and presses Save.
    void answerDialog(const QString &name, const QString &text)
    {
        // The values are copied into the hook because it runs later, when a button is clicked, and
        // the references passed to this function may be gone by then.
        frame.runNoteDialog = [=](TfrmTavrelNoteDetail &dialog) {
            dialog.show();
            dialog.txtNoteName->setText(name);
            dialog.txtNoteText->setPlainText(text);
            dialog.cmdSave->click();
        };
    }

    test::TestData data;
    test::ErrorCapture errors;
    TMyNotes notes;
    TfrmFrame4 frame {notes, Options().NotesFile};
};

} // namespace

TEST_F(NotesPage, TreeFollowsParentsAndLeavesOutNotesWithoutAParentLine)
{
    EXPECT_EQ(lines(), (QStringList {"top", ".child", "..grandchild"}));
    // The footer counts the notes held, so the orphan is included although it has no line.
    EXPECT_EQ(frame.pFoot->text(), QStringLiteral("Total : 4  "));
    EXPECT_EQ(enabled(), QStringList {"cmdAdd"});
    EXPECT_TRUE(frame.txtNoteText->toPlainText().isEmpty());
    EXPECT_TRUE(frame.txtNoteText->isReadOnly());

    select("child");
    EXPECT_EQ(enabled(), (QStringList {"cmdAdd", "cmdAddSub", "cmdEdit", "cmdDelete", "cmdDeleteAll"}));
    EXPECT_EQ(frame.txtNoteText->toPlainText(), QStringLiteral("child text"));
    // The value is the position of the selected note in the collection: "child" was added second.
    EXPECT_EQ(CurrentNote, 1);

    // A refresh selects the line at the same place again, its parent opened.
    tree()->collapseAll();
    // With the tree collapsed, the line of "child" is hidden. Selecting it again is therefore not
    // enough: the refresh must also open its parent.
    frame.RefreshNotes();
    ASSERT_TRUE(line("child")->isSelected());
    EXPECT_TRUE(line("top")->isExpanded());
    EXPECT_EQ(frame.txtNoteText->toPlainText(), QStringLiteral("child text"));
}

TEST_F(NotesPage, DeleteMarksTheNoteAndItsChildrenAndSavesTheFile)
{
    select("top");
    // Were the program to ask, this answer would keep the note.
    TMessageBox::setNextAnswer(QMessageBox::Cancel);
    frame.cmdDelete->click();

    EXPECT_TRUE(lines().isEmpty()) << "the grandchild goes with its parent's line";
    EXPECT_TRUE(notes.Items(0).Deleted);
    EXPECT_TRUE(notes.Items(1).Deleted);
    EXPECT_FALSE(notes.Items(2).Deleted) << "one level only";
    EXPECT_EQ(frame.pFoot->text(), QStringLiteral("Total : 4  ")) << "deleted notes still held";
    const TMyNotes read = fileNotes();
    // Of the four notes, "top" and "child" are marked and not written. "grandchild" and "orphan"
    // remain, though neither has a line in the tree.
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Items(0).Name, QStringLiteral("grandchild"));
    EXPECT_EQ(enabled(), QStringList {"cmdAdd"});
}

TEST_F(NotesPage, DeleteAndDeleteAllAskWhenConfirmActionsIsOn)
{
    Options().ConfirmActions = true;
    select("child");
    TMessageBox::setNextAnswer(QMessageBox::Cancel);
    frame.cmdDelete->click();
    EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Delete?"));
    TMessageBox::setNextAnswer(QMessageBox::Cancel);
    frame.cmdDeleteAll->click();
    // Three lines and four notes are what the fixture began with, so neither cancelled command
    // changed anything.
    EXPECT_EQ(lines().size(), 3);
    EXPECT_EQ(notes.Count(), 4);

    TMessageBox::setNextAnswer(QMessageBox::Ok);
    frame.cmdDeleteAll->click();
    EXPECT_EQ(notes.Count(), 0);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(frame.pFoot->text(), QStringLiteral("Total : 0  "));
    // Nothing has saved the notes in this test, so a file here could only have come from Delete
    // all.
    EXPECT_FALSE(QFile::exists(Options().NotesFile)) << "written when the manager closes";
}

TEST_F(NotesPage, AddAddSubAndEditThroughTheNoteDialog)
{
    answerDialog(QStringLiteral("second top"), QStringLiteral("new text"));
    frame.cmdAdd->click();
    EXPECT_EQ(lines(), (QStringList {"top", ".child", "..grandchild", "second top"}));

    select("second top");
    answerDialog(QStringLiteral("under"), QString());
    frame.cmdAddSub->click();
    EXPECT_EQ(lines(), (QStringList {"top", ".child", "..grandchild", "second top", ".under"}));
    // The new notes took positions 4 and 5, and the link between them goes by id.
    EXPECT_EQ(notes.Items(5).ParentID, notes.Items(4).RootID);

    // A line inside a closed parent has an empty rectangle, and clicks on its centre would miss
    // it.
    tree()->expandAll();
    answerDialog(QStringLiteral("renamed"), QStringLiteral("changed text"));
    const QPoint child = tree()->visualItemRect(line("child")).center();
    // An item view takes a double click only after a press on the same line.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, child);
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, child);
    EXPECT_EQ(notes.Items(1).Name, QStringLiteral("renamed"));
    EXPECT_EQ(frame.txtNoteText->toPlainText(), QStringLiteral("changed text"));
    // Four notes from the fixture and two added here. The file is checked with the page still
    // open, so the save cannot come from closing.
    EXPECT_EQ(fileNotes().Count(), 6) << "the dialog saved the notes";
    EXPECT_EQ(frame.pFoot->text(), QStringLiteral("Total : 6  "));
}
