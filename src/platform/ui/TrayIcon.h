#pragma once

#include "platform/Notifier.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

class QMenu;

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
    bool isVisible() const { return m_tray.isVisible(); }
    void setMenu(QMenu *menu) { m_tray.setContextMenu(menu); }
    void setToolTip(const QString &tip) { m_tray.setToolTip(tip); }
    QString toolTip() const { return m_tray.toolTip(); }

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

    QSystemTrayIcon m_tray;
    QList<QIcon> m_icons;
    int m_index = 0;
    QTimer m_cycle;
    DBusNotifier m_fallback;
    std::function<void()> m_onClick; // of the balloon shown last
};

} // namespace zt
