#pragma once

#include "core/ui/Icons.h"

#include <QIcon>

namespace zt {

// The theme's icon, else a small drawn plus or minus sign. (ThemeIcon, for any other command, is
// core/ui/Icons.h's.)
QIcon SignIcon(const char *name, bool plus);

} // namespace zt
