#include "core/LoadLanguage.h"

#include "core/DataFolder.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Options.h"

#include <QFileInfo>

namespace zt {

void LoadLanguage()
{
    const TOptions &o = Options();
    // An empty LANGUAGE names the folder itself, which reads as no file: English throughout.
    const QString path = FindShippedFile(o.FolderLanguages, QStringLiteral("languages"), o.LANGUAGE);
    LoadLanguageFile(path);
    if (o.LANGUAGE.isEmpty())
        return;
    // The texts fall back to English either way; the user should know why.
    const QFileInfo file(path);
    if (!file.isFile())
        ReportError(path + QStringLiteral(": no such language file; the texts stay in English"));
    else if (!file.isReadable())
        ReportError(path + QStringLiteral(": the language file cannot be read; the texts stay in English"));
}

} // namespace zt
