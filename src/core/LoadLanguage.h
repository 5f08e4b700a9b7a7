#pragma once

namespace zt {

// Fills the language table from the file LANGUAGE of the settings: in FolderLanguages, or
// else a shipped one. A named file that is missing or unreadable is reported; the texts are
// English then.
void LoadLanguage();

} // namespace zt
