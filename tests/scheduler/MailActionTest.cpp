// The send-e-mail action against a real SMTP server on 127.0.0.1 (aiosmtpd) or a silent
// socket, through the real libcurl sender.
#include "scheduler/MailAction.h"
#include "core/Options.h"
#include "platform/Error.h"
#include "platform/MailSender.h"
#include "scheduler/EventSchedule.h"
#include "scheduler/MyEvents.h"
#include "scheduler/Scheduler.h"
#include "scheduler/ui/ActionExecutor.h"
#include "support/FakeReminderDisplay.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using zt::test::TempDir;

// The path is absolute, so PATH plays no part. The MailActionTest fixture checks that the file
// exists before it tries to run it.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Writes every message it accepts as "<n>.json" (envelope and parsed content, line ends as
// "\n") and, when asked to offer AUTH without encryption, writes "auth" if a client ever
// sends credentials. Told to hang, it takes the whole message, writes "holding" and never
// answers.
const char kSinkScript[] = R"PY(
import asyncio, email, email.policy, json, os, sys
from aiosmtpd.smtp import SMTP, AuthResult

out = sys.argv[1]
offer_auth = sys.argv[2:] == ['offer-auth']
hang = sys.argv[2:] == ['hang']
count = 0

class Sink:
    async def handle_DATA(self, server, session, envelope):
        global count
        if hang:
            open(os.path.join(out, 'holding'), 'w').close()
            await asyncio.Event().wait()
        count += 1
        msg = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        body = msg.get_body(('plain',))
        record = {
            'rcpt': envelope.rcpt_tos, 'from': envelope.mail_from, 'to': str(msg['to']),
            'subject': str(msg['subject']), 'body': body.get_content().replace('\r\n', '\n') if body else '',
            'attachments': [{'name': a.get_filename(), 'data': a.get_payload(decode=True).hex()}
                            for a in msg.iter_attachments()],
        }
        with open(os.path.join(out, 'tmp'), 'w') as f:
            json.dump(record, f)
        os.rename(os.path.join(out, 'tmp'), os.path.join(out, '%d.json' % count))
        return '250 OK'

def record_auth(server, session, envelope, mechanism, auth_data):
    open(os.path.join(out, 'auth'), 'w').write(mechanism)
    return AuthResult(success=False, handled=False)

async def main():
    kw = dict(authenticator=record_auth, auth_require_tls=False) if offer_auth else {}
    srv = await asyncio.get_running_loop().create_server(
        lambda: SMTP(Sink(), hostname='localhost', **kw), '127.0.0.1', 0)
    print(srv.sockets[0].getsockname()[1], flush=True)
    await asyncio.Event().wait()

asyncio.run(main())
)PY";

// Starts Python once with a bare import of the module. With the interpreter missing the process
// never starts, waitForFinished() returns false and the answer is no, so callers need no check of
// their own for that.
bool aiosmtpdAvailable()
{
    // Being static, the result is worked out on the first call only; later tests don't pay for
    // another Python start.
    static const bool available = [] {
        QProcess p;
        p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        // All three conditions count: the process must have ended within 10 s, must not have
        // crashed, as the exit code means nothing after a crash, and must report 0, which a failed
        // import does not.
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }();
    return available;
}

