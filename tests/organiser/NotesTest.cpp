/*
 * Checks how note and category collections are saved to INI files, loaded again, numbered, looked
 * up, deleted and turned into tree lines. The file tests either load a second collection from what
 * the first one saved, or write raw content by hand to see which defaults the loader falls back
 * on. Two numbers must be kept apart: the position, which Items and DeleteNote take, and the
 * RootID, which ParentID refers to. Positions can shift on reopening, because deleted records are
 * not loaded, while the RootID is stored with the note.
 */
#include "organiser/Notes.h"
#include "organiser/Categories.h"
#include "platform/Error.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zt;

namespace {

// Sets the fields directly instead of calling AddNote, which picks the RootID itself. That lets a
// test build duplicate IDs, missing parents or a note that is its own parent.
TMyNote &addNote(TMyNotes &notes, int rootId, int parentId, const QString &name, bool deleted = false)
{
    TMyNote &note = notes.Add();
    note.RootID = rootId;
    note.ParentID = parentId;
    note.Name = name;
    note.Deleted = deleted;
    return note;
}

// The tree as "name<parent line>" per line, for compact expectations.
QStringList treeOf(const TMyNotes &notes)
{
    QStringList out;
    // parent is the index of another output line, not a RootID, and -1 marks a top line.
    for (const TNoteTreeLine &line : BuildNoteTree(notes))
        out << line.Name + QLatin1Char('<') + QString::number(line.parent);
    return out;
}

} // namespace

TEST(NotesFile, EveryFieldRoundTrips)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("notes.ini"));
    TMyNotes notes;
    // The text mixes CRLF with a lone LF, so the stored form must keep the two kinds of line break
    // apart for the comparison below to hold.
    addNote(notes, 2, 0, QStringLiteral("a<b>;#@")).Text = QStringLiteral("line 1\r\nline 2\n<x> ; # @ |");
    addNote(notes, 3, 2, QStringLiteral("child")).Text = QString();
    notes.SaveToFile(path);

    const QByteArray bytes = dir.read(QStringLiteral("notes.ini"));
    EXPECT_TRUE(bytes.contains("[Config]\r\ncount=2\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("[Note1]\r\nName=child\r\nRoot=3\r\nParent=2\r\nText=\r\nDeleted=0\r\n"))
        << bytes.constData();

    TMyNotes back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(back.Items(p).Name, notes.Items(p).Name);
        EXPECT_EQ(back.Items(p).RootID, notes.Items(p).RootID);
        EXPECT_EQ(back.Items(p).ParentID, notes.Items(p).ParentID);
        EXPECT_EQ(back.Items(p).Text, notes.Items(p).Text);
        EXPECT_FALSE(back.Items(p).Deleted);
    }
}

TEST(NotesFile, CountBeyondSectionsAndMissingKeys)
{
    test::TempDir dir;
    // The absent [Note0] is skipped, so the note from [Note1] lands at position 0, with defaults
    // for its missing keys.
    dir.write(QStringLiteral("notes.ini"), "[Config]\r\ncount=2\r\n[Note1]\r\nDeleted=0\r\n");
    TMyNotes notes;
    notes.LoadFromFile(dir.file(QStringLiteral("notes.ini")));
    ASSERT_EQ(notes.Count(), 1);
    EXPECT_EQ(notes.Items(0).Name, QStringLiteral("<new>"));
    EXPECT_EQ(notes.Items(0).RootID, 0);
    EXPECT_EQ(notes.Items(0).ParentID, 0);
    EXPECT_EQ(notes.Items(0).Text, QString());
}

TEST(NotesFile, MissingOrDamagedFilesLoadWithoutNotes)
{
    test::ErrorCapture errors; // the damage is told; here only the defaults matter
    test::TempDir dir;
    TMyNotes notes;
    notes.LoadFromFile(dir.file(QStringLiteral("none.ini")));
    EXPECT_EQ(notes.Count(), 0);

    QByteArray noise;
    // 7919 leaves 239 modulo 256, an odd step, so the bytes run through all 256 values (13, 252,
    // 235 and so on) 16 times. The noise includes zero bytes and is the same on every run.
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919 + 13) % 256);
    dir.write(QStringLiteral("noise.ini"), noise);
    notes.LoadFromFile(dir.file(QStringLiteral("noise.ini")));
    EXPECT_EQ(notes.Count(), 0);

    dir.write(QStringLiteral("bad.ini"), "[Config]\r\ncount=x\r\n[Note0]\r\nDeleted=0\r\n");
    notes.LoadFromFile(dir.file(QStringLiteral("bad.ini")));
    EXPECT_EQ(notes.Count(), 0);
    // A bad number costs only its own field; the note still loads. 9999999999 does not fit a
    // 32-bit int and must become 0, not the 1410065407 that truncation would leave.
    dir.write(QStringLiteral("bad.ini"),
        "[Config]\r\ncount=1\r\n[Note0]\r\nDeleted=0\r\nRoot=abc\r\nParent=9999999999\r\n");
    notes.LoadFromFile(dir.file(QStringLiteral("bad.ini")));
    ASSERT_EQ(notes.Count(), 1);
    EXPECT_EQ(notes.Items(0).RootID, 0);
    EXPECT_EQ(notes.Items(0).ParentID, 0);
}

