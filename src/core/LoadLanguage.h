#pragma once

namespace zt {

// Fills the language table from the file LANGUAGE of the settings: in FolderLanguages, or
// else a shipped one.
void LoadLanguage();

} // namespace zt
