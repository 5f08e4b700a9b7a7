#include "core/Version.h"

namespace zt {

// Alone in its file: a program that prints only the version (zentick-tool --version) then
// links no settings, and with them no Qt Gui.
QString ProgramVersion()
{
    return QStringLiteral(ZT_VERSION);
}

} // namespace zt
