/*
 * Offers ModemManager's voice modems as telephone lines over D-Bus. refresh() lists the modems,
 * and a device number is a position in that list, so it holds only until the next refresh. open()
 * hands out an MmLine, which keeps its own copy of the modem's path and numbers its calls in place
 * of their object paths. Property reads and the creation of a call block for up to three seconds
 * each; starting, answering and hanging up return a request number at once, and the result follows
 * as a reply signal. Signals from the bus become call states on the line.
 */
#include "platform/ModemManagerLines.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QHash>
#include <QTimer>
#include <algorithm>

using ZtManagedObjects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;
Q_DECLARE_METATYPE(ZtManagedObjects)

namespace zt {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ModemManager1");
const QString kRoot = QStringLiteral("/org/freedesktop/ModemManager1");
const QString kModem = QStringLiteral("org.freedesktop.ModemManager1.Modem");
const QString kVoice = QStringLiteral("org.freedesktop.ModemManager1.Modem.Voice");
const QString kCallIface = QStringLiteral("org.freedesktop.ModemManager1.Call");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kTimeoutMs = 3000;

// ModemManager's call states and the reason of a refused call.
enum { CallRingingIn = 3, CallActive = 4, CallTerminated = 7 };
enum { ReasonRefusedOrBusy = 5 };
// A modem registered on a network can place calls.
constexpr int kStateRegistered = 8;

QDBusMessage callMethod(const QDBusConnection &bus, const QString &path, const QString &interface,
    const QString &method, const QVariantList &args = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, interface, method);
    m.setArguments(args);
    return bus.call(m, QDBus::Block, kTimeoutMs);
}

// Get wraps the value in a variant, which is taken off here. The invalid QVariant of a failed read
// converts to 0, false or an empty text, so canMakeCall(), for one, then answers no.
QVariant readProperty(
    const QDBusConnection &bus, const QString &path, const QString &interface, const QString &name)
{
    const QDBusMessage r = callMethod(bus, path, kProperties, QStringLiteral("Get"), {interface, name});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return {};
    return r.arguments().first().value<QDBusVariant>().variant();
}

class MmLine final : public LineDevice {
    Q_OBJECT
public:
    MmLine(const QDBusConnection &bus, const QString &modem)
        : m_bus(bus)
        , m_modem(modem)
    {
        // A slot taking an object path connects only once its type is known to the meta-object
        // system; without this, incoming calls would go unheard until something else named it.
        qRegisterMetaType<QDBusObjectPath>();
        m_bus.connect(
            kService, m_modem, kVoice, QStringLiteral("CallAdded"), this, SLOT(callAdded(QDBusObjectPath)));
        // The empty path subscribes to every call object, since the paths of later calls are not
        // known yet. stateChanged() picks out the line's own by the message's path.
        m_bus.connect(kService, QString(), kCallIface, QStringLiteral("StateChanged"), this,
            SLOT(stateChanged(int, int, uint, QDBusMessage)));
    }
    ~MmLine() override
    {
        // Frees the calls nobody deallocated. The requests are sent without waiting for answers,
        // so closing a line does not block.
        for (const QString &path : std::as_const(m_calls))
            asyncCall(
                m_modem, kVoice, QStringLiteral("DeleteCall"), {QVariant::fromValue(QDBusObjectPath(path))});
    }

    bool canMakeCall() const override
    {
        return readProperty(m_bus, m_modem, kModem, QStringLiteral("State")).toInt() >= kStateRegistered;
    }

    // Creating the call must block, because the path in its reply is what Start is sent to. The
    // call is numbered before Start goes out, so its state signals find it. If Start fails, the
    // error comes as a reply and the call keeps its number until deallocate().
    qint32 makeCall(const QString &number, quint32 *call) override
    {
        const QVariantMap properties {{QStringLiteral("number"), ModemManagerLines::DialNumber(number)}};
        const QDBusMessage r = callMethod(m_bus, m_modem, kVoice, QStringLiteral("CreateCall"), {properties});
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
            return LineErr::OperationFailed;
        *call = remember(r.arguments().first().value<QDBusObjectPath>().path());
        return request(m_calls.value(*call), QStringLiteral("Start"));
    }

