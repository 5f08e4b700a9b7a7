/*
 * Drives the internet time page through its widgets and public calls, against a temporary data
 * folder and a time server scripted on this machine. The server list travels from servers.dat
 * through load into the list widget and goes back by saveServers, while collect hands over the
 * selected row as TimeHost. Time requests end in two places the tests read: the page's fields and
 * the notices that were raised.
 */
#include "options/ui/ExactTimePage.h"

#include "TimeServers.h"
#include "core/Options.h"
#include "options/FormatRows.h"
#include "support/Fakes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

using Behaviour = ScriptedTimeServer::Behaviour;

// Members are built in the order they are declared, so the data folder and the notifier exist
// before the page and outlive it.
class ExactTimePageTest : public ::testing::Test {
protected:
    QListWidget *list() { return page.findChild<QListWidget *>(QStringLiteral("lvcServers")); }
    QString field(const char *name) { return page.findChild<QLineEdit *>(QLatin1String(name))->text(); }
    // The port has to be known before this call, and load comes last so that the page picks up
    // both the new server file and the options.
    void serve(quint16 port)
    {
        data.dir().write(QStringLiteral("servers.dat"), "127.0.0.1\r\n");
        Options().TimePort = port;
        Options().TimeTOut = 2;
        page.load(Options());
    }

    TestData data;
    FakeNotifier notices;
    TfraOptions10 page;
};

TEST(TimeDifference, EachFigureIsTheWholeDifferenceInItsUnit)
{
    // The four figures are not parts that add up. One day reads as 1 day and also as 24 hours,
    // 1440 minutes and 86400 seconds; 100.5 seconds gives 1 minute and 100 seconds, fractions
    // dropped. The sign is dropped too.
    const struct {
        double days;
        const char *text;
    } cases[] = {
        {1.0, "1 Days 24 Hours 1440 Min 86400 Sec"},
        {-1.0, "1 Days 24 Hours 1440 Min 86400 Sec"},
        {100.5 / 86400, "0 Days 0 Hours 1 Min 100 Sec"},
        {0.0, "0 Days 0 Hours 0 Min 0 Sec"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimeDifferenceText(c.days), QLatin1String(c.text)) << c.days;
}

TEST_F(ExactTimePageTest, ServerListLoadsSelectsTimeHostAndSaves)
{
    page.load(Options()); // no file: an empty list
    EXPECT_EQ(list()->count(), 0);

    data.dir().write(QStringLiteral("servers.dat"), "a\r\nb\r\nc\r\n");
    Options().TimeHost = 1;
    page.load(Options());
    EXPECT_EQ(page.servers(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("pFoot"))->text(), QStringLiteral("Total : 3  "));

    // The selection follows the moved row: b goes from row 1 to row 2, which is why the second
    // click has nowhere to go and why collect later reports 2.
    page.findChild<QToolButton *>(QStringLiteral("cmdDown"))->click();
    EXPECT_EQ(page.servers(), QStringList({"a", "c", "b"}));
    page.findChild<QToolButton *>(QStringLiteral("cmdDown"))->click(); // already last
    EXPECT_EQ(list()->currentRow(), 2);
    ASSERT_TRUE(page.saveServers());
    EXPECT_EQ(data.dir().read(QStringLiteral("servers.dat")), QByteArray("a\r\nc\r\nb\r\n"));
    page.collect(Options());
    EXPECT_EQ(Options().TimeHost, 2);

    // Past the list nothing is selected; saved so, the first server is the one.
    Options().TimeHost = 7;
    page.load(Options());
    EXPECT_TRUE(list()->selectedItems().isEmpty());
    page.collect(Options());
    EXPECT_EQ(Options().TimeHost, 0);
}

TEST_F(ExactTimePageTest, AddAndEditKeepBlankAnswersOut)
{
    page.load(Options());
    QString asked;
    // The two blank answers must add no row, so just the third one is listed.
    for (const QString &answer : {QString(), QStringLiteral("   "), QStringLiteral(" time.example ")}) {
        page.editServer = [&](const QString &host) {
            asked = host;
            return answer;
        };
        page.findChild<QToolButton *>(QStringLiteral("cmdAdd"))->click();
    }
    EXPECT_EQ(asked, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(page.servers(), QStringList({" time.example "})); // kept untrimmed

    list()->setCurrentRow(0);
    page.editServer = [](const QString &) { return QStringLiteral("  "); };
    page.findChild<QToolButton *>(QStringLiteral("cmdEdit"))->click();
    EXPECT_EQ(page.servers(), QStringList({" time.example "}));
    page.findChild<QToolButton *>(QStringLiteral("cmdDelete"))->click();
    EXPECT_TRUE(page.servers().isEmpty());
}

TEST_F(ExactTimePageTest, GetInternetTimeAsksTheServerWhileTheWindowGoesOn)
{
    const QDateTime moment = settableMoment();
    ScriptedTimeServer server(Behaviour::SendSplit, answerFor(moment));
    serve(server.port());
    // A timer due at once fires only if the wait lets the event loop run.
    bool ranMeanwhile = false;
    QTimer::singleShot(0, [&] { ranMeanwhile = true; });
    page.getTime();
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_FALSE(field("cTimeInternet").isEmpty());
    EXPECT_TRUE(field("cTimeDiff").endsWith(QStringLiteral(" Sec")));
    // value(0) yields an empty string when no notice came, so a missing notice fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(notices.titles.value(0), QStringLiteral("Zentick - Get Internet Time"));
    EXPECT_EQ(notices.texts.value(0), QStringLiteral("127.0.0.1"));
}

TEST_F(ExactTimePageTest, SynchronizeSetsTheClockThroughTheSetterAndSaysWhyNot)
{
    const QDateTime moment = settableMoment();
    const struct {
        QString refusal;
        QString notice;
    } cases[] = {{QString(), "127.0.0.1 : Ok"},
        {"Not allowed to set the clock", "127.0.0.1 : Error Not allowed to set the clock"}};
    for (const auto &c : cases) {
        ScriptedTimeServer server(Behaviour::SendAndClose, answerFor(moment));
        serve(server.port());
        // The setter is never handed to the page; it has to be alive when syncTime runs.
        RecordingClockSetter setter;
        setter.refusal = c.refusal;
        // The notifier is shared by both rounds. Without the clear, index 1 would still hold the
        // first round's outcome.
        notices.texts.clear();
        page.syncTime();
        EXPECT_EQ(setter.moments.size(), c.refusal.isEmpty() ? 1 : 0);
        EXPECT_EQ(notices.texts.value(1), c.notice);
    }
}

TEST_F(ExactTimePageTest, ARefusedConnectionIsAnError)
{
    serve(closedPort());
    page.getTime();
    // The first notice belongs to the request itself, so the error is the second.
    EXPECT_EQ(notices.titles.value(1), QStringLiteral("Zentick - Error"));
    EXPECT_TRUE(field("cTimeInternet").isEmpty());
}

} // namespace
} // namespace zt::test