// An aiosmtpd server on a free port of 127.0.0.1, stopped with the object.
class SmtpSink {
public:
    // OfferAuth and HangOnData each become one extra argument of the script. It compares the whole
    // rest of its argument list with one word, so the modes can't be combined.
    enum Mode { Plain, OfferAuth, HangOnData };
    // Blocks until the script has printed its port. The script binds port 0, lets the system pick
    // a free one and prints it only once the server is listening, so a port above 0 means that
    // connections are accepted.
    explicit SmtpSink(Mode mode = Plain)
    {
        m_dir.write(QStringLiteral("sink.py"), kSinkScript);
        QStringList args {m_dir.file(QStringLiteral("sink.py")), m_dir.path()};
        if (mode == OfferAuth)
            args << QStringLiteral("offer-auth");
        else if (mode == HangOnData)
            args << QStringLiteral("hang");
        m_process.start(kPython, args);
        // Works without an event loop. waitForReadyRead() can wake for part of a line, hence the
        // loop until a whole one is there; it returns false after 10 s or when the process has
        // ended, which also stops the loop.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) { }
        // With no line to read, toInt() gives 0. The tests therefore assert port > 0 before they
        // use the sink.
        port = m_process.readLine().trimmed().toInt();
    }
    // The script waits on an event that never comes, so it has to be killed. Waiting for its end
    // makes sure that nothing writes to the folder any more when m_dir is destroyed.
    ~SmtpSink()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    // Tells whether the script has left a file of that name: "auth", "holding" or a numbered
    // message.
    bool has(const QString &name) const { return QFile::exists(m_dir.file(name)); }
    QString folder() const { return m_dir.path(); }
    // Messages are numbered from 1 in order of arrival. The script renames the finished file into
    // place before it answers "250 OK", so after a successful send the record is there and
    // complete, with no need to wait.
    QJsonObject message(int n) const
    {
        return QJsonDocument::fromJson(m_dir.read(QString::number(n) + QStringLiteral(".json"))).object();
    }

    int port = 0;

private:
    // Declared before m_process and so destroyed after it: the folder outlives the process that
    // writes to it.
    TempDir m_dir;
    QProcess m_process;
};

// Builds an event for StartEventMail(): recipients, subject, body and the path of an attachment go
// to Param1 to Param4 in that order. The schedule patterns stay at their defaults, since these
// events are handed over directly and not through a scheduler.
zt::TMyEvent mailEvent(
    const QString &to, const QString &subject, const QString &body, const QString &file = {})
{
    zt::TMyEvent e;
    e.Active = true;
    e.EventActIndex = 7;
    e.Param1 = to;
    e.Param2 = subject;
    e.Param3 = body;
    e.Param4 = file;
    return e;
}

