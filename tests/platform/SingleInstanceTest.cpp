#include "platform/SingleInstance.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace zt::test {
namespace {

TEST(SingleInstance, OneHolderAtATimeAndTheLockGoesWithIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto first = std::make_unique<SingleInstance>(QStringLiteral("zt-test"), dir.path());
    EXPECT_EQ(first->lockPath(), dir.filePath(QStringLiteral("zt-test.lock")));
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire()); // held already

    SingleInstance second(QStringLiteral("zt-test"), dir.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(SingleInstance(QStringLiteral("zt-other"), dir.path()).acquire());

    // A file left behind by a holder that is gone is no lock.
    first.reset();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("zt-test.lock"))));
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, AFolderWithoutRoomForTheLockRefuses)
{
    QTemporaryDir dir;
    EXPECT_FALSE(
        SingleInstance(QStringLiteral("zt-test"), dir.filePath(QStringLiteral("missing"))).acquire());
}

} // namespace
} // namespace zt::test
