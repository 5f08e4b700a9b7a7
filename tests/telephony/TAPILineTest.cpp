// The telephone line's own rules, over line devices whose answers each test sets.
#include "LineFakes.h"
#include "platform/Error.h"
#include "support/App.h"

#include <gtest/gtest.h>

namespace zt::test {
namespace {

// Tests TTAPILine alone: the fakes answer at once, and each later event is emitted by the test, so
// no test waits for a device or a timer.
class TAPILineTest : public ::testing::Test {
protected:
    TAPILineTest() { app(); }

    // A line over `count` usable devices named "Modem 0", "Modem 1" ...
    std::unique_ptr<TTAPILine> makeLine(int count = 1)
    {
        // Starts from fresh devices and an empty log, since some tests make several lines over the
        // same service. The journal in `ui` is not cleared, and changes to the devices must come
        // after this call.
        lines.devices.assign(size_t(count), FakeLines::Device {});
        lines.opened.clear();
        lines.calls.clear();
        for (int i = 0; i < count; ++i)
            lines.devices[size_t(i)].caps.name = QStringLiteral("Modem %1").arg(i);
        return std::make_unique<TTAPILine>(lines, ui);
    }
    // Selected, opened and calling "555".
    std::unique_ptr<TTAPILine> calling()
    {
        // Leaves request 1 unanswered and call 7 in no state yet; a test that wants a second call
        // must complete both first.
        auto line = makeLine();
        line->dialUp(0, QStringLiteral("555"), true);
        return line;
    }