    qint32 answer(quint32 call) override
    {
        return m_calls.contains(call) ? request(m_calls.value(call), QStringLiteral("Accept"))
                                      : LineErr::InvalCallHandle;
    }

    qint32 drop(quint32 call) override
    {
        return m_calls.contains(call) ? request(m_calls.value(call), QStringLiteral("Hangup"))
                                      : LineErr::InvalCallHandle;
    }

    qint32 deallocate(quint32 call) override
    {
        if (!m_calls.contains(call))
            return LineErr::InvalCallHandle;
        // take() forgets the path while passing it on, so later signals for this call are ignored.
        // No reply signal follows.
        asyncCall(m_modem, kVoice, QStringLiteral("DeleteCall"),
            {QVariant::fromValue(QDBusObjectPath(m_calls.take(call)))});
        return 0;
    }

private Q_SLOTS:
    void callAdded(const QDBusObjectPath &path)
    {
        // makeCall() does not return to the event loop between creating and numbering a call, so
        // the path is already known when this slot runs for it.
        if (handleOf(path.path()))
            return; // our own outgoing call
        if (readProperty(m_bus, path.path(), kCallIface, QStringLiteral("State")).toInt() == CallRingingIn)
            Q_EMIT callState(remember(path.path()), LineCallState::Offering);
    }

    void stateChanged(int, int state, uint reason, const QDBusMessage &message)
    {
        const quint32 call = handleOf(message.path());
        if (!call)
            return;
        if (state == CallActive) {
            Q_EMIT callState(call, LineCallState::Connected);
        } else if (state == CallTerminated) {
            // A terminated call reports two states in order: why it ended, then Idle. Its number
            // stays valid until deallocate().
            Q_EMIT callState(
                call, reason == ReasonRefusedOrBusy ? LineCallState::Busy : LineCallState::Disconnected);
            Q_EMIT callState(call, LineCallState::Idle);
        }
    }

private:
    quint32 remember(const QString &path)
    {
        // Numbers start at 1, which leaves 0 free for handleOf() to mean an unknown path.
        m_calls.insert(++m_lastCall, path);
        return m_lastCall;
    }
    quint32 handleOf(const QString &path) const
    {
        for (auto i = m_calls.cbegin(); i != m_calls.cend(); ++i)
            if (i.value() == path)
                return i.key();
        return 0;
    }

    QDBusPendingCall asyncCall(
        const QString &path, const QString &iface, const QString &method, const QVariantList &args)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, path, iface, method);
        m.setArguments(args);
        return m_bus.asyncCall(m, kTimeoutMs);
    }

    // One asynchronous call method; its end is the request's reply.
    qint32 request(const QString &path, const QString &method)
    {
        const qint32 id = ++m_requests;
        // The watcher reports through the event loop, so the caller has the number before its
        // reply arrives. As a child of the line it is destroyed with it, and no reply comes after
        // that.
        auto *watcher = new QDBusPendingCallWatcher(asyncCall(path, kCallIface, method, {}), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            Q_EMIT reply(id, w->isError() ? LineErr::OperationFailed : 0);
        });
        return id;
    }

    QDBusConnection m_bus;
    QString m_modem;
    QHash<quint32, QString> m_calls;
    quint32 m_lastCall = 0;
    qint32 m_requests = 0;
};

} // namespace

ModemManagerLines::ModemManagerLines(const QDBusConnection &bus)
    : m_bus(bus)
{
    // These are the layers of the GetManagedObjects reply, from the inside out: properties by
    // name, by interface, by object path. They are registered before refresh() asks for them.
    qDBusRegisterMetaType<QVariantMap>();
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    qDBusRegisterMetaType<ZtManagedObjects>();
    refresh();
}

