// ModemManager's voice modems, against a mock ModemManager on a private bus.
#include "platform/ModemManagerLines.h"
#include "DBusMock.h"
#include "support/App.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTest>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

const QString kService = QStringLiteral("org.freedesktop.ModemManager1");
const QString kModem = QStringLiteral("/org/freedesktop/ModemManager1/Modem/0");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kCallIface = QStringLiteral("org.freedesktop.ModemManager1.Call");

// Puts a ModemManagerLines on the mock's bus and records what an opened line reports: states holds
// "call state" and replies "request result", both as text in order of arrival.
class ModemManagerLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        // A skip in SetUp also keeps the test body from running, so the empty pointers are not
        // used.
        if (!DBusMock::missing().isEmpty())
            GTEST_SKIP() << DBusMock::missing().toStdString();
        mock
            = std::make_unique<DBusMock>(QStringLiteral(ZT_SOURCE_DIR "/tests/platform/modemmanager_mock.py"),
                kService, QStringLiteral("/org/freedesktop/ModemManager1"));
        ASSERT_TRUE(mock->ready());
        // Made only once the mock is ready, so the modem is there to be found.
        lines = std::make_unique<ModemManagerLines>(mock->bus());
        ASSERT_EQ(lines->deviceCount(), 1);
    }

    // DBusMock::call() is bound to the manager's path; this one reaches the modem and call objects
    // too.
    QDBusMessage callOn(
        const QString &path, const QString &iface, const QString &method, const QVariantList &args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, path, iface, method);
        m.setArguments(args);
        return mock->bus().call(m);
    }
    // How often a method of the object was called.
    int callsOf(const QString &path, const char *method)
    {
        const QDBusMessage r
            = callOn(path, kMock, QStringLiteral("GetMethodCalls"), {QString::fromLatin1(method)});
        // -1 matches no expected count, so a failed query is not taken for zero calls.
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
            return -1;
        int n = 0;
        const QDBusArgument list = r.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            quint64 when = 0;
            QVariantList args;
            list.beginStructure();
            // Only the entries are counted, but both fields must be read to move through the
            // structure.
            list >> when >> args;
            list.endStructure();
            ++n;
        }
        list.endArray();
        return n;
    }
    // Makes the mock emit StateChanged as the service would. The signature is iiu, so the reason
    // is passed as an unsigned value and the two states as plain ints.
    void callState(const QString &path, int from, int to, uint reason)
    {
        callOn(path, kMock, QStringLiteral("EmitSignal"),
            {kCallIface, QStringLiteral("StateChanged"), QStringLiteral("iiu"),
                QVariantList {from, to, QVariant::fromValue(reason)}});
    }
    std::unique_ptr<LineDevice> openLine()
    {
        std::unique_ptr<LineDevice> line;
        // EXPECT and not ASSERT, which would need a function returning void.
        EXPECT_EQ(lines->open(0, LineService::OpenMode::Owner, &line), 0);
        QObject::connect(line.get(), &LineDevice::callState, [this](quint32 call, LineCallState s) {
            states << QStringLiteral("%1 %2").arg(call).arg(int(s));
        });
        QObject::connect(line.get(), &LineDevice::reply, [this](qint32 request, qint32 result) {
            replies << QStringLiteral("%1 %2").arg(request).arg(result);
        });
        return line;
    }
    // Runs the event loop while it waits, so signals are delivered; false after five seconds.
    bool waitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, 5000); }

    // Members are destroyed in reverse order, so lines goes before the mock whose bus it uses.
    std::unique_ptr<DBusMock> mock;
    std::unique_ptr<ModemManagerLines> lines;
    QStringList states, replies;
};

TEST_F(ModemManagerLinesTest, ListsTheVoiceModemAsUsable)
{
    EXPECT_EQ(lines->negotiate(0), 0);
    LineCaps caps;
    ASSERT_EQ(lines->capabilities(0, &caps), 0);
    EXPECT_EQ(caps.name, QStringLiteral("Acme Voice 1 (ttyUSB2)"));
    EXPECT_TRUE(caps.voiceBearer && caps.dataModem && caps.makeCall);
    std::unique_ptr<LineDevice> test;
    ASSERT_EQ(lines->open(0, LineService::OpenMode::Test, &test), 0);
    EXPECT_TRUE(test->canMakeCall());
    // There is one device, so 0 is the only valid id.
    EXPECT_EQ(lines->negotiate(1), LineErr::BadDeviceId);
    // Spaces, brackets and the hyphen go; the leading plus and the digits stay.
    EXPECT_EQ(lines->dialString(0, QStringLiteral("+49 (30) 12-34")), QStringLiteral("+49301234"));
}

