/*
 * Runs single events through TActionExecutor and checks what it asks of sound, programs, windows,
 * session, links, mail and the reminder display, with fakes in their places. The fixture fills one
 * reused event with an action number and string parameters and hands it to the executor; the test
 * then reads the shared journal, the notices and the log. Work that ends later, such as a watched
 * program or a mail send, is held as a callback until the test ends it, so the state in between
 * can be checked. Purges work on real files in the test's own data folder.
 */
#include "scheduler/ui/ActionExecutor.h"
#include "core/Options.h"
#include "platform/Error.h"
#include "platform/ProgramRunner.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowManager.h"
#include "scheduler/ActionParams.h"
#include "scheduler/MyEvents.h"
#include "scheduler/ReminderSlots.h"
#include "support/App.h"
#include "support/FakeReminderDisplay.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace zt;

namespace {

// Every fake writes what it was asked into one journal, so the order of the steps shows.
QStringList g_journal;

// Writes each request as one line of text and answers with `output`, so a test can play a machine
// without sound by clearing that flag.
class FakeSound final : public SoundPlayer {
public:
    bool beep(int frequency, int milliseconds) override
    {
        return record(QStringLiteral("beep %1 %2").arg(frequency).arg(milliseconds));
    }
    bool systemSound(int kind) override { return record(QStringLiteral("system %1").arg(kind)); }
    bool playFile(const QString &path, bool wait) override
    {
        // Keeps just the file name, so that expected journals need not know the test's data
        // folder.
        return record(
            QStringLiteral("file %1 %2").arg(QFileInfo(path).fileName(), wait ? u"wait" : u"async"));
    }
    bool record(const QString &call)
    {
        // The hook runs before the entry is appended: an empty journal marks the very first step.
        // As the journal is shared, an earlier entry from another fake also keeps the hook from
        // running.
        if (onFirstCall && g_journal.isEmpty())
            onFirstCall();
        g_journal << call;
        return output;
    }
    bool output = true;
    std::function<void()> onFirstCall;
};

// Starts nothing; it keeps the requests and the end callback, so the test decides when the
// "program" ends.
class FakeRunner final : public ProgramRunner {
public:
    bool start(const ProgramStart &s, std::function<void()> done, qint64 *pid) override
    {
        // The request is noted before the failure check, so a refused start shows in the journal
        // and in `starts` as well, while `done` and `pid` stay untouched.
        g_journal << QStringLiteral("start ") + s.program;
        starts << s;
        if (fails)
            return false;
        // `done` is empty when the executor does not wait, so `finished` also tells whether a run
        // is being watched. The process id 4242 set below is the one
        // OpenAsMinimizedIconifiesTheProgramsWindows gives to the program's window.
        finished = std::move(done);
        *pid = 4242;
        return true;
    }
    // The watched program ends: its news is told and then dropped, as the system runner does.
    void end() { std::exchange(finished, nullptr)(); }
    QList<ProgramStart> starts;
    std::function<void()> finished;
    bool fails = false;
};

// The default process id differs from the runner's 4242, so a window made without one does not
// pass for the started program's.
TopLevelWindow window(WindowId id, const QString &title, qint64 pid = 1)
{
    TopLevelWindow w;
    w.id = id;
    w.title = title;
    w.pid = pid;
    return w;
}

// Members are built in the order they are declared, so `display` has to stand before `exec`, which
// is constructed from it.
class ActionExecutorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::app();
        // The journal is a global that outlives a test; without this, entries of an earlier test
        // would show up here and FakeSound's first-call hook would not run.
        g_journal.clear();
        Options().SysHint = true;
        ReminderSlots().reset(QSize(1024, 768));
        setSoundPlayer(&sound);
        setProgramRunner(&runner);
        display.journal = &g_journal;
        // true stops the timer and false starts it. start() without an argument reuses the
        // interval set last.
        exec.pauseEvents = [this](bool paused) { paused ? events.stop() : events.start(); };
        // A send under way until the test ends it (see endMail).
        exec.sendMail = [this](const TMyEvent &e, TActionExecutor::MailEnded ended) {
            g_journal << QStringLiteral("mail ") + e.Param1;
            // Throws before the callback is stored, which gives a failure at the call itself, in
            // contrast to one reported later through endMail.
            if (e.Param1 == QLatin1String("refused"))
                throw Error(QStringLiteral("Not an e-mail address: \"refused\" (it has no @)"));
            mailEnds.push_back(std::move(ended));
        };
        exec.synchronizeTime = [] { g_journal << QStringLiteral("sync"); };
    }
    void TearDown() override
    {
        // Both pointers lead to members of this fixture, so they are withdrawn before those
        // members are destroyed.
        setSoundPlayer(nullptr);
        setProgramRunner(nullptr);
        // Objects given to deleteLater() during the test are destroyed here, while the fixture
        // still exists, instead of in some later test's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReminderSlots().reset(QSize());
    }

    // Starts from a fresh event, so nothing carries over from the previous call. Parameters count
    // from 1: params[0] becomes Param(1). The reference returned is to the single m_event, which
    // the next call overwrites.
    TMyEvent &event(int action, const QStringList &params = {})
    {
        m_event = TMyEvent();
        m_event.Active = true;
        m_event.EventActIndex = action;
        for (int i = 0; i < params.size(); ++i)
            m_event.Param(i + 1) = params[i];
        return m_event;
    }
    void run(TMyEvent &e) { exec.ExecuteEvent(e); }
    // The oldest send under way ends with `error` (empty: sent); its news is then dropped.
    void endMail(const QString &error = {})
    {
        // A failed ASSERT leaves endMail but not the test that called it.
        ASSERT_FALSE(mailEnds.empty());
        // The callback is taken out of the list before it is called, so the list is already
        // consistent if the call leads to another send.
        TActionExecutor::MailEnded ended = std::move(mailEnds.front());
        mailEnds.erase(mailEnds.begin());
        ended(error);
    }
    void run(int action, const QStringList &params = {}) { run(event(action, params)); }
    QString log() const { return QString::fromUtf8(data.log()); }

    test::TestData data;
    test::FakeNotifier notices;
    QTimer events; // stands for the scheduler's timer
    FakeSound sound;
    FakeRunner runner;
    test::FakeWindowManager windows;
    test::FakeSessionControl session {&g_journal};
    test::FakeLauncher links {&g_journal};
    test::FakeReminderDisplay display;
    TActionExecutor exec {display};
    std::vector<TActionExecutor::MailEnded> mailEnds;
    TMyEvent m_event;
};

} // namespace

