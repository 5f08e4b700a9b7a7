#include "platform/MailSender.h"

#include "platform/ServiceModule.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>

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

// What the waiting thread and the worker share; the worker may outlive the wait.
struct SendState {
    MailCancel cancel;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::string error; // empty: sent
    QEventLoop *waiting = nullptr; // guarded by mutex; cleared before the loop goes
};

// How long a closing program waits for a cancelled send to wind up.
constexpr auto kCancelGrace = std::chrono::milliseconds(1000);

} // namespace

void SendMailWhileEventsRun(const MailMessage &message)
{
    MailSender &sender = mailSender();
    auto state = std::make_shared<SendState>();
    if (!QCoreApplication::instance()) {
        sender.send(message, state->cancel);
        return;
    }

    QEventLoop loop;
    {
        std::lock_guard lock(state->mutex);
        state->waiting = &loop;
    }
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
        if (state->waiting)
            QMetaObject::invokeMethod(state->waiting, &QEventLoop::quit, Qt::QueuedConnection);
        state->ended.notify_all();
    }).detach();

    // Returns at the worker's end, or early when QCoreApplication::exit() ends every loop.
    loop.exec();

    std::unique_lock lock(state->mutex);
    state->waiting = nullptr;
    if (!state->done) {
        lock.unlock();
        state->cancel.cancel();
        lock.lock();
        if (!state->ended.wait_for(lock, kCancelGrace, [&] { return state->done; }))
            throw MailError("The e-mail was not sent: the program is closing");
    }
    if (!state->error.empty())
        throw MailError(state->error);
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
