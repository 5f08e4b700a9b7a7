#include "clock/editor/FormatLineEditor.h"

namespace zt {

// The editor window comes later; until then a line is edited nowhere and stays as it is.
bool EditFormatLine(QWidget *, QString &)
{
    return false;
}

} // namespace zt