// Turns the event loop until `ended` holds a value, for at most 30 s; "no end" when it never does.
QString waitFor(const std::optional<QString> &ended)
{
    // The time limit keeps a send that never reports from hanging the whole test run.
    QElapsedTimer waited;
    waited.start();
    while (!ended && waited.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The fallback is not empty on purpose of comparison: an empty text stands for a mail that was
    // sent, so a send without an end can't be taken for one.
    return ended.value_or(QStringLiteral("no end"));
}

// Starts the event's mail, which must return without turning the event loop, and waits for
// the end of the send: the error, empty when sent. A refused address is thrown at once.
QString sendMail(const zt::TMyEvent &event)
{
    // An optional, because an empty string is already a result: it means "sent", while no value
    // means "not ended yet".
    std::optional<QString> ended;
    bool loopTurned = false;
    const QObject guard; // the check goes with this call, whether it returns or throws
    // A zero timer fires the first time the event loop turns. If StartEventMail() turned a loop
    // before returning, the flag would be set by the check below; otherwise the timer fires later,
    // inside waitFor().
    QTimer::singleShot(0, &guard, [&] { loopTurned = true; });
    zt::StartEventMail(event, [&](const QString &error) { ended = error; });
    EXPECT_FALSE(loopTurned) << "the send waited in an event loop of its own";
    return waitFor(ended);
}

// Mail settings for a server on 127.0.0.1.
class MailSettings : public ::testing::Test {
protected:
    // Writes to the options of the whole process. The port is missing here because each test has a
    // server of its own and sets MailPortOut itself; tests about time limits also replace the 5
    // seconds.
    void SetUp() override
    {
        zt::TOptions &o = zt::Options();
        o.MailServerOut = QStringLiteral("127.0.0.1");
        // Becomes the envelope sender, which the sink records as "from".
        o.MailReply = QStringLiteral("zentick@example.org");
        // The account name receives the mail too: it is added after the event's own recipients, so
        // the expected lists below end with it.
        o.MailName = QStringLiteral("me@example.org");
        // No login by default; only the test about unencrypted logins sets one.
        o.MailLogin.clear();
        o.MailPassword.clear();
        o.MailTimeOut = 5;
    }

    // Tests read the program's log through log() and saved files through dir().
    zt::test::TestData m_data;
};

// For tests that rely on the Python sink. Those that get by with a QTcpServer use MailSettings
// directly and so run on machines without aiosmtpd as well.
class MailActionTest : public MailSettings {
protected:
    void SetUp() override
    {
        // GTEST_SKIP() returns from SetUp(), so the settings below are left untouched and the test
        // body doesn't run.
        if (!QFile::exists(kPython) || !aiosmtpdAvailable())
            GTEST_SKIP() << "needs /usr/bin/python3 with aiosmtpd";
        MailSettings::SetUp();
    }
};

// Sends three mails in a row to one server and compares each record with its own case, so that a
// recipient, text or attachment carried over from the mail before would show.
TEST_F(MailActionTest, SuccessiveEventsArriveIntactEachWithItsOwnAttachment)
{
    SmtpSink sink;
    ASSERT_GT(sink.port, 0);
    zt::Options().MailPortOut = sink.port;
    TempDir files;
    QByteArray binary;
    // Every byte value once, including NUL, CR and LF, so a transfer that treats the attachment as
    // text would damage it visibly.
    for (int i = 0; i < 256; ++i)
        binary += char(i);
    files.write(QStringLiteral("notes.txt"), "first attachment\n");
    files.write(QStringLiteral("data.bin"), binary);

    // An event and what the server should have recorded for it; an empty attachmentName means no
    // attachment. The first case has blanks around recipients and subject, which must go, letters
    // outside ASCII, and a line holding a single dot, which would end the message early if it were
    // sent as it stands.
    struct Case {
        zt::TMyEvent event;
        QStringList rcpt;
        QString subject, body, attachmentName;
        QByteArray attachment;
    } cases[] = {
        {mailEvent(QStringLiteral(" alice@example.org, bob@example.org "),
             QStringLiteral("  Grüße vom Wecker "),
             QStringLiteral("Line one\r\nLine two: café\r\n.\r\nend\r\n"),
             files.file(QStringLiteral("notes.txt"))),
            {QStringLiteral("alice@example.org"), QStringLiteral("bob@example.org"),
                QStringLiteral("me@example.org")},
            QStringLiteral("Grüße vom Wecker"), QStringLiteral("Line one\nLine two: café\n.\nend"),
            QStringLiteral("notes.txt"), "first attachment\n"},
        {mailEvent(QStringLiteral("carol@example.org"), QStringLiteral("Second"), QStringLiteral("Only this"),
             files.file(QStringLiteral("data.bin"))),
            {QStringLiteral("carol@example.org"), QStringLiteral("me@example.org")}, QStringLiteral("Second"),
            QStringLiteral("Only this"), QStringLiteral("data.bin"), binary},
        // An attachment that does not exist is left out; the message still goes.
        {mailEvent(QStringLiteral("dave@example.org"), QStringLiteral("Third"), QStringLiteral("No file"),
             files.file(QStringLiteral("gone.txt"))),
            {QStringLiteral("dave@example.org"), QStringLiteral("me@example.org")}, QStringLiteral("Third"),
            QStringLiteral("No file"), {}, {}},
    };

    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subject.toStdString());
        // An ASSERT, as a mail that failed would shift the numbers of the records read for the
        // cases after it.
        ASSERT_EQ(sendMail(c.event), QString());
        const QJsonObject m = sink.message(++n);
        QStringList rcpt;
        for (const QJsonValue &v : m.value(QStringLiteral("rcpt")).toArray())
            rcpt << v.toString();
        EXPECT_EQ(rcpt, c.rcpt);
        EXPECT_EQ(m.value(QStringLiteral("from")).toString(), QStringLiteral("zentick@example.org"));
        EXPECT_EQ(m.value(QStringLiteral("to")).toString(), c.rcpt.join(QStringLiteral(", ")));
        EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), c.subject);
        // Trimmed because the line end that closes the content isn't part of what is compared; the
        // expected bodies are written without it.
        EXPECT_EQ(m.value(QStringLiteral("body")).toString().trimmed(), c.body);
        const QJsonArray attachments = m.value(QStringLiteral("attachments")).toArray();
        if (c.attachmentName.isEmpty()) {
            EXPECT_TRUE(attachments.isEmpty());
        } else {
            // Must hold before first() is called, which needs an array that isn't empty.
            ASSERT_EQ(attachments.size(), 1);
            const QJsonObject a = attachments.first().toObject();
            EXPECT_EQ(a.value(QStringLiteral("name")).toString(), c.attachmentName);
            // The script writes the decoded attachment as hex digits, since JSON can't carry
            // arbitrary bytes; this turns them back.
            EXPECT_EQ(
                QByteArray::fromHex(a.value(QStringLiteral("data")).toString().toLatin1()), c.attachment);
        }
    }
    // Three events give 1.json to 3.json. A fourth record would mean that one of them was sent
    // twice.
    EXPECT_FALSE(sink.has(QStringLiteral("4.json")));
}

