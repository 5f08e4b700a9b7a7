#include "services/Services.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <algorithm>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace zt {

namespace {

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
};
template<typename T> using CurlPtr = std::unique_ptr<T, CurlDeleter>;
// CURL and CURLM are the same type to the compiler: the multi handle has a deleter of its own.
struct MultiDeleter {
    void operator()(CURLM *m) const { curl_multi_cleanup(m); }
};

// After connecting, a message without attachment needs a few round trips and the server's
// final answer, which a busy server may delay while it scans the message: a minute is ample
// and still ends a server that took the message and went silent. An attachment gets time for
// its base64 form on a slow uplink (about 1 Mbit/s), up to a limit, so no send is unbounded.
constexpr qint64 kTransferAllowanceMs = 60'000;
constexpr qint64 kSlowUplinkBytesPerSecond = 100'000;
constexpr qint64 kLongestTransferMs = 15 * 60'000;

qint64 transferMs(const MailMessage &m)
{
    if (m.transferSeconds > 0)
        return qint64(m.transferSeconds) * 1000;
    const qint64 encoded = m.attachmentPath.isEmpty() ? 0 : QFileInfo(m.attachmentPath).size() * 4 / 3;
    return std::min(kTransferAllowanceMs + encoded * 1000 / kSlowUplinkBytesPerSecond, kLongestTransferMs);
}

// Line breaks in a header value or an address would start a new header or SMTP command.
QString oneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char(' ') : c;
    return out.trimmed();
}

// "Name <a@b>" -> "a@b"; a plain address stays as it is.
QString bareAddress(const QString &address)
{
    QString a = oneLine(address);
    const qsizetype open = a.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = a.lastIndexOf(QLatin1Char('>'));
    if (open >= 0 && close > open)
        a = a.mid(open + 1, close - open - 1).trimmed();
    return a;
}

// RFC 2047 encoded words, folded so that no line grows too long; ASCII stays readable.
QByteArray encodeHeaderText(const QString &text)
{
    const QByteArray utf8 = oneLine(text).toUtf8();
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return utf8;
    QByteArray out;
    qsizetype pos = 0;
    while (pos < utf8.size()) {
        qsizetype end = std::min<qsizetype>(pos + 45, utf8.size());
        // Never split a character: back off continuation bytes.
        while (end < utf8.size() && end > pos && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(pos, end - pos).toBase64() + "?=";
        pos = end;
    }
    return out;
}

// Mail wants CR LF line ends whatever the text was typed with.
QByteArray crlfText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toUtf8();
}

QByteArray serverUrl(const MailMessage &m)
{
    QString host = m.server.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // Port 465 speaks TLS from the first byte; every other port starts in clear text.
    const QString scheme = m.port == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return (scheme + QStringLiteral("://") + host + QLatin1Char(':') + QString::number(m.port)).toUtf8();
}

void appendHeader(CurlPtr<curl_slist> &list, const QByteArray &line)
{
    curl_slist *grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw MailError("Out of memory while preparing the e-mail");
    list.release();
    list.reset(grown);
}

void check(CURLcode code)
{
    if (code != CURLE_OK)
        throw MailError(std::string("Could not prepare the e-mail: ") + curl_easy_strerror(code));
}

void checkMulti(CURLMcode code)
{
    if (code != CURLM_OK)
        throw MailError(std::string("Could not send the e-mail: ") + curl_multi_strerror(code));
}

void checkAddress(const QString &address, const char *role)
{
    const QString problem = MailAddressProblem(address);
    if (!problem.isEmpty())
        throw MailError(QStringLiteral("The %1 \"%2\" is not an e-mail address (%3)")
                            .arg(QLatin1String(role), oneLine(address), problem)
                            .toStdString());
}

// libcurl waits for some answers (the one to the end of the message among them) inside a
// call of its own, which neither the multi handle's wake-up nor anything else but its socket
// ends early. Those sockets are kept here, so a cancel can shut them down; the wait then ends
// at once. libcurl also asks about once a second whether to go on.
class Sockets {
public:
    explicit Sockets(const MailCancel &cancel)
        : m_cancel(cancel)
    {
    }

    void install(CURL *c)
    {
        check(curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &Sockets::open));
        check(curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, this));
        check(curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &Sockets::close));
        check(curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this));
        check(curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Sockets::goOn));
        check(curl_easy_setopt(c, CURLOPT_XFERINFODATA, this));
        check(curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L));
    }

    // From the cancelling thread: the peer looks gone to every wait on these sockets.
    void shutDown()
    {
        std::lock_guard lock(m_mutex);
        for (curl_socket_t fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }

private:
    static curl_socket_t open(void *self, curlsocktype, curl_sockaddr *address)
    {
        auto *s = static_cast<Sockets *>(self);
        std::lock_guard lock(s->m_mutex);
        if (s->m_cancel.cancelled())
            return CURL_SOCKET_BAD;
        // Close-on-exec: programs the events start must not inherit the connection.
        const curl_socket_t fd
            = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd != CURL_SOCKET_BAD)
            s->m_open.push_back(fd);
        return fd;
    }

    static int close(void *self, curl_socket_t fd)
    {
        auto *s = static_cast<Sockets *>(self);
        std::lock_guard lock(s->m_mutex);
        std::erase(s->m_open, fd);
        return ::close(fd);
    }

    static int goOn(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Sockets *>(self)->m_cancel.cancelled() ? 1 : 0;
    }

    const MailCancel &m_cancel;
    std::mutex m_mutex;
    std::vector<curl_socket_t> m_open;
};

