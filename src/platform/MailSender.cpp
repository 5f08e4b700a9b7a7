#include "platform/MailSender.h"

#include "platform/ServiceModule.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace zt {

namespace {

// The item as a user can read it in a notice or the log: control characters spelled out,
// so a line break in it neither hides nor forges a log line.
QString visible(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Letters and digits of any script pass (international addresses); of ASCII only what RFC
// 5322 allows in an unquoted part. Blanks, controls and the characters that delimit an
// address ("<>()[],;:\"\\" and the like) never pass.
bool allowedIn(QChar c, bool domain)
{
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
        || u == u'.')
        return true;
    return !domain && QStringView(u"!#$%&'*+/=?^_`{|}~").contains(c);
}

QString charProblem(QChar c)
{
    if (c.isSpace())
        return c == u'\r' || c == u'\n' ? QStringLiteral("a line break") : QStringLiteral("a blank");
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
        return QStringLiteral("a control character");
    return QStringLiteral("\"%1\"").arg(c);
}

QString partProblem(QStringView part, bool domain)
{
    const QString what = domain ? QStringLiteral("after") : QStringLiteral("before");
    if (part.isEmpty())
        return QStringLiteral("nothing %1 the @").arg(what);
    for (QChar c : part) {
        if (!allowedIn(c, domain))
            return QStringLiteral("it holds %1").arg(charProblem(c));
    }
    if (part.startsWith(u'.') || part.endsWith(u'.') || part.contains(u".."))
        return QStringLiteral("a misplaced dot %1 the @").arg(what);
    return {};
}

} // namespace

QString MailAddressProblem(const QString &address)
{
    if (address.isEmpty())
        return QStringLiteral("it is empty");
    const qsizetype at = address.lastIndexOf(u'@');
    // Characters are checked first, so "<a@b>" is told it holds "<", not that it lacks an @.
    for (QChar c : address) {
        if (c != u'@' && !allowedIn(c, false))
            return QStringLiteral("it holds %1").arg(charProblem(c));
    }
    if (at < 0)
        return QStringLiteral("it has no @");
    if (address.indexOf(u'@') != at)
        return QStringLiteral("it has more than one @");
    const QString local = partProblem(QStringView(address).left(at), false);
    return local.isEmpty() ? partProblem(QStringView(address).mid(at + 1), true) : local;
}

QStringList ParseMailRecipients(const QString &text)
{
    QStringList addresses;
    QString item;
    const auto take = [&] {
        // Only blanks are trimmed: a line break at either end is as wrong as one inside.
        qsizetype b = 0, e = item.size();
        while (b < e && (item[b] == u' ' || item[b] == u'\t'))
            ++b;
        while (e > b && (item[e - 1] == u' ' || item[e - 1] == u'\t'))
            --e;
        const QString address = item.mid(b, e - b);
        item.clear();
        if (address.isEmpty())
            return;
        const QString problem = MailAddressProblem(address);
        if (!problem.isEmpty())
            throw MailError(QStringLiteral("Not an e-mail address: \"%1\" (%2)")
                                .arg(visible(address), problem)
                                .toStdString());
        addresses << address;
    };
    for (QChar c : text) {
        if (c == u',' || c == u';')
            take();
        else
            item += c;
    }
    take();
    return addresses;
}

void MailCancel::cancel()
{
    m_cancelled = true;
    std::lock_guard lock(m_mutex);
    if (m_wake)
        m_wake();
}

void MailCancel::setWake(std::function<void()> wake)
{
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
    if (m_wake && m_cancelled)
        m_wake();
}

namespace {

// What the main thread and the worker share; the worker may outlive the program's interest.
struct SendState {
    MailCancel cancel;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::string error; // empty: sent
    QObject *receiver = nullptr; // guarded by mutex; told of the end while set
};

// How long a closing program waits for its cancelled sends to wind up, all together.
constexpr auto kCancelGrace = std::chrono::milliseconds(1000);

// The sends under way, kept on the main thread: each one's end is told there, once.
class PendingSends final : public QObject {
public:
    PendingSends()
        : QObject(QCoreApplication::instance())
    {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &PendingSends::closeAll);
    }
    // Gone with the application object: what is still under way is cancelled and told nothing,
    // as whatever it would tell may be gone already.
    ~PendingSends() override
    {
        for (Send &send : m_sends) {
            std::lock_guard lock(send.state->mutex);
            send.state->receiver = nullptr;
            send.state->cancel.cancel();
        }
    }

