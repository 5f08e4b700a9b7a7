#pragma once

namespace zt {

// Fills the language table from FolderLanguages + "/" + LANGUAGE of the settings.
void LoadLanguage();

} // namespace zt
