#pragma once

#include <QChar>
#include <QColor>
#include <QIcon>
#include <QStyle>

namespace zt {

// A round badge with a letter, drawn at the usual icon sizes: the last fallback when neither
// the desktop's icon theme nor the style has a picture for a command.
QIcon DrawnIcon(QChar letter, const QColor &colour);

// The icon of the desktop's theme by its freedesktop name, else the style's standard icon.
QIcon ThemeIcon(const char *name, QStyle::StandardPixmap fallback);
// The icon of the desktop's theme by its freedesktop name, else the drawn badge.
QIcon ThemeIcon(const char *name, QChar letter, const QColor &colour);

} // namespace zt