// Runs the transfer through a multi handle, so that a cancel from another thread wakes its
// wait at once.
CURLcode perform(CURL *c, MailCancel &cancel, Sockets &sockets)
{
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi)
        throw MailError("Could not start the mail client");
    checkMulti(curl_multi_add_handle(multi.get(), c));
    CURLM *waker = multi.get();
    cancel.setWake([waker, &sockets] {
        sockets.shutDown();
        curl_multi_wakeup(waker);
    });
    const auto detach = qScopeGuard([&] {
        cancel.setWake({});
        curl_multi_remove_handle(multi.get(), c);
    });
    int running = 1;
    while (running) {
        if (cancel.cancelled())
            throw MailError("The e-mail was not sent: the program is closing");
        checkMulti(curl_multi_perform(multi.get(), &running));
        // libcurl shortens the wait to its own next deadline, time-outs included.
        if (running)
            checkMulti(curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr));
    }
    CURLcode result = CURLE_RECV_ERROR;
    int left = 0;
    while (CURLMsg *msg = curl_multi_info_read(multi.get(), &left)) {
        if (msg->msg == CURLMSG_DONE)
            result = msg->data.result;
    }
    // After a failure nothing is owed to the server: without this, closing the connection
    // would send QUIT and wait the whole response time-out again for its answer.
    if (result != CURLE_OK)
        sockets.shutDown();
    return result;
}

} // namespace

void CurlMail::send(const MailMessage &m, MailCancel &cancel)
{
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    if (m.server.trimmed().isEmpty())
        throw MailError("No outgoing mail server is set");
    if (!m.attachmentPath.isEmpty() && !QFileInfo(m.attachmentPath).isReadable())
        throw MailError(("Cannot read the attachment " + m.attachmentPath).toStdString());

    // Before the handle: libcurl closes its sockets through it up to the handle's end.
    Sockets sockets(cancel);
    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl)
        throw MailError("Could not start the mail client");
    CURL *c = curl.get();
    sockets.install(c);

    const QByteArray url = serverUrl(m);
    check(curl_easy_setopt(c, CURLOPT_URL, url.constData()));
    check(curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps"));
    check(curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L));
    const long connectMs = m.timeoutSeconds > 0 ? long(m.timeoutSeconds) * 1000 : 1000;
    check(curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs));
    const qint64 totalMs = connectMs + transferMs(m);
    check(curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(totalMs)));
    // The total does not bound the wait for the answer to the end of the message: without a
    // response time-out of its own, libcurl waits two minutes for it.
    check(curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((totalMs + 999) / 1000)));

    // A password must never cross the network in clear text: with a login, encryption is a
    // condition of the connection; without one it is taken whenever the server offers it.
    const QByteArray login = m.login.toUtf8();
    const QByteArray password = m.password.toUtf8();
    if (m.login.isEmpty()) {
        check(curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY)));
    } else {
        check(curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)));
        check(curl_easy_setopt(c, CURLOPT_USERNAME, login.constData()));
        check(curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData()));
    }

    // The sender may carry a display name ("Name <a@b>"); what goes to the server is the
    // address alone, and it must be one. No sender at all is the null reverse path.
    const QString fromAddress = bareAddress(m.from);
    if (!fromAddress.isEmpty())
        checkAddress(fromAddress, "reply address");
    const QByteArray from = ('<' + fromAddress + '>').toUtf8();
    check(curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData()));
    CurlPtr<curl_slist> rcpt;
    for (const QString &r : m.recipients) {
        checkAddress(r, "recipient");
        appendHeader(rcpt, ('<' + r + '>').toUtf8());
    }
    if (!rcpt)
        throw MailError("The e-mail has no recipient");
    check(curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get()));

    CurlPtr<curl_slist> headers;
    appendHeader(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    appendHeader(headers, "From: " + oneLine(m.from).toUtf8());
    appendHeader(headers, "To: " + m.recipients.join(QStringLiteral(", ")).toUtf8());
    appendHeader(headers, "Subject: " + encodeHeaderText(m.subject));
    check(curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get()));

    CurlPtr<curl_mime> mime(curl_mime_init(c));
    curl_mimepart *text = curl_mime_addpart(mime.get());
    const QByteArray body = crlfText(m.body);
    check(curl_mime_data(text, body.constData(), size_t(body.size())));
    check(curl_mime_type(text, "text/plain; charset=utf-8"));
    check(curl_mime_encoder(text, "quoted-printable"));
    if (!m.attachmentPath.isEmpty()) {
        curl_mimepart *file = curl_mime_addpart(mime.get());
        check(curl_mime_filedata(file, QFile::encodeName(m.attachmentPath).constData()));
        const QByteArray type = QMimeDatabase().mimeTypeForFile(m.attachmentPath).name().toUtf8();
        check(curl_mime_type(file, type.isEmpty() ? "application/octet-stream" : type.constData()));
        check(curl_mime_encoder(file, "base64"));
    }
    check(curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get()));

    char detail[CURL_ERROR_SIZE] = {};
    check(curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail));
    const CURLcode result = perform(c, cancel, sockets);
    if (result == CURLE_OK)
        return;
    if (cancel.cancelled())
        throw MailError("The e-mail may not have been sent: the program is closing");
    if (result == CURLE_USE_SSL_FAILED && !m.login.isEmpty())
        throw MailError("The mail server offers no encrypted connection; the login was not sent");
    if (result == CURLE_OPERATION_TIMEDOUT)
        throw MailError(std::string("Could not send the e-mail: the mail server did not answer in time (")
            + (detail[0] ? detail : curl_easy_strerror(result)) + ")");
    throw MailError(
        std::string("Could not send the e-mail: ") + (detail[0] ? detail : curl_easy_strerror(result)));
}

MailSender *CreateCurlMail()
{
    return new CurlMail;
}

} // namespace zt