// The server offers AUTH on a connection without encryption and a login is configured. The send
// must end with an error instead of going on with the login or without it: neither credentials nor
// a message may reach the server.
TEST_F(MailActionTest, LoginIsNeverSentOverAnUnencryptedConnection)
{
    SmtpSink sink(SmtpSink::OfferAuth);
    ASSERT_GT(sink.port, 0);
    zt::TOptions &o = zt::Options();
    o.MailPortOut = sink.port;
    o.MailLogin = QStringLiteral("me");
    o.MailPassword = QStringLiteral("secret");
    EXPECT_FALSE(
        sendMail(mailEvent(QStringLiteral("a@example.org"), QStringLiteral("S"), QStringLiteral("B")))
            .isEmpty());
    // The script creates this file as soon as its authenticator is called, whatever the outcome of
    // the login.
    EXPECT_FALSE(sink.has(QStringLiteral("auth")));
    EXPECT_FALSE(sink.has(QStringLiteral("1.json")));
}

TEST_F(MailActionTest, NoServerIsAnError)
{
    // A port that was free a moment ago: nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0, from the zero initialisation, asks the system to choose a free port.
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), len), 0);
    // bind() doesn't report the port it chose; getsockname() writes it into addr.
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len), 0);
    ::close(fd);
    // sin_port is in network byte order, the option in that of the host. The socket was never set
    // to listen and is closed by now, so the connection is refused at once.
    zt::Options().MailPortOut = ntohs(addr.sin_port);
    const QString error
        = sendMail(mailEvent(QStringLiteral("a@example.org"), QStringLiteral("S"), QStringLiteral("B")));
    EXPECT_FALSE(error.isEmpty());
    // The error handed to the callback must also be in the log, with the same wording.
    EXPECT_TRUE(m_data.log().contains("Error : " + error.toUtf8())) << m_data.log().constData();
}

// Records what would be sent.
class RecordingSender final : public zt::MailSender {
public:
    // Installs itself as the sender for the whole process, and the destructor takes it out again.
    // Two of these must not overlap: the end of the first would remove the second.
    RecordingSender() { zt::setMailSender(this); }
    ~RecordingSender() override { zt::setMailSender(nullptr); }
    // Returns without throwing, which the caller takes as success; sendMail() then gives an empty
    // error.
    void send(const zt::MailMessage &m, zt::MailCancel &) override { sent << m; }
    QList<zt::MailMessage> sent;
};

// Counts the turns of the event loop while a send is under way: the clock keeps ticking.
class Ticker {
public:
    // The timer fires only when the event loop turns, so a send that blocked the thread would
    // leave ticks at 0. Being a member, the timer takes the connection with it, and `this` stays
    // valid for the lambda.
    Ticker()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++ticks; });
        m_timer.start(20);
    }
    int ticks = 0;

private:
    QTimer m_timer;
};

