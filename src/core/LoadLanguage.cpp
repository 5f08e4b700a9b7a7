#include "core/LoadLanguage.h"

#include "core/Language.h"
#include "core/Options.h"

namespace zt {

void LoadLanguage()
{
    const TOptions &o = Options();
    // An empty LANGUAGE names the folder itself, which reads as no file: English throughout.
    LoadLanguageFile(o.FolderLanguages + QLatin1Char('/') + o.LANGUAGE);
}

} // namespace zt
