/*
 * Tests how a second start of the program asks the running copy to open a window. The path is
 * covered in three stages: ParseStartArguments turns the command line into an action and a window
 * name, SendOpenRequest passes the name to a RemoteControl and retries while nobody listens, and
 * TRemoteWindows answers the request and opens the window through the hub. The last stage depends
 * on order: requests made before startupDone are held, and later ones open their window from the
 * message loop after the answer has been given.
 */
#include "core/ui/RemoteCommands.h"
#include "core/ui/MessageBoxes.h"
#include "core/ui/WindowHub.h"
#include "support/App.h"
#include "support/Fakes.h"
#include "support/NestedLoopWatch.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <gtest/gtest.h>

using namespace zt;

namespace {

QStringList args(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *a : list)
        result << QString::fromLatin1(a);
    return result;
}

// Each row gives the arguments, whether leftovers count as errors, and the expected result. An
// empty errorHas matches any text, so the last check in the loop is what ties an error message to
// the Error action and to no other. Asking for help wins even over a wrong window name in the same
// line.
TEST(StartArguments, ReadsTheOptionsAndRefusesWhatIsWrong)
{
    const struct {
        QStringList arguments;
        bool strict;
        StartArguments::Action action;
        const char *open;
        const char *errorHas;
    } cases[] = {
        {{}, true, StartArguments::Run, "", ""},
        {args({"--open", "about"}), true, StartArguments::Run, "about", ""},
        {args({"--open=events"}), true, StartArguments::Run, "events", ""},
        {args({"--help"}), true, StartArguments::Help, "", ""},
        {args({"-h", "--open", "nonsense"}), true, StartArguments::Help, "", ""},
        {args({"--version"}), true, StartArguments::Version, "", ""},
        {args({"--open"}), true, StartArguments::Error, "", "events, calendar, options, stopwatch, datediff"},
        {args({"--open="}), true, StartArguments::Error, "", "--open wants a window"},
        {args({"--open", "Events"}), true, StartArguments::Error, "", "no window \"Events\""},
        {args({"--open", "about", "--open", "events"}), true, StartArguments::Error, "", "more than once"},
        // Before Qt has taken its own options they are passed over; after, a leftover is wrong.
        {args({"-platform", "xcb", "--open", "datediff"}), false, StartArguments::Run, "datediff", ""},
        {args({"--opne", "about"}), false, StartArguments::Run, "", ""},
        {args({"--opne", "about"}), true, StartArguments::Error, "", "unknown argument \"--opne\""},
        // A wrong window is told before anything needs a display.
        {args({"-display", ":1", "--open", "clock"}), false, StartArguments::Error, "",
            "no window \"clock\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString() + (c.strict ? " (strict)" : ""));
        const StartArguments a = ParseStartArguments(c.arguments, c.strict);
        EXPECT_EQ(a.action, c.action);
        EXPECT_EQ(a.open, QString::fromLatin1(c.open));
        EXPECT_TRUE(a.error.contains(QString::fromLatin1(c.errorHas))) << a.error.toStdString();
        EXPECT_EQ(a.error.isEmpty(), c.action != StartArguments::Error);
    }
}

TEST(StartArguments, EveryWindowOfTheHubCanBeNamedAndTheHelpListsIt)
{
    const QString help = StartHelpText();
    for (const char *name : {WindowName::About, WindowName::Birthdays, WindowName::Options,
             WindowName::Calendar, WindowName::Stopwatch, WindowName::DatesDifference, WindowName::Events}) {
        SCOPED_TRACE(name);
        // Parsing every hub name keeps the command line in step with the window list.
        EXPECT_EQ(ParseStartArguments({QStringLiteral("--open"), QString::fromLatin1(name)}, true).open,
            QString::fromLatin1(name));
        // The two leading spaces and the trailing one match a line of the help's list, so a name
        // that merely occurs in a sentence does not count.
        EXPECT_TRUE(help.contains(QStringLiteral("  %1 ").arg(QString::fromLatin1(name))));
    }
}

// A name from outside is bounded: a long one is refused without being repeated back.
TEST(StartArguments, AnOverLongNameIsRefusedWithoutBeingRepeated)
{
    // One character above the limit tests the boundary, and 1 << 20, about a million, tests that
    // the size of the input does not reach the message.
    const QString longName(kMaxWindowNameLength + 1, QLatin1Char('x'));
    const QString huge(1 << 20, QLatin1Char('x'));
    const struct {
        QStringList arguments;
        const char *errorHas;
    } cases[] = {
        {{QStringLiteral("--open"), longName}, "the window name is too long"},
        {{QStringLiteral("--open=") + huge}, "the window name is too long"},
        {{huge}, "too long to show"},
    };
    for (const auto &c : cases) {
        const StartArguments a = ParseStartArguments(c.arguments, true);
        EXPECT_EQ(a.action, StartArguments::Error);
        EXPECT_TRUE(a.error.contains(QString::fromLatin1(c.errorHas))) << a.error.left(200).toStdString();
        // Eight x in a row could only come from the refused name. The failure output is cut to 200
        // characters so that a broken case does not flood the log.
        EXPECT_FALSE(a.error.contains(QStringLiteral("xxxxxxxx"))) << a.error.left(200).toStdString();
    }
    // A name just within the bound is still told back, as any wrong name.
    const QString shortName(kMaxWindowNameLength, QLatin1Char('y'));
    EXPECT_TRUE(ParseStartArguments({QStringLiteral("--open"), shortName}, true).error.contains(shortName));
}

// Answers from a list, then goes on with the last answer; counts the requests.
class ScriptedRemote final : public RemoteControl {
public:
    // The list must hold at least one reply, because open() reads the front without checking.
    explicit ScriptedRemote(std::deque<RemoteReply> replies)
        : m_replies(std::move(replies))
    {
    }
    bool listen(Handler, QString *) override { return false; }
    RemoteReply open(const QString &window) override
    {
        asked << window;
        // Taken as a copy, since the pop below destroys the front element. The last reply is never
        // popped, so a single entry answers any number of requests.
        const RemoteReply r = m_replies.front();
        if (m_replies.size() > 1)
            m_replies.pop_front();
        return r;
    }
    QStringList asked;

private:
    std::deque<RemoteReply> m_replies;
};

// Only NoListener is worth another try, as the running copy may still be starting; every other
// status ends the exchange after one request. The exit code is 0 on success, 2 for a name the
// running copy does not know and 1 for the other failures.
TEST(SendOpenRequest, AsksAgainOnlyWhileNothingListensYet)
{
    const RemoteReply none {RemoteReply::NoListener, QStringLiteral("no owner")};
    const struct {
        const char *name;
        std::deque<RemoteReply> replies;
        int exitCode;
        int requests;
        const char *messageHas;
    } cases[] = {
        {"answered at once", {{RemoteReply::Done, {}}}, 0, 1, ""},
        {"the running copy was still starting", {none, none, {RemoteReply::Done, {}}}, 0, 3, ""},
        {"never listening", {none}, 1, 5, "does not take requests"},
        {"window not in this version", {{RemoteReply::NotAvailable, QStringLiteral("not yet")}}, 1, 1,
            "not yet"},
        {"window unknown to the running copy", {{RemoteReply::Unknown, QStringLiteral("no such")}}, 2, 1,
            "no such"},
        {"the bus failed", {{RemoteReply::Failed, QStringLiteral("no bus")}}, 1, 1, "cannot reach"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRemote remote(c.replies);
        int pauses = 0;
        // Five is the limit on requests. The pause is passed in as a function, so the test counts
        // pauses instead of waiting through them.
        const RemoteOutcome outcome = SendOpenRequest(remote, QStringLiteral("about"), 5, [&] { ++pauses; });
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(remote.asked.size(), c.requests);
        // Pauses lie between requests, not after the last: five unanswered requests make four
        // pauses.
        EXPECT_EQ(pauses, c.requests - 1);
        EXPECT_EQ(remote.asked.first(), QStringLiteral("about"));
        EXPECT_TRUE(outcome.message.contains(QString::fromLatin1(c.messageHas)))
            << outcome.message.toStdString();
        // A message appears exactly when the exit code is not zero.
        EXPECT_EQ(outcome.message.isEmpty(), c.exitCode == 0);
    }
}

struct RemoteWindows : ::testing::Test {
    void SetUp() override
    {
        test::app();
        // Only About gets a factory, so every other window name is known but cannot be opened in
        // these tests unless a test adds one.
        hub.add(QString::fromLatin1(WindowName::About), [this]() -> QWidget * {
            ++made;
            return nullptr; // as a factory that ran its window itself
        });
    }
    // Handles what is pending and returns, so a test decides exactly when a queued opening may
    // happen.
    static void runLoop() { QCoreApplication::processEvents(); }

    TWindowHub hub;
    // Built from the hub, so the hub has to be declared first; it is also destroyed last.
    TRemoteWindows remote {hub};
    test::ErrorCapture errors;
    int made = 0;
};

// Requests during the start-up are answered Done at once but only remembered, and the same name is
// remembered once. Even startupDone merely queues the opening, which is why the counter is checked
// both before and after the loop runs.
TEST_F(RemoteWindows, RequestsWaitForTheStartUpAndOpenOnceAfterIt)
{
    const QString about = QString::fromLatin1(WindowName::About);
    EXPECT_EQ(remote.request(about).status, RemoteReply::Done);
    EXPECT_EQ(remote.request(about).status, RemoteReply::Done);
    runLoop();
    EXPECT_EQ(made, 0) << "nothing opens while the program starts";

    remote.startupDone();
    EXPECT_EQ(made, 0) << "the window opens from the message loop, not inside the call";
    runLoop();
    EXPECT_EQ(made, 1) << "two requests while starting open the window once";
}

// The asker gets its answer without waiting for the window to be built, so a slow or blocking
// window cannot hold up the reply.
TEST_F(RemoteWindows, AfterTheStartUpTheAnswerComesBeforeTheWindow)
{
    remote.startupDone();
    EXPECT_EQ(remote.request(QString::fromLatin1(WindowName::About)).status, RemoteReply::Done);
    EXPECT_EQ(made, 0);
    runLoop();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(RemoteWindows, AFloodOfRequestsBeforeTheLoopComesRoundOpensOnce)
{
    remote.startupDone();
    const QString about = QString::fromLatin1(WindowName::About);
    // All 5000 requests arrive without the loop running in between, so they have to merge into one
    // pending opening instead of queueing one each.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(remote.request(about).status, RemoteReply::Done);
    runLoop();
    EXPECT_EQ(made, 1);
    // The pending mark must be cleared once the window was opened, or this request would be
    // swallowed.
    remote.request(about);
    runLoop();
    EXPECT_EQ(made, 2) << "a request after the opening is served again";
}

// Each request of the Birthdays list once showed a box in a loop of its own, inside the loop
// of the box before: thousands of requests overflowed the stack.
TEST_F(RemoteWindows, RequestsAreServedOneAtATimeWithoutNesting)
{
    const QString birthdays = QString::fromLatin1(WindowName::Birthdays);
    int lists = 0;
    hub.add(birthdays, [&]() -> QWidget * {
        ++lists;
        // The box is shown through the hub and registered under the name, so the factory returns
        // null and still leaves a window that the hub can find.
        hub.showAs(birthdays,
            TMessageBox::notice(QMessageBox::Information, QStringLiteral("Information"),
                QStringLiteral("No dates in nearest future!")));
        return nullptr;
    });
    const test::NestedLoopWatch watch; // a window that nests fails instead of hanging

    remote.startupDone();
    // Here the loop runs after every request, so nothing can merge as it does in the flood test.
    // It is the window already open that keeps the factory from being called again.
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(remote.request(birthdays).status, RemoteReply::Done);
        runLoop();
    }
    EXPECT_EQ(watch.nested(), 0);
    EXPECT_EQ(lists, 1);
    // A QPointer turns null when the box is deleted, which the checks after closing rely on.
    QPointer<QWidget> box = hub.window(birthdays);
    ASSERT_TRUE(box) << "the requests returned with the window open";
    EXPECT_TRUE(box->isVisible());
    int boxes = 0;
    // Counts message boxes across the whole application, because the hub would not reveal a stray
    // one shown outside it.
    for (QWidget *w : QApplication::topLevelWidgets())
        boxes += qobject_cast<QMessageBox *>(w) != nullptr;
    EXPECT_EQ(boxes, 1);

    // Closed, it opens again on the next request.
    QTest::keyClick(box, Qt::Key_Escape);
    remote.request(birthdays);
    runLoop();
    // Deferred deletions are not handled by processEvents when no event loop is running, so they
    // are sent explicitly before the old box is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(box);
    EXPECT_EQ(lists, 2);
    ASSERT_NE(hub.window(birthdays), nullptr);
    EXPECT_TRUE(hub.window(birthdays)->isVisible());
    // The second box is still open and has to be closed before the test ends.
    hub.closeAll();
}

TEST_F(RemoteWindows, AnOverLongNameIsRefusedWithoutBeingRepeated)
{
    remote.startupDone();
    // The second length, 1 << 22, is over four million characters, yet the reply must stay under
    // 200, so it cannot carry the name back.
    for (const int length : {kMaxWindowNameLength + 1, 1 << 22}) {
        const RemoteReply reply = remote.request(QString(length, QLatin1Char('x')));
        EXPECT_EQ(reply.status, RemoteReply::Unknown);
        EXPECT_TRUE(reply.text.startsWith(QLatin1String("the window name is too long")))
            << reply.text.left(200).toStdString();
        EXPECT_LT(reply.text.size(), 200);
    }
    runLoop();
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(errors.texts.isEmpty());
}

// Two refusals are kept apart. A known window without a factory gives NotAvailable and also a
// notice to the user; an unknown name gives Unknown and goes back to the asker alone, with the
// list of valid names.
TEST_F(RemoteWindows, AWindowNotBuiltYetIsToldAndAnUnknownNameRefused)
{
    const RemoteReply waiting = remote.request(QString::fromLatin1(WindowName::Events));
    EXPECT_EQ(waiting.status, RemoteReply::NotAvailable);
    EXPECT_TRUE(waiting.text.contains(QLatin1String("not in this version"))) << waiting.text.toStdString();
    EXPECT_TRUE(errors.texts.isEmpty()) << "the notice waits for the start-up like the window would";
    remote.startupDone();
    // No loop has run since startupDone, so the held notice is shown inside that call, unlike a
    // window, which waits for the message loop.
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_EQ(errors.texts.first(), waiting.text);

    const RemoteReply later = remote.request(QString::fromLatin1(WindowName::Stopwatch));
    EXPECT_EQ(later.status, RemoteReply::NotAvailable);
    // After the start-up the notice is no longer held: the count rises from one to two as soon as
    // the request returns.
    EXPECT_EQ(errors.texts.size(), 2);

    const RemoteReply unknown = remote.request(QStringLiteral("clock"));
    EXPECT_EQ(unknown.status, RemoteReply::Unknown);
    EXPECT_TRUE(unknown.text.contains(QLatin1String("events, calendar"))) << unknown.text.toStdString();
    EXPECT_EQ(errors.texts.size(), 2) << "a wrong name is the asker's error, not the user's";
    runLoop();
    EXPECT_EQ(made, 0);
}

} // namespace
