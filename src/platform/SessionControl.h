#pragma once

#include <QDBusConnection>
#include <QString>

namespace zt {

// Ends or locks the user's session or the whole machine. Every call acts at once and without
// asking running programs; errors throw zt::Error.
class SessionControl {
public:
    virtual ~SessionControl();
    virtual void lock() = 0;
    virtual void logOff() = 0;
    virtual void reboot() = 0;
    virtual void powerOff() = 0;
};

// systemd-logind (org.freedesktop.login1) on the given bus, normally the system bus.
class LogindSessionControl final : public SessionControl {
public:
    // sessionId names the caller's session; empty takes $XDG_SESSION_ID, and logind's "auto"
    // (the caller's own session) when that is not set either.
    explicit LogindSessionControl(const QDBusConnection &bus, const QString &sessionId = QString());
    void lock() override;
    void logOff() override;
    void reboot() override;
    void powerOff() override;
    const QString &sessionId() const { return m_sessionId; }

private:
    void callManager(const QString &method, const QVariantList &args);

    QDBusConnection m_bus;
    QString m_sessionId;
};

// The session control the program uses: logind on the system bus unless a test installs its
// own (not owned; nullptr restores logind).
SessionControl &sessionControl();
void setSessionControl(SessionControl *control);

} // namespace zt
