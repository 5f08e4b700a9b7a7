/*
 * Finds a command's icon in the desktop's theme, and falls back to the style's icon or a drawn
 * badge when the theme has none. The badge is painted separately for each size, so its letter
 * stays sharp at small ones.
 */
#include "core/ui/Icons.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace zt {

QIcon DrawnIcon(QChar letter, const QColor &colour)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 96}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // Half a pixel of margin keeps the smoothed edge inside the pixmap.
        p.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
        QFont font = QApplication::font();
        font.setBold(true);
        // Integer division: size 16 gives 9 pixels, size 32 gives 19.
        font.setPixelSize(qMax(8, size * 3 / 5));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(pixmap.rect(), Qt::AlignCenter, QString(letter));
        // The painter must finish before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ThemeIcon(const char *name, QStyle::StandardPixmap fallback)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(name));
    return themed.isNull() ? QApplication::style()->standardIcon(fallback) : themed;
}

QIcon ThemeIcon(const char *name, QChar letter, const QColor &colour)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(name));
    return themed.isNull() ? DrawnIcon(letter, colour) : themed;
}

} // namespace zt
