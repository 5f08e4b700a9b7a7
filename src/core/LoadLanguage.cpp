#include "core/LoadLanguage.h"

#include "core/DataFolder.h"
#include "core/Language.h"
#include "core/Options.h"

namespace zt {

void LoadLanguage()
{
    const TOptions &o = Options();
    // An empty LANGUAGE names the folder itself, which reads as no file: English throughout.
    LoadLanguageFile(FindShippedFile(o.FolderLanguages, QStringLiteral("languages"), o.LANGUAGE));
}

} // namespace zt
