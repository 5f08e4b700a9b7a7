/*
 * Replaces the devices and the display around a TTAPILine, so that its rules can be tested without
 * a modem or a window. The line asks FakeLines for a device and sends its requests to the FakeLine
 * it gets, which only logs them and returns a number. The test then plays the modem by emitting
 * replies, call states or a closed line, and compares the request log and the display journal with
 * what it expects. A FakeLines must outlive its lines, because they write into its log by
 * reference.
 */
#pragma once

#include "platform/TelephoneLine.h"
#include "telephony/TAPILine.h"

#include <QStringList>
#include <vector>

namespace zt::test {

// Records what the line shows, in order: "show", "hide", "name N", "message M", "config K N",
// "translate N NUMBER DIALLED".
class RecordingLineUi final : public LineUi {
public:
    void showDialing() override
    {
        journal << QStringLiteral("show");
        shown = true;
    }
    void hideDialing() override
    {
        journal << QStringLiteral("hide");
        shown = false;
    }
    void setModemName(const QString &name) override { journal << QStringLiteral("name ") + name; }
    void message(const QString &text) override { journal << QStringLiteral("message ") + text; }
    void configDialog(const QString &key, const QString &name) override
    {
        journal << QStringLiteral("config %1 %2").arg(key, name);
    }
    void translateDialog(const QString &name, const QString &number, const QString &dialled) override
    {
        journal << QStringLiteral("translate %1 %2 %3").arg(name, number, dialled);
    }
    // Picks the entries by their "message " marker and leaves it on, so expected texts must begin
    // with it.
    QStringList messages() const { return journal.filter(QStringLiteral("message ")); }

    QStringList journal;
    bool shown = false;
};

// One open line of FakeLines: requests are numbered from 1, results come when the test says.
// What it is asked goes into its service's `calls`, which outlives it.
class FakeLine final : public LineDevice {
public:
    explicit FakeLine(QStringList &journal)
        : calls(journal)
    {
    }
    bool canMakeCall() const override { return makeCallFeature; }
    // The request is logged even when it is refused. A negative makeCallResult comes back as the
    // error and leaves `*call` unset; otherwise the handle is 7 and the first request on a new
    // line is number 1, which a test completes with answerRequest(1).
    qint32 makeCall(const QString &number, quint32 *call) override
    {
        calls << QStringLiteral("makeCall ") + number;
        if (makeCallResult < 0)
            return makeCallResult;
        *call = 7;
        return ++requests;
    }
    qint32 answer(quint32 call) override
    {
        calls << QStringLiteral("answer %1").arg(call);
        // Shares its counter with makeCall() and drop(), so a drop after one call is request 2.
        return answerResult < 0 ? answerResult : ++requests;
    }
    qint32 drop(quint32 call) override
    {
        calls << QStringLiteral("drop %1").arg(call);
        return ++requests;
    }
    // Gives its result at once and takes no request number, so no reply is due for it.
    qint32 deallocate(quint32 call) override
    {
        calls << QStringLiteral("deallocate %1").arg(call);
        return deallocateResult;
    }
    void purge() override { calls << QStringLiteral("purge"); }

    void state(quint32 call, LineCallState s) { Q_EMIT callState(call, s); }
    void answerRequest(qint32 request, qint32 result = 0) { Q_EMIT reply(request, result); }
    void close() { Q_EMIT lineClosed(); }

    bool makeCallFeature = true;
    qint32 makeCallResult = 0, answerResult = 0, deallocateResult = 0, requests = 0;
    QStringList &calls;
};

// Line devices whose answers a test sets; every open line is kept in `opened`.
class FakeLines final : public LineService {
public:
    // The defaults describe a usable device, so a test changes only the answer it is about.
    struct Device {
        qint32 negotiate = 0;
        LineCaps caps {QStringLiteral("Modem"), true, true, true};
        qint32 open = 0;
        bool makeCallFeature = true;
    };

    int refresh() override { return deviceCount(); }
    int deviceCount() const override { return int(devices.size()); }
    qint32 negotiate(quint32 d) override
    {
        return d < devices.size() ? devices[d].negotiate : LineErr::BadDeviceId;
    }
    qint32 capabilities(quint32 d, LineCaps *caps) override
    {
        if (d >= devices.size())
            return LineErr::BadDeviceId;
        *caps = devices[d].caps;
        return 0;
    }
    qint32 open(quint32 d, OpenMode mode, std::unique_ptr<LineDevice> *line) override
    {
        if (d >= devices.size())
            return LineErr::BadDeviceId;
        // Set errors are negative; zero lets the open succeed.
        if (devices[d].open < 0)
            return devices[d].open;
        auto fake = std::make_unique<FakeLine>(calls);
        fake->makeCallFeature = devices[d].makeCallFeature;
        // Test opens are left out, so an empty `opened` shows that a device was only probed.
        if (mode == OpenMode::Owner)
            opened << fake.get();
        *line = std::move(fake);
        return 0;
    }
    QString settingsKey(quint32 d) const override { return QStringLiteral("tty%1").arg(d); }
    QString dialString(quint32, const QString &number) const override
    {
        return QStringLiteral("ATD") + number;
    }

    FakeLine *line() const { return opened.isEmpty() ? nullptr : opened.last(); }

    std::vector<Device> devices;
    // These pointers own nothing: the caller of open() owns the line, and an entry stays here
    // after its line is gone. Use the older entries for counting only.
    QList<FakeLine *> opened; // only the last one may still be open
    QStringList calls;
};

} // namespace zt::test
