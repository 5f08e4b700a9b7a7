#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace zt {

// Tells when the user's session locks its screen, so that windows showing secrets can hide
// them before the user comes back through the lock screen.
class ScreenLockWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ScreenLockWatcher() override;

Q_SIGNALS:
    void locked();
};

// Listens to logind's Lock signal on the session's own object (system bus) and to the
// desktop's screen saver turning on (org.freedesktop.ScreenSaver ActiveChanged(true), session
// bus). Either bus may be missing; then that source is silent.
class DBusScreenLockWatcher final : public ScreenLockWatcher {
    Q_OBJECT
public:
    // sessionId as for LogindSessionControl: empty takes $XDG_SESSION_ID, else logind's "auto".
    DBusScreenLockWatcher(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
        const QString &sessionId = QString(), QObject *parent = nullptr);

private Q_SLOTS:
    void onSessionLock();
    void onScreenSaverActive(bool active);

private:
    void watchSession(const QString &path);

    QDBusConnection m_system, m_session;
};

// The watcher the program uses: the D-Bus one unless a test installs its own (not owned;
// nullptr restores the D-Bus one).
ScreenLockWatcher &screenLockWatcher();
void setScreenLockWatcher(ScreenLockWatcher *watcher);

} // namespace zt
