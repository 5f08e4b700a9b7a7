#pragma once

#include <QChar>
#include <QColor>
#include <QIcon>
#include <QString>
#include <QStyle>

namespace zt {

// A round badge with a letter, drawn at the usual icon sizes: the last fallback when neither
// the desktop's icon theme nor the style has a picture for a command.
QIcon DrawnIcon(QChar letter, const QColor &colour);

// The icon of the desktop's theme by its freedesktop name, else the style's standard icon.
QIcon ThemeIcon(const QString &name, QStyle::StandardPixmap fallback);
// The icon of the desktop's theme by its freedesktop name, else the drawn badge.
QIcon ThemeIcon(const QString &name, QChar letter, const QColor &colour);

} // namespace zt
