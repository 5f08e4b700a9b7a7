#include "platform/ServiceModule.h"
#include "support/App.h"
#include "support/FakeModem.h"

#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zt::test {
namespace {

// The module lies beside the program (here the test binary); its services are made, not used:
// nothing is played, sent, asked of a keyring or of a serial port.
TEST(ServiceModule, LoadsOnceFromBesideTheProgramAndMakesEachService)
{
    const ServiceModule *services = Services();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(Services(), services);
    EXPECT_NE(std::unique_ptr<SoundPlayer>(services->createSoundPlayer()), nullptr);
    EXPECT_NE(std::unique_ptr<MailSender>(services->createMailSender()), nullptr);
    EXPECT_NE(std::unique_ptr<SecretStore>(services->createSecretStore(QStringLiteral("/tmp/x"))), nullptr);
    const std::unique_ptr<LineService> modems = LoadAtModemLines([] { return QList<SerialPortEntry> {}; });
    ASSERT_NE(modems, nullptr);
    EXPECT_EQ(modems->deviceCount(), 0);
}

// A line the module opened reports its call through the signals the program connects to: the
// module has its own copy of the line's classes.
TEST(ServiceModule, AModemLineFromTheModuleReportsItsCall)
{
    app();
    FakeModem modem;
    ASSERT_TRUE(modem.ok());
    const std::unique_ptr<LineService> modems = LoadAtModemLines([&] {
        return QList<SerialPortEntry> {{modem.port(), QStringLiteral("Fake modem")}};
    });
    ASSERT_NE(modems, nullptr);
    ASSERT_EQ(modems->deviceCount(), 1);
    std::unique_ptr<LineDevice> line;
    ASSERT_EQ(modems->open(0, LineService::OpenMode::Owner, &line), 0);
    QList<LineCallState> states;
    QObject::connect(line.get(), &LineDevice::callState, [&](quint32, LineCallState s) { states << s; });
    quint32 call = 0;
    ASSERT_GT(line->makeCall(QStringLiteral("555"), &call), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return states.contains(LineCallState::Connected); }, 5000));
    EXPECT_TRUE(modem.received("ATD555"));
}

} // namespace
} // namespace zt::test
