#pragma once

#include <QString>
#include <QStringList>

namespace zt {

// The clock's format string as the Format page lists it: one row per entry between the
// "[#]" separators, empty entries dropped.
QStringList SplitFormatRows(const QString &formatString);
// The rows joined back, each followed by "[#]".
QString JoinFormatRows(const QStringList &rows);

// The Exact Time page's difference between two moments, each figure the whole difference in
// its unit: "1 Days 24 Hours 1440 Min 86400 Sec" for one day. The units are the language's.
QString TimeDifferenceText(double days);

// The server line TimeHost should name after the page is saved: the selected one, or the
// first when nothing is selected (what "Get Internet Time" uses then too).
int TimeHostForSelection(int selectedRow);

} // namespace zt
