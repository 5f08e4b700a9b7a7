#pragma once

#include <QIcon>
#include <QStyle>

namespace zt {

// The desktop theme's icon of that name, else the style's own.
QIcon ThemeIcon(const char *name, QStyle::StandardPixmap fallback);
// The theme's icon, else a small drawn plus or minus sign.
QIcon SignIcon(const char *name, bool plus);

} // namespace zt