// The link would leave a "url" entry and the beep a "system" entry if the event ran, so an empty
// journal rules out both the action and its sounds.
TEST_F(ActionExecutorTest, InactiveEventDoesNothing)
{
    TMyEvent &e = event(8, {QStringLiteral("example.org")});
    e.Active = false;
    e.WindowsBeep = true;
    run(e);
    EXPECT_TRUE(g_journal.isEmpty());
    EXPECT_EQ(display.trayAlerts, 0);
    EXPECT_FALSE(log().contains(QLatin1String("Event has occurred")));
}

TEST_F(ActionExecutorTest, AlertsLogsSoundsThenActs)
{
    // The file has to exist, as a missing one is logged and never reaches the player.
    data.dir().write(QStringLiteral("ding.wav"), "RIFF");
    TMyEvent &e = event(8, {QStringLiteral(" example.org ")});
    e.SpeakerBeep = true;
    e.SpeakerBeepFreq = 440;
    e.SpeakerBeepDur = 100;
    e.WindowsBeep = true;
    e.WindowsBeepType = 2;
    e.WindowsFile = true;
    e.WindowsFilePath = data.dir().file(QStringLiteral("ding.wav"));
    bool alertedAndLoggedFirst = false;
    // Alert and log are looked at from inside the first sound call; after the run both would be
    // there whatever the order had been.
    sound.onFirstCall = [&] {
        alertedAndLoggedFirst
            = display.trayAlerts == 1 && log().contains(QLatin1String("Event has occurred"));
    };
    run(e);
    EXPECT_TRUE(alertedAndLoggedFirst);
    EXPECT_EQ(g_journal,
        QStringList({QStringLiteral("beep 440 100"), QStringLiteral("system 2"),
            QStringLiteral("file ding.wav wait"), QStringLiteral("url http://example.org")}));
}