    FakeLines lines;
    RecordingLineUi ui;
};

TEST_F(TAPILineTest, ErrorTextsNameTheLineErrors)
{
    // The values are shown as signed 32-bit numbers when they have no name: 0x80000004 is
    // -2147483648 + 4, so -2147483644.
    const struct {
        quint32 value;
        const char *text;
    } cases[] = {
        {0x80000001, "TAPI Line: LINEERR_ALLOCATED"},
        {0x8000000C, "TAPI Line: LINEERR_INCOMPATIBLEAPIVERSION"},
        {0x80000048, "TAPI Line: LINEERR_OPERATIONFAILED"},
        {0x8000005C, "TAPI Line: LINEERR_DIALVOICEDETECT"},
        {0x80000004, "Unknown Error - -2147483644"}, // a number the header leaves out
        {0x80000031, "Unknown Error - -2147483599"},
        {0x8000005D, "Unknown Error - -2147483555"},
        {0xFFFFFFFF, "Unknown Error - -1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LineErrorText(qint32(c.value)), QString::fromLatin1(c.text)) << std::hex << c.value;
    EXPECT_NO_THROW(CheckLine(0));
    // Positive results are request numbers, not errors; only negative ones throw.
    EXPECT_NO_THROW(CheckLine(12));
    EXPECT_THROW(CheckLine(LineErr::Allocated), Error);
}

TEST_F(TAPILineTest, OneLinePerProcess)
{
    auto line = makeLine();
    EXPECT_EQ(TTAPILine::instance(), line.get());
    try {
        TTAPILine second(lines, ui);
        FAIL() << "a second line was made";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TAPILine component already exists in this process."));
    }
    // The refused second line must not disturb the registration of the first; destroying the first
    // is what clears it.
    EXPECT_EQ(TTAPILine::instance(), line.get());
    line.reset();
    EXPECT_EQ(TTAPILine::instance(), nullptr);
}

TEST_F(TAPILineTest, ListNamesEachDeviceAndTheUnavailableOnes)
{
    auto line = makeLine(4);
    // One case for each device: 0 is normal, 1 does not negotiate, 2 has an empty name and 3 has
    // none at all. The old entry must go from the list.
    lines.devices[1].negotiate = LineErr::IncompatibleApiVersion;
    lines.devices[2].caps.name = QString();
    lines.devices[3].caps.name = std::nullopt;
    QStringList list {QStringLiteral("old entry")};
    line->GetLineList(list);
    EXPECT_EQ(list,
        QStringList({QStringLiteral("Modem 0"), QStringLiteral("Line Unavailable"),
            QStringLiteral("Line Name is Empty"), QStringLiteral("Line Unnamed")}));
    // Only IncompatibleApiVersion becomes a list entry. With NoDevice on device 2, GetLineList()
    // throws, while lineNames() returns the two names found before it.
    lines.devices[2].negotiate = LineErr::NoDevice; // other errors end the listing
    EXPECT_THROW(line->GetLineList(list), Error);
    // The editor keeps what was listed before the error.
    EXPECT_EQ(
        line->lineNames(), QStringList({QStringLiteral("Modem 0"), QStringLiteral("Line Unavailable")}));
}

TEST_F(TAPILineTest, VerifyUsableLineChecksInOrder)
{
    const QString inUse = QStringLiteral("message VerifyUsableLine: \r\nLine is already in use by a non-TAPI "
                                         "app or\r\nanother Service Provider.");
    const struct {
        const char *name;
        std::function<void(FakeLines::Device &)> setUp;
        int result;
        QString message;
    } cases[] = {
        {"usable", [](FakeLines::Device &) {}, 0, QString()},
        {"no answer", [](FakeLines::Device &d) { d.negotiate = LineErr::IncompatibleApiVersion; }, 1,
            QString()},
        {"no voice",
            [](FakeLines::Device &d) {
                // Both features are off, yet the result is 2 and not 3: the voice check comes
                // before the data check.
                d.caps.voiceBearer = false;
                d.caps.dataModem = false;
            },
            2, QStringLiteral("message VerifyUsableLine: doesn't support LINEBEARERMODE_VOICE")},
        {"no data", [](FakeLines::Device &d) { d.caps.dataModem = false; }, 3,
            QStringLiteral("message VerifyUsableLine: doesn't support LINEMEDIAMODE_DATAMODEM")},
        {"no make call", [](FakeLines::Device &d) { d.caps.makeCall = false; }, 4,
            QStringLiteral("message VerifyUsableLine: doesn't support LINEFEATURE_MAKECALL")},
        {"in use", [](FakeLines::Device &d) { d.open = LineErr::Allocated; }, 5, inUse},
        {"no address feature", [](FakeLines::Device &d) { d.makeCallFeature = false; }, 6,
            QStringLiteral("message VerifyUsableLine: \r\nLine make call feature is not available.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto line = makeLine();
        // Applied after makeLine(), which would otherwise reset the device.
        c.setUp(lines.devices[0]);
        ui.journal.clear();
        EXPECT_EQ(line->VerifyUsableLine(0), c.result);
        EXPECT_EQ(ui.journal, c.message.isEmpty() ? QStringList() : QStringList {c.message});
        EXPECT_TRUE(lines.opened.isEmpty()); // only test opens
    }
    auto line = makeLine();
    // Only Allocated is turned into result 5; another error on opening is thrown.
    lines.devices[0].open = LineErr::ResourceUnavail;
    EXPECT_THROW(line->VerifyUsableLine(0), Error);
}

TEST_F(TAPILineTest, SelectingADeviceVerifiesItOnceAndShowsItsName)
{
    auto line = makeLine(2);
    line->setDevIdToInitialize(1);
    EXPECT_EQ(line->DevIdToInitialize(), 1u);
    EXPECT_EQ(ui.journal, QStringList {QStringLiteral("name Modem 1")});
    // A changed name makes a second lookup visible: had the device been read again, the journal
    // would have grown.
    lines.devices[1].caps.name = QStringLiteral("renamed");
    line->setDevIdToInitialize(1); // the same again: neither verified nor named
    EXPECT_EQ(ui.journal.size(), 1);

    // A refused device leaves the one selected before, whose name is shown again.
    lines.devices[0].caps.makeCall = false;
    line->setDevIdToInitialize(0);
    EXPECT_EQ(line->DevIdToInitialize(), 1u);
    // The name is read again from device 1 when it is restored, hence "renamed".
    EXPECT_EQ(ui.journal.last(), QStringLiteral("name renamed"));
}

TEST_F(TAPILineTest, ARefusedFirstDeviceFailsWithTheErrorOfNoDevice)
{
    auto line = makeLine();
    lines.devices[0].caps.makeCall = false;
    try {
        line->setDevIdToInitialize(0);
        FAIL();
    } catch (const Error &e) {
        // With no earlier device to go back to, the failed selection ends in the error for a bad
        // device id, and no device stays selected.
        EXPECT_EQ(e.message(), QStringLiteral("TAPI Line: LINEERR_BADDEVICEID"));
    }
    EXPECT_EQ(line->DevIdToInitialize(), TTAPILine::kNoDevice);
}

TEST_F(TAPILineTest, OperationsNeedADeviceAndAnOpenLine)
{
    auto line = makeLine();
    const QString select = QStringLiteral("TAPILine: You must select TAPI compatible line");
    // The device check comes first in each operation: the line is not open either, yet the message
    // asks for a device.
    for (const auto &op : std::initializer_list<std::function<void()>> {[&] { line->OpenLine(); },
             [&] { line->MakeCall(); }, [&] { line->ConfigDialog(); }, [&] { line->TranslateDialog(); }}) {
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), select);
        }
    }
    line->setDevIdToInitialize(0);
    try {
        line->MakeCall();
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TAPILine: You must open line at first"));
    }
}

TEST_F(TAPILineTest, DialUpWithoutDevicesReportsTheMissingLine)
{
    auto line = makeLine(0);
    // With an empty device list, an index below, at or past its end gives the same error, and
    // nothing is shown.
    for (int device : {-1, 0, 3}) {
        try {
            line->dialUp(device, QStringLiteral("555"), true);
            ADD_FAILURE() << device;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("TAPILine: You must select TAPI compatible line"));
        }
    }
    EXPECT_TRUE(ui.journal.isEmpty());
}

TEST_F(TAPILineTest, ACallShowsTheWindowAndTheTimerEndsIt)
{
    auto line = calling();
    FakeLine *fake = lines.line();
    ASSERT_TRUE(fake);
    EXPECT_EQ(line->PhoneNumber, QStringLiteral("555"));
    EXPECT_EQ(line->DirectAccessLogFile, QStringLiteral("log"));
    EXPECT_FALSE(line->DeviceDirectAccess);
    EXPECT_EQ(fake->calls, QStringList {QStringLiteral("makeCall 555")});
    EXPECT_TRUE(ui.shown);
    EXPECT_TRUE(line->callTimer().isActive());
    EXPECT_EQ(line->callTimer().interval(), 30000);

    // Request 1 is the makeCall above and 7 its handle. The reply only says that the request went
    // through; it is the state that makes the line connected and hides the window.
    fake->answerRequest(1);
    fake->state(7, LineCallState::Connected);
    EXPECT_TRUE(line->Connected());
    EXPECT_FALSE(ui.shown);
    EXPECT_TRUE(line->callTimer().isActive()); // a connection does not stop it

    // The dial-up action while connected changes the number and places no call.
    line->dialUp(0, QStringLiteral("666"), false);
    EXPECT_EQ(line->PhoneNumber, QStringLiteral("666"));
    EXPECT_FALSE(line->WaitForCall);
    EXPECT_EQ(fake->calls.size(), 1);

    // Calls the handler directly instead of waiting the 30 seconds.
    line->CallTimerFired();
    EXPECT_FALSE(line->callTimer().isActive());
    EXPECT_FALSE(line->Connected());
    // Reads the service's log, because the FakeLine may be gone once the line is closed. mid(1)
    // skips "makeCall 555".
    EXPECT_EQ(lines.calls.mid(1), QStringList({QStringLiteral("drop 7"), QStringLiteral("purge")}));
    EXPECT_TRUE(lines.opened.size() == 1); // closed, not opened again
}

TEST_F(TAPILineTest, ASecondCallWhileOneIsPendingPlacesNothing)
{
    auto line = calling();
    FakeLine *fake = lines.line();
    ui.journal.clear();
    // Request 1 has no reply yet, so this returns false before the window or the device is
    // touched.
    EXPECT_FALSE(line->MakeCall());
    EXPECT_TRUE(ui.journal.isEmpty());
    EXPECT_EQ(fake->calls.size(), 1);
    fake->answerRequest(1);
    // The reply ends the request and Idle ends the call; after both, a new call can be placed.
    fake->state(7, LineCallState::Idle);
    EXPECT_TRUE(line->MakeCall()); // the reply came: a new request
    EXPECT_EQ(fake->calls.filter(QStringLiteral("makeCall")).size(), 2);
}

TEST_F(TAPILineTest, ARefusedCallRaisesAndLeavesNothingPending)
{
    auto line = makeLine();
    line->setDevIdToInitialize(0);
    line->OpenLine();
    FakeLine *fake = lines.line();
    fake->makeCallResult = LineErr::CallUnavail;
    EXPECT_THROW(line->MakeCall(), Error);
    // The window and the timer start before the device is asked, and the error does not undo them.
    EXPECT_TRUE(ui.shown); // until the call timer
    EXPECT_TRUE(line->callTimer().isActive());
    fake->makeCallResult = 0;
    // Works without a reply in between, so the refused request was not kept as pending.
    EXPECT_TRUE(line->MakeCall());
}

TEST_F(TAPILineTest, BusyAndDisconnectedHideTheWindow)
{
    for (LineCallState s : {LineCallState::Busy, LineCallState::Disconnected}) {
        auto line = calling();
        // The state alone hides the window; the reply to makeCall has not come.
        lines.line()->state(7, s);
        EXPECT_FALSE(ui.shown);
        EXPECT_FALSE(line->Connected());
        // The line goes at the end of this round, so its pointer must not be kept for the next
        // one.
        lines.opened.clear();
    }
}

TEST_F(TAPILineTest, IncomingCallsAreAnsweredOnlyWhenWaitingForThem)
{
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait);
        auto line = makeLine();
        line->WaitForCall = wait;
        line->setDevIdToInitialize(0);
        line->OpenLine();
        ui.journal.clear();
        FakeLine *fake = lines.line();
        // Handle 3 differs from the 7 of outgoing calls, which shows that the line answers with
        // the handle it was offered.
        fake->state(3, LineCallState::Offering);
        EXPECT_EQ(fake->calls, wait ? QStringList {QStringLiteral("answer 3")} : QStringList());
        EXPECT_EQ(ui.shown, wait);
        if (wait) {
            fake->state(3, LineCallState::Connected);
            EXPECT_TRUE(line->Connected());
            EXPECT_FALSE(ui.shown);
            fake->calls.clear();
            fake->state(4, LineCallState::Offering); // while connected: ignored
            EXPECT_TRUE(fake->calls.isEmpty());
        }
        lines.opened.clear();
    }
}

