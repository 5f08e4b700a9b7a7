/*
 * Gathers theme files from the user's folder and the shipped ones into one sorted list, and
 * decides which of them count as the program's own. Candidates pass through a map keyed by name,
 * where the first folder added wins, so the user's folder has to go in before the shipped ones.
 * Folders are compared by resolved path, which lets a user folder that is also a shipped one be
 * scanned once and its entries marked afterwards by name. The search for a free copy name runs on
 * the same list.
 */
#include "clock/ThemeList.h"

#include "clock/Theme.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace zt {

namespace {

// n / d rounded to the nearest whole number, a tie going to the even one.
qint64 roundedQuotient(qint64 n, qint64 d)
{
    // Expects n not negative and d positive, since / and % cut toward zero. For 2560 / 1024, q is
    // 2 and r is 512: an exact tie with q even, so 2 stays.
    const qint64 q = n / d, r = n % d;
    if (2 * r > d || (2 * r == d && (q & 1)))
        return q + 1;
    return q;
}

// Name -> entry of the theme files of one folder; folders and other files are skipped.
void addFolder(
    std::map<QString, TThemeFileEntry> &found, const QString &folder, const QString &extension, bool shipped)
{
    // QDir takes an empty path as the current directory, which would list unrelated files.
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QLatin1Char('*') + extension}, QDir::Files, QDir::Name);
    for (const QFileInfo &fi : files) {
        // The name filter ignores letter case but endsWith does not, so a file whose extension
        // differs in case is dropped here.
        const QString fileName = fi.fileName();
        // Only the trailing extension goes: the name must give this file back.
        if (!fileName.endsWith(extension) || fileName.size() == extension.size())
            continue;
        const QString name = fileName.chopped(extension.size());
        if (found.count(name))
            continue;
        found[name] = {name, fi.absoluteFilePath(), fi.size(), shipped};
    }
}

// A folder as one place, whatever path leads to it.
QString place(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo fi(folder);
    // The canonical path is empty for a folder that does not exist; the cleaned absolute path then
    // stands in, so missing folders can still be compared.
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

QStringList shippedFolders(const ShippedPlaces &places)
{
    QStringList folders;
    for (const QString &p : {places.programFolder, places.shareFolder})
        if (!p.isEmpty())
            folders << QDir(p).filePath(QStringLiteral("themes"));
    return folders;
}

const QLatin1String kShippedExtension(".ztth");

} // namespace

const QStringList &ShippedThemeNames()
{
    static const QStringList names = {QStringLiteral("brass"), QStringLiteral("classic"),
        QStringLiteral("default"), QStringLiteral("floating"), QStringLiteral("glacier"),
        QStringLiteral("midnight"), QStringLiteral("roman"), QStringLiteral("sunset")};
    return names;
}

bool IsShippedThemeFile(const QString &file, const QString &userFolder, const ShippedPlaces &places)
{
    const QFileInfo fi(file);
    const QString folder = place(fi.path());
    for (const QString &shipped : shippedFolders(places)) {
        if (place(shipped) != folder)
            continue;
        // In a folder that is the program's alone every file counts as shipped; the names matter
        // only where the user's themes share it.
        if (place(userFolder) != folder)
            return true;
        const QString name = fi.fileName();
        return name.endsWith(kShippedExtension)
            && ShippedThemeNames().contains(name.chopped(kShippedExtension.size()));
    }
    return false;
}

QString ThemeCopyName(const QString &themeName, const QString &userFolder, const QString &extension,
    const ShippedPlaces &places)
{
    const QList<TThemeFileEntry> listed = ListThemeFiles(userFolder, extension, places);
    // Every name taken has a file: the search ends within one more than the files there are.
    for (int n = 1;; ++n) {
        const QString name
            = themeName + (n == 1 ? QStringLiteral(" (copy)") : QStringLiteral(" (copy %1)").arg(n));
        // The list holds only regular files with the exact extension, so the disk is asked as
        // well; the loop below adds the comparison that ignores case.
        bool taken = QFileInfo::exists(QDir(userFolder).filePath(name + extension));
        for (const TThemeFileEntry &t : listed)
            taken = taken || t.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!taken)
            return name;
    }
}

QString ThemeSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" b");
    // The unit is chosen before rounding, so 1048575 bytes read "1024 Kb", not "1 Mb".
    if (bytes < 1048576)
        return QString::number(roundedQuotient(bytes, 1024)) + QStringLiteral(" Kb");
    return QString::number(roundedQuotient(bytes, 1048576)) + QStringLiteral(" Mb");
}

QList<TThemeFileEntry> ListThemeFiles(
    const QString &userFolder, const QString &extension, const ShippedPlaces &places)
{
    std::map<QString, TThemeFileEntry> found;
    addFolder(found, userFolder, extension, false);
    const QString user = place(userFolder);
    for (const QString &folder : shippedFolders(places)) {
        // A portable copy keeps the user's themes where the shipped ones are.
        if (place(folder) != user)
            addFolder(found, folder, extension, true);
    }
    QList<TThemeFileEntry> list;
    for (auto &[name, entry] : found) {
        // Entries from a shared folder came in through the user's scan as not shipped; this is
        // where they get their mark.
        entry.shipped = entry.shipped || IsShippedThemeFile(entry.file, userFolder, places);
        list << entry;
    }
    // Names that differ only in case compare equal here and keep the map's case-sensitive order.
    std::stable_sort(list.begin(), list.end(), [](const TThemeFileEntry &a, const TThemeFileEntry &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return list;
}

QList<TThemeFileEntry> ListThemeFiles(const ShippedPlaces &places)
{
    // Only the folder and suffix of this path are used; suffix() leaves out the dot, so it is put
    // back.
    const QFileInfo sample(ThemeFileName(QStringLiteral("x")));
    return ListThemeFiles(sample.path(), QLatin1Char('.') + sample.suffix(), places);
}

} // namespace zt