// Two different failures end in the log and raise no notice: a player that answers false, and a
// file that does not exist. The second is found before the player is asked, which is why the
// journal holds the system sound alone.
TEST_F(ActionExecutorTest, SoundsThatCannotPlayAreLoggedOnly)
{
    sound.output = false;
    TMyEvent &e = event(3, {data.dir().file(QStringLiteral("missing.wav")), QStringLiteral("1")});
    e.WindowsBeep = true;
    run(e);
    EXPECT_EQ(g_journal, QStringList {QStringLiteral("system 0")});
    EXPECT_TRUE(log().contains(QLatin1String("No sound output")));
    EXPECT_TRUE(log().contains(
        QStringLiteral("File %1 not found.").arg(data.dir().file(QStringLiteral("missing.wav")))));
    EXPECT_TRUE(notices.titles.isEmpty());

    // Action 3: Param2 "1" waits, anything else does not.
    sound.output = true;
    data.dir().write(QStringLiteral("a.mp3"), "ID3");
    g_journal.clear();
    run(3, {data.dir().file(QStringLiteral("a.mp3")), QStringLiteral("1")});
    run(3, {data.dir().file(QStringLiteral("a.mp3")), QStringLiteral("x")});
    // An empty path adds no journal entry, so three runs leave two.
    run(3, {QString()});
    EXPECT_EQ(
        g_journal, QStringList({QStringLiteral("file a.mp3 wait"), QStringLiteral("file a.mp3 async")}));
}

