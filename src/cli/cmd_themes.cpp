// The themes command: themes list.
#include "cli/Command.h"
#include "clock/ThemeList.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/Options.h"

#include <QFileInfo>

namespace zt::cli {
namespace {

const char kUsage[] = "usage: themes list [--dir DIR]";

// Takes the word list off the front, then --dir with its value; anything still in args after that
// is an error.
int themesList(QStringList args)
{
    QString dir;
    // value(0) is an empty string when no argument was given, so a bare "themes" ends here and
    // removeFirst below has an entry to remove.
    if (args.value(0) != QLatin1String("list"))
        return fail(QString::fromLatin1(kUsage));
    args.removeFirst();
    if (!takeOption(args, QStringLiteral("--dir"), &dir))
        dir = DataFolder();
    if (!args.isEmpty())
        return fail(QString::fromLatin1(kUsage));
    if (!QFileInfo(dir).isDir())
        return fail(QStringLiteral("no such folder: %1").arg(dir));

    // The themes folder is a setting; a missing config.ini gives the default one.
    TOptions o;
    // The folder and the defaults go in before SettingsFile is used, so the settings read below
    // are laid over the defaults.
    o.setProgramFolder(QFileInfo(dir).absoluteFilePath());
    o.setDefaults();
    QString error;
    if (!ReadSettingsFrom(o, IniFile(o.SettingsFile), QString::fromLatin1(kSettingsSection), &error))
        return fail(error);
    // oneLine keeps a name from breaking the one-record-a-line output; an empty list prints
    // nothing and still returns 0.
    for (const TThemeFileEntry &t : ListThemeFiles(o.FolderThemes, o.ThemeExtension, DefaultShippedPlaces()))
        out(oneLine(t.name) + QLatin1Char('\t') + ThemeSizeText(t.size));
    return 0;
}

Registration themesCmd({"themes", "themes list [--dir DIR]", themesList,
    "One \"name<TAB>size\" line per theme, as the themes page of the options lists them: the theme files "
    "of the themes folder of config.ini and the shipped themes the user has no file of, sorted by name; "
    "the size reads \"1023 b\", \"2 Kb\" or \"1 Mb\"."});

} // namespace
} // namespace zt::cli
