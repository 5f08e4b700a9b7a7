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
    const qint64 q = n / d, r = n % d;
    if (2 * r > d || (2 * r == d && (q & 1)))
        return q + 1;
    return q;
}

// Name -> entry of the theme files of one folder; folders and other files are skipped.
void addFolder(
    std::map<QString, TThemeFileEntry> &found, const QString &folder, const QString &extension, bool shipped)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QLatin1Char('*') + extension}, QDir::Files, QDir::Name);
    for (const QFileInfo &fi : files) {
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

} // namespace

QString ThemeSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" b");
    if (bytes < 1048576)
        return QString::number(roundedQuotient(bytes, 1024)) + QStringLiteral(" Kb");
    return QString::number(roundedQuotient(bytes, 1048576)) + QStringLiteral(" Mb");
}

QList<TThemeFileEntry> ListThemeFiles(
    const QString &userFolder, const QString &extension, const ShippedPlaces &places)
{
    std::map<QString, TThemeFileEntry> found;
    addFolder(found, userFolder, extension, false);
    const QString user = QFileInfo(userFolder).absoluteFilePath();
    for (const QString &place : {places.programFolder, places.shareFolder}) {
        if (place.isEmpty())
            continue;
        const QString folder = QDir(place).filePath(QStringLiteral("themes"));
        // A portable copy keeps the user's themes where the shipped ones are.
        if (QFileInfo(folder).absoluteFilePath() != user)
            addFolder(found, folder, extension, true);
    }
    QList<TThemeFileEntry> list;
    for (auto &[name, entry] : found)
        list << entry;
    std::stable_sort(list.begin(), list.end(), [](const TThemeFileEntry &a, const TThemeFileEntry &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return list;
}

QList<TThemeFileEntry> ListThemeFiles(const ShippedPlaces &places)
{
    const QFileInfo sample(ThemeFileName(QStringLiteral("x")));
    return ListThemeFiles(sample.path(), QLatin1Char('.') + sample.suffix(), places);
}

} // namespace zt
