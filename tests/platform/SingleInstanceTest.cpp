#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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
    // Held, which is no error: the holder is told.
    EXPECT_EQ(second.error(), QString());
    EXPECT_EQ(second.holder(), qint64(::getpid()));
    EXPECT_TRUE(second.heldText().contains(QString::number(::getpid()))) << qPrintable(second.heldText());
    EXPECT_TRUE(SingleInstance(QStringLiteral("zt-other"), dir.path()).acquire());

    // A file left behind by a holder that is gone is no lock.
    first.reset();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("zt-test.lock"))));
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, AFolderWithoutRoomForTheLockRefuses)
{
    QTemporaryDir dir;
    SingleInstance instance(QStringLiteral("zt-test"), dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(instance.acquire());
    EXPECT_FALSE(instance.error().isEmpty()); // not taken for another copy
}

// Sets an environment variable for the life of the object.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char *name, const QString &value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_was(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentVariable()
    {
        if (m_was)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_was;
};

// The lock goes where no one else can take it first: the runtime folder when it is the
// user's own, else a folder of the user's cache, made owner-only.
TEST(SingleInstance, TheLockFolderIsTheUsersOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    const QString shared = dir.filePath(QStringLiteral("shared"));
    const QString foreign = dir.filePath(QStringLiteral("foreign"));
    for (const QString &folder : {runtime, shared, foreign})
        ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    ::chmod(QFile::encodeName(shared).constData(), 01777); // as /tmp is
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }

    const QString cache = dir.filePath(QStringLiteral("cache/zentick"));
    const struct {
        QString runtimeDir;
        QString folder;
    } cases[] = {
        {runtime, runtime},
        {QString(), cache},
        {shared, cache},
        {asRoot ? foreign : QString(), cache},
    };
    const EnvironmentVariable cacheHome("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")));
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.runtimeDir));
        const EnvironmentVariable runtimeDir("XDG_RUNTIME_DIR", c.runtimeDir);
        SingleInstance instance(QStringLiteral("zt-test"));
        EXPECT_EQ(instance.lockPath(), c.folder + QStringLiteral("/zt-test.lock"));
        EXPECT_TRUE(instance.acquire()) << qPrintable(instance.error());
        struct stat st { };
        ASSERT_EQ(::stat(QFile::encodeName(c.folder).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }

    // A cache folder others may write to is passed over for the fallback.
    ::chmod(QFile::encodeName(cache).constData(), 0777);
    const EnvironmentVariable runtimeDir("XDG_RUNTIME_DIR", QString());
    const QString data = dir.filePath(QStringLiteral("data"));
    EXPECT_EQ(SingleInstance(QStringLiteral("zt-test"), QString(), data).lockPath(),
        data + QStringLiteral("/zt-test.lock"));
}

} // namespace
} // namespace zt::test