    void add(const std::shared_ptr<SendState> &state, std::function<void(const QString &)> ended)
    {
        std::lock_guard lock(state->mutex);
        state->receiver = this;
        m_sends.push_back({state, std::move(ended)});
    }

    // The worker's news, on the main thread; a send already ended by a close is passed over.
    void finished(const std::shared_ptr<SendState> &state)
    {
        const auto it = std::find_if(
            m_sends.begin(), m_sends.end(), [&](const Send &send) { return send.state == state; });
        if (it == m_sends.end())
            return;
        Send send = std::move(*it);
        m_sends.erase(it);
        end(send, false);
    }

    // The program closes: every send is cancelled, then each is ended as it stands.
    void closeAll()
    {
        std::vector<Send> sends = std::exchange(m_sends, {});
        for (Send &send : sends)
            send.state->cancel.cancel();
        const auto deadline = std::chrono::steady_clock::now() + kCancelGrace;
        for (Send &send : sends)
            end(send, true, deadline);
    }

private:
    struct Send {
        std::shared_ptr<SendState> state;
        std::function<void(const QString &)> ended;
    };

    static void end(Send &send, bool closing,
        std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point())
    {
        QString error;
        {
            std::unique_lock lock(send.state->mutex);
            send.state->receiver = nullptr;
            if (closing)
                send.state->ended.wait_until(lock, deadline, [&] { return send.state->done; });
            if (!send.state->done)
                error = QStringLiteral("The e-mail was not sent: the program is closing");
            else
                error = QString::fromStdString(send.state->error);
        }
        // Called, then dropped, here on the main thread, whatever the function holds.
        const std::function<void(const QString &)> ended = std::move(send.ended);
        if (ended)
            ended(error);
    }

    std::vector<Send> m_sends;
};

PendingSends &pendingSends()
{
    static QPointer<PendingSends> pending;
    if (!pending)
        pending = new PendingSends; // owned by the application object
    return *pending;
}

} // namespace

void SendMailInBackground(const MailMessage &message, std::function<void(const QString &error)> ended)
{
    MailSender &sender = mailSender();
    auto state = std::make_shared<SendState>();
    if (!QCoreApplication::instance()) {
        QString error;
        try {
            sender.send(message, state->cancel);
        } catch (const MailError &e) {
            error = QString::fromStdString(e.what());
        }
        if (ended)
            ended(error);
        return;
    }

    pendingSends().add(state, std::move(ended));
    // Detached: a send that does not wind up in time must not hold the program's end. It
    // keeps only the shared state and the sender, which lives as long as the program.
    std::thread([state, &sender, message] {
        std::string error;
        try {
            sender.send(message, state->cancel);
        } catch (const MailError &e) {
            error = e.what();
        } catch (const std::exception &e) {
            error = std::string("Could not send the e-mail: ") + e.what();
        }
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->error = error;
        if (QObject *receiver = state->receiver)
            QMetaObject::invokeMethod(
                receiver, [receiver, state] { static_cast<PendingSends *>(receiver)->finished(state); },
                Qt::QueuedConnection);
        state->ended.notify_all();
    }).detach();
}

void CurlMailSender::send(const MailMessage &message, MailCancel &cancel)
{
    // The libcurl sender from the service module, made on the first e-mail.
    static const std::unique_ptr<MailSender> curl(Services() ? Services()->createMailSender() : nullptr);
    if (!curl)
        throw MailError("Could not send the e-mail: the program's mail module is missing");
    curl->send(message, cancel);
}

namespace {
CurlMailSender g_curlSender;
MailSender *g_sender = &g_curlSender;
} // namespace

MailSender &mailSender()
{
    return *g_sender;
}

void setMailSender(MailSender *sender)
{
    g_sender = sender ? sender : &g_curlSender;
}

} // namespace zt