// Accepts connections and never says a word.
quint16 silentServer(QTcpServer &server)
{
    // Listening is enough for the system to complete a client's connection. The client therefore
    // gets through but never sees the greeting an SMTP server opens with. Port 0 picks a free
    // port, which is returned.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

TEST_F(MailSettings, SilentServerKeepsTheEventLoopGoingAndTimesOut)
{
    QTcpServer silent;
    zt::Options().MailPortOut = silentServer(silent);
    // Replaces the fixture's 5 seconds to keep the wait short.
    zt::Options().MailTimeOut = 1;
    Ticker ticker;
    QElapsedTimer watch;
    watch.start();
    const QString error
        = sendMail(mailEvent(QStringLiteral("a@example.org"), QStringLiteral("S"), QStringLiteral("B")));
    EXPECT_TRUE(error.contains(QLatin1String("did not answer in time"))) << error.toStdString();
    EXPECT_TRUE(m_data.log().contains("Error : " + error.toUtf8()));
    // One second to connect and be greeted, not the minute the transfer may take.
    EXPECT_LT(watch.elapsed(), 10'000);
    // At one tick per 20 ms, a wait of a second leaves ample room for at least one.
    EXPECT_GT(ticker.ticks, 0);
}

// This server greets and answers each command, so the limit on connecting is met; only the answer
// to the complete message stays out. It is the limit on the transfer that has to end the send.
TEST_F(MailActionTest, ServerThatTakesTheMessageAndNeverAnswersIsGivenUpOn)
{
    SmtpSink sink(SmtpSink::HangOnData);
    ASSERT_GT(sink.port, 0);
    zt::MailMessage m;
    m.server = QStringLiteral("127.0.0.1");
    m.port = sink.port;
    m.timeoutSeconds = 1;
    // Set on the message itself, which is why this test builds one and calls
    // SendMailInBackground() instead of going through an event. With the minute a transfer may
    // otherwise take, the 10 s bound below would not hold.
    m.transferSeconds = 1;
    m.from = QStringLiteral("zentick@example.org");
    m.recipients = QStringList {QStringLiteral("a@example.org")};
    m.subject = QStringLiteral("S");
    m.body = QStringLiteral("B");
    Ticker ticker;
    QElapsedTimer watch;
    watch.start();
    std::optional<QString> ended;
    zt::SendMailInBackground(m, [&](const QString &error) { ended = error; });
    const QString error = waitFor(ended);
    EXPECT_TRUE(error.contains(QLatin1String("did not answer in time"))) << error.toStdString();
    EXPECT_LT(watch.elapsed(), 10'000);
    EXPECT_GT(ticker.ticks, 0);
}

// Runs the real exec() and calls exit() while a mail is pending, once at each of two points of the
// conversation. The send must then end promptly with an error that speaks of closing, not run on
// to its own time limit.
TEST_F(MailSettings, ClosingTheProgramCutsAPendingSendShort)
{
    // Waiting to be greeted, and waiting for the answer to the message, which libcurl does
    // inside a call of its own.
    for (const bool holding : {false, true}) {
        SCOPED_TRACE(holding ? "server holding the message" : "silent server");
        if (holding && !aiosmtpdAvailable()) {
            std::cout << "skipped: needs /usr/bin/python3 with aiosmtpd\n";
            // Leaves out this half only. GTEST_SKIP() would return from the test and report it as
            // skipped although the first half has run.
            continue;
        }
        QTcpServer silent;
        // Declared before the watcher, whose slot uses it, and so destroyed after it.
        std::unique_ptr<SmtpSink> sink;
        QFileSystemWatcher watcher;
        if (holding) {
            sink = std::make_unique<SmtpSink>(SmtpSink::HangOnData);
            ASSERT_GT(sink->port, 0);
            zt::Options().MailPortOut = sink->port;
            // Reports when the script creates its "holding" file, which is the moment the whole
            // message has been taken.
            watcher.addPath(sink->folder());
        } else {
            zt::Options().MailPortOut = silentServer(silent);
        }
        // Far longer than the 1.5 s allowed below, so a send that ends in time was ended by the
        // close and not by its own limit.
        zt::Options().MailTimeOut = 60;

        QString error;
        qint64 afterExit = -1;
        // Doubles as a flag: it is valid from the moment the close was asked for. The folder can
        // change more than once, and only the first call of close() may start the clock.
        QElapsedTimer sinceExit;
        // As the termination signal does: exit() from a slot while the send waits.
        const auto close = [&] {
            if (!sinceExit.isValid()) {
                sinceExit.start();
                QCoreApplication::exit(0);
            }
        };
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&] {
            // Any change in the folder leads here, so the name has to be checked.
            if (sink->has(QStringLiteral("holding")))
                close();
        });
        // Posted so that it runs inside exec(); an exit() called before the loop has started would
        // have no effect.
        QTimer::singleShot(0, [&] {
            // Queued before the mail is started, it fires on the next turn of the loop, when
            // StartEventMail() has begun the send and the client is still waiting for a greeting.
            if (!holding)
                QTimer::singleShot(0, close);
            zt::StartEventMail(
                mailEvent(QStringLiteral("a@example.org"), QStringLiteral("S"), QStringLiteral("B")),
                [&](const QString &e) {
                    error = e;
                    afterExit = sinceExit.isValid() ? sinceExit.elapsed() : -1;
                    // Without this, a send that fails early would leave exec() running for ever.
                    // The code 1 makes the check on exec() fail instead.
                    if (!sinceExit.isValid())
                        QCoreApplication::exit(1); // the send ended on its own: the close never came
                });
        });
        // 0 comes from close(), 1 from a send that ended first. Nothing turns the loop after this
        // line, so the callback must have run by the time exec() returns.
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_TRUE(error.contains(QLatin1String("closing"))) << error.toStdString();
        // Stays at -1 when the callback never ran or ran before the close.
        EXPECT_GE(afterExit, 0);
        EXPECT_LT(afterExit, 1500);
    }
}

// An SMTP server on 127.0.0.1 that takes its time: it answers each message only `delayMs`
// after the message has arrived whole. Counts the messages taken and the answers given.
class SlowSmtpServer {
public:
    // Lives in the test's own thread and answers only while the event loop turns; a send that
    // blocked this thread would never get its greeting.
    explicit SlowSmtpServer(int delayMs)
        : m_delayMs(delayMs)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) // the server's child
                serve(socket);
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    // `messages` goes up when a message is complete, `answered` only after the delay, so a second
    // mail sent during the wait is counted even before it gets its answer.
    int messages = 0, answered = 0;

private:
    // Greets the client, then handles its input in two states: lines are commands until DATA, and
    // after that everything up to the closing dot is the message. Each connection has its own
    // buffer and state.
    void serve(QTcpSocket *socket)
    {
        // Shared pointers, because the slot runs long after serve() has returned and must change
        // the same two values at each call.
        auto buffer = std::make_shared<QByteArray>();
        auto inData = std::make_shared<bool>(false);
        socket->write("220 localhost ESMTP\r\n");
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, inData] {
            *buffer += socket->readAll();
            // One readyRead may bring several lines or only a part of one. The loop takes whatever
            // is complete and leaves the rest in the buffer for the next signal.
            for (;;) {
                if (*inData) {
                    const qsizetype end = buffer->indexOf("\r\n.\r\n");
                    if (end < 0)
                        return;
                    // Drops the message and the five bytes of its end mark: for "B\r\n.\r\n" end
                    // is 1, so six bytes go and the buffer is empty.
                    buffer->remove(0, end + 5);
                    *inData = false;
                    ++messages;
                    // With the socket as context, the answer is dropped and not counted if the
                    // connection is gone before the delay is over.
                    QTimer::singleShot(m_delayMs, socket, [this, socket] {
                        socket->write("250 OK\r\n");
                        ++answered;
                    });
                    continue;
                }
                const qsizetype eol = buffer->indexOf("\r\n");
                if (eol < 0)
                    return;
                const QByteArray command = buffer->left(4).toUpper();
                buffer->remove(0, eol + 2);
                if (command == "DATA") {
                    *inData = true;
                    socket->write("354 go on\r\n");
                } else if (command == "QUIT") {
                    socket->write("221 bye\r\n");
                    // Closes only after the pending "221 bye" has been written.
                    socket->disconnectFromHost();
                } else {
                    socket->write("250 OK\r\n");
                }
            }
        });
    }

    QTcpServer m_server;
    int m_delayMs;
};

