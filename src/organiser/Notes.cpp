/*
 * Loads, edits and saves a flat list of notes and turns it into the lines of a tree. Notes refer
 * to their parents by RootID, not by position, so the links hold wherever a note stands in the
 * list. Deleting only sets a flag: BuildNoteTree passes over flagged notes, and the next save
 * erases their sections.
 */
#include "organiser/Notes.h"

#include "organiser/OrganiserFile.h"

#include <algorithm>

namespace zt {

int CurrentNote = -1;

namespace {

const CollectionFile kNotesFile {"Config", "Note", "Deleted", "Name"};

// Notes with equal RootIDs in a damaged file multiply lines level by level; a tree this size
// is no longer a usable list anyway.
constexpr size_t kMaxTreeLines = 100000;

} // namespace

void TMyNotes::LoadFromFile(const QString &path)
{
    const IniFile ini = OpenCollectionFile(path);
    const TDateTimeText dates;
    std::vector<std::unique_ptr<TMyNote>> items;
    ReadCollection(ini, kNotesFile, dates, [&](const SectionReader &r) {
        auto note = std::make_unique<TMyNote>();
        // Stands in when the section has no Name key.
        note->Name = r.escaped("Name", QStringLiteral("<new>"));
        note->RootID = r.integer("Root", 0);
        note->ParentID = r.integer("Parent", 0);
        note->Text = r.escaped("Text", QString());
        note->Deleted = r.boolean("Deleted", false);
        items.push_back(std::move(note));
    });
    Replace(std::move(items));
}

void TMyNotes::SaveToFile(const QString &path) const
{
    IniFile ini = OpenCollectionFile(path);
    const TDateTimeText dates;
    WriteCollection(
        ini, kNotesFile, Count(), dates, [&](int p) { return Items(p).Deleted; },
        [&](int p, SectionWriter &w) {
            const TMyNote &note = Items(p);
            w.escaped("Name", note.Name);
            w.integer("Root", note.RootID);
            w.integer("Parent", note.ParentID);
            w.escaped("Text", note.Text);
            // A missing key would count as deleted in ReadCollection, so it is written even though
            // its value never varies.
            w.boolean("Deleted", false);
        });
    SaveCollectionFile(ini);
}

int TMyNotes::IndexOfRootID(int rootId) const
{
    for (int p = Count() - 1; p >= 0; --p)
        if (Items(p).RootID == rootId)
            return p;
    return -1;
}

// An empty list gives max(0, 1) + 1 = 2, and three notes with a largest RootID of 9 give 10. The
// result is at least 2, so it cannot be mistaken for the 0 that marks the top level.
int TMyNotes::NewNoteRootID() const
{
    int largest = 0;
    for (int p = 0; p < Count(); ++p)
        largest = std::max(largest, Items(p).RootID);
    return std::max(largest, Count() + 1) + 1;
}

TMyNote &TMyNotes::AddNote(const QString &name, const QString &text, int parentId)
{
    // Taken before Add, which raises Count and could push the number one higher.
    const int rootId = NewNoteRootID();
    TMyNote &note = Add();
    note.Name = name;
    note.Text = text;
    note.ParentID = parentId;
    note.RootID = rootId;
    note.Deleted = false;
    return note;
}

void TMyNotes::DeleteNote(int position)
{
    TMyNote &note = Items(position);
    note.Deleted = true;
    for (int p = 0; p < Count(); ++p)
        if (Items(p).ParentID == note.RootID)
            Items(p).Deleted = true;
}

std::vector<TNoteTreeLine> BuildNoteTree(const TMyNotes &notes)
{
    std::vector<TNoteTreeLine> lines;
    // Top-level notes go in first, so a child finds such a parent even when it stands earlier in
    // the collection. A deeper parent must come before its child, or the child gets no line.
    for (int p = 0; p < notes.Count(); ++p) {
        const TMyNote &note = notes.Items(p);
        if (note.ParentID == 0 && !note.Deleted)
            lines.push_back({note.RootID, -1, note.Name});
    }
    for (int p = 0; p < notes.Count(); ++p) {
        const TMyNote &note = notes.Items(p);
        if (note.ParentID <= 0 || note.Deleted)
            continue;
        // Lines added for this very note are not searched: a note naming itself as parent
        // would otherwise grow without end.
        const size_t existing = lines.size();
        // Every match gets a line of its own: if two lines carry RootID 7, a note with ParentID 7
        // appears twice. A parent's index is always lower than its child's, so the lines can be
        // turned into a tree in one pass.
        for (size_t i = 0; i < existing && lines.size() < kMaxTreeLines; ++i)
            if (lines[i].RootID == note.ParentID)
                lines.push_back({note.RootID, int(i), note.Name});
    }
    return lines;
}

} // namespace zt