TEST(NotesFile, SaveFailureNamesTheFile)
{
    test::TempDir dir;
    TMyNotes notes;
    addNote(notes, 2, 0, QStringLiteral("a"));
    dir.write(QStringLiteral("plain-file"), "x"); // a file where the folder should be
    const QString path = dir.file(QStringLiteral("plain-file/notes.ini"));
    try {
        notes.SaveToFile(path);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to %1").arg(path));
    }
}

TEST(NotesFile, DeletedNotesLeaveTheirSectionsOut)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("notes.ini"));
    TMyNotes notes;
    addNote(notes, 2, 0, QStringLiteral("a"));
    addNote(notes, 3, 0, QStringLiteral("b"));
    notes.SaveToFile(path);
    notes.DeleteNote(0);
    // This save must take [Note0] out of a file that already holds it. count stays 2 because it
    // counts positions, deleted ones included, so "b" keeps its section [Note1] and is still
    // reached on loading.
    notes.SaveToFile(path);
    const QByteArray bytes = dir.read(QStringLiteral("notes.ini"));
    EXPECT_TRUE(bytes.contains("count=2"));
    EXPECT_FALSE(bytes.contains("[Note0]"));
    TMyNotes back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0).Name, QStringLiteral("b"));
}

TEST(Notes, LookupByRootIdFindsTheLastNote)
{
    TMyNotes notes;
    addNote(notes, 5, 0, QStringLiteral("first"));
    addNote(notes, 7, 0, QStringLiteral("other"));
    addNote(notes, 5, 0, QStringLiteral("second"));
    // RootID 5 sits at positions 0 and 2, and the later one wins.
    EXPECT_EQ(notes.IndexOfRootID(5), 2);
    EXPECT_EQ(notes.IndexOfRootID(7), 1);
    EXPECT_EQ(notes.IndexOfRootID(6), -1);
}

TEST(Notes, NewRootIdRule)
{
    TMyNotes notes;
    // Numbering starts at 2 in an empty collection, and the parent passed does not affect it. That
    // parent is a RootID, with 0 for the top level.
    EXPECT_EQ(notes.AddNote(QStringLiteral("a"), {}, 0).RootID, 2);
    EXPECT_EQ(notes.AddNote(QStringLiteral("b"), {}, 2).RootID, 3);
    EXPECT_EQ(notes.AddNote(QStringLiteral("c"), {}, 0).RootID, 4);
    EXPECT_EQ(notes.Items(1).ParentID, 2);
    EXPECT_FALSE(notes.Items(2).Deleted);
}

TEST(Notes, NewRootIdAfterDeletionAndReopening)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("notes.ini"));
    TMyNotes notes;
    for (const char *name : {"a", "b", "c"})
        notes.AddNote(QString::fromLatin1(name), {}, 0); // 2, 3, 4
    notes.DeleteNote(0);
    notes.SaveToFile(path);

    TMyNotes reopened;
    reopened.LoadFromFile(path);
    ASSERT_EQ(reopened.Count(), 2);
    // Three notes with the new one would give 4, the number of note "c".
    EXPECT_EQ(reopened.AddNote(QStringLiteral("d"), {}, 0).RootID, 5);
}

