/*
 * Lets one copy of the program ask a running one, over the session bus, to open a window. listen()
 * publishes an object and then the service name; a call of its Open slot runs the handler, and the
 * handler's RemoteReply travels back as an empty reply or a named D-Bus error. open() is the other
 * side: it sends that call, waits, and turns the error name back into a RemoteReply. The two error
 * names are thus shared by both sides and must match between copies.
 */
#include "platform/RemoteControl.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>

namespace zt {

namespace {

const QString kNotAvailableError = QStringLiteral("io.github.zentick.Zentick.Error.NotAvailable");
const QString kUnknownWindowError = QStringLiteral("io.github.zentick.Zentick.Error.UnknownWindow");

// The object on the bus. Its interface name must be a literal here: it is kRemoteInterface.
class RemoteObject final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.zentick.Zentick")
public:
    explicit RemoteObject(RemoteControl::Handler handler)
        : m_handler(std::move(handler))
    {
    }

public Q_SLOTS:
    Q_SCRIPTABLE void Open(const QString &window)
    {
        // open() makes the same test, but other programs on the bus can call this slot directly.
        if (window.size() > kMaxWindowNameLength) {
            sendErrorReply(kUnknownWindowError, QString::fromLatin1(kWindowNameTooLong));
            return;
        }
        const RemoteReply reply = m_handler(window);
        switch (reply.status) {
        // Returning without an error reply makes Qt send the empty reply that open() reads as
        // Done.
        case RemoteReply::Done:
            return;
        case RemoteReply::Unknown:
            sendErrorReply(kUnknownWindowError, reply.text);
            return;
        case RemoteReply::NotAvailable:
            sendErrorReply(kNotAvailableError, reply.text);
            return;
        // NoListener has no error name of its own here, so it arrives at the other side as Failed.
        case RemoteReply::NoListener:
        case RemoteReply::Failed:
            sendErrorReply(QDBusError::Failed, reply.text);
            return;
        }
    }

private:
    RemoteControl::Handler m_handler;
};

} // namespace

RemoteControl::~RemoteControl() = default;

DBusRemoteControl::DBusRemoteControl(const QDBusConnection &bus)
    : m_bus(bus)
{
}

DBusRemoteControl::~DBusRemoteControl()
{
    // Undone in the reverse order of listen(): the name goes first, so nobody finds it without its
    // object.
    if (m_ownsService)
        m_bus.unregisterService(QString::fromLatin1(kRemoteService));
    if (m_object)
        m_bus.unregisterObject(QString::fromLatin1(kRemotePath));
}

bool DBusRemoteControl::listen(Handler handler, QString *why)
{
    if (!m_bus.isConnected()) {
        *why = QStringLiteral("there is no session bus (%1)").arg(m_bus.lastError().message());
        return false;
    }
    if (m_object) {
        *why = QStringLiteral("requests are taken already");
        return false;
    }
    auto object = std::make_unique<RemoteObject>(std::move(handler));
    // The connection does not own the object, so it is kept in m_object once registered; on
    // failure it is freed on return.
    if (!m_bus.registerObject(
            QString::fromLatin1(kRemotePath), object.get(), QDBusConnection::ExportScriptableSlots)) {
        *why = QStringLiteral("the object %1 is taken on the session bus")
                   .arg(QString::fromLatin1(kRemotePath));
        return false;
    }
    m_object = std::move(object);
    // The object is there before its name, so a request that finds the name finds the object.
    if (!m_bus.registerService(QString::fromLatin1(kRemoteService))) {
        *why = QStringLiteral("the name %1 on the session bus belongs to another process")
                   .arg(QString::fromLatin1(kRemoteService));
        return false;
    }
    // Lets the destructor release the name only when this object got it.
    m_ownsService = true;
    return true;
}

RemoteReply DBusRemoteControl::open(const QString &window)
{
    if (!m_bus.isConnected())
        return {RemoteReply::Failed,
            QStringLiteral("there is no session bus (%1)").arg(m_bus.lastError().message())};
    if (window.size() > kMaxWindowNameLength)
        return {RemoteReply::Unknown, QString::fromLatin1(kWindowNameTooLong)};
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kRemoteService),
        QString::fromLatin1(kRemotePath), QString::fromLatin1(kRemoteInterface), QStringLiteral("Open"));
    // Nothing is started for the name: the program is started by its own command line.
    call.setAutoStartService(false);
    call << window;
    // BlockWithGui keeps this thread's own bus objects answering while it waits.
    const QDBusMessage reply = m_bus.call(call, QDBus::BlockWithGui, kReplyTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {RemoteReply::Done, {}};
    const QString error = reply.errorName();
    const QString text = reply.errorMessage();
    // Both names mean that nobody owns the service, so the caller can tell an absent program from
    // one that failed.
    if (error == QDBusError::errorString(QDBusError::ServiceUnknown)
        || error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return {RemoteReply::NoListener, text};
    if (error == kNotAvailableError)
        return {RemoteReply::NotAvailable, text};
    if (error == kUnknownWindowError)
        return {RemoteReply::Unknown, text};
    if (error == QDBusError::errorString(QDBusError::NoReply))
        return {RemoteReply::Failed, QStringLiteral("the running copy did not answer (%1)").arg(text)};
    // An error without a message is shown by its name.
    return {RemoteReply::Failed, text.isEmpty() ? error : text};
}

} // namespace zt

#include "RemoteControl.moc"
