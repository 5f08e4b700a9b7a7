/*
 * Sends one mail through libcurl's SMTP support and blocks the caller until the transfer ends or
 * times out. send() checks the message, sets up a curl handle step by step and gives it the
 * envelope addresses, the header lines and a MIME body with an optional attachment. The helpers
 * turn user text into forms that SMTP accepts, and failures leave as MailError. Owning pointers
 * hold the curl objects, so a throw at any step frees them. Callers reach the sender through
 * mailSender(), which setMailSender() can point at another implementation.
 */
#include "platform/MailSender.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <algorithm>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace zt {

namespace {

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
};
template<typename T> using CurlPtr = std::unique_ptr<T, CurlDeleter>;

// A stuck server may hold the (single) user-interface thread this long after connecting.
constexpr long kTransferAllowanceMs = 60'000;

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
    // The last pair of brackets counts, so a '<' inside the name does no harm. "<>" yields an
    // empty string, which send() skips among the recipients.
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
        // 45 bytes make 60 base64 characters, 72 with the 12 of the wrapper, within the 75 that
        // RFC 2047 allows a word. For 30 two-byte letters (60 bytes) the first cut at 45 falls
        // inside a letter and moves back to 44; the second word takes the other 16 bytes.
        qsizetype end = std::min<qsizetype>(pos + 45, utf8.size());
        // Never split a character: back off continuation bytes.
        while (end < utf8.size() && end > pos && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        // The line break plus space continues the header; decoders drop the white space between
        // two encoded words, so the text joins up again.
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
    // CR LF goes first: otherwise its CR and its LF would each become a line end and double the
    // break.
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
    // curl_slist_append returns the head of the list, the same pointer as before unless the list
    // was empty. Resetting without the release would free the list just grown.
    list.release();
    list.reset(grown);
}

void check(CURLcode code)
{
    if (code != CURLE_OK)
        throw MailError(std::string("Could not prepare the e-mail: ") + curl_easy_strerror(code));
}

} // namespace

void CurlMailSender::send(const MailMessage &m)
{
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    if (m.server.trimmed().isEmpty())
        throw MailError("No outgoing mail server is set");
    if (!m.attachmentPath.isEmpty() && !QFileInfo(m.attachmentPath).isReadable())
        throw MailError(("Cannot read the attachment " + m.attachmentPath).toStdString());

    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl)
        throw MailError("Could not start the mail client");
    CURL *c = curl.get();

    const QByteArray url = serverUrl(m);
    check(curl_easy_setopt(c, CURLOPT_URL, url.constData()));
    check(curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps"));
    check(curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L));
    // Zero or a negative setting means one second. The total limit includes the connecting, so a
    // setting of 30 gives 30,000 ms to connect and 90,000 ms in all.
    const long connectMs = m.timeoutSeconds > 0 ? long(m.timeoutSeconds) * 1000 : 1000;
    check(curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs));
    check(curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, connectMs + kTransferAllowanceMs));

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

    const QByteArray from = ('<' + bareAddress(m.from) + '>').toUtf8();
    check(curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData()));
    CurlPtr<curl_slist> rcpt;
    QStringList shown;
    for (const QString &r : m.recipients) {
        const QString address = bareAddress(r);
        if (address.isEmpty())
            continue;
        appendHeader(rcpt, ('<' + address + '>').toUtf8());
        shown << oneLine(r);
    }
    // The list stays null when every recipient was blank.
    if (!rcpt)
        throw MailError("The e-mail has no recipient");
    // curl keeps only the pointer to this list, as with the headers and the MIME tree below, so
    // they must live until curl_easy_perform returns; strings such as the URL are copied.
    check(curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get()));

    CurlPtr<curl_slist> headers;
    appendHeader(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    appendHeader(headers, "From: " + oneLine(m.from).toUtf8());
    appendHeader(headers, "To: " + shown.join(QStringLiteral(", ")).toUtf8());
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
    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK)
        return;
    if (result == CURLE_USE_SSL_FAILED && !m.login.isEmpty())
        throw MailError("The mail server offers no encrypted connection; the login was not sent");
    // curl may leave the buffer empty, and then the general text for the code stands in.
    throw MailError(
        std::string("Could not send the e-mail: ") + (detail[0] ? detail : curl_easy_strerror(result)));
}

namespace {
CurlMailSender g_curlSender;
// Points at the sender in use. A replacement is not owned here, so it must live until it is taken
// back with a null pointer or replaced.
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
