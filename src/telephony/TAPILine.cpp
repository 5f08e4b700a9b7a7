/*
 * Drives one modem call at a time from device selection to hang-up. Requests go down through
 * LineService and LineDevice; their outcome comes back later as callState, reply and lineClosed
 * signals, which the handlers here turn into state changes and LineUi calls. A device must be
 * selected before OpenLine, and the line opened before MakeCall; dialUp runs the steps in that
 * order. Both directions share m_line, m_call and the two request numbers, where 0 means none.
 * HangUp and the call timer end a call with DropCall followed by CloseLine.
 */
#include "telephony/TAPILine.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <array>

namespace zt {

namespace {

TTAPILine *g_line = nullptr;

// The longest a closed line may take to hang up its call.
constexpr int kHangUpLingerMs = 15000;

const QString kSelectLine = QStringLiteral("TAPILine: You must select TAPI compatible line");

// The line errors by number, from 0x80000001; an empty name is a number the header leaves out.
constexpr std::array<const char *, 0x5C> kLineErrors = {"ALLOCATED", "BADDEVICEID", "BEARERMODEUNAVAIL", "",
    "CALLUNAVAIL", "COMPLETIONOVERRUN", "CONFERENCEFULL", "DIALBILLING", "DIALDIALTONE", "DIALPROMPT",
    "DIALQUIET", "INCOMPATIBLEAPIVERSION", "INCOMPATIBLEEXTVERSION", "INIFILECORRUPT", "INUSE",
    "INVALADDRESS", "INVALADDRESSID", "INVALADDRESSMODE", "INVALADDRESSSTATE", "INVALAPPHANDLE",
    "INVALAPPNAME", "INVALBEARERMODE", "INVALCALLCOMPLMODE", "INVALCALLHANDLE", "INVALCALLPARAMS",
    "INVALCALLPRIVILEGE", "INVALCALLSELECT", "INVALCALLSTATE", "INVALCALLSTATELIST", "INVALCARD",
    "INVALCOMPLETIONID", "INVALCONFCALLHANDLE", "INVALCONSULTCALLHANDLE", "INVALCOUNTRYCODE",
    "INVALDEVICECLASS", "INVALDEVICEHANDLE", "INVALDIALPARAMS", "INVALDIGITLIST", "INVALDIGITMODE",
    "INVALDIGITS", "INVALEXTVERSION", "INVALGROUPID", "INVALLINEHANDLE", "INVALLINESTATE", "INVALLOCATION",
    "INVALMEDIALIST", "INVALMEDIAMODE", "INVALMESSAGEID", "", "INVALPARAM", "INVALPARKID", "INVALPARKMODE",
    "INVALPOINTER", "INVALPRIVSELECT", "INVALRATE", "INVALREQUESTMODE", "INVALTERMINALID",
    "INVALTERMINALMODE", "INVALTIMEOUT", "INVALTONE", "INVALTONELIST", "INVALTONEMODE", "INVALTRANSFERMODE",
    "LINEMAPPERFAILED", "NOCONFERENCE", "NODEVICE", "NODRIVER", "NOMEM", "NOREQUEST", "NOTOWNER",
    "NOTREGISTERED", "OPERATIONFAILED", "OPERATIONUNAVAIL", "RATEUNAVAIL", "RESOURCEUNAVAIL",
    "REQUESTOVERRUN", "STRUCTURETOOSMALL", "TARGETNOTFOUND", "TARGETSELF", "UNINITIALIZED",
    "USERUSERINFOTOOBIG", "REINIT", "ADDRESSBLOCKED", "BILLINGREJECTED", "INVALFEATURE", "NOMULTIPLEINSTANCE",
    "INVALAGENTID", "INVALAGENTGROUP", "INVALPASSWORD", "INVALAGENTSTATE", "INVALAGENTACTIVITY",
    "DIALVOICEDETECT"};

// The name a device's capabilities give it.
QString nameOf(const LineCaps &caps)
{
    if (!caps.name)
        return QStringLiteral("Line Unnamed");
    return caps.name->isEmpty() ? QStringLiteral("Line Name is Empty") : *caps.name;
}

// Runs one step whose error ends the whole sequence quietly; false when it failed.
template<typename F> bool quietly(F &&step)
{
    try {
        step();
        return true;
    } catch (const Error &) {
        return false;
    }
}

} // namespace

QString LineErrorText(qint32 result)
{
    const quint32 code = quint32(result);
    if (code >= 0x80000001u && code <= 0x8000005Cu) {
        // Codes count from 1 and the table from 0: 0x8000000C is entry 11, INCOMPATIBLEAPIVERSION.
        // 0x80000004 is entry 3, an empty name, so it falls through to "Unknown Error -
        // -2147483644".
        const char *name = kLineErrors.at(code - 0x80000001u);
        if (*name)
            return QStringLiteral("TAPI Line: LINEERR_") + QLatin1String(name);
    }
    return QStringLiteral("Unknown Error - %1").arg(result);
}

void CheckLine(qint32 result)
{
    if (result < 0)
        throw Error(LineErrorText(result));
}

TTAPILine::TTAPILine(LineService &service, LineUi &ui, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_ui(ui)
{
    m_timer.setSingleShot(true);
    setTimerInterval(30);
    connect(&m_timer, &QTimer::timeout, this, &TTAPILine::CallTimerFired);
    if (g_line)
        throw Error(QStringLiteral("TAPILine component already exists in this process."));
    m_deviceCount = m_service.refresh();
    // Assigned last, because a constructor that throws runs no destructor: had refresh() failed
    // after this, the pointer would be left dangling.
    g_line = this;
}

TTAPILine::~TTAPILine()
{
    if (quietly([&] { DropCall(); }))
        quietly([&] { CloseLine(); });
    m_line.reset();
    g_line = nullptr;
}

TTAPILine *TTAPILine::instance()
{
    return g_line;
}

void TTAPILine::setTimerInterval(int seconds)
{
    m_timerInterval = seconds;
    // TimerInterval() returns the value as given, while the timer gets it clamped to a day: -5
    // gives 0 ms, 30 gives 30000 and 100000 gives 86400000, which still fits an int.
    m_timer.setInterval(qBound(0, seconds, 24 * 3600) * 1000);
}

QString TTAPILine::lineName(quint32 device)
{
    CheckLine(m_service.negotiate(device));
    LineCaps caps;
    CheckLine(m_service.capabilities(device, &caps));
    return nameOf(caps);
}

void TTAPILine::GetLineList(QStringList &list)
{
    list.clear();
    // Modems plugged in since are listed too; the numbers stay while a line is open.
    if (!m_line)
        m_deviceCount = m_service.refresh();
    for (int device = 0; device < m_deviceCount; ++device) {
        const qint32 r = m_service.negotiate(quint32(device));
        if (r == LineErr::IncompatibleApiVersion) {
            // The placeholder keeps each list position equal to its device number. Other errors
            // throw and leave the list with the names found so far.
            list << QStringLiteral("Line Unavailable");
            continue;
        }
        CheckLine(r);
        LineCaps caps;
        CheckLine(m_service.capabilities(quint32(device), &caps));
        list << nameOf(caps);
    }
}

int TTAPILine::VerifyUsableLine(quint32 device)
{
    const qint32 r = m_service.negotiate(device);
    if (r == LineErr::IncompatibleApiVersion)
        return 1;
    CheckLine(r);
    LineCaps caps;
    CheckLine(m_service.capabilities(device, &caps));
    if (!caps.voiceBearer) {
        m_ui.message(QStringLiteral("VerifyUsableLine: doesn't support LINEBEARERMODE_VOICE"));
        return 2;
    }
    if (!caps.dataModem) {
        m_ui.message(QStringLiteral("VerifyUsableLine: doesn't support LINEMEDIAMODE_DATAMODEM"));
        return 3;
    }
    if (!caps.makeCall) {
        m_ui.message(QStringLiteral("VerifyUsableLine: doesn't support LINEFEATURE_MAKECALL"));
        return 4;
    }
    // The test device is destroyed when this pointer goes out of scope, on each way out of the
    // method, so it is gone before OpenLine opens the device as Owner.
    std::unique_ptr<LineDevice> test;
    const qint32 opened = m_service.open(device, LineService::OpenMode::Test, &test);
    if (opened == LineErr::Allocated) {
        m_ui.message(QStringLiteral("VerifyUsableLine: \r\nLine is already in use by a non-TAPI app or\r\n"
                                    "another Service Provider."));
        return 5;
    }
    CheckLine(opened);
    if (!test->canMakeCall()) {
        m_ui.message(QStringLiteral("VerifyUsableLine: \r\nLine make call feature is not available."));
        return 6;
    }
    return 0;
}

void TTAPILine::setDevIdToInitialize(quint32 device)
{
    // Selecting the current device again skips the checks, including the test open. A refused
    // device leaves the former selection in place.
    if (device == m_device)
        return;
    if (VerifyUsableLine(device) == 0)
        m_device = device;
    m_ui.setModemName(lineName(m_device));
}

void TTAPILine::requireDevice() const
{
    if (m_device == kNoDevice)
        throw Error(kSelectLine);
}

void TTAPILine::OpenLine()
{
    requireDevice();
    CheckLine(m_service.negotiate(m_device));
    // A line already open stays so: its call, if any, goes on.
    if (!m_line) {
        std::unique_ptr<LineDevice> line;
        CheckLine(m_service.open(m_device, LineService::OpenMode::Owner, &line));
        m_line = std::move(line);
        connect(m_line.get(), &LineDevice::callState, this, &TTAPILine::callState);
        connect(m_line.get(), &LineDevice::reply, this, &TTAPILine::lineReply);
        connect(m_line.get(), &LineDevice::lineClosed, this, &TTAPILine::lineClosed);
    }
    m_dropping = false;
}

bool TTAPILine::MakeCall()
{
    requireDevice();
    if (!m_line)
        throw Error(QStringLiteral("TAPILine: You must open line at first"));
    // One request at a time: a second makeCall would overwrite m_makeRequest, and the reply to the
    // first would no longer be recognised.
    if (m_makeRequest != 0)
        return false;
    // Nothing stops this timer when the call connects, so it limits the whole call from dialling
    // on: with an interval of 30, CallTimerFired drops the call after 30 seconds even if it is
    // connected.
    if (TimerEnable)
        m_timer.start(qBound(0, m_timerInterval, 24 * 3600) * 1000);
    m_ui.showDialing();
    m_dropping = false;
    quint32 call = 0;
    const qint32 r = m_line->makeCall(PhoneNumber, &call);
    CheckLine(r);
    m_call = call;
    m_makeRequest = r;
    return true;
}

void TTAPILine::DropCall()
{
    m_connected = false;
    // Set even without a call, so that callState ignores a Connected event that is still on its
    // way.
    m_dropping = true;
    if (m_call != 0 && m_line) {
        m_dropRequest = m_line->drop(m_call);
        // Forgotten before the drop is confirmed: a later Idle event for this call no longer
        // matches m_call and is not deallocated. The request number stays for CloseLine and
        // lineReply.
        m_call = 0;
    }
}

void TTAPILine::closeChannel()
{
    // The line stays open here; giving it up is left to CloseLine and lineClosed.
    if (m_line)
        m_line->purge();
}

void TTAPILine::CloseLine()
{
    // Delivers waiting events first; their handlers may change m_line, m_call and the request
    // numbers, which are therefore tested only afterwards.
    QCoreApplication::processEvents();
    m_connected = false;
    closeChannel();
    if (m_deviceCount != 0 && m_line) {
        // With a hang-up still pending, letHangUp takes over the line; release() leaves m_line
        // empty, so the reset below does nothing. Otherwise the reset deletes the line here.
        if (m_dropRequest != 0)
            letHangUp(m_line.release(), m_dropRequest);
        m_line.reset();
        // A closed line answers no request any more.
        m_makeRequest = m_dropRequest = 0;
        m_call = 0;
    }
}

void TTAPILine::letHangUp(LineDevice *line, qint32 dropRequest)
{
    // A modem hangs up a data call only after the escape's pauses: the closed line lives on
    // until its hang-up is done, or for a while at most.
    line->disconnect(this);
    line->setParent(this); // and goes with the line object at the latest
    // The line is both sender and context, so these connections and the timer end with it. The
    // slots run inside the line's own signals, hence deleteLater(), which may be called more than
    // once. The result is ignored: a failed hang-up ends the wait too.
    connect(line, &LineDevice::reply, line, [line, dropRequest](qint32 request, qint32) {
        if (request == dropRequest)
            line->deleteLater();
    });
    connect(line, &LineDevice::lineClosed, line, &QObject::deleteLater);
    QTimer::singleShot(kHangUpLingerMs, line, &QObject::deleteLater);
}

void TTAPILine::ConfigDialog()
{
    requireDevice();
    m_ui.configDialog(m_service.settingsKey(m_device), lineName(m_device));
}

void TTAPILine::TranslateDialog()
{
    requireDevice();
    m_ui.translateDialog(lineName(m_device), PhoneNumber, m_service.dialString(m_device, PhoneNumber));
}

void TTAPILine::callState(quint32 call, LineCallState state)
{
    switch (state) {
    case LineCallState::Idle:
        // m_call is non-zero only while m_line is set, so the pointer can be used here. After
        // DropCall it is 0 and the deallocation is skipped. If deallocating fails, m_call is kept.
        if (m_call != 0 && m_call == call && m_line->deallocate(m_call) < 0) {
            m_ui.message(QStringLiteral("Unable to dealocate a call."));
            m_ui.hideDialing();
            return;
        }
        if (m_call == call)
            m_call = 0;
        closeChannel();
        break;
    case LineCallState::Offering:
        if (m_connected)
            return;
        m_call = call;
        if (WaitForCall) {
            m_ui.showDialing();
            if (m_line->answer(call) < 0) {
                m_ui.message(QStringLiteral("Unable to answer to call."));
                m_ui.hideDialing();
            }
        }
        break;
    case LineCallState::Busy:
        m_ui.hideDialing();
        break;
    case LineCallState::Connected:
        if (m_dropping || m_device == kNoDevice || m_connected)
            return;
        takeConnection();
        m_ui.hideDialing();
        break;
    case LineCallState::Disconnected:
        closeChannel();
        m_ui.hideDialing();
        break;
    }
}

void TTAPILine::takeConnection()
{
    // The open line itself carries the call's data: nothing more to fetch.
    m_connected = true;
}

void TTAPILine::lineReply(qint32 request, qint32 result)
{
    try {
        // 0 stands for no pending request, so a reply numbered 0 must not match an idle field.
        // CheckLine throws into the handler below, so a failed request ends in one fixed message,
        // whatever its code.
        if (request != 0 && request == m_makeRequest) {
            m_makeRequest = 0;
            CheckLine(result);
        } else if (request != 0 && request == m_dropRequest) {
            // The end of the call also settles the request that placed it; otherwise MakeCall
            // would keep returning false.
            m_makeRequest = m_dropRequest = 0;
            m_ui.hideDialing();
            CheckLine(result);
        }
    } catch (const Error &) {
        m_ui.message(QStringLiteral("An error occured on reply."));
        m_ui.hideDialing();
    }
}

void TTAPILine::lineClosed()
{
    // The device went away (an unplugged modem): a call under way is told; the next OpenLine
    // opens the device afresh.
    if (m_call != 0 || m_connected || m_makeRequest != 0) {
        m_ui.message(LineErrorText(LineErr::NoDevice));
        m_ui.hideDialing();
    }
    m_connected = false;
    m_call = 0;
    m_makeRequest = m_dropRequest = 0;
    // Tested only now, because the modal message above can let events run that close the line. The
    // line is sending this very signal, so it is deleted later, not here; its new parent deletes
    // it if that comes first.
    if (m_line) {
        m_line->disconnect(this);
        m_line->setParent(this);
        m_line.release()->deleteLater();
    }
}

void TTAPILine::CallTimerFired()
{
    m_timer.stop();
    m_ui.hideDialing();
    // Unlike in HangUp, CloseLine is tried even when DropCall fails.
    quietly([&] { DropCall(); });
    quietly([&] { CloseLine(); });
}

void TTAPILine::HangUp()
{
    if (quietly([&] { DropCall(); }))
        quietly([&] { CloseLine(); });
    m_ui.hideDialing();
}

QStringList TTAPILine::lineNames()
{
    QStringList list;
    quietly([&] { GetLineList(list); });
    return list;
}

void TTAPILine::prepare(int device, const QString &number, bool waitForCall)
{
    // A device of -1 becomes 0xFFFFFFFF, which is kNoDevice: with nothing selected so far this
    // returns at once, and OpenLine then throws the request to select a line.
    setDevIdToInitialize(quint32(device));
    PhoneNumber = number;
    DeviceDirectAccess = false;
    WaitForCall = waitForCall;
    DirectAccessLogFile = QStringLiteral("log");
}

void TTAPILine::translateDialog(int device, const QString &number, bool waitForCall)
{
    quietly([&] {
        prepare(device, number, waitForCall);
        OpenLine();
        TranslateDialog();
    });
    closeUnused();
}

void TTAPILine::configDialog(int device, const QString &number, bool waitForCall)
{
    quietly([&] {
        prepare(device, number, waitForCall);
        OpenLine();
        ConfigDialog();
    });
    closeUnused();
}

void TTAPILine::closeUnused()
{
    // The port is not kept from other programs once the dialog is closed, nor is a new
    // setting left waiting for the next start.
    if (m_line && m_call == 0 && !m_connected && m_makeRequest == 0)
        quietly([&] { CloseLine(); });
}

void TTAPILine::dialUp(int device, const QString &number, bool waitForCall)
{
    // With no line device at all there is nothing to select.
    if (m_deviceCount == 0 && !m_line)
        m_deviceCount = m_service.refresh();
    if (m_deviceCount == 0)
        throw Error(kSelectLine);
    prepare(device, number, waitForCall);
    // On a connected line only the settings change and no new call is placed. Unlike in the two
    // dialog methods, an Error passes on to the caller.
    if (!m_connected) {
        OpenLine();
        MakeCall();
    }
}

} // namespace zt