// A one-shot mail event due every minute, while the server is slow to answer and the ticks go
// on (faster than in life, the fake clock one second further at each): one mail, and done.
TEST_F(MailSettings, AOneShotMailEventIsSentOnceWhileTheServerTakesItsTime)
{
    // One second of real time. At 5 ms or more a tick that is up to 200 ticks, so over three
    // minutes can pass on the fake clock before the answer comes.
    SlowSmtpServer server(1000);
    zt::Options().MailPortOut = server.port();
    zt::test::FakeClock clock(QDateTime(QDate(2024, 5, 6), QTime(8, 21, 58)));
    zt::test::FakeNotifier notices;
    zt::test::FakeReminderDisplay display;
    zt::TMyEvents events;
    zt::TMyEvent &e = events.Add();
    e.Name = QStringLiteral("one mail");
    e.Active = true;
    e.DeleteAfter = true; // "Inactive when done", no deadline
    e.EventActIndex = 7;
    e.Param1 = QStringLiteral("a@example.org");
    e.Param2 = QStringLiteral("S");
    e.Param3 = QStringLiteral("B");
    zt::EncodeSchedule(e, zt::stMinutely, zt::TScheduleInputs {});
    // The scheduler's own options, separate from zt::Options(), where the mail server was set
    // above.
    zt::TOptions options;
    options.EventsFile = m_data.dir().file(QStringLiteral("events.ini"));
    options.FirstTick = false;
    zt::TActionExecutor executor(display);
    zt::TScheduler scheduler(events, executor, options);

    // From 08:21:58 it takes 242 ticks to get here, at least 1.2 s of real time. The ticks thus go
    // on past the server's answer, and an event still active then would be sent again.
    const QDateTime until(QDate(2024, 5, 6), QTime(8, 26, 0));
    // Aimed afresh before each tick, as the program's timer is: it may then fire again inside
    // an event loop that the tick turns.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (clock.now() >= until) {
            ticks.stop();
            return;
        }
        ticks.start(5);
        clock.advance(1);
        scheduler.EventsTick();
    });
    ticks.start(5);
    QElapsedTimer waited;
    waited.start();
    // Both have to be over: the ticks, so that every chance of a second mail has passed, and the
    // first answer, so that the send can finish.
    while ((ticks.isActive() || server.answered < 1) && waited.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents(); // the end of the send reaches the executor

    EXPECT_EQ(server.messages, 1);
    EXPECT_TRUE(notices.texts.isEmpty()) << notices.texts.join(u'|').toStdString();
    ASSERT_EQ(events.Count(), 1);
    // Done means marked, not removed: the event is still in the list, and the file must hold the
    // mark as well.
    EXPECT_TRUE(events.Items(0).MarkAsDeleted);
    EXPECT_TRUE(m_data.dir().read(QStringLiteral("events.ini")).contains("Deleted=1"));
}

