// Setting the clock through systemd-timedated, against python-dbusmock's timedated on a
// private bus. clock_settime stays out of reach: the direct setter is always a fake here.
#include "DBusMock.h"
#include "platform/Error.h"
#include "platform/SystemClock.h"
#include "support/App.h"

#include <QDBusVariant>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable D-Bus arguments in failure messages.
void PrintTo(const QVariant &value, std::ostream *os)
{
    *os << value.typeName() << ' ' << value.toString().toStdString();
}

namespace zt::test {
namespace {

// Serves as the bus name and as the interface name alike: the mock is started under it, and the
// NTP property and SetTime are addressed through it.
const QString kTimedated = QStringLiteral("org.freedesktop.timedate1");
const QString kPath = QStringLiteral("/org/freedesktop/timedate1");

// Stands in for clock_settime: records what it is asked and says whether it may.
class FakeDirectClock final : public DirectClockSetter {
public:
    void setTime(const QDateTime &moment) override { moments << moment; }
    // The setter under test asks this before it falls back to the direct clock. The answer is
    // false until a test grants the right.
    bool privileged() const override { return mayDo; }
    QList<QDateTime> moments;
    bool mayDo = false;
};

QDateTime tomorrowNoon()
{
    // A day ahead lies after the build date, so the setter's lower limit does not get in the way.
    // The 250 ms check that parts of a second are kept: the value in microseconds ends in 250000.
    return QDateTime(QDate::currentDate().addDays(1), QTime(12, 0, 0, 250), Qt::UTC);
}

// What timedated answers when the NTP service runs, and what polkit's refusal looks like.
const QString kRefuseAutomatic
    = QStringLiteral("raise dbus.exceptions.DBusException('Automatic time synchronization is enabled', "
                     "name='org.freedesktop.timedate1.AutomaticTimeSyncEnabled')");
// The text of this refusal, "Permission denied", is expected in the setter's error, while the
// refusal above is reported in the setter's own wording.
const QString kRefuseAccess = QStringLiteral("raise dbus.exceptions.DBusException('Permission denied', "
                                             "name='org.freedesktop.DBus.Error.AccessDenied')");

class TimedatedClockTest : public ::testing::Test {
protected:
    // One mock serves all tests of the fixture. Where it cannot run, s_mock stays null and SetUp()
    // skips.
    static void SetUpTestSuite()
    {
        app();
        if (DBusMock::missing().isEmpty())
            s_mock = new DBusMock(QStringLiteral("timedated"), kTimedated, kPath);
    }
    static void TearDownTestSuite()
    {
        delete s_mock;
        s_mock = nullptr;
    }
    void SetUp() override
    {
        if (!s_mock)
            GTEST_SKIP() << DBusMock::missing().toStdString();
        ASSERT_TRUE(s_mock->ready());
        // The mock outlives each test, so an answer or NTP state left by the one before has to be
        // put back. The record is cleared last, so that nothing these two calls leave in it is
        // counted.
        answerSetTime(QString());
        setNtp(false);
        s_mock->clearCalls();
    }

    static void setNtp(bool on)
    {
        // Properties.Set takes a variant as its value. A plain bool would go out as a boolean and
        // not fit the method's signature, hence the QDBusVariant around it.
        s_mock->call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
            {kTimedated, QStringLiteral("NTP"), QVariant::fromValue(QDBusVariant(on))});
    }
    // Python run by the mock's SetTime; empty: it accepts.
    static void answerSetTime(const QString &code)
    {
        // "xbb" is the D-Bus signature of the arguments, a 64-bit integer and two booleans, the
        // same three values that the test compares later.
        s_mock->call(QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"),
            {kTimedated, QStringLiteral("SetTime"), QStringLiteral("xbb"), QString(), code});
    }