TEST_F(ModemManagerLinesTest, ACallIsCreatedStartedConnectedAndHungUp)
{
    auto line = openLine();
    quint32 call = 0;
    // The request number and the call handle are there at once, while the outcome comes later as a
    // reply with the same number and 0 for success.
    const qint32 request = line->makeCall(QStringLiteral("+49 30 1234"), &call);
    ASSERT_GT(request, 0);
    ASSERT_NE(call, 0u);
    ASSERT_TRUE(waitFor([&] { return !replies.isEmpty(); }));
    EXPECT_EQ(replies, QStringList {QStringLiteral("%1 0").arg(request)});
    const QString path = QStringLiteral("/org/freedesktop/ModemManager1/Call/1");
    EXPECT_EQ(callsOf(path, "Start"), 1);

    callState(path, 1, 4, 3);
    ASSERT_TRUE(waitFor([&] { return !states.isEmpty(); }));
    EXPECT_EQ(states, QStringList {QStringLiteral("%1 %2").arg(call).arg(int(LineCallState::Connected))});

    line->drop(call);
    // drop() is answered by a reply as well, the second after that of makeCall().
    ASSERT_TRUE(waitFor([&] { return replies.size() == 2; }));
    EXPECT_EQ(callsOf(path, "Hangup"), 1);
    callState(path, 4, 7, 4);
    // The one StateChanged brings two states, Disconnected and then Idle, after the Connected
    // already in the list.
    ASSERT_TRUE(waitFor([&] { return states.size() == 3; }));
    EXPECT_EQ(states.mid(1),
        QStringList({QStringLiteral("%1 %2").arg(call).arg(int(LineCallState::Disconnected)),
            QStringLiteral("%1 %2").arg(call).arg(int(LineCallState::Idle))}));
    EXPECT_EQ(line->deallocate(call), 0);
    // deallocate() returns before the modem has seen DeleteCall, so the count is waited for.
    EXPECT_TRUE(waitFor([&] { return callsOf(kModem, "DeleteCall") == 1; }));
}

TEST_F(ModemManagerLinesTest, ARefusedCallIsBusy)
{
    auto line = openLine();
    quint32 call = 0;
    line->makeCall(QStringLiteral("555"), &call);
    // The same new state 7 as a hang-up, but with reason 5 in place of 4, which has to give Busy
    // first.
    callState(QStringLiteral("/org/freedesktop/ModemManager1/Call/1"), 1, 7, 5);
    ASSERT_TRUE(waitFor([&] { return states.size() == 2; }));
    EXPECT_EQ(states.first(), QStringLiteral("%1 %2").arg(call).arg(int(LineCallState::Busy)));
}

TEST_F(ModemManagerLinesTest, AnIncomingCallIsOfferedAndAccepted)
{
    auto line = openLine();
    const QString path = QStringLiteral("/org/freedesktop/ModemManager1/Call/9");
    // The mock's own method for the tests; it makes a call come in on the modem.
    callOn(kModem, QStringLiteral("org.zentick.Test"), QStringLiteral("Ring"), {QStringLiteral("555")});
    ASSERT_TRUE(waitFor([&] { return !states.isEmpty(); }));
    // The test did not place this call, so the handle is taken from the first word of the reported
    // state.
    const quint32 call = states.first().section(u' ', 0, 0).toUInt();
    EXPECT_EQ(states.first(), QStringLiteral("%1 %2").arg(call).arg(int(LineCallState::Offering)));
    EXPECT_GT(line->answer(call), 0);
    ASSERT_TRUE(waitFor([&] { return !replies.isEmpty(); }));
    EXPECT_EQ(callsOf(path, "Accept"), 1);
    // An unknown handle is refused at once by the return value, without a request.
    EXPECT_EQ(line->answer(call + 100), LineErr::InvalCallHandle);
}

} // namespace
} // namespace zt::test