// Items are separated by commas or semicolons, blanks around them are dropped and empty items
// ignored. A line break separates nothing; it makes the item invalid. One refused item stops the
// whole mail, even if the others are good.
TEST(MailAction, RecipientsMustBePlainAddresses)
{
    zt::test::TestData data;
    // Otherwise the account name would be added to each expected list.
    zt::Options().MailName.clear();
    const struct {
        const char *text;
        QStringList sent; // empty: refused
        const char *named; // the item the error names
    } cases[] = {
        {"a@example.org", {"a@example.org"}, nullptr},
        {" a@example.org ; b@example.org,c@example.org ", {"a@example.org", "b@example.org", "c@example.org"},
            nullptr},
        {"a@example.org,, ;\t;b@example.org,", {"a@example.org", "b@example.org"}, nullptr},
        {"first.last+tag@mail.example.org", {"first.last+tag@mail.example.org"}, nullptr},
        {"jürgen@beispiel.de", {"jürgen@beispiel.de"}, nullptr},
        {"a@example.org, RCPT TO:<other@example.org>", {}, "RCPT TO:<other@example.org>"},
        {"<other@example.org>", {}, "<other@example.org>"},
        {"Bob <bob@example.org>", {}, "Bob <bob@example.org>"},
        {"a@example.org\r\nRCPT TO:<other@example.org>", {},
            "a@example.org\\r\\nRCPT TO:<other@example.org>"},
        {"a@exa\nmple.org", {}, "a@exa\\nmple.org"},
        {"a\x01@example.org", {}, "a\\u0001@example.org"},
        {"bob", {}, "bob"},
        {"a@b@example.org", {}, "a@b@example.org"},
        {"@example.org", {}, "@example.org"},
        {"a@", {}, "a@"},
        {"a@example..org", {}, "a@example..org"},
        {"a@example.org> NOTIFY=NEVER", {}, "a@example.org> NOTIFY=NEVER"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A new one for each case, so `sent` starts empty.
        RecordingSender sender;
        const QString text = QString::fromUtf8(c.text);
        if (!c.named) {
            EXPECT_EQ(sendMail(mailEvent(text, QStringLiteral("S"), QStringLiteral("B"))), QString());
            ASSERT_EQ(sender.sent.size(), 1);
            EXPECT_EQ(sender.sent[0].recipients, c.sent);
            continue;
        }
        // A refused address is thrown out of StartEventMail() and passes through sendMail(), so
        // there is no callback and no wait.
        try {
            sendMail(mailEvent(text, QStringLiteral("S"), QStringLiteral("B")));
            ADD_FAILURE() << "no error";
        } catch (const zt::Error &e) {
            // Only the start is compared; the reason in brackets is left open. Control characters
            // in the item appear escaped, so a line break shows as \r\n and can't split the
            // message.
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Not an e-mail address: \"%1\" (").arg(QString::fromUtf8(c.named))))
                << e.message().toStdString();
            EXPECT_TRUE(data.log().contains("Error : " + e.message().toUtf8()));
        }
        EXPECT_TRUE(sender.sent.isEmpty());
    }

    // The account name is a recipient like any other.
    RecordingSender sender;
    zt::Options().MailName = QStringLiteral("me <me@example.org>");
    // The event's own address is valid, so the refusal can only come from the account name.
    EXPECT_THROW(
        sendMail(mailEvent(QStringLiteral("a@example.org"), QStringLiteral("S"), QStringLiteral("B"))),
        zt::Error);
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST(MailAction, BlankRecipientsSubjectOrBodySendNothing)
{
    zt::test::TestData data;
    RecordingSender sender;
    const QString blank = QStringLiteral(" \t ");
    // Each event lacks exactly one of the three fields, either empty or holding only blanks and
    // tabs.
    const zt::TMyEvent events[] = {
        mailEvent(blank, QStringLiteral("S"), QStringLiteral("B")),
        mailEvent(QStringLiteral("a@example.org"), QString(), QStringLiteral("B")),
        mailEvent(QStringLiteral("a@example.org"), QStringLiteral("S"), blank),
    };
    bool ended = false;
    // Called directly and not through sendMail(), which would wait 30 s for a callback that must
    // not come.
    for (const zt::TMyEvent &e : events)
        zt::StartEventMail(e, [&](const QString &) { ended = true; });
    EXPECT_FALSE(ended); // no send was started
    EXPECT_TRUE(sender.sent.isEmpty());

    // Without an account name no empty recipient is added.
    zt::Options().MailName.clear();
    // The trailing comma leaves an empty item as well, so both sources of an empty recipient are
    // covered here.
    EXPECT_EQ(sendMail(mailEvent(QStringLiteral("a@example.org,"), QStringLiteral("S"), QStringLiteral("B"))),
        QString());
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(sender.sent[0].recipients, QStringList {QStringLiteral("a@example.org")});
}

} // namespace
