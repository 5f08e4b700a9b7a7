/*
 * Joins the title from the settings and the built-in version with one space.
 */
#include "core/Options.h"
#include "core/Version.h"

namespace zt {

QString TitleAndVersion()
{
    return Options().ApplicationTitle + QLatin1Char(' ') + ProgramVersion();
}

} // namespace zt
