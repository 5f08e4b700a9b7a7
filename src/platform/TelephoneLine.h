#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace zt {

// Results of the line operations, as the Windows telephony API numbers them: zero or a positive
// request identifier is success, a negative value one of these errors. The telephone line
// reports them by these numbers, so a modem and ModemManager fail alike.
namespace LineErr {
constexpr qint32 Allocated = qint32(0x80000001);
constexpr qint32 BadDeviceId = qint32(0x80000002);
constexpr qint32 CallUnavail = qint32(0x80000005);
constexpr qint32 IncompatibleApiVersion = qint32(0x8000000C);
constexpr qint32 InvalCallHandle = qint32(0x80000018);
constexpr qint32 InvalCallState = qint32(0x8000001C);
constexpr qint32 InvalLineHandle = qint32(0x8000002B);
constexpr qint32 NoDevice = qint32(0x80000042);
constexpr qint32 OperationFailed = qint32(0x80000048);
constexpr qint32 OperationUnavail = qint32(0x80000049);
constexpr qint32 ResourceUnavail = qint32(0x8000004B);
} // namespace LineErr

// What a line device can do.
struct LineCaps {
    // The device's name; nullopt when it has none, an empty text when it is empty.
    std::optional<QString> name;
    bool voiceBearer = false; // calls over an ordinary telephone (voice) bearer
    bool dataModem = false; // data-modem media
    bool makeCall = false; // the device can place calls
};

enum class LineCallState { Idle, Offering, Busy, Connected, Disconnected };

// The port's own settings a line is opened with.
struct LineSettings {
    int speed = 115200;
    QString init = QStringLiteral("ATZ");
};

// One open line device. Destroying it closes the line (hanging up what the device still holds).
// Asynchronous requests return a request identifier at once and end with reply(); what happens
// to a call arrives through callState().
class LineDevice : public QObject {
    Q_OBJECT
public:
    // Whether address 0 can place a call now.
    virtual bool canMakeCall() const = 0;
    // Places a call; *call receives its handle (never 0).
    virtual qint32 makeCall(const QString &number, quint32 *call) = 0;
    virtual qint32 answer(quint32 call) = 0;
    virtual qint32 drop(quint32 call) = 0;
    // Frees an idle call's handle (synchronous).
    virtual qint32 deallocate(quint32 call) = 0;
    // Throws away what the connected call's data channel holds.
    virtual void purge() { }

Q_SIGNALS:
    void callState(quint32 call, zt::LineCallState state);
    void reply(qint32 request, qint32 result);
    // The device went away (an unplugged modem): the line is closed.
    void lineClosed();
};

// The line devices of one kind (serial modems, ModemManager), or several kinds in a row.
// Devices are numbered 0 .. deviceCount()-1 as they were when last listed.
class LineService {
public:
    enum class OpenMode { Test, Owner };
    virtual ~LineService() = default;

    // Lists the devices afresh; returns their number.
    virtual int refresh() = 0;
    virtual int deviceCount() const = 0;
    // Whether the device answers the way the line needs; IncompatibleApiVersion when not.
    virtual qint32 negotiate(quint32 device) = 0;
    virtual qint32 capabilities(quint32 device, LineCaps *caps) = 0;
    // Test: only whether the device can be had; Owner: ready to call and answer.
    virtual qint32 open(quint32 device, OpenMode mode, std::unique_ptr<LineDevice> *line) = 0;
    // Names the device for its settings ("ttyUSB0"); empty for an unknown device.
    virtual QString settingsKey(quint32 device) const = 0;
    // The number as the device will dial it.
    virtual QString dialString(quint32 device, const QString &number) const = 0;

    // Where the settings of a port come from (the modem settings dialog's file).
    std::function<LineSettings(const QString &key)> settings;

protected:
    LineSettings settingsFor(const QString &key) const { return settings ? settings(key) : LineSettings {}; }
};

// A serial port that may hold an AT modem: the device's path or name and what to call it.
struct SerialPortEntry {
    QString port; // "ttyUSB0", or a path such as "/dev/pts/3"
    QString name;
};

// The serial AT modems on the given ports (unset: the serial ports the system lists), from the
// service module; nullptr when it cannot be loaded.
std::unique_ptr<LineService> LoadAtModemLines(std::function<QList<SerialPortEntry>()> ports = {});

// Serial AT modems first, then ModemManager's voice modems. Without the service module only
// ModemManager's.
std::unique_ptr<LineService> CreateSystemLineService();

} // namespace zt
