/*
 * Checks the log file and the notices shown to the user, with a clock set by the test so that
 * whole lines can be compared. A notice can go to the log and to the screen, and two options
 * switch these off independently. The remaining tests put a link or a FIFO in the log's place and
 * check that writing neither follows another user's link nor blocks.
 */
#include "core/Log.h"
#include "core/Options.h"
#include "support/Fakes.h"
#include "support/SpecialFiles.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zt;

namespace {
const QDateTime kMoment(QDate(2026, 3, 7), QTime(9, 5, 3));
}

TEST(Log, LineFormat)
{
    // The line break becomes two blanks, so a message with several lines still takes one line of
    // the log.
    EXPECT_EQ(LogLine(kMoment, QStringLiteral("a\r\nb")), QStringLiteral("07.03.2026 09:05:03  a  b"));
}

TEST(Log, AppendsLinesOnlyWhenLogFileIsOn)
{
    test::TestData data;
    test::FakeClock clock(kMoment);
    WriteLog(QStringLiteral("first"));
    clock.advance(1);
    WriteLog(QStringLiteral("second"));
    EXPECT_EQ(data.log(), QByteArray("07.03.2026 09:05:03  first\r\n07.03.2026 09:05:04  second\r\n"));

    Options().LOGFILE = false;
    WriteLog(QStringLiteral("third"));
    EXPECT_FALSE(data.log().contains("third"));
}

TEST(Log, NotificationIsLoggedShortenedAndTitled)
{
    test::TestData data;
    test::FakeClock clock(kMoment);
    test::FakeNotifier shown;
    // Of 300 characters the notice shows 250 and " ...", while the log keeps the whole text.
    const QString text(300, QLatin1Char('x'));
    ShowNotification(QStringLiteral("Error"), text, 4);
    ASSERT_EQ(shown.titles.size(), 1);
    EXPECT_EQ(shown.titles[0], QStringLiteral("Zentick - Error"));
    EXPECT_EQ(shown.texts[0], text.left(250) + QStringLiteral(" ..."));
    EXPECT_EQ(shown.lastSeconds, 4);
    EXPECT_TRUE(data.log().contains(("Error : " + text).toUtf8()));

    // A title that already begins with the program's name is not given it a second time.
    ShowNotification(QStringLiteral("Zentick: report"), QStringLiteral("ok"), 4);
    EXPECT_EQ(shown.titles[1], QStringLiteral("Zentick: report"));

    // Without SysHint only the log line; without LOGFILE only the notice.
    Options().SysHint = false;
    ShowNotification(QStringLiteral("T"), QStringLiteral("quiet"), 4);
    EXPECT_EQ(shown.titles.size(), 2);
    EXPECT_TRUE(data.log().contains("T : quiet"));
    Options().SysHint = true;
    Options().LOGFILE = false;
    ShowNotification(QStringLiteral("T"), QStringLiteral("unlogged"), 4);
    EXPECT_EQ(shown.texts.last(), QStringLiteral("unlogged"));
    EXPECT_FALSE(data.log().contains("unlogged"));
}

TEST(Log, NewLogIsPrivateAndAForeignLinkIsNotFollowed)
{
    test::TestData data;
    const QString log = Options().LogFile;
    WriteLog(QStringLiteral("first"));
    // Qt reports the current user's rights beside the owner's, so those bits are masked out. What
    // remains must be the owner's alone, with nothing for group or others.
    EXPECT_EQ(QFile::permissions(log) & ~(QFile::ReadUser | QFile::WriteUser),
        QFile::ReadOwner | QFile::WriteOwner);

    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the link to another user";
    const QString target = data.dir().file(QStringLiteral("target"));
    data.dir().write(QStringLiteral("target"), "kept\n");
    // QFile::link() does not replace an existing file, so the log has to go first.
    QFile::remove(log);
    ASSERT_TRUE(QFile::link(target, log));
    // lchown() changes the owner of the link itself; chown() would follow it to the target.
    ASSERT_EQ(::lchown(QFile::encodeName(log).constData(), 65534, 65534), 0);
    WriteLog(QStringLiteral("planted"));
    EXPECT_EQ(data.dir().read(QStringLiteral("target")), QByteArray("kept\n"));
}

// A FIFO in the log's place would hold the program at its first line; it is passed over, and
// so is a chain of links with another user's link in it.
TEST(Log, NeitherAFifoNorAChainThroughAForeignLinkIsWritten)
{
    test::TestData data;
    const QString log = Options().LogFile;
    ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    // The lambda's result is fixed, so what is tested is only that WriteLog() comes back.
    EXPECT_TRUE(test::ReturnsPromptly([] {
        WriteLog(QStringLiteral("first"));
        return true;
    }));

    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    const QString target = data.dir().file(QStringLiteral("target"));
    const QString foreign = data.dir().file(QStringLiteral("foreign"));
    data.dir().write(QStringLiteral("target"), "kept\n");
    ASSERT_TRUE(QFile::link(target, foreign));
    ASSERT_EQ(::lchown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    QFile::remove(log);
    // A check of the first link's owner alone would pass here, so the whole chain has to be looked
    // at.
    ASSERT_TRUE(QFile::link(foreign, log)); // the user's own link, to the foreign one
    WriteLog(QStringLiteral("planted"));
    EXPECT_EQ(data.dir().read(QStringLiteral("target")), QByteArray("kept\n"));
}
