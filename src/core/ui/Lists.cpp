#include "core/ui/Lists.h"

#include "core/Language.h"

namespace zt {

QString TotalText(int count)
{
    return QStringLiteral("%1 : %2  ").arg(Lang("state", "Total")).arg(count);
}

} // namespace zt
