/*
 * Turns logind's single sleep signal into sleeping() or resumed(), depending on its flag, and
 * hands out the watcher in use.
 */
#include "platform/SleepWatch.h"

namespace zt {

SleepWatcher::~SleepWatcher() = default;

DBusSleepWatcher::DBusSleepWatcher(const QDBusConnection &systemBus, QObject *parent)
    : SleepWatcher(parent)
    , m_system(systemBus)
{
    if (m_system.isConnected())
        m_system.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
            SLOT(onPrepareForSleep(bool)));
}

void DBusSleepWatcher::onPrepareForSleep(bool start)
{
    if (start)
        Q_EMIT sleeping();
    else
        Q_EMIT resumed();
}

namespace {
SleepWatcher *g_watcher = nullptr;

// Never deleted, so its destructor does not run during exit, after the application object is gone.
SleepWatcher &dbusWatcher()
{
    // Created on first use: the bus needs the application object.
    static auto *watcher = new DBusSleepWatcher(QDBusConnection::systemBus());
    return *watcher;
}
} // namespace

SleepWatcher &sleepWatcher()
{
    return g_watcher ? *g_watcher : dbusWatcher();
}

void setSleepWatcher(SleepWatcher *watcher)
{
    // Affects later sleepWatcher() calls only; connections made to the previous watcher stay with
    // that one.
    g_watcher = watcher;
}

} // namespace zt
