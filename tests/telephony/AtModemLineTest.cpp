// The telephone line over a serial AT modem: a fake modem on a pseudo-terminal answers.
#include "LineFakes.h"
#include "platform/Error.h"
#include "services/AtModemLines.h"
#include "support/App.h"
#include "support/FakeModem.h"

#include <QTest>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

// Runs a real TTAPILine and the real AtModemLines service against a fake modem, so a test can
// check both the bytes sent and what the line shows. Tests steer the modem's answers and make
// their own line, one at a time.
class AtModemLineTest : public ::testing::Test {
protected:
    // The port list is a callback, so the modem's port is read when the service asks for it. The
    // three waits set here are all shorter than the 5000 ms of waitFor(), so a step bounded by one
    // of them can end before the test gives up.
    AtModemLineTest()
        : service([this] {
            return QList<SerialPortEntry> {{modem.port(), QStringLiteral("Fake modem")}};
        })
    {
        app();
        service.probeMs = 500;
        service.guardMs = 20;
        service.hangUpMs = 2000;
    }
    void SetUp() override { ASSERT_TRUE(modem.ok()); }

    // A line calling `number` on the fake modem.
    std::unique_ptr<TTAPILine> dial(const QString &number = QStringLiteral("555"))
    {
        auto line = std::make_unique<TTAPILine>(service, ui);
        line->dialUp(0, number, true);
        return line;
    }
    // Keeps the event loop running while it waits, up to 5 seconds; a plain sleep would hold back
    // the events that carry the modem's answers.
    bool waitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, 5000); }
    // Once a line has hung up, its port is free again.
    bool portFree()
    {
        // Each try has its own `probe`, destroyed when the try ends, so a successful check does
        // not itself keep the port.
        return waitFor([&] {
            std::unique_ptr<LineDevice> probe;
            return service.open(0, LineService::OpenMode::Test, &probe) == 0;
        });
    }
    bool modemGot(const QByteArray &command)
    {
        // Waits for a command that may still be on its way; modem.received() alone looks just once
        // and suits commands that must already have arrived.
        return waitFor([&] { return modem.received(command); });
    }

    // Declared before the service, so it is destroyed after it: the service's port callback refers
    // to this member.
    FakeModem modem;
    AtModemLines service;
    RecordingLineUi ui;
};

TEST_F(AtModemLineTest, DialStringsKeepWhatAModemDials)
{
    // Separators and '+' are dropped and letters become upper case. In the last case A and T stay
    // because they are dial characters, while Z, H, ';' and the line end go, which leaves "12AT0".
    const struct {
        const char *number, *dialled;
    } cases[] = {
        {"555-12 34", "5551234"}, {"9p0W12,3", "9P0W12,3"}, {"t*31#+49", "T*31#+49"},
        {"12\r\nATZ;H0", "12AT0"}, // no line end, no ';': nothing but the number reaches the modem
    };
    for (const auto &c : cases)
        EXPECT_EQ(AtModemLines::DialDigits(QString::fromLatin1(c.number)), QByteArray(c.dialled)) << c.number;
    // The result is cut at 80 characters, here from 200 digits.
    EXPECT_EQ(AtModemLines::DialDigits(QString(200, QLatin1Char('1'))).size(), 80);
    EXPECT_EQ(service.dialString(0, QStringLiteral("1p2")), QStringLiteral("ATD1P2"));
}

TEST_F(AtModemLineTest, AModemIsUsableWhenItAnswersAndTakesX3)
{
    TTAPILine line(service, ui);
    QStringList names;
    line.GetLineList(names);
    EXPECT_EQ(names, QStringList {QStringLiteral("Fake modem")});
    EXPECT_EQ(line.VerifyUsableLine(0), 0);
    EXPECT_TRUE(modem.received("AT"));
    EXPECT_TRUE(modem.received("ATX3"));

    // The modem's answer to ATX3 decides whether the device can place calls: a refusal gives 4,
    // while no answer at all gives 1 below. Both are seen on the same line, so each check asks the
    // modem afresh.
    modem.setX3("ERROR");
    EXPECT_EQ(line.VerifyUsableLine(0), 4);
    EXPECT_EQ(ui.messages().last(),
        QStringLiteral("message VerifyUsableLine: doesn't support LINEFEATURE_MAKECALL"));

    modem.setSilent(true);
    EXPECT_EQ(line.VerifyUsableLine(0), 1);
    line.GetLineList(names);
    EXPECT_EQ(names, QStringList {QStringLiteral("Line Unavailable")});
}

TEST_F(AtModemLineTest, APortThatIsNotThereIsUnavailable)
{
    AtModemLines missing([] {
        return QList<SerialPortEntry> {{QStringLiteral("/nonexistent/tty"), QStringLiteral("x")}};
    });
    // A port that cannot be reached fails negotiation with the error that a listing shows as "Line
    // Unavailable", but opening it gives NoDevice. Index 1 lies past the one-entry list and is a
    // bad id instead.
    EXPECT_EQ(missing.negotiate(0), LineErr::IncompatibleApiVersion);
    std::unique_ptr<LineDevice> line;
    EXPECT_EQ(missing.open(0, LineService::OpenMode::Owner, &line), LineErr::NoDevice);
    EXPECT_EQ(missing.negotiate(1), LineErr::BadDeviceId);
}

