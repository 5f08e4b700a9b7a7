#include "tools/ui/ToolIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace zt {

QIcon SignIcon(const char *name, bool plus)
{
    const QString themeName = QString::fromLatin1(name);
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    QIcon icon;
    for (const int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = side / 8.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QApplication::palette().color(QPalette::ButtonText));
        p.drawRect(QRectF(side * 0.2, (side - w) / 2, side * 0.6, w));
        if (plus)
            p.drawRect(QRectF((side - w) / 2, side * 0.2, w, side * 0.6));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace zt