int ModemManagerLines::refresh()
{
    m_modems.clear();
    // Asking only a running ModemManager keeps the bus from starting one.
    if (!m_bus.isConnected() || !m_bus.interface() || !m_bus.interface()->isServiceRegistered(kService))
        return 0;
    const QDBusMessage r = callMethod(m_bus, kRoot, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
        QStringLiteral("GetManagedObjects"));
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return 0;
    const ZtManagedObjects objects = qdbus_cast<ZtManagedObjects>(r.arguments().first());
    for (auto i = objects.cbegin(); i != objects.cend(); ++i)
        if (i.value().contains(kVoice))
            m_modems << i.key().path();
    // The order is that of text, so ".../Modem/10" stands before ".../Modem/2".
    std::sort(m_modems.begin(), m_modems.end());
    return deviceCount();
}

// The device must be in range: the index is not tested here, so callers compare it with the list
// first.
QVariant ModemManagerLines::property(quint32 device, const char *interface, const char *name) const
{
    return readProperty(
        m_bus, m_modems.at(device), QString::fromLatin1(interface), QString::fromLatin1(name));
}

qint32 ModemManagerLines::negotiate(quint32 device)
{
    if (device >= quint32(m_modems.size()))
        return LineErr::BadDeviceId;
    const QVariant state = property(device, "org.freedesktop.ModemManager1.Modem", "State");
    // A failed read gives an invalid value and is told apart from a state of 0, which passes.
    // Being on a network is not asked here; canMakeCall() tests that.
    return state.isValid() && state.toInt() >= 0 ? 0 : LineErr::IncompatibleApiVersion;
}

qint32 ModemManagerLines::capabilities(quint32 device, LineCaps *caps)
{
    if (device >= quint32(m_modems.size()))
        return LineErr::BadDeviceId;
    const QString maker = property(device, "org.freedesktop.ModemManager1.Modem", "Manufacturer").toString();
    const QString model = property(device, "org.freedesktop.ModemManager1.Modem", "Model").toString();
    const QString port = property(device, "org.freedesktop.ModemManager1.Modem", "PrimaryPort").toString();
    // Trimming covers a missing maker or model. With "Maker", "Model" and "ttyUSB0" the name
    // becomes "Maker Model (ttyUSB0)"; with the port alone it is "ttyUSB0".
    QString name = QStringList {maker, model}.join(QLatin1Char(' ')).trimmed();
    if (!port.isEmpty())
        name = name.isEmpty() ? port : QStringLiteral("%1 (%2)").arg(name, port);
    caps->name = name;
    caps->voiceBearer = true;
    caps->dataModem = true;
    caps->makeCall = !property(device, "org.freedesktop.ModemManager1.Modem.Voice", "EmergencyOnly").toBool();
    return 0;
}

qint32 ModemManagerLines::open(quint32 device, OpenMode mode, std::unique_ptr<LineDevice> *line)
{
    if (device >= quint32(m_modems.size()))
        return LineErr::BadDeviceId;
    const QVariant calls = property(device, "org.freedesktop.ModemManager1.Modem.Voice", "Calls");
    // Reading the calls also shows whether the voice interface answers. On an error *line is left
    // as it was.
    if (!calls.isValid())
        return LineErr::NoDevice;
    // A call another program placed holds the modem.
    if (mode == OpenMode::Test && !qdbus_cast<QList<QDBusObjectPath>>(calls).isEmpty())
        return LineErr::Allocated;
    *line = std::make_unique<MmLine>(m_bus, m_modems.at(device));
    return 0;
}

QString ModemManagerLines::settingsKey(quint32 device) const
{
    return device < quint32(m_modems.size()) ? m_modems.at(device) : QString();
}

QString ModemManagerLines::dialString(quint32, const QString &number) const
{
    return DialNumber(number);
}

QString ModemManagerLines::DialNumber(const QString &number)
{
    QString digits;
    for (const QChar c : number)
        if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('*') || c == QLatin1Char('#'))
            digits += c;
    // The limit counts what is left after filtering: "+1 (555) 010-99" becomes "+155501099", 10
    // characters.
    return digits.left(80);
}

} // namespace zt

#include "ModemManagerLines.moc"
