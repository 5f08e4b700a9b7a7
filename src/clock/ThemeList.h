#pragma once

#include "core/DataFolder.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zt {

// One theme as the themes page lists it.
struct TThemeFileEntry {
    QString name; // the file name without its extension
    QString file; // the file the theme is read from
    qint64 size = 0;
    // The program's own file (IsShippedThemeFile): the user has no file of that name, or the
    // user's folder is the shipped one.
    bool shipped = false;
    bool operator==(const TThemeFileEntry &) const = default;
};

// A file size as the list shows it: "1023 b" below 1024 bytes, else whole Kb up to 1048575
// bytes, else whole Mb; the division rounds to the nearest whole number, ties to the even one
// (1536 and 2560 bytes both read "2 Kb").
QString ThemeSizeText(qint64 bytes);

// The theme files of the user's folder and of the shipped ones (`themes` beside the program and
// in the share folder), one entry per name, sorted by name ignoring case. A name the user has
// hides the shipped theme of that name, as the theme is then read from the user's file. Where
// the user's folder is a shipped one, the shipped names in it are marked shipped.
QList<TThemeFileEntry> ListThemeFiles(
    const QString &userFolder, const QString &extension, const ShippedPlaces &places);
// The same for the themes folder and extension of the program's settings.
QList<TThemeFileEntry> ListThemeFiles(const ShippedPlaces &places = DefaultShippedPlaces());

// The names of the themes the program comes with (the files of themes/ in its sources).
const QStringList &ShippedThemeNames();
// Whether `file` is one of the program's own theme files, which the program never writes
// over nor deletes: it lies in a shipped themes folder (themes/ beside the program or in the
// share folder) and, where that folder is also the user's (a portable copy keeps both in
// themes/ beside the program), bears a shipped theme's name with the ".ztth" extension.
bool IsShippedThemeFile(const QString &file, const QString &userFolder, const ShippedPlaces &places);
// The name under which the user's edit of a shipped theme is saved where the user's folder is
// the shipped one: "NAME (copy)", or "NAME (copy 2)" and on while a theme of that name (in any
// letter case) is listed or its file exists.
QString ThemeCopyName(const QString &themeName, const QString &userFolder, const QString &extension,
    const ShippedPlaces &places);

} // namespace zt
