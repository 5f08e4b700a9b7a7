#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace zt {

// Fills one date-time pattern in: d dd ddd dddd ddddd dddddd, m mm (minutes right after
// an hour code) mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, aaa aaaa, e ee, g gg,
// am/pm, a/p, ampm, "/" and ":", 'quoted' and "quoted" text; every other character stands
// for itself. Names, formats and separators come from `locale`.
QString FormatDateTime(
    const QString &pattern, const QDateTime &moment, const QLocale &locale = QLocale::system());

} // namespace zt