TEST_F(AtModemLineTest, ACallConnectsAndTheTimerHangsUpAfterTheEscape)
{
    // Set before dialling, because the init string goes out ahead of the number. It is given
    // without "AT" here and reaches the modem as "AT&F E0".
    service.settings = [](const QString &) { return LineSettings {9600, QStringLiteral("&F E0")}; };
    auto line = dial(QStringLiteral("555-1p2"));
    EXPECT_TRUE(ui.shown);
    ASSERT_TRUE(modemGot("ATD5551P2"));
    EXPECT_TRUE(modem.received("AT&F E0")); // the port's init string first
    ASSERT_TRUE(waitFor([&] { return line->Connected(); }));
    EXPECT_FALSE(ui.shown);
    EXPECT_EQ(ui.journal,
        QStringList({QStringLiteral("name Fake modem"), QStringLiteral("show"), QStringLiteral("hide")}));

    line->CallTimerFired();
    EXPECT_FALSE(line->Connected());
    ASSERT_TRUE(modemGot("ATH"));
    const QList<QByteArray> commands = modem.commands();
    // ATH must directly follow the escape: a connected modem takes what it receives as data until
    // "+++" brings it back to command mode.
    EXPECT_EQ(commands.indexOf("+++") + 1, commands.indexOf("ATH"));
    EXPECT_TRUE(portFree());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(AtModemLineTest, BusyAndNoCarrierEndTheCall)
{
    for (const char *answer : {"BUSY", "NO CARRIER", "NO ANSWER"}) {
        SCOPED_TRACE(answer);
        modem.setDial(answer);
        ui.journal.clear();
        // Without this, the ATH of the round before would satisfy this round's check.
        modem.clearCommands();
        auto line = dial();
        ASSERT_TRUE(waitFor([&] { return !ui.shown; }));
        EXPECT_FALSE(line->Connected());
        EXPECT_TRUE(ui.messages().isEmpty());
        // The modem is back in command mode: the next call is placed at once.
        modem.setDial("CONNECT 2400");
        // An Error counts as "not yet", so the call is tried again until MakeCall() returns true
        // or the wait runs out.
        EXPECT_TRUE(waitFor([&] {
            try {
                return line->MakeCall();
            } catch (const Error &) {
                return false;
            }
        }));
        ASSERT_TRUE(waitFor([&] { return line->Connected(); }));
        line->HangUp();
        ASSERT_TRUE(modemGot("ATH"));
        ASSERT_TRUE(portFree());
    }
}

TEST_F(AtModemLineTest, ASecondCallWhileTheFirstIsPendingDialsNothing)
{
    modem.setDial(QByteArray()); // the modem is still dialling
    auto line = dial();
    // False means that the request has no reply yet. After the reply the call itself is in the
    // way, and the same method throws instead.
    EXPECT_FALSE(line->MakeCall());
    ASSERT_TRUE(modemGot("ATD555"));
    // Once the request is answered, a call still being dialled leaves no room for another.
    QTest::qWait(50);
    EXPECT_THROW(line->MakeCall(), Error);
    int dials = 0;
    for (const QByteArray &c : modem.commands())
        dials += c.startsWith("ATD") ? 1 : 0;
    EXPECT_EQ(dials, 1);
}

TEST_F(AtModemLineTest, RingIsAnsweredOnlyWhileWaitingForCalls)
{
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait);
        TTAPILine line(service, ui);
        line.setDevIdToInitialize(0);
        // Must be set before the ring arrives, since it decides whether the line sends ATA.
        line.WaitForCall = wait;
        line.OpenLine();
        modem.send("RING");
        if (wait) {
            ASSERT_TRUE(modemGot("ATA"));
            ASSERT_TRUE(waitFor([&] { return line.Connected(); }));
            EXPECT_FALSE(ui.shown);
            line.HangUp();
            ASSERT_TRUE(modemGot("+++"));
        } else {
            // That nothing is sent can only be seen by letting time pass, with events running,
            // before looking.
            QTest::qWait(300);
            EXPECT_FALSE(modem.received("ATA"));
            EXPECT_FALSE(ui.journal.contains(QStringLiteral("show")));
            line.CloseLine();
        }
        ASSERT_TRUE(portFree());
    }
}

TEST_F(AtModemLineTest, AnUnpluggedModemIsToldAndNothingHangs)
{
    auto line = dial();
    ASSERT_TRUE(waitFor([&] { return line->Connected(); }));
    modem.unplug();
    ASSERT_TRUE(waitFor([&] { return !ui.messages().isEmpty(); }));
    EXPECT_EQ(ui.messages(), QStringList {QStringLiteral("message TAPI Line: LINEERR_NODEVICE")});
    EXPECT_FALSE(line->Connected());
    line->CallTimerFired(); // nothing left to end
    // The lost line was closed, so dialling has to open the port again, and that fails.
    EXPECT_THROW(line->dialUp(0, QStringLiteral("555"), true), Error);
}

} // namespace
} // namespace zt::test
