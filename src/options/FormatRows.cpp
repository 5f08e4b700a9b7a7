/*
 * Turns the clock's format string into rows and back, and words a time difference for display.
 */
#include "options/FormatRows.h"

#include "clock/FormatString.h"
#include "core/Language.h"

#include <cmath>

namespace zt {

QStringList SplitFormatRows(const QString &formatString)
{
    return formatString.split(QLatin1String(kFormatLineSeparator), Qt::SkipEmptyParts);
}

QString JoinFormatRows(const QStringList &rows)
{
    // The last row gets a separator too; splitting drops the empty piece that leaves, so the rows
    // come back unchanged.
    QString joined;
    for (const QString &row : rows)
        joined += row + QLatin1String(kFormatLineSeparator);
    return joined;
}

QString TimeDifferenceText(double days)
{
    // The sign is dropped, so early and late read alike: -1.5 gives "1 Days 36 Hours 2160 Min
    // 129600 Sec".
    const double s = std::fabs(days);
    // A tiny margin keeps a difference of exactly one unit from reading one less after
    // the floating-point multiplication.
    auto whole = [](double value) { return QString::number(qint64(std::trunc(value + 1e-9))); };
    return QStringList {whole(s) + QLatin1Char(' ') + Lang("tips", "Days"),
        whole(s * 24) + QLatin1Char(' ') + Lang("tips", "Hours"),
        whole(s * 1440) + QLatin1Char(' ') + Lang("tips", "Min"),
        whole(s * 86400) + QLatin1Char(' ') + Lang("tips", "Sec")}
        .join(QLatin1Char(' '));
}

int TimeHostForSelection(int selectedRow)
{
    return selectedRow < 0 ? 0 : selectedRow;
}

} // namespace zt
