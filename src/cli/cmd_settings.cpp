/*
 * Prints the settings of a data folder, and converts single texts to and from their one-line
 * stored form. The settings command fills an options object with defaults, reads the settings file
 * over them, asks the keyring when the file gave no mail password, and then prints key by key.
 * Both text commands share one function and differ in a flag.
 */
#include "cli/Command.h"
#include "core/DataFolder.h"
#include "core/Encodings.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "core/SectionIO.h"
#include "platform/SecretStore.h"

#include <QDir>
#include <QFileInfo>

namespace zt::cli {
namespace {

int settings(QStringList args)
{
    QString dir;
    if (!takeOption(args, QStringLiteral("--dir"), &dir))
        dir = DataFolder();
    if (!args.isEmpty())
        return fail(QStringLiteral("usage: settings [--dir DIR]"));
    if (!QFileInfo(dir).isDir())
        return fail(QStringLiteral("no such folder: %1").arg(dir));

    TOptions o;
    o.setProgramFolder(QFileInfo(dir).absoluteFilePath());
    // Defaults go in before the file is read, so a key the file lacks keeps its default instead of
    // showing up empty.
    o.setDefaults();
    QString error;
    LoadErrors errors;
    if (!ReadSettingsFrom(o, IniFile(o.SettingsFile), QString::fromLatin1(kSettingsSection), &error, &errors))
        return fail(error);
    // Problems collected while reading are only warnings; the settings are still printed.
    for (const QString &line : errors.lines())
        warn(line);
    if (o.MailPassword.isEmpty()) {
        LibsecretStore keyring(o.ProgramFolder);
        if (keyring.available())
            o.MailPassword = keyring.lookup(QStringLiteral("MailPassword")).value_or(QString());
    }
    for (const QString &key : SettingsKeys()) {
        QString value = SettingValue(o, key);
        // Only a password that is set gets masked. An empty one stays empty, so the output still
        // tells whether there is one.
        if (key == QLatin1String("MailPassword") && !value.isEmpty())
            value = QStringLiteral("***");
        out(key + QLatin1Char('=') + value);
    }
    return 0;
}

int escapeCmd(const QStringList &args, bool escape)
{
    if (args.size() != 1)
        return fail(QStringLiteral("usage: %1 TEXT").arg(escape ? "escape" : "unescape"));
    out(escape ? EscapeIniText(args.first()) : UnescapeIniText(args.first()));
    return 0;
}

Registration settingsCmd({"settings", "settings [--dir DIR]", settings,
    "Every setting of config.ini as \"Key=value\", in file order, defaults filled in; a mail password (from "
    "the file or the desktop keyring) shows as \"***\"."});
Registration escape({"escape", "escape TEXT", [](const QStringList &args) { return escapeCmd(args, true); },
    "TEXT as the data files store a text that may hold line breaks, on one line."});
Registration unescape({"unescape", "unescape TEXT",
    [](const QStringList &args) { return escapeCmd(args, false); }, "The reverse of escape."});

} // namespace
} // namespace zt::cli
