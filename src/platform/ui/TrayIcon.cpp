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
}

QSystemTrayIcon &TrayIcon::tray()
{
    if (!m_tray) {
        m_tray = std::make_unique<QSystemTrayIcon>();
        connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::DoubleClick)
                Q_EMIT doubleClicked();
        });
        connect(m_tray.get(), &QSystemTrayIcon::messageClicked, this, [this] {
            if (const std::function<void()> onClick = std::exchange(m_onClick, nullptr))
                onClick();
        });
        m_tray->setContextMenu(m_menu);
        m_tray->setToolTip(m_toolTip);
        if (!m_icons.isEmpty())
            m_tray->setIcon(m_icons.at(m_index));
    }
    return *m_tray;
}

void TrayIcon::setMenu(QMenu *menu)
{
    m_menu = menu;
    if (m_tray)
        m_tray->setContextMenu(menu);
}

void TrayIcon::setToolTip(const QString &tip)
{
    m_toolTip = tip;
    if (m_tray)
        m_tray->setToolTip(tip);
}

void TrayIcon::setDeferred(bool deferred)
{
    m_deferred = deferred;
    if (!deferred)
        setVisible(m_visible);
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
    m_visible = visible;
    if (m_deferred)
        return;
    if (!visible) {
        if (m_tray)
            m_tray->setVisible(false);
        return;
    }
    // Without a notification area (a bare X server) there is nothing to show the icon in.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    tray().setVisible(true);
}

void TrayIcon::showIndex(int index)
{
    m_index = m_icons.isEmpty() ? 0 : qBound(0, index, int(m_icons.size()) - 1);
    if (m_tray && !m_icons.isEmpty())
        m_tray->setIcon(m_icons.at(m_index));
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
    if (isVisible() && QSystemTrayIcon::supportsMessages())
        m_tray->showMessage(title, text, QSystemTrayIcon::Information, seconds * 1000);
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
