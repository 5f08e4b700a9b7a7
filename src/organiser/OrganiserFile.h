#pragma once

#include "core/IniFile.h"
#include "core/SectionIO.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace zt {

// The scheme every organiser file shares: a count in its own section and one section per
// position, named by a fixed word and the position ("Sticker0", "Sticker1", ...). Records
// marked deleted are not written; their sections are erased at every save.
struct CollectionFile {
    const char *countSection; // "Config", "ContactConfig", ...
    const char *prefix; // "Sticker", "Contact", ...
    const char *deletedKey = "Deleted";
    const char *nameKey = nullptr; // the key that names a record in error messages, if any
};

// A count far beyond any real collection comes from a damaged file; it must not make a load
// walk millions of missing sections.
inline constexpr int kMaxOrganiserRecords = 1000000;

QByteArray SectionName(const char *prefix, int position);

// Opens the file for reading; a missing file is an empty one. An unreadable file throws
// zt::Error.
IniFile OpenCollectionFile(const QString &path);

// Calls read for every section from 0 to count-1 whose deleted key reads false (a missing key
// or section counts as deleted). The callback reads its keys through the reader; the values
// it cannot read are reported together at the end, each with its file, section and key.
void ReadCollection(const IniFile &ini, const CollectionFile &file, const TDateTimeText &dates,
    const std::function<void(const SectionReader &)> &read);
// The same, with the unreadable values added to `errors` for the caller to tell.
void ReadCollection(const IniFile &ini, const CollectionFile &file, const TDateTimeText &dates,
    LoadErrors *errors, const std::function<void(const SectionReader &)> &read);

// Writes the count, then for each position erases its section when deleted(p), or else
// calls write for it so that the section ends up holding exactly the keys written. Sections
// of the kind past the count are erased.
void WriteCollection(IniFile &ini, const CollectionFile &file, int count, const TDateTimeText &dates,
    const std::function<bool(int)> &deleted, const std::function<void(int, SectionWriter &)> &write);

// Saves the file atomically; throws zt::Error "Unable to write to <path>" on failure, with
// the old file left as it was.
void SaveCollectionFile(IniFile &ini);

} // namespace zt
