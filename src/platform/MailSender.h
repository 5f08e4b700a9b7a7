#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>

namespace zt {

// One e-mail as the send action hands it over: where to send it and what it holds.
struct MailMessage {
    QString server;
    int port = 25;
    // Connecting, the server's greeting, encryption and login; 0 or less means 1 second.
    int timeoutSeconds = 5;
    // What the rest of the send may take on top of that; 0 or less means the usual allowance
    // (a minute plus time for the attachment on a slow line).
    int transferSeconds = 0;
    QString login; // empty: send without authentication
    QString password;
    QString from;
    QStringList recipients; // plain addresses, see MailAddressProblem()
    QString subject;
    QString body;
    QString attachmentPath; // empty: no attachment
};

// A send that failed; what() is a text for the user.
class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why `address` is not a plain address ("name@example.org" and nothing else: no display name,
// no angle brackets, blanks or control characters); empty when it is one. Whatever goes into
// an SMTP command must be an address, or text after it would be read as more of the command.
QString MailAddressProblem(const QString &address);

// The addresses of a recipient text: separated by commas or semicolons, blanks around each
// trimmed, empty items skipped. Throws MailError naming the first item that is not a plain
// address.
QStringList ParseMailRecipients(const QString &text);

// Lets another thread end a send early (the program is closing). Thread-safe.
class MailCancel {
public:
    void cancel();
    bool cancelled() const { return m_cancelled.load(); }
    // A sender that sleeps in a wait leaves here how to wake it; an empty function clears it
    // before whatever it wakes goes away.
    void setWake(std::function<void()> wake);

private:
    std::atomic<bool> m_cancelled {false};
    std::mutex m_mutex;
    std::function<void()> m_wake;
};

// Delivers mail to an SMTP server. Blocks the calling thread until the message is handed over
// or has failed, bounded by the message's time-outs; may run on any thread.
class MailSender {
public:
    virtual ~MailSender() = default;
    // Throws MailError on failure, also soon after `cancel` was cancelled.
    virtual void send(const MailMessage &message, MailCancel &cancel) = 0;
};

// libcurl: STARTTLS whenever the server offers it, and required before a login is sent.
class CurlMailSender final : public MailSender {
public:
    void send(const MailMessage &message, MailCancel &cancel) override;
};

// The sender the program uses (not owned; nullptr restores the libcurl sender).
MailSender &mailSender();
void setMailSender(MailSender *sender);

// Sends through mailSender() on a worker thread while the calling thread waits in a local
// event loop, so the clock keeps ticking, windows paint and a termination signal is served
// meanwhile; callers must allow for being entered again. Throws MailError as send() does.
// When the event loops are told to exit (the program is closing), the send is cancelled and
// this returns within about a second with MailError. Without an application object it
// simply sends on the calling thread.
void SendMailWhileEventsRun(const MailMessage &message);

} // namespace zt
