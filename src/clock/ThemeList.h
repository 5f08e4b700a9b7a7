#pragma once

#include "core/DataFolder.h"

#include <QList>
#include <QString>

namespace zt {

// One theme as the themes page lists it.
struct TThemeFileEntry {
    QString name; // the file name without its extension
    QString file; // the file the theme is read from
    qint64 size = 0;
    bool shipped = false; // only the program's own copy exists: the user has no file of that name
    bool operator==(const TThemeFileEntry &) const = default;
};

// A file size as the list shows it: "1023 b" below 1024 bytes, else whole Kb up to 1048575
// bytes, else whole Mb; the division rounds to the nearest whole number, ties to the even one
// (1536 and 2560 bytes both read "2 Kb").
QString ThemeSizeText(qint64 bytes);

// The theme files of the user's folder and of the shipped ones (`themes` beside the program and
// in the share folder), one entry per name, sorted by name ignoring case. A name the user has
// hides the shipped theme of that name, as the theme is then read from the user's file.
QList<TThemeFileEntry> ListThemeFiles(
    const QString &userFolder, const QString &extension, const ShippedPlaces &places);
// The same for the themes folder and extension of the program's settings.
QList<TThemeFileEntry> ListThemeFiles(const ShippedPlaces &places = DefaultShippedPlaces());

} // namespace zt
