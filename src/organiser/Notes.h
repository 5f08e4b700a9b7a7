#pragma once

#include "core/Collection.h"

#include <QString>
#include <vector>

namespace zt {

// A named text in the notes tree. RootID is the note's identity; ParentID is the RootID of
// the note it hangs under (0 at the top).
struct TMyNote {
    QString Name;
    int RootID = 0;
    int ParentID = 0;
    QString Text;
    bool Deleted = false;
};

// The notes of notes.ini, in file order.
class TMyNotes : public TCollection<TMyNote> {
public:
    // Replaces the collection with the file's notes (a missing file gives none). An unreadable
    // file throws zt::Error and leaves the collection as it was.
    void LoadFromFile(const QString &path);
    // Writes every note, atomically; throws zt::Error "Unable to write to <path>" on failure.
    void SaveToFile(const QString &path) const;

    // Position of the last note with that RootID; -1 if none.
    int IndexOfRootID(int rootId) const;
    // The RootID a note about to be added gets: one more than the larger of the largest
    // RootID in use and the number of notes with the new one. Never the number of a
    // surviving note, even after removals.
    int NewNoteRootID() const;
    // Appends a note with the next RootID.
    TMyNote &AddNote(const QString &name, const QString &text, int parentId);
    // Marks the note and its direct children deleted. Grandchildren stay as they are; they
    // vanish from the tree with their parent's line.
    void DeleteNote(int position);
};

// One line of the notes tree, in the order lines are added. parent is the index of the
// parent line, -1 for a top-level line.
struct TNoteTreeLine {
    int RootID;
    int parent;
    QString Name;
};

// The lines of the notes tree: top-level notes first, then each child note in collection order
// under every line already in the tree that carries its parent's RootID. Notes whose parent
// line does not exist are left out, deleted notes too.
std::vector<TNoteTreeLine> BuildNoteTree(const TMyNotes &notes);

// The position of the note selected on the notes page; the note dialog edits that note.
extern int CurrentNote;

} // namespace zt
