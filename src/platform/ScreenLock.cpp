#include "platform/ScreenLock.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace zt {

namespace {
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

ScreenLockWatcher::~ScreenLockWatcher() = default;

DBusScreenLockWatcher::DBusScreenLockWatcher(const QDBusConnection &systemBus,
    const QDBusConnection &sessionBus, const QString &sessionId, QObject *parent)
    : ScreenLockWatcher(parent)
    , m_system(systemBus)
    , m_session(sessionBus)
{
    // Any object of the screen saver's interface: desktops publish it under more than one path.
    if (m_session.isConnected())
        m_session.connect(QString(), QString(), kScreenSaverInterface, QStringLiteral("ActiveChanged"), this,
            SLOT(onScreenSaverActive(bool)));

    if (!m_system.isConnected())
        return;
    QString id = sessionId;
    if (id.isEmpty())
        id = qEnvironmentVariable("XDG_SESSION_ID");
    if (id.isEmpty())
        id = QStringLiteral("auto");
    // logind signals under the session's real path, which it tells on request; asked without
    // waiting, so that the window opening this watcher never waits for the bus.
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
    call.setArguments({id});
    auto *pending = new QDBusPendingCallWatcher(m_system.asyncCall(call, 5000), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (!reply.isError())
            watchSession(reply.value().path());
        w->deleteLater();
    });
}

void DBusScreenLockWatcher::watchSession(const QString &path)
{
    m_system.connect(kLogind, path, kSessionInterface, QStringLiteral("Lock"), this, SLOT(onSessionLock()));
}

void DBusScreenLockWatcher::onSessionLock()
{
    Q_EMIT locked();
}

void DBusScreenLockWatcher::onScreenSaverActive(bool active)
{
    if (active)
        Q_EMIT locked();
}

namespace {
ScreenLockWatcher *g_watcher = nullptr;

ScreenLockWatcher &dbusWatcher()
{
    // Created on first use: the buses need the application object.
    static auto *watcher
        = new DBusScreenLockWatcher(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    return *watcher;
}
} // namespace

ScreenLockWatcher &screenLockWatcher()
{
    return g_watcher ? *g_watcher : dbusWatcher();
}

void setScreenLockWatcher(ScreenLockWatcher *watcher)
{
    g_watcher = watcher;
}

} // namespace zt
