#pragma once

#include "core/Color.h"

#include <QString>

namespace zt {

// One line of the clock's format given a colour: "|", the colour as "#RRGGBB", the line and
// "|". A line that already has a colour code loses its bars and the code (the "#" and the
// six characters after it) first, so "|#FFFFC6hh:nn:ss|" in red reads "|#FF0000hh:nn:ss|".
QString RecolourFormatLine(const QString &line, TColor colour);

} // namespace zt
