#include "platform/ServiceModule.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace zt::test {
namespace {

// The module lies beside the program (here the test binary); its services are made, not used:
// nothing is played, sent or asked of a keyring.
TEST(ServiceModule, LoadsOnceFromBesideTheProgramAndMakesEachService)
{
    const ServiceModule *services = Services();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(Services(), services);
    EXPECT_NE(std::unique_ptr<SoundPlayer>(services->createSoundPlayer()), nullptr);
    EXPECT_NE(std::unique_ptr<MailSender>(services->createMailSender()), nullptr);
    EXPECT_NE(std::unique_ptr<SecretStore>(services->createSecretStore(QStringLiteral("/tmp/x"))), nullptr);
}

} // namespace
} // namespace zt::test
