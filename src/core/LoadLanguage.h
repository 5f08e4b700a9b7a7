#pragma once

namespace zt {

// Fills the language table from FolderLanguages + "/" + LANGUAGE of the settings. A named file
// that is missing or unreadable is reported; the texts are English then.
void LoadLanguage();

} // namespace zt
