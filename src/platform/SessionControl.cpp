/*
 * Sends session and power commands to logind as blocking D-Bus calls. The constructor settles the
 * session id, each action hands its method name and arguments to callManager(), and that turns a
 * missing connection or an error reply into an exception. sessionControl() returns the installed
 * replacement if there is one, otherwise one shared logind object.
 */
#include "platform/SessionControl.h"

#include "platform/Error.h"

#include <QDBusError>
#include <QDBusMessage>
#include <memory>

namespace zt {

SessionControl::~SessionControl() = default;

LogindSessionControl::LogindSessionControl(const QDBusConnection &bus, const QString &sessionId)
    : m_bus(bus)
    , m_sessionId(sessionId)
{
    if (m_sessionId.isEmpty())
        m_sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    if (m_sessionId.isEmpty())
        m_sessionId = QStringLiteral("auto");
}

void LogindSessionControl::lock()
{
    callManager(QStringLiteral("LockSession"), {m_sessionId});
}

void LogindSessionControl::logOff()
{
    callManager(QStringLiteral("TerminateSession"), {m_sessionId});
}

// "interactive" false: logind must not stop to ask for a password; a refusal comes back as
// an error instead.
void LogindSessionControl::reboot()
{
    callManager(QStringLiteral("Reboot"), {false});
}

void LogindSessionControl::powerOff()
{
    callManager(QStringLiteral("PowerOff"), {false});
}

void LogindSessionControl::callManager(const QString &method, const QVariantList &args)
{
    if (!m_bus.isConnected())
        throw Error(QStringLiteral("No connection to the system bus: %1").arg(m_bus.lastError().message()));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"), method);
    call.setArguments(args);
    // Blocks the calling thread for up to 10 seconds. A timeout comes back as an error message
    // too, so it ends in the same exception as a refusal by logind.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw Error(QStringLiteral("%1 failed: %2").arg(method, reply.errorMessage()));
}

namespace {
SessionControl *g_sessionControl = nullptr;

SessionControl &logind()
{
    // Created on first use: the system bus needs the application object.
    static LogindSessionControl control(QDBusConnection::systemBus());
    return control;
}
} // namespace

SessionControl &sessionControl()
{
    // Chosen anew on each call; while a replacement is installed, this does not open the system
    // bus.
    return g_sessionControl ? *g_sessionControl : logind();
}

void setSessionControl(SessionControl *control)
{
    g_sessionControl = control;
}

} // namespace zt
