#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QVariantList>

namespace zt::test {

// A private bus (a dbus-daemon of its own) with, when a template is named, python-dbusmock's
// mock of that system service on it. The code under test gets a connection to this bus only;
// the machine's system bus is never touched.
class DBusMock {
public:
    struct Call {
        QString method;
        QVariantList args;
    };

    // Why the mocks cannot run here (no dbus-daemon, no python3-dbusmock); empty when they can.
    static QString missing();

    // `service` and `path` name the mocked object; an empty template leaves the bus empty.
    DBusMock(const QString &templateName, const QString &service, const QString &path);
    ~DBusMock();

    bool ready() const { return m_ready; }
    const QDBusConnection &bus() const { return m_bus; }
    // The private bus's address, for further connections to it.
    const QString &address() const { return m_address; }

    // A method of the mocked object's own interface, or of org.freedesktop.DBus.Mock and the
    // properties interface; the reply.
    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &args = {});
    void clearCalls();
    QList<Call> calls();

private:
    QProcess m_daemon;
    QProcess m_mock;
    QString m_service, m_path, m_connectionName, m_address;
    QDBusConnection m_bus {QString()};
    bool m_ready = false;
};

} // namespace zt::test
