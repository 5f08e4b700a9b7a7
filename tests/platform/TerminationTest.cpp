#include "platform/Termination.h"
#include "support/App.h"

#include <QCoreApplication>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zt::test {
namespace {

// Each case runs in a child process: the signals it raises end that child only.
class Termination : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Termination, SignalReachesTheMessageLoopEvenWhenItCameFirst)
{
    EXPECT_EXIT(
        {
            app();
            InstallTerminationSignals();
            ::raise(SIGTERM); // while "loading": nothing listens yet
            QObject context;
            OnTerminationSignal(&context, [] { ::_exit(7); });
            QTest::qWait(3000);
            ::_exit(3);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(Termination, ABusyMainThreadStillEndsWithinASecond)
{
    EXPECT_EXIT(
        {
            InstallTerminationSignals();
            ::raise(SIGTERM);
            ::sleep(4); // a load that never returns to the message loop
            ::_exit(3);
        },
        ::testing::ExitedWithCode(0), "ended by a termination signal while busy");
}

} // namespace
} // namespace zt::test