TEST_F(TAPILineTest, CallbackFailuresShowTheirMessage)
{
    {
        auto line = makeLine();
        line->setDevIdToInitialize(0);
        line->OpenLine();
        // The refusal comes straight from answer(), not in a later reply; the line reports it and
        // leaves no window open.
        lines.line()->answerResult = LineErr::OperationFailed;
        lines.line()->state(3, LineCallState::Offering);
        EXPECT_EQ(ui.messages(), QStringList {QStringLiteral("message Unable to answer to call.")});
        EXPECT_FALSE(ui.shown);
        lines.opened.clear();
    }
    {
        // The block above has ended and destroyed its line, which frees the place for this one.
        // The shared journal still holds the first message and has to be cleared.
        ui.journal.clear();
        auto line = calling();
        lines.line()->answerRequest(1, LineErr::OperationFailed);
        EXPECT_EQ(ui.messages(), QStringList {QStringLiteral("message An error occured on reply.")});
        EXPECT_FALSE(ui.shown);
        // Idle makes the line deallocate the call, so the error must be set before that state is
        // sent.
        lines.line()->deallocateResult = LineErr::InvalCallHandle;
        lines.line()->state(7, LineCallState::Idle);
        EXPECT_EQ(ui.messages().last(), QStringLiteral("message Unable to dealocate a call."));
        lines.opened.clear();
    }
}

