// The send-e-mail action against a real SMTP server on 127.0.0.1 (aiosmtpd), through the
// real libcurl sender.
#include "scheduler/MailAction.h"
#include "core/Error.h"
#include "core/Options.h"
#include "platform/MailSender.h"
#include "scheduler/MyEvent.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using zt::test::TempDir;

const QString kPython = QStringLiteral("/usr/bin/python3");

// Writes every message it accepts as "<n>.json" (envelope and parsed content, line ends as
// "\n") and, when asked to offer AUTH without encryption, writes "auth" if a client ever
// sends credentials.
const char kSinkScript[] = R"PY(
import asyncio, email, email.policy, json, os, sys
from aiosmtpd.smtp import SMTP, AuthResult

out = sys.argv[1]
offer_auth = sys.argv[2:] == ['offer-auth']
count = 0

class Sink:
    async def handle_DATA(self, server, session, envelope):
        global count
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

bool aiosmtpdAvailable()
{
    static const bool available = [] {
        QProcess p;
        p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }();
    return available;
}

// An aiosmtpd server on a free port of 127.0.0.1, stopped with the object.
class SmtpSink {
public:
    explicit SmtpSink(bool offerAuth = false)
    {
        m_dir.write(QStringLiteral("sink.py"), kSinkScript);
        QStringList args {m_dir.file(QStringLiteral("sink.py")), m_dir.path()};
        if (offerAuth)
            args << QStringLiteral("offer-auth");
        m_process.start(kPython, args);
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) { }
        port = m_process.readLine().trimmed().toInt();
    }
    ~SmtpSink()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool has(const QString &name) const { return QFile::exists(m_dir.file(name)); }
    QJsonObject message(int n) const
    {
        return QJsonDocument::fromJson(m_dir.read(QString::number(n) + QStringLiteral(".json"))).object();
    }

    int port = 0;

private:
    TempDir m_dir;
    QProcess m_process;
};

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

class MailActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(kPython) || !aiosmtpdAvailable())
            GTEST_SKIP() << "needs /usr/bin/python3 with aiosmtpd";
        zt::TOptions &o = zt::Options();
        o.MailServerOut = QStringLiteral("127.0.0.1");
        o.MailReply = QStringLiteral("zentick@example.org");
        o.MailName = QStringLiteral("me@example.org");
        o.MailLogin.clear();
        o.MailPassword.clear();
        o.MailTimeOut = 5;
    }

    zt::test::TestData m_data;
};

TEST_F(MailActionTest, SuccessiveEventsArriveIntactEachWithItsOwnAttachment)
{
    SmtpSink sink;
    ASSERT_GT(sink.port, 0);
    zt::Options().MailPortOut = sink.port;
    TempDir files;
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary += char(i);
    files.write(QStringLiteral("notes.txt"), "first attachment\n");
    files.write(QStringLiteral("data.bin"), binary);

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
        ASSERT_NO_THROW(zt::SendEventMail(c.event));
        const QJsonObject m = sink.message(++n);
        QStringList rcpt;
        for (const QJsonValue &v : m.value(QStringLiteral("rcpt")).toArray())
            rcpt << v.toString();
        EXPECT_EQ(rcpt, c.rcpt);
        EXPECT_EQ(m.value(QStringLiteral("from")).toString(), QStringLiteral("zentick@example.org"));
        EXPECT_EQ(m.value(QStringLiteral("to")).toString(), c.rcpt.join(QStringLiteral(", ")));
        EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), c.subject);
        EXPECT_EQ(m.value(QStringLiteral("body")).toString().trimmed(), c.body);
        const QJsonArray attachments = m.value(QStringLiteral("attachments")).toArray();
        if (c.attachmentName.isEmpty()) {
            EXPECT_TRUE(attachments.isEmpty());
        } else {
            ASSERT_EQ(attachments.size(), 1);
            const QJsonObject a = attachments.first().toObject();
            EXPECT_EQ(a.value(QStringLiteral("name")).toString(), c.attachmentName);
            EXPECT_EQ(
                QByteArray::fromHex(a.value(QStringLiteral("data")).toString().toLatin1()), c.attachment);
        }
    }
    EXPECT_FALSE(sink.has(QStringLiteral("4.json")));
}

TEST_F(MailActionTest, LoginIsNeverSentOverAnUnencryptedConnection)
{
    SmtpSink sink(/*offerAuth=*/true);
    ASSERT_GT(sink.port, 0);
    zt::TOptions &o = zt::Options();
    o.MailPortOut = sink.port;
    o.MailLogin = QStringLiteral("me");
    o.MailPassword = QStringLiteral("secret");
    EXPECT_THROW(zt::SendEventMail(
                     mailEvent(QStringLiteral("a@example.org"), QStringLiteral("S"), QStringLiteral("B"))),
        zt::Error);
    EXPECT_FALSE(sink.has(QStringLiteral("auth")));
    EXPECT_FALSE(sink.has(QStringLiteral("1.json")));
}

TEST_F(MailActionTest, NoServerIsAnError)
{
    // A port that was free a moment ago: nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), len), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len), 0);
    ::close(fd);
    zt::Options().MailPortOut = ntohs(addr.sin_port);
    try {
        zt::SendEventMail(
            mailEvent(QStringLiteral("a@example.org"), QStringLiteral("S"), QStringLiteral("B")));
        ADD_FAILURE() << "no error";
    } catch (const zt::Error &e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_TRUE(m_data.log().contains("Error : " + e.message().toUtf8())) << m_data.log().constData();
    }
}

// Records what would be sent.
class RecordingSender final : public zt::MailSender {
public:
    RecordingSender() { zt::setMailSender(this); }
    ~RecordingSender() override { zt::setMailSender(nullptr); }
    void send(const zt::MailMessage &m) override { sent << m; }
    QList<zt::MailMessage> sent;
};

TEST(MailAction, BlankRecipientsSubjectOrBodySendNothing)
{
    zt::test::TestData data;
    RecordingSender sender;
    const QString blank = QStringLiteral(" \t ");
    const zt::TMyEvent events[] = {
        mailEvent(blank, QStringLiteral("S"), QStringLiteral("B")),
        mailEvent(QStringLiteral("a@example.org"), QString(), QStringLiteral("B")),
        mailEvent(QStringLiteral("a@example.org"), QStringLiteral("S"), blank),
    };
    for (const zt::TMyEvent &e : events)
        zt::SendEventMail(e);
    EXPECT_TRUE(sender.sent.isEmpty());

    // Without an account name no empty recipient is added.
    zt::Options().MailName.clear();
    zt::SendEventMail(mailEvent(QStringLiteral("a@example.org,"), QStringLiteral("S"), QStringLiteral("B")));
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(sender.sent[0].recipients, QStringList {QStringLiteral("a@example.org")});
}

} // namespace
