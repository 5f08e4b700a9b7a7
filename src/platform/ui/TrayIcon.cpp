#include "platform/ui/TrayIcon.h"

#include <utility>

#include <QPainter>
#include <QPixmap>

namespace zt {

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
{
    connect(&m_cycle, &QTimer::timeout, this, [this] {
        if (!m_icons.isEmpty())
            showIndex((m_index + 1) % int(m_icons.size()));
    });
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            Q_EMIT doubleClicked();
    });
    connect(&m_tray, &QSystemTrayIcon::messageClicked, this, [this] {
        if (const std::function<void()> onClick = std::exchange(m_onClick, nullptr))
            onClick();
    });
}

void TrayIcon::setIconList(const QList<QIcon> &icons, int index)
{
    m_icons = icons;
    showIndex(index);
}

void TrayIcon::setCycling(bool on, int intervalMs)
{
    m_cycle.setInterval(intervalMs);
    if (on && m_icons.size() > 1)
        m_cycle.start();
    else
        m_cycle.stop();
}

void TrayIcon::setVisible(bool visible)
{
    // Without a notification area (a bare X server) there is nothing to show the icon in.
    if (visible && !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray.setVisible(visible);
}

void TrayIcon::showIndex(int index)
{
    m_index = m_icons.isEmpty() ? 0 : qBound(0, index, int(m_icons.size()) - 1);
    if (!m_icons.isEmpty())
        m_tray.setIcon(m_icons.at(m_index));
}

void TrayIcon::notifyClickable(
    const QString &title, const QString &text, int seconds, std::function<void()> onClick)
{
    notify(title, text, seconds);
    m_onClick = std::move(onClick);
}

void TrayIcon::notify(const QString &title, const QString &text, int seconds)
{
    m_onClick = nullptr; // a click on this balloon must not do what the one before offered
    if (m_tray.isVisible() && QSystemTrayIcon::supportsMessages())
        m_tray.showMessage(title, text, QSystemTrayIcon::Information, seconds * 1000);
    else
        m_fallback.notify(title, text, seconds);
}

QIcon TrayIcon::builtInIcon(const QColor &face, const QColor &hands)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal m = size / 16.0;
        p.setPen(QPen(hands, m));
        p.setBrush(face);
        p.drawEllipse(QRectF(m, m, size - 2 * m, size - 2 * m));
        const QPointF c(size / 2.0, size / 2.0);
        p.setPen(QPen(hands, 1.5 * m, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(0, -size * 0.32));
        p.drawLine(c, c + QPointF(size * 0.22, 0));
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace zt