TEST_F(TAPILineTest, TheDropReplyEndsBothRequests)
{
    auto line = calling();
    FakeLine *fake = lines.line();
    line->DropCall();
    EXPECT_EQ(fake->calls.last(), QStringLiteral("drop 7"));
    // No reply to the drop has been sent, and still the timer does not drop again: the log keeps
    // one entry.
    line->CallTimerFired(); // nothing left to drop
    EXPECT_EQ(lines.calls.filter(QStringLiteral("drop")).size(), 1);
}

TEST_F(TAPILineTest, HangUpDropsAndClosesAndAnUnpluggedLineOpensAgain)
{
    auto line = calling();
    FakeLine *fake = lines.line();
    fake->answerRequest(1);
    fake->state(7, LineCallState::Connected);
    line->HangUp();
    EXPECT_FALSE(ui.shown);
    EXPECT_FALSE(line->Connected());
    EXPECT_EQ(ui.journal.last(), QStringLiteral("hide"));

    // Hanging up closed the line, so dialling opens a second one.
    line->dialUp(0, QStringLiteral("555"), true);
    ASSERT_EQ(lines.opened.size(), 2);
    lines.line()->close(); // unplugged mid-call: told, and the window goes
    // Carries out deferred deletions now, as no event loop runs in this test to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui.messages(), QStringList {QStringLiteral("message TAPI Line: LINEERR_NODEVICE")});
    EXPECT_FALSE(ui.shown);
    line->dialUp(0, QStringLiteral("555"), true);
    // The lost line was let go as well, so the same device is opened a third time instead of being
    // taken as still open.
    EXPECT_EQ(lines.opened.size(), 3);
}

