/*
 * Turns the text parameters of an event's action into usable values: numbers with a fallback, a
 * window state, the message's look and the command to start. RunCommandFor asks ProgramFor whether
 * the text names something executable and otherwise passes it to xdg-open. Both resolve relative
 * names through inFolder, so they look in the same place.
 */
#include "scheduler/ActionParams.h"

#include "core/Encodings.h"
#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace zt {

int ParamInt(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

int MessageCloseSeconds(const QString &param3)
{
    // The fallback is applied before the clamp: "abc" gives 8, "0" gives 1 and "90" gives 60.
    return std::clamp(ParamInt(param3, 8), 1, 60);
}

std::optional<ParamError> MessageLookError(const QString &param4, const QString &param5)
{
    // Both texts are parsed only to see whether they throw; the results are dropped. With both
    // damaged, only Param4 is reported.
    try {
        TextToFont(param4);
    } catch (const Error &e) {
        return ParamError {"Param4", e.message()};
    }
    try {
        TextToPanelStyle(param5);
    } catch (const Error &e) {
        return ParamError {"Param5", e.message()};
    }
    return std::nullopt;
}

OpenAs ParseOpenAs(const QString &param4)
{
    const QString t = param4.trimmed();
    if (t.compare(QLatin1String("Maximized"), Qt::CaseInsensitive) == 0)
        return OpenAs::Maximized;
    if (t.compare(QLatin1String("Minimized"), Qt::CaseInsensitive) == 0)
        return OpenAs::Minimized;
    if (t.compare(QLatin1String("Hidden"), Qt::CaseInsensitive) == 0)
        return OpenAs::Hidden;
    return OpenAs::Normal;
}

namespace {

QFileInfo inFolder(const QString &file, const QString &directory)
{
    return QFileInfo(directory.isEmpty() ? QDir::current() : QDir(directory), file);
}

} // namespace

QString ProgramFor(const QString &file, const QString &directory)
{
    if (file.isEmpty() || file.contains(QLatin1String("://")))
        return QString();
    const QFileInfo info = inFolder(file, directory);
    // Whatever exists in the start folder decides: a folder or a non-executable file there ends
    // the search, even if the search path has a program of that name.
    if (info.exists())
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    if (!file.contains(u'/') && !QStandardPaths::findExecutable(file).isEmpty())
        return file;
    return QString();
}

ProgramStart RunCommandFor(const QString &file, const QString &parameters, const QString &directory)
{
    ProgramStart start;
    start.directory = directory;
    start.program = ProgramFor(file, directory);
    if (!start.program.isEmpty()) {
        start.arguments = QProcess::splitCommand(parameters);
        return start;
    }
    start.program = QStringLiteral("xdg-open");
    const QFileInfo info = inFolder(file, directory);
    start.arguments = QStringList {info.exists() ? info.absoluteFilePath() : file};
    return start;
}

} // namespace zt
