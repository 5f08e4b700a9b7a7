/*
 * Keeps one command in a desktop entry file whose path is fixed at construction. write() quotes
 * the command and replaces the whole file, and read() finds the Exec line and undoes the quoting,
 * so the two helpers have to stay each other's inverse.
 */
#include "platform/Autostart.h"

#include "platform/FileSave.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zt {

namespace {

// The Exec key quotes a path with blanks or quote characters (desktop entry rules).
QString quoteExec(const QString &path)
{
    static const QString special = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    bool needs = false;
    for (QChar c : path)
        needs = needs || special.contains(c);
    if (!needs)
        return path;
    QString q = path;
    // Backslashes go first, or those added for the other characters would be doubled too. The path
    // /a "b" ends up as "/a \"b\"".
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('`'), QStringLiteral("\\`"))
        .replace(QLatin1Char('$'), QStringLiteral("\\$"));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString unquoteExec(const QString &value)
{
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        return value;
    QString out;
    const QString inner = value.mid(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // Skips the backslash and takes the next character as it is; a backslash at the very end
        // is kept.
        if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
            ++i;
        out += inner[i];
    }
    return out;
}

} // namespace

XdgAutostart::XdgAutostart(const QString &name, const QString &folder)
    : m_name(name)
{
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/autostart");
    m_path = QDir(dir).filePath(name.toLower() + QStringLiteral(".desktop"));
}

QString XdgAutostart::read() const
{
    // A desktop entry is a few lines.
    constexpr qint64 kMaxEntryBytes = 1024 * 1024;
    QByteArray bytes;
    // An unreadable or oversized file gives the same empty result as a missing one.
    if (!ReadDataFile(m_path, kMaxEntryBytes, &bytes))
        return {};
    bool inEntry = false;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // An Exec line counts just within the main group, so one under another heading is passed
        // over.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return unquoteExec(line.mid(5).trimmed());
    }
    return {};
}

bool XdgAutostart::write(const QString &command)
{
    // The two-argument arg() fills both places in one pass, so a "%1" within the command is not
    // replaced.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n"
                                        "Comment=Desktop clock and reminders\nExec=%2\n"
                                        "Icon=clock\nTerminal=false\nX-GNOME-Autostart-enabled=true\n")
                             .arg(m_name, quoteExec(command));
    return SaveFile(m_path, text.toUtf8(), nullptr, {.makeFolder = true});
}

bool XdgAutostart::remove()
{
    // An entry that is already absent counts as success.
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

} // namespace zt
