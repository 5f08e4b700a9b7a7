/*
 * Shows notices through the desktop's notification service on the session bus, without waiting for
 * an answer, and holds the notifier in use, which falls back to this one when none is set.
 */
#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace zt {

void DBusNotifier::notify(const QString &title, const QString &text, int seconds)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    // Zero replaces no earlier notice, and the time goes out in milliseconds: 5 seconds become
    // 5000.
    call << QStringLiteral("Zentick") << quint32(0) << QStringLiteral("dialog-information") << title << text
         << QStringList() << QVariantMap() << qint32(seconds * 1000);
    // Asynchronous: a slow or missing server must never hold up the caller.
    bus.call(call, QDBus::NoBlock);
}

namespace {
DBusNotifier g_dbusNotifier;
Notifier *g_notifier = &g_dbusNotifier;
} // namespace

Notifier &notifier()
{
    return *g_notifier;
}

void setNotifier(Notifier *n)
{
    g_notifier = n ? n : &g_dbusNotifier;
}

} // namespace zt