    static DBusMock *s_mock;
};

DBusMock *TimedatedClockTest::s_mock = nullptr;

TEST_F(TimedatedClockTest, AsksTimedatedAndReportsItsRefusals)
{
    // The reference for the lower limit: two days before it has to be refused without a call to
    // timedated, as has the epoch.
    const QDateTime built(ProgramBuildDate(), QTime(0, 0), Qt::UTC);
    const struct {
        const char *name;
        bool ntp;
        QString setTimeCode;
        QDateTime moment;
        QString error; // the start of the error; empty: the clock is set
        bool asked; // whether SetTime reached timedated
    } cases[] = {
        {"automatic synchronisation off", false, {}, tomorrowNoon(), {}, true},
        {"automatic synchronisation on", true, {}, tomorrowNoon(),
            "The clock was not set: automatic time synchronisation is enabled", false},
        {"timedated refuses for automatic synchronisation", false, kRefuseAutomatic, tomorrowNoon(),
            "The clock was not set: automatic time synchronisation is enabled", true},
        {"polkit refuses", false, kRefuseAccess, tomorrowNoon(), "The clock was not set: Permission denied",
            true},
        {"before the build", false, {}, built.addDays(-2), "The clock was not set: ", false},
        {"the epoch", false, {}, QDateTime::fromSecsSinceEpoch(0, Qt::UTC), "The clock was not set: ", false},
    };
    // Each case sets the NTP state and the answer of SetTime anew, as both stay in the mock from
    // the case before. With NTP on, the setter has to stop before SetTime; with NTP off, a refusal
    // can still come from SetTime itself.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setNtp(c.ntp);
        answerSetTime(c.setTimeCode);
        s_mock->clearCalls();
        // Privileged, to show that a timedated that answers is never gone around.
        FakeDirectClock direct;
        direct.mayDo = true;
        TimedatedClockSetter setter(s_mock->bus(), direct);
        // Stays empty when setTime() returns normally, which is how an accepted change is told
        // from a refused one.
        QString error;
        try {
            setter.setTime(c.moment);
        } catch (const Error &e) {
            error = e.message();
        }
        if (c.error.isEmpty())
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        // The record may hold other calls the setter made on its way, so only those to SetTime are
        // counted.
        QList<DBusMock::Call> setTimes;
        for (const DBusMock::Call &call : s_mock->calls()) {
            if (call.method == QLatin1String("SetTime"))
                setTimes << call;
        }
        if (c.asked) {
            ASSERT_EQ(setTimes.size(), 1);
            // Microseconds since 1970 UTC, absolute, and polkit may ask.
            EXPECT_EQ(setTimes.first().args,
                QVariantList({qlonglong(c.moment.toMSecsSinceEpoch()) * 1000, false, true}));
        } else {
            EXPECT_TRUE(setTimes.isEmpty());
        }
        // Holds for refusals too: an error from timedated must not lead to the direct clock, even
        // for a privileged process.
        EXPECT_TRUE(direct.moments.isEmpty());
    }
}

// Being unreachable takes two forms, no bus at all and a bus on which nobody owns timedated's
// name. Both have to give the same result, which depends only on the privilege.
TEST(TimedatedClock, WithoutTimedatedOnlyAPrivilegedProcessSetsTheClockItself)
{
    app();
    // Declared outside the if so that the bus lives through the loop. Without the mock's tools it
    // stays null and only the unconnected case runs.
    std::unique_ptr<DBusMock> emptyBus;
    if (DBusMock::missing().isEmpty()) {
        emptyBus = std::make_unique<DBusMock>(QString(), kTimedated, kPath);
        ASSERT_TRUE(emptyBus->ready());
    }
    const QString nowhereName = QStringLiteral("zt-test-nowhere");
    const QDBusConnection nowhere
        = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/zt-test-bus"), nowhereName);
    struct Case {
        const char *name;
        QDBusConnection bus;
    };
    QList<Case> buses {{"no connection to a bus", nowhere}};
    if (emptyBus)
        buses << Case {"a bus without timedated", emptyBus->bus()};
    for (const Case &b : buses) {
        for (const bool privileged : {true, false}) {
            SCOPED_TRACE(std::string(b.name) + (privileged ? ", privileged" : ", unprivileged"));
            FakeDirectClock direct;
            direct.mayDo = privileged;
            TimedatedClockSetter setter(b.bus, direct);
            const QDateTime moment = tomorrowNoon();
            if (privileged) {
                EXPECT_NO_THROW(setter.setTime(moment));
                // The fallback passes the moment on once and unchanged, with its milliseconds.
                EXPECT_EQ(direct.moments, QList<QDateTime> {moment});
            } else {
                try {
                    setter.setTime(moment);
                    // Reached only when setTime() returned without throwing. The failure is
                    // recorded, not thrown, so the catch below does not see it.
                    ADD_FAILURE() << "no error";
                } catch (const Error &e) {
                    EXPECT_TRUE(e.message().startsWith(
                        QLatin1String("The clock was not set: systemd-timedated cannot be reached")))
                        << e.message().toStdString();
                }
                // The privilege has to be checked before the direct setter is called, as the fake
                // records every moment it is given.
                EXPECT_TRUE(direct.moments.isEmpty());
            }
        }
    }
    // Takes the name out of Qt's table, so that a later connectToBus() with the same name makes a
    // new connection.
    QDBusConnection::disconnectFromBus(nowhereName);
}

} // namespace
} // namespace zt::test