TEST(Notes, TreeShowsChildrenUnderEveryParentLineAndHidesOrphans)
{
    TMyNotes notes;
    addNote(notes, 2, 0, QStringLiteral("top"));
    addNote(notes, 3, 2, QStringLiteral("child"));
    addNote(notes, 4, 3, QStringLiteral("grandchild"));
    addNote(notes, 5, 9, QStringLiteral("orphan"));
    addNote(notes, 6, 0, QStringLiteral("gone"), true);
    addNote(notes, 7, 6, QStringLiteral("under gone"));
    addNote(notes, 8, 0, QStringLiteral("second top"));
    addNote(notes, 9, -1, QStringLiteral("negative parent"));
    addNote(notes, 10, 10, QStringLiteral("own parent"));
    EXPECT_EQ(treeOf(notes), QStringList({"top<-1", "second top<-1", "child<0", "grandchild<2"}));

    const std::vector<TNoteTreeLine> lines = BuildNoteTree(notes);
    EXPECT_EQ(lines[2].RootID, 3);
}

TEST(Notes, ChildBeforeItsParentInTheFileIsNotShown)
{
    TMyNotes notes;
    // RootID 3 has no line yet when this note's turn comes. It is dropped, not added once "child"
    // appears, so stored order matters below the top level.
    addNote(notes, 4, 3, QStringLiteral("grandchild"));
    addNote(notes, 2, 0, QStringLiteral("top"));
    addNote(notes, 3, 2, QStringLiteral("child"));
    EXPECT_EQ(treeOf(notes), QStringList({"top<-1", "child<0"}));
}

TEST(Notes, DeleteMarksChildrenNotGrandchildren)
{
    TMyNotes notes;
    addNote(notes, 2, 0, QStringLiteral("top"));
    addNote(notes, 3, 2, QStringLiteral("child"));
    addNote(notes, 4, 3, QStringLiteral("grandchild"));
    addNote(notes, 5, 0, QStringLiteral("other"));
    // Only flags are set, so all four notes keep their positions. "grandchild" stays unmarked yet
    // leaves the tree, since its parent has no line any more.
    notes.DeleteNote(0);
    EXPECT_TRUE(notes.Items(0).Deleted);
    EXPECT_TRUE(notes.Items(1).Deleted);
    EXPECT_FALSE(notes.Items(2).Deleted);
    EXPECT_FALSE(notes.Items(3).Deleted);
    EXPECT_EQ(treeOf(notes), QStringList({"other<-1"}));
}

TEST(CategoryFile, RoundTripKeepsTheContactSections)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("contacts.ini"));
    // Contacts and categories share one file, so saving categories must leave the contact sections
    // as they were.
    dir.write(QStringLiteral("contacts.ini"),
        "[ContactConfig]\r\ncount=1\r\n[Contact0]\r\nDeleted=0\r\nLastName=Doe\r\n");
    TMyCategory categories;
    categories.AddCategory(QStringLiteral("Family <#1>; @home"));
    categories.AddCategory(QStringLiteral("Work\r\nmore"));
    categories.SaveToFile(path);

    const QByteArray bytes = dir.read(QStringLiteral("contacts.ini"));
    EXPECT_TRUE(bytes.contains("[Contact0]\r\nDeleted=0\r\nLastName=Doe\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("[CategoryConfig]\r\ncount=2\r\n"));
    EXPECT_TRUE(bytes.contains("Root=2\r\nText=//\r\nDeleted=0\r\n"));

    TMyCategory back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(0).Name, QStringLiteral("Family <#1>; @home"));
    EXPECT_EQ(back.Items(1).Name, QStringLiteral("Work\r\nmore"));
    EXPECT_EQ(back.Items(0).RootID, 1);
    EXPECT_EQ(back.Items(1).Text, QStringLiteral("//"));
    // Contacts refer to categories by their load position.
    EXPECT_EQ(back.IndexOfID(0), 0);
    EXPECT_EQ(back.IndexOfID(1), 1);
    // 2 is not found although it is the RootID of the second category: the lookup does not go by
    // RootID.
    EXPECT_EQ(back.IndexOfID(2), -1);
}

TEST(CategoryFile, SkipsDeletedAndMissingSectionsWithDefaults)
{
    test::TempDir dir;
    // Position 0 is marked deleted and position 1 has no section, so only [Category2] loads, and
    // it becomes item 0.
    dir.write(QStringLiteral("contacts.ini"),
        "[CategoryConfig]\r\ncount=3\r\n[Category0]\r\nDeleted=1\r\nName=x\r\n[Category2]\r\nDeleted=0\r\n");
    TMyCategory categories;
    categories.LoadFromFile(dir.file(QStringLiteral("contacts.ini")));
    ASSERT_EQ(categories.Count(), 1);
    EXPECT_EQ(categories.Items(0).Name, QStringLiteral("<new>"));
    EXPECT_EQ(categories.Items(0).RootID, 0);
    EXPECT_EQ(categories.Items(0).Text, QString());
}
