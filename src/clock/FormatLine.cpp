/*
 * Gives one format line a new colour; a line without "#" goes in unchanged, its own bars included.
 */
#include "clock/FormatLine.h"

namespace zt {

QString RecolourFormatLine(const QString &line, TColor colour)
{
    QString rest = line;
    if (rest.contains(QLatin1Char('#'))) {
        rest.remove(QLatin1Char('|'));
        rest.remove(rest.indexOf(QLatin1Char('#')), 7);
    }
    return QLatin1Char('|') + ColorToHex(colour) + rest + QLatin1Char('|');
}

} // namespace zt
