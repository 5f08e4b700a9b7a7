/*
 * Decides where the program keeps its files and finds the ones shipped with it. DataFolder settles
 * the folder from the executable's location; PrepareDataFolder is what creates it and brings in
 * files lying beside the program, so it has to run before anything is expected there. Shipped
 * files are looked up in the user's folder first and then in two fallback places. Folder settings
 * pass through StoredFolder on the way out and ResolveFolder on the way back. No state is kept
 * here: results come from the arguments, the file system and the process's environment.
 */
#include "core/DataFolder.h"

#include "platform/FileSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

#ifndef ZT_SHARE_FOLDER
// This folder and the one below must be plain string literals, since they are pasted into
// QStringLiteral.
#define ZT_SHARE_FOLDER "/usr/local/share/zentick"
#endif
#ifndef ZT_BIN_FOLDER
#define ZT_BIN_FOLDER "/usr/local/bin"
#endif

namespace zt {

namespace {

// A data file larger than this beside the program is not one of ours: it is left alone.
constexpr qint64 kMaxAdoptedFileSize = 64 * 1024 * 1024;

QString readBounded(const QString &path, QByteArray *bytes)
{
    QString error;
    ReadDataFile(path, kMaxAdoptedFileSize, bytes, &error);
    return error;
}

// Returns why the copy failed, or an empty string on success. SaveFile is reached only after a
// read without error, so a source that cannot be read creates nothing at `to`.
QString adoptFile(const QString &from, const QString &to)
{
    QByteArray bytes;
    QString error = readBounded(from, &bytes);
    if (error.isEmpty())
        SaveFile(to, bytes, &error);
    return error;
}

} // namespace

QString DataFolderFor(const QString &executableFolder, bool executableFolderWritable)
{
    if (!executableFolder.isEmpty() && executableFolderWritable)
        return QDir::cleanPath(QFileInfo(executableFolder).absoluteFilePath());
    return QDir::cleanPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zentick"));
}

bool IsInstalledProgramFolder(const QString &executableFolder, const QString &installBinFolder)
{
    // The comparison is of cleaned text, so "/usr/bin/" matches "/usr/bin" while "/usr/bin/zt"
    // does not. installBinFolder is only cleaned, not made absolute, and has to arrive as an
    // absolute path.
    const QString folder = QDir::cleanPath(QFileInfo(executableFolder).absoluteFilePath());
    const QString systemFolders[] = {QDir::cleanPath(installBinFolder), QStringLiteral("/usr/bin"),
        QStringLiteral("/usr/local/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/games")};
    for (const QString &system : systemFolders)
        if (folder == system)
            return true;
    return false;
}

QString DataFolder()
{
    const QString exe = QCoreApplication::applicationDirPath();
    // access() rather than the mode bits: a read-only mount refuses even root.
    const bool writable = QFileInfo(exe).isDir() && ::access(QFile::encodeName(exe).constData(), W_OK) == 0
        && !IsInstalledProgramFolder(exe, QStringLiteral(ZT_BIN_FOLDER));
    return DataFolderFor(exe, writable);
}

DataFolderReport PrepareDataFolder(
    const QString &dataFolder, const QString &programFolder, const QStringList &fileNames)
{
    DataFolderReport report;
    const QString folder = QDir::cleanPath(QDir(dataFolder).absolutePath());
    QString error;
    if (!MakeFolder(folder, &error)) {
        report.ok = false;
        report.lines << QStringLiteral("Data folder %1 cannot be used: %2").arg(folder, error);
        return report;
    }
    report.lines << QStringLiteral("Data folder: %1").arg(folder);
    const QDir data(folder);
    const QDir program(QDir::cleanPath(QDir(programFolder).absolutePath()));
    // An empty program folder needs its own test because QDir reads an empty path as the current
    // directory. When both folders are the same there is nothing to copy.
    if (programFolder.isEmpty() || program.path() == data.path())
        return report;

    QStringList copied, kept, failed;
    for (const QString &name : fileNames) {
        const QString from = program.filePath(name);
        if (!QFileInfo(from).isFile())
            continue;
        const QString to = data.filePath(name);
        // Anything already there under that name wins, even a folder. On the next start the files
        // copied by this one are therefore listed as kept and not copied again.
        if (QFileInfo::exists(to)) {
            kept << name;
        } else if (const QString why = adoptFile(from, to); why.isEmpty()) {
            copied << name;
        } else {
            // One failed copy neither stops the others nor clears report.ok; only a folder that
            // cannot be made does that.
            failed << QStringLiteral("%1 (%2)").arg(name, why);
        }
    }
    QStringList parts;
    if (!copied.isEmpty())
        parts << QStringLiteral("copied into the data folder: %1").arg(copied.join(QStringLiteral(", ")));
    if (!kept.isEmpty())
        parts << QStringLiteral("not used, the data folder has its own: %1")
                     .arg(kept.join(QStringLiteral(", ")));
    if (!failed.isEmpty())
        parts << QStringLiteral("not copied: %1").arg(failed.join(QStringLiteral(", ")));
    if (!parts.isEmpty())
        report.lines << QStringLiteral("Files beside the program in %1: %2")
                            .arg(program.path(), parts.join(QStringLiteral("; ")));
    return report;
}

ShippedPlaces DefaultShippedPlaces()
{
    return {QCoreApplication::applicationDirPath(), QStringLiteral(ZT_SHARE_FOLDER)};
}

QString FindShippedFile(
    const QString &userFolder, const QString &subfolder, const QString &name, const ShippedPlaces &places)
{
    const QString own = QDir(userFolder).filePath(name);
    // With an empty name `own` is the user's folder itself, and the fallback places are not
    // searched.
    if (name.isEmpty())
        return own;
    if (QFileInfo(own).isFile())
        return own;
    for (const QString &place : {places.programFolder, places.shareFolder}) {
        const QString file = QDir(place).filePath(subfolder + QLatin1Char('/') + name);
        // An empty place would mean the current directory to QDir, so it must not match.
        if (!place.isEmpty() && QFileInfo(file).isFile())
            return file;
    }
    return own;
}

QString StoredFolder(const QString &dataFolder, const QString &folder)
{
    if (folder.isEmpty() || dataFolder.isEmpty() || QDir::isRelativePath(folder))
        return folder;
    const QString data = QDir::cleanPath(dataFolder);
    const QString clean = QDir::cleanPath(folder);
    if (clean == data)
        return QStringLiteral(".");
    // The added "/" keeps siblings out: with data "/home/u/zt", "/home/u/zt/img" becomes "img",
    // but "/home/u/zt2" is returned as it came.
    if (clean.startsWith(data + QLatin1Char('/')))
        return clean.mid(data.size() + 1);
    return folder;
}

QString ResolveFolder(const QString &dataFolder, const QString &stored)
{
    // An empty setting stays empty instead of turning into the data folder. That folder itself is
    // stored as ".", which cleanPath below folds away again.
    if (stored.isEmpty() || QDir::isAbsolutePath(stored))
        return stored;
    return QDir::cleanPath(QDir(dataFolder).filePath(stored));
}

} // namespace zt
