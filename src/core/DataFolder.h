#pragma once

#include <QString>

namespace zt {

// The folder that holds every data file: the executable's own folder when it is writable
// (the program carried on a stick keeps its data with it), otherwise
// $XDG_DATA_HOME/zentick (~/.local/share/zentick), created on first write. No trailing "/".
QString DataFolder();
// The same rule for a given executable folder.
QString DataFolderFor(const QString &executableFolder);

} // namespace zt
