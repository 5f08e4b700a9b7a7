#include "core/Version.h"

#include "core/Options.h"

namespace zt {

QString ProgramVersion()
{
    return QStringLiteral(ZT_VERSION);
}

QString TitleAndVersion()
{
    return Options().ApplicationTitle + QLatin1Char(' ') + ProgramVersion();
}

} // namespace zt