TEST_F(TAPILineTest, EditorDialogsSelectOpenAndCloseAgain)
{
    auto line = makeLine(2);
    line->configDialog(1, QStringLiteral("5p0"), false);
    line->translateDialog(1, QStringLiteral("5p0"), false);
    // The name appears once because the second dialog finds device 1 already selected. "tty1" is
    // the settings key of device 1, and "ATD5p0" is the number as the service would dial it.
    EXPECT_EQ(ui.journal,
        QStringList({QStringLiteral("name Modem 1"), QStringLiteral("config tty1 Modem 1"),
            QStringLiteral("translate Modem 1 5p0 ATD5p0")}));
    EXPECT_FALSE(line->WaitForCall);
    EXPECT_EQ(lines.opened.size(), 2); // each opened, then closed
    lines.devices[0].caps.makeCall = false;
    ui.journal.clear();
    line->configDialog(0, QString(), true); // refused: the device chosen before serves
    // The refusal is shown, the name of device 1 is restored, and the dialog then opens for device
    // 1 although 0 was asked for.
    EXPECT_EQ(ui.journal,
        QStringList({QStringLiteral("message VerifyUsableLine: doesn't support LINEFEATURE_MAKECALL"),
            QStringLiteral("name Modem 1"), QStringLiteral("config tty1 Modem 1")}));
    ui.journal.clear();
    // Index 5 is past the two devices; the call neither throws nor shows a dialog.
    line->configDialog(5, QString(), true); // errors are ignored
    EXPECT_TRUE(ui.journal.isEmpty());
}

} // namespace
} // namespace zt::test
