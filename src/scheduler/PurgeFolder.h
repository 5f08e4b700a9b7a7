#pragma once

#include <QString>

namespace zt {

// Whether a file name matches a mask of '*' (any run of characters) and '?' (one character),
// letter case counting. As the masks were written for Windows, a mask ending in ".*" also
// matches names without a dot, so "*.*" matches every name.
bool MaskMatches(const QString &mask, const QString &name);

// Deletes the entries of a folder that match a mask: `pathWithMask` is the folder, a
// separator, then the mask ("/tmp/work/*.log"); an empty mask means "*.*". Matching
// subfolders are emptied and removed whole. With `reset`, every entry is made writable by
// its owner before it is deleted (so read-only files go too). With `stop`, the first entry
// that cannot be deleted ends the purge. With `removeFolder` the folder itself is removed at
// the end when everything in it went.
//
// A symbolic link is deleted as a link: what it points to is never touched, its permissions
// included. A path PurgeRefusal() refuses is left alone. Returns true when every entry (and
// the folder, when asked) was deleted; false also for a refused path.
bool PurgeFolder(const QString &pathWithMask, bool reset, bool stop, bool removeFolder);

// Why a purge of `pathWithMask` is refused before anything is touched, for the user ("the
// root folder"); empty when it may go ahead. Refused are relative paths (they would depend on
// whatever the current folder is), any ".." (a mask reaching outside the folder it names),
// a folder that does not exist, and the root folder, also when reached through a link.
QString PurgeRefusal(const QString &pathWithMask);

} // namespace zt
