#pragma once

#include <QIcon>

namespace zt {

// The picture of an event's action (EventActIndex 0 to 9), from the desktop's icon theme with
// a built-in fallback; any other number gives the inactive picture.
QIcon EventActionIcon(int actionIndex);
// The picture of an inactive event, whatever its action.
QIcon InactiveEventIcon();

} // namespace zt
