#pragma once

#include "platform/Notifier.h"

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>

namespace zt {

// The notification-area icon: shows one image of its current list, or cycles through the
// list (the alert blink), and carries the program's popup menu and balloons.
class TrayIcon : public QObject, public Notifier {
    Q_OBJECT
public:
    explicit TrayIcon(QObject *parent = nullptr);

    void setIconList(const QList<QIcon> &icons, int index = 0);
    void setCycling(bool on, int intervalMs);
    bool isCycling() const { return m_cycle.isActive(); }
    int iconIndex() const { return m_index; }
    const QList<QIcon> &iconList() const { return m_icons; }

    void setVisible(bool visible);
    bool isVisible() const { return m_tray && m_tray->isVisible(); }
    void setMenu(QMenu *menu);
    void setToolTip(const QString &tip);
    QString toolTip() const { return m_toolTip; }
    // While deferred, showing the icon is only remembered and done when the deferral ends: the
    // desktop's icon is reached over the session bus, whose connection can take a while.
    void setDeferred(bool deferred);

    // Balloons where the tray shows them, else the desktop's notification server.
    void notify(const QString &title, const QString &text, int seconds) override;
    // A click on the balloon calls onClick (the desktop's notification server gets no click).
    void notifyClickable(
        const QString &title, const QString &text, int seconds, std::function<void()> onClick) override;

    // Built-in images: a small clock face in the normal, alert and synchronising colours.
    static QIcon builtInIcon(const QColor &face, const QColor &hands);

Q_SIGNALS:
    void doubleClicked();

private:
    void showIndex(int index);
    // The desktop's icon, made when first shown.
    QSystemTrayIcon &tray();

    std::unique_ptr<QSystemTrayIcon> m_tray;
    QPointer<QMenu> m_menu;
    QString m_toolTip;
    bool m_visible = false;
    bool m_deferred = false;
    QList<QIcon> m_icons;
    int m_index = 0;
    QTimer m_cycle;
    DBusNotifier m_fallback;
    std::function<void()> m_onClick; // of the balloon shown last
};

} // namespace zt
