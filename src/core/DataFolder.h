#pragma once

#include <QString>
#include <QStringList>

namespace zt {

// The folder that holds every data file: the executable's own folder when it is writable
// (the program carried on a stick keeps its data with it), otherwise
// $XDG_DATA_HOME/zentick (~/.local/share/zentick). No trailing "/".
QString DataFolder();
// The same rule with the writability of the executable's folder decided by the caller.
QString DataFolderFor(const QString &executableFolder, bool executableFolderWritable);
// A bin folder of an install (the one this build installs to, or a system one): never a
// data folder, even when writable — root's data must not land in /usr/bin.
bool IsInstalledProgramFolder(const QString &executableFolder, const QString &installBinFolder);

// What the start-up did to the data folder: the log lines to write, and whether the folder
// is usable.
struct DataFolderReport {
    bool ok = true;
    QStringList lines;
};

// Creates the data folder (owner-only) and, when it is not the program's folder, copies in
// the user's files found beside the program (`fileNames`) that it lacks; nothing is
// overwritten. The report names the data folder and says what became of those files.
DataFolderReport PrepareDataFolder(
    const QString &dataFolder, const QString &programFolder, const QStringList &fileNames);

// Where shipped themes and languages are looked for after the user's own folder.
struct ShippedPlaces {
    QString programFolder; // the executable's folder, where the build copies them
    QString shareFolder; // the installed share folder
};
ShippedPlaces DefaultShippedPlaces();

// The first file that exists of userFolder/name, programFolder/subfolder/name and
// shareFolder/subfolder/name; userFolder/name when none does, so a report names the
// user's file.
QString FindShippedFile(const QString &userFolder, const QString &subfolder, const QString &name,
    const ShippedPlaces &places = DefaultShippedPlaces());

// A folder setting as it is stored: relative to the data folder when inside it, so a copy
// carried elsewhere keeps its folders. ResolveFolder reads both forms back.
QString StoredFolder(const QString &dataFolder, const QString &folder);
QString ResolveFolder(const QString &dataFolder, const QString &stored);

} // namespace zt
