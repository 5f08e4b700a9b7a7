/*
 * Checks how the system's name, processor speed and processor usage are read from text files that
 * the tests write to a temporary folder. The fixture points every path there, and each test writes
 * the contents it needs, often replacing them between two calls. Usage is a difference between two
 * samples, so those tests rewrite the statistics file and collect again. The last test runs the
 * speed probe, which reports through a signal.
 */
#include "info/SystemInfo.h"

#include "platform/Error.h"
#include "support/TempDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zt;

namespace {

struct SystemInfoFixture : ::testing::Test {
    test::TempDir dir;
    SystemInfoPaths paths;
    SystemInfoFixture()
    {
        // These are just names: none of the files exists until a test writes it, so a missing file
        // is the starting state.
        paths.osRelease = dir.file(QStringLiteral("os-release"));
        paths.osReleaseFallback = dir.file(QStringLiteral("usr-os-release"));
        paths.procStat = dir.file(QStringLiteral("stat"));
        paths.cpuFreq = dir.file(QStringLiteral("scaling_cur_freq"));
        paths.cpuInfo = dir.file(QStringLiteral("cpuinfo"));
    }
    void stat(const char *text) const { dir.write(QStringLiteral("stat"), text); }
};

TEST_F(SystemInfoFixture, VersionNameFromOsRelease)
{
    EXPECT_EQ(WindowsVersionName(paths), QStringLiteral("Unknown"));
    dir.write(QStringLiteral("usr-os-release"), "PRETTY_NAME='Fallback OS'\n");
    EXPECT_EQ(WindowsVersionName(paths), QStringLiteral("Fallback OS"));
    dir.write(
        QStringLiteral("os-release"), "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    EXPECT_EQ(WindowsVersionName(paths), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    dir.write(QStringLiteral("os-release"), "PRETTY_NAME=\"Say \\\"hi\\\"\"\n");
    EXPECT_EQ(WindowsVersionName(paths), QStringLiteral("Say \"hi\""));
    dir.write(QStringLiteral("os-release"), "NAME=Plain\n");
    // The fallback file still has a name here, but it is not consulted once os-release exists,
    // even without a PRETTY_NAME line.
    EXPECT_EQ(WindowsVersionName(paths), QStringLiteral("Unknown"));
}

TEST_F(SystemInfoFixture, CpuSpeedArithmetic)
{
    // The second argument is in nanoseconds: 1.5 billion ticks in half a second are 3 per
    // nanosecond, or 3000 MHz. A duration of 0 gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(CpuSpeedFromTicks(1500000000, 500000000), 3000.0);
    // More than 2^32 ticks in the half second: a fast counter, not a wrapped one.
    EXPECT_NEAR(CpuSpeedFromTicks((quint64(1) << 32) + 1000, 500000000), 8589.936, 0.001);
    EXPECT_EQ(CpuSpeedFromTicks(1000, 0), 0.0);
    EXPECT_EQ(KernelCpuMhz(paths), 0.0);
    dir.write(QStringLiteral("cpuinfo"), "processor\t: 0\ncpu MHz\t\t: 2394.454\n");
    EXPECT_DOUBLE_EQ(KernelCpuMhz(paths), 2394.454);
    dir.write(QStringLiteral("scaling_cur_freq"), "3600000\n");
    // The frequency file counts in kHz and wins over cpuinfo, which is still there with its
    // 2394.454.
    EXPECT_DOUBLE_EQ(KernelCpuMhz(paths), 3600.0);
}

TEST_F(SystemInfoFixture, CpuUsageFromTwoSamples)
{
    stat("cpu  300 0 100 1000 0 0 0 0 0 0\n"
         "cpu0 100 0 50 500 10 0 0 0 0 0\n"
         "cpu1 200 0 50 500 0 0 0 0 0 0\n"
         "intr 1 2 3\n");
    TCpuUsageSampler s(paths);
    s.CollectCpuUsage();
    EXPECT_EQ(s.instanceCount(), 2);
    // cpu0: 100 more jiffies, 25 of them idle or waiting -> 75 % busy.
    stat("cpu  0 0 0 0 0 0 0 0 0 0\n"
         "cpu0 160 0 65 520 15 0 0 0 7 0\n"
         "cpu1 200 0 50 600 0 0 0 0 0 0\n");
    s.CollectCpuUsage();
    // The columns of cpu0 add up to 660 and then 760. Idle grew by 20 and waiting by 5, so 75 of
    // 100 were busy. The 7 in the guest column is left out, because the kernel already counts
    // guest time as user time. All 100 new jiffies of cpu1 are idle.
    EXPECT_DOUBLE_EQ(s.CpuUsage(0), 0.75);
    EXPECT_DOUBLE_EQ(s.CpuUsage(1), 0.0);
    // The same counters again: no time passed, usage 0.
    s.CollectCpuUsage();
    EXPECT_EQ(s.CpuUsage(0), 0.0);
}

// A machine with many processors: their lines run past the first block read from the file.
TEST_F(SystemInfoFixture, CpuUsageOfManyProcessors)
{
    // Each processor gains "busy" jiffies of work and as many idle ones, which gives 0.5. The last
    // gains no idle time and gives 1.0, so a line that was lost or mixed up shows. The 600 lines
    // come to nearly 20 KB.
    const auto sample = [this](int busy) {
        QByteArray text = "cpu  1 2 3 4 5 6 7 8 9 10\n";
        for (int i = 0; i < 600; ++i)
            text += "cpu" + QByteArray::number(i) + "\t" + QByteArray::number(1000 + busy) + " 0 0 "
                + QByteArray::number(4000 + (i == 599 ? 0 : busy)) + " 0 0 0 0 0 0\n";
        text += "intr" + QByteArray(" 123456789").repeated(400) + "\nctxt 1\n";
        dir.write(QStringLiteral("stat"), text);
    };
    sample(0);
    TCpuUsageSampler s(paths);
    s.CollectCpuUsage();
    EXPECT_EQ(s.instanceCount(), 600);
    sample(100);
    s.CollectCpuUsage();
    EXPECT_DOUBLE_EQ(s.CpuUsage(0), 0.5);
    EXPECT_DOUBLE_EQ(s.CpuUsage(599), 1.0);
}

TEST_F(SystemInfoFixture, CpuUsageErrors)
{
    TCpuUsageSampler missing(paths);
    try {
        // Asked before any sample was taken, CpuUsage() collects one itself, and so meets the
        // missing file.
        missing.CpuUsage(0);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to read performance data"));
    }
    stat("intr 1\n");
    TCpuUsageSampler empty(paths);
    EXPECT_THROW(empty.CollectCpuUsage(), Error);

    stat("cpu  1 0 1 1 0 0 0 0 0 0\ncpu0 1 0 1 1 0 0 0 0 0 0\n");
    TCpuUsageSampler one(paths);
    EXPECT_NO_THROW(one.CpuUsage(0)); // samples first
    // With one processor index 0 alone is valid, so 1 is the first past the end.
    for (int bad : {1, -1}) {
        try {
            one.CpuUsage(bad);
            FAIL() << "no error for " << bad;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("CPU index out of bounds"));
        }
    }
}

TEST(SystemInfo, OSVersionText)
{
    // The version is the first two numbers of the release; the full release string follows in the
    // build part.
    EXPECT_EQ(
        FormatOSVersion(QStringLiteral("Linux"), QStringLiteral("6.1.0-18-amd64"), QStringLiteral("#1 SMP")),
        QStringLiteral("Linux Version 6.1\r\n (Build 6.1.0-18-amd64: #1 SMP)"));
    EXPECT_TRUE(OSVersion().contains(QStringLiteral(" Version ")));
}

TEST_F(SystemInfoFixture, SpeedProbeReportsOnTheOwnersThread)
{
    CpuSpeedProbe probe(paths);
    QSignalSpy done(&probe, &CpuSpeedProbe::finished);
    probe.start();
    EXPECT_TRUE(probe.running());
    // wait() runs an event loop, which the signal needs to reach this thread. The speed depends on
    // the machine, so the check below asks only that it is not negative.
    ASSERT_TRUE(done.wait(5000));
    EXPECT_FALSE(probe.running());
    EXPECT_GE(done.at(0).at(0).toDouble(), 0.0);
}

} // namespace