// Quotes keep a parameter together with its inner spaces: -c "echo a  b" x becomes three
// arguments. A document or link goes to xdg-open instead, a document with its full path found
// through the folder in Param3 and without the given parameters. The blank program name starts
// nothing, so four runs make three starts.
TEST_F(ActionExecutorTest, RunStartsProgramsWithSplitParametersAndOpensDocuments)
{
    data.dir().write(QStringLiteral("notes.txt"), "x");
    run(0, {QStringLiteral("sh"), QStringLiteral("-c \"echo a  b\" x"), data.dir().path()});
    run(0, {QStringLiteral("notes.txt"), QStringLiteral("ignored"), data.dir().path()});
    run(0, {QStringLiteral("https://example.org/")});
    run(0, {QStringLiteral("  ")});
    ASSERT_EQ(runner.starts.size(), 3);
    EXPECT_EQ(runner.starts[0].program, QStringLiteral("sh"));
    EXPECT_EQ(runner.starts[0].arguments,
        QStringList({QStringLiteral("-c"), QStringLiteral("echo a  b"), QStringLiteral("x")}));
    EXPECT_EQ(runner.starts[0].directory, data.dir().path());
    EXPECT_EQ(runner.starts[1].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(runner.starts[1].arguments, QStringList {data.dir().file(QStringLiteral("notes.txt"))});
    EXPECT_EQ(runner.starts[2].arguments, QStringList {QStringLiteral("https://example.org/")});
    EXPECT_FALSE(runner.finished); // nobody waits
}

TEST_F(ActionExecutorTest, WaitingStopsTheSchedulerUntilTheProgramEndsWithoutHoldingTheTick)
{
    events.start(1000);
    bool loopTurned = false, runEnded = false;
    // A zero timer fires as soon as an event loop turns, so it would give away a nested loop
    // inside StartEvent.
    QTimer::singleShot(0, &events, [&] { loopTurned = true; });
    // The fifth parameter "1" asks to wait. The callback in ActionRun tells when the run is over,
    // which has to be after the program ends and not when StartEvent returns.
    exec.StartEvent(
        event(0, {QStringLiteral("sh"), QString(), QString(), QStringLiteral("Normal"), QStringLiteral("1")}),
        ActionRun([&] { runEnded = true; }));
    EXPECT_FALSE(loopTurned); // returned at once, without an event loop of its own
    EXPECT_FALSE(events.isActive());
    EXPECT_FALSE(runEnded); // the event is still running
    runner.end();
    EXPECT_TRUE(events.isActive());
    EXPECT_TRUE(runEnded);

    // A program that cannot be started leaves the scheduler running too.
    runner.fails = true;
    // With a failed start no end callback will ever come, so a scheduler left stopped here would
    // stay stopped.
    run(0, {QStringLiteral("sh"), QString(), QString(), QString(), QStringLiteral("1")});
    EXPECT_TRUE(events.isActive());
    EXPECT_TRUE(log().contains(QLatin1String("Cannot start sh")));
    EXPECT_TRUE(notices.titles.isEmpty());
}

TEST_F(ActionExecutorTest, OpenAsMinimizedIconifiesTheProgramsWindows)
{
    // The program's window turns up about 300 ms after the start, well inside these 2000 ms, so
    // the executor has to keep looking and not check just once.
    exec.openAsSearchMs = 2000;
    // Another process's window is there from the beginning and must be left alone: windows are
    // matched by the process id the runner returned.
    windows.windows = {window(7, QStringLiteral("other"), 99)};
    run(0, {QStringLiteral("sh"), QString(), QString(), QStringLiteral("Minimized")});
    QTest::qWait(300);
    EXPECT_TRUE(windows.iconified.isEmpty());
    windows.windows << window(8, QStringLiteral("mine"), 4242);
    QTest::qWait(400);
    EXPECT_EQ(windows.iconified, QList<WindowId> {8});
}

TEST_F(ActionExecutorTest, TerminateClosesTheWindowWithExactlyThatTitle)
{
    // Three near matches come first: other case, a trailing space and an empty title close
    // nothing, and "Calc - 2" does not count as "Calc". Of the two windows with the exact title
    // the first, 2, is closed and 3 stays.
    windows.windows = {window(1, QStringLiteral("Calc - 2")), window(2, QStringLiteral("Calc")),
        window(3, QStringLiteral("Calc"))};
    run(1, {QStringLiteral("calc")});
    run(1, {QStringLiteral("Calc ")});
    run(1, {QString()});
    EXPECT_TRUE(windows.closed.isEmpty());
    run(1, {QStringLiteral("Calc")});
    EXPECT_EQ(windows.closed, QList<WindowId> {2});
    EXPECT_TRUE(notices.titles.isEmpty());

    // Window 2 is the one an exact match picks, so its refusal is what turns into the error
    // notice.
    windows.refuses = 2;
    run(1, {QStringLiteral("Calc")});
    EXPECT_EQ(notices.titles, QStringList {QStringLiteral("Zentick - Error")});
}

TEST_F(ActionExecutorTest, ShowMessageHandsTheEventsMessageToTheDisplay)
{
    // This local list hides the fixture's timer of the same name.
    TMyEvents events;
    events.Add(); // any event but the first, so that its ID tells it apart
    TMyEvent &second = events.Add();
    second.Active = true;
    second.EventActIndex = 2;
    struct Case {
        QStringList params;
        bool closesItself;
        int seconds;
    };
    // Param2 "1" makes the message close itself and Param3 gives the seconds; "soon" is not a
    // number, so the second case falls back to 8.
    const Case cases[] = {
        {{QStringLiteral("one\r\ntwo"), QStringLiteral("1"), QStringLiteral("5"),
             QStringLiteral("Arial|10|clRed|"), QStringLiteral("0|clRed|clRed|0|1|clRed")},
            true, 5},
        {{QStringLiteral("again"), QStringLiteral("0"), QStringLiteral("soon")}, false, 8},
    };
    for (const Case &c : cases) {
        // All five parameters are written for each case. value(i) gives an empty string past the
        // end of the list, which clears the font and panel style left by the case before.
        for (int i = 0; i < 5; ++i)
            second.Param(i + 1) = c.params.value(i);
        run(second);
        ASSERT_FALSE(display.messages.empty());
        const ReminderMessage &m = display.messages.back();
        EXPECT_EQ(m.eventId, events.IDOf(1));
        EXPECT_EQ(m.text, c.params[0]);
        EXPECT_EQ(m.closesItself, c.closesItself) << c.params.join(u'|').toStdString();
        EXPECT_EQ(m.closeSeconds, c.seconds) << c.params.join(u'|').toStdString();
        EXPECT_EQ(m.font, c.params.value(3));
        EXPECT_EQ(m.panelStyle, c.params.value(4));
    }
    EXPECT_EQ(display.messages.size(), 2u);
    EXPECT_EQ(display.trayAlerts, 2);
}

// A look that cannot be read does not hold back the message: both runs show it. A run reports the
// first bad key it meets, so Param5 is named only once Param4 has been put right, and two runs
// give exactly two notices.
TEST_F(ActionExecutorTest, UnreadableMessageLookNamesTheEventAndKey)
{
    TMyEvent &e = event(2,
        {QStringLiteral("hello"), QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("Arial|10|zzz|"),
            QStringLiteral("0|clRed|nocolour|0|1|clRed")});
    e.Name = QStringLiteral("Wake up");
    run(e);
    e.Param4 = QStringLiteral("Arial|10|clRed|");
    run(e);
    EXPECT_EQ(display.messages.size(), 2u);
    EXPECT_EQ(notices.texts,
        QStringList({QStringLiteral("\"Wake up\" Param4: 'zzz' is not a valid integer value"),
            QStringLiteral("\"Wake up\" Param5: 'nocolour' is not a valid integer value")}));
}

// No telephony is installed in this test, so the dial ends in a notice shown for 4 seconds.
TEST_F(ActionExecutorTest, DialUpReportsTheMissingLine)
{
    run(4, {QStringLiteral("0"), QStringLiteral("555")});
    EXPECT_EQ(notices.texts, QStringList {QStringLiteral("TAPILine: You must select TAPI compatible line")});
    EXPECT_EQ(notices.lastSeconds, 4);
}

// Param1 is passed on as the device number; a name such as "modem" is not a number and becomes -1.
// Param3 "-1" arrives as 1 and "0" as 0.
TEST_F(ActionExecutorTest, DialUpCallsTheDeviceOfTheEvent)
{
    test::FakeTelephony line({QStringLiteral("Modem")});
    run(4, {QStringLiteral("1"), QStringLiteral("55p5"), QStringLiteral("-1")});
    run(4, {QStringLiteral("modem"), QStringLiteral("555"), QStringLiteral("0")});
    EXPECT_EQ(line.calls, QStringList({QStringLiteral("dial 1 55p5 1"), QStringLiteral("dial -1 555 0")}));
    EXPECT_TRUE(notices.texts.isEmpty());
}

TEST_F(ActionExecutorTest, ShutdownAsksThenActsByKind)
{
    struct Case {
        const char *kind, *power;
        bool confirm;
        QStringList journal;
    };
    // Kinds 0 to 3 ask first and act only on a yes. Kind 3 powers off whatever Param2 says. An
    // unknown kind, "4" or "x", does not even ask.
    const Case cases[] = {
        {"0", "0", true, {QStringLiteral("ask Lock computer"), QStringLiteral("lock")}},
        {"1", "0", true, {QStringLiteral("ask Log off"), QStringLiteral("logOff")}},
        {"2", "0", true, {QStringLiteral("ask Reboot"), QStringLiteral("reboot")}},
        {"3", "0", true, {QStringLiteral("ask Shutdown"), QStringLiteral("powerOff")}},
        {"3", "1", true, {QStringLiteral("ask Shutdown"), QStringLiteral("powerOff")}},
        {"2", "0", false, {QStringLiteral("ask Reboot")}},
        {"4", "0", true, {}},
        {"x", "0", true, {}},
    };
    for (const Case &c : cases) {
        g_journal.clear();
        display.confirms = c.confirm;
        run(5, {QString::fromLatin1(c.kind), QString::fromLatin1(c.power)});
        EXPECT_EQ(g_journal, c.journal) << c.kind << c.confirm;
    }
    EXPECT_TRUE(notices.titles.isEmpty());

    // `confirms` is still true from the last case, so the reboot passes the question and reaches
    // the failing session, whose error text becomes the notice.
    session.fails = true;
    run(5, {QStringLiteral("2")});
    EXPECT_EQ(notices.texts, QStringList {QStringLiteral("logind refused")});
}

TEST_F(ActionExecutorTest, PurgeEmptiesTheFolderButIgnoresPlaceholders)
{
    QDir(data.dir().path()).mkdir(QStringLiteral("trash"));
    data.dir().write(QStringLiteral("trash/a.tmp"), "x");
    data.dir().write(QStringLiteral("trash/b.txt"), "x");
    // An empty path, "0" and a lone "*" count as no folder at all; a.tmp surviving them shows that
    // nothing was purged.
    for (const QString &placeholder : {QString(), QStringLiteral("0"), QStringLiteral(" * ")})
        run(6, {placeholder});
    EXPECT_TRUE(QFileInfo::exists(data.dir().file(QStringLiteral("trash/a.tmp"))));
    run(6, {data.dir().file(QStringLiteral("trash/*.tmp"))});
    EXPECT_FALSE(QFileInfo::exists(data.dir().file(QStringLiteral("trash/a.tmp"))));
    EXPECT_TRUE(QFileInfo::exists(data.dir().file(QStringLiteral("trash/b.txt"))));
}

TEST_F(ActionExecutorTest, RefusedPurgeIsLoggedWithItsReason)
{
    QDir(data.dir().path()).mkpath(QStringLiteral("trash/sub"));
    QDir(data.dir().path()).mkdir(QStringLiteral("keep"));
    data.dir().write(QStringLiteral("keep/a.txt"), "x");
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(data.dir().path()));
    const struct {
        QString path, reason;
    } cases[] = {
        {QStringLiteral("keep/*.*"), QStringLiteral("a relative path")},
        {data.dir().file(QStringLiteral("trash/sub/../../keep/*.*")),
            QStringLiteral("\"..\" leads out of the folder")},
        {data.dir().file(QStringLiteral("missing/*.*")), QStringLiteral("no such folder")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        run(6, {c.path});
        EXPECT_TRUE(log().contains(QStringLiteral("Purge refused: %1: %2").arg(c.path, c.reason)))
            << log().toStdString();
        EXPECT_TRUE(QFileInfo::exists(data.dir().file(QStringLiteral("keep/a.txt"))));
    }
    // The current folder belongs to the whole process. The loop above uses EXPECT, which does not
    // return, so this line is reached even when a case fails.
    QDir::setCurrent(saved);
    EXPECT_FALSE(log().contains(QLatin1String("not everything could be deleted")));
}

// Failures arrive in three ways and all end as notices: an error given to the send's callback, an
// exception thrown before the send, and a launcher that answers false. The blank link is skipped
// without a notice, hence three texts and not four.
TEST_F(ActionExecutorTest, MailTimeAndLinkErrorsBecomeNotices)
{
    run(7, {QStringLiteral("me@example.org")});
    run(9);
    EXPECT_EQ(g_journal, QStringList({QStringLiteral("mail me@example.org"), QStringLiteral("sync")}));
    endMail();
    EXPECT_TRUE(notices.titles.isEmpty());

    run(7, {QStringLiteral("bad")});
    endMail(QStringLiteral("Cannot reach the mail server")); // the send's end comes later
    run(7, {QStringLiteral("refused")}); // refused before any send
    links.urlsOpen = false;
    run(8, {QStringLiteral("example.org")});
    run(8, {QStringLiteral("  ")});
    EXPECT_EQ(notices.texts,
        QStringList({QStringLiteral("Cannot reach the mail server"),
            QStringLiteral("Not an e-mail address: \"refused\" (it has no @)"),
            QStringLiteral("Cannot open example.org")}));
    EXPECT_TRUE(log().contains(QLatin1String("Error : Cannot reach the mail server")));
}

// The tick hands the mail over and goes on; the event stays running until the send is over.
TEST_F(ActionExecutorTest, AMailEventRunsUntilItsSendIsOver)
{
    for (const QString &error : {QString(), QStringLiteral("Cannot reach the mail server")}) {
        bool runEnded = false;
        // The run must outlast StartEvent and end with the send, whether that send succeeds or
        // fails.
        exec.StartEvent(event(7, {QStringLiteral("me@example.org")}), ActionRun([&] { runEnded = true; }));
        EXPECT_FALSE(runEnded);
        endMail(error);
        EXPECT_TRUE(runEnded) << error.toStdString();
    }
    EXPECT_EQ(notices.texts, QStringList {QStringLiteral("Cannot reach the mail server")});
}

// Text that is not a number gives the caller's default. Closing seconds default to 8 and are held
// between 1 and 60, so "0" gives 1 and "600" gives 60. An unknown window state opens as Normal.
TEST(ActionParams, ReadsNumbersAndChoices)
{
    EXPECT_EQ(ParamInt(QStringLiteral(" 3 "), -1), 3);
    EXPECT_EQ(ParamInt(QStringLiteral("x"), -1), -1);
    EXPECT_EQ(MessageCloseSeconds(QStringLiteral("")), 8);
    EXPECT_EQ(MessageCloseSeconds(QStringLiteral("0")), 1);
    EXPECT_EQ(MessageCloseSeconds(QStringLiteral("600")), 60);
    EXPECT_EQ(ParseOpenAs(QStringLiteral("Maximized")), OpenAs::Maximized);
    EXPECT_EQ(ParseOpenAs(QStringLiteral("Hidden")), OpenAs::Hidden);
    EXPECT_EQ(ParseOpenAs(QStringLiteral("whatever")), OpenAs::Normal);
}
