#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace zt {

// Where a later start of the program finds the running copy on the session bus: the desktop
// entry's id as the service, one object with one interface.
inline constexpr char kRemoteService[] = "io.github.zentick.Zentick";
inline constexpr char kRemotePath[] = "/io/github/zentick/Zentick";
inline constexpr char kRemoteInterface[] = "io.github.zentick.Zentick";

// The longest window name a request may carry; a longer one is refused without being looked at
// or repeated back.
inline constexpr int kMaxWindowNameLength = 256;
inline constexpr char kWindowNameTooLong[] = "the window name is too long";

// The answer to one request to open a window.
struct RemoteReply {
    enum Status {
        Done, // the running copy opens the window
        NotAvailable, // the running copy knows the name but has no such window; text says so
        Unknown, // no window has that name
        NoListener, // nothing takes requests: no copy runs, or it is still starting
        Failed, // the bus failed or the running copy did not answer; text says how
    };
    Status status = Done;
    QString text;
};

// Requests from a later start of the program to the running copy: the running copy listens,
// the later start sends.
class RemoteControl {
public:
    // Answers one request at once; the window itself opens later, from the message loop.
    using Handler = std::function<RemoteReply(const QString &window)>;

    virtual ~RemoteControl();
    // Takes requests from now on. False, with the reason in *why, when they cannot be taken.
    virtual bool listen(Handler handler, QString *why) = 0;
    // Asks the running copy to open a window; waits a few seconds at most for the answer.
    virtual RemoteReply open(const QString &window) = 0;
};

// The bus side: kRemoteService owns kRemotePath, whose method Open(s window) returns nothing
// when the window opens and an error naming the reason otherwise. A name longer than
// kMaxWindowNameLength is refused before the handler sees it.
class DBusRemoteControl final : public RemoteControl {
public:
    // The answer to open() is waited for this long at most.
    static constexpr int kReplyTimeoutMs = 5000;

    explicit DBusRemoteControl(const QDBusConnection &bus);
    ~DBusRemoteControl() override;
    DBusRemoteControl(const DBusRemoteControl &) = delete;
    DBusRemoteControl &operator=(const DBusRemoteControl &) = delete;

    bool listen(Handler handler, QString *why) override;
    RemoteReply open(const QString &window) override;

private:
    QDBusConnection m_bus;
    std::unique_ptr<QObject> m_object;
    bool m_ownsService = false;
};

} // namespace zt
