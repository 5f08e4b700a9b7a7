#pragma once

#include <QDBusConnection>
#include <QObject>

namespace zt {

// Tells when the computer is about to sleep and when it has woken, so that the scheduler can
// look for the reminders that fell due meanwhile at once.
class SleepWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SleepWatcher() override;

Q_SIGNALS:
    void sleeping();
    void resumed();
};

// Listens to logind's PrepareForSleep(bool) on the system bus; without the bus it is silent.
class DBusSleepWatcher final : public SleepWatcher {
    Q_OBJECT
public:
    explicit DBusSleepWatcher(const QDBusConnection &systemBus, QObject *parent = nullptr);

private Q_SLOTS:
    void onPrepareForSleep(bool start);

private:
    QDBusConnection m_system;
};

// The watcher the program uses: the D-Bus one unless a test installs its own (not owned;
// nullptr restores the D-Bus one).
SleepWatcher &sleepWatcher();
void setSleepWatcher(SleepWatcher *watcher);

} // namespace zt
