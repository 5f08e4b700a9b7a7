#include "platform/ui/TrayIcon.h"

#include <utility>

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace zt {

namespace {

// A small clock face drawn at the size asked for when it is shown: the program keeps several
// colourings of it for the tray, and pictures of every size made in advance would only take
// memory.
class ClockFaceIconEngine final : public QIconEngine {
public:
    ClockFaceIconEngine(const QColor &face, const QColor &hands)
        : m_face(face)
        , m_hands(hands)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap pm = pixmap(rect.size(), mode, state);
        QRect square(QPoint(), pm.size());
        square.moveCenter(rect.center());
        painter->drawPixmap(square, pm);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = qMax(1, qMin(size.width(), size.height()));
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            const qreal m = side / 16.0;
            p.setPen(QPen(m_hands, m));
            p.setBrush(m_face);
            p.drawEllipse(QRectF(m, m, side - 2 * m, side - 2 * m));
            const QPointF c(side / 2.0, side / 2.0);
            p.setPen(QPen(m_hands, 1.5 * m, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c, c + QPointF(0, -side * 0.32));
            p.drawLine(c, c + QPointF(side * 0.22, 0));
        }
        // A disabled or selected icon looks as the style makes any other one look.
        if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            return QApplication::style()->generatedIconPixmap(mode, pm, &option);
        }
        return pm;
    }

    // The sizes a tray is offered, as the pictures drawn in advance used to be.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }

    QIconEngine *clone() const override { return new ClockFaceIconEngine(m_face, m_hands); }
    QString key() const override { return QStringLiteral("zt-clock-face"); }

private:
    QColor m_face, m_hands;
};

} // namespace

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
    return QIcon(new ClockFaceIconEngine(face, hands));
}

} // namespace zt
