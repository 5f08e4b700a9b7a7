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

// Sends through mailSender() on a worker thread and returns at once: the caller never waits
// in an event loop of its own. `ended` is called later on the calling thread (the program's
// main thread), from its event loop, with the reason the send failed, or an empty text when
// the message was handed over. When the program closes (QCoreApplication::aboutToQuit) the
// sends still under way are cancelled and given about a second in all to wind up; those that
// have not are ended with an error saying so. Without an application object it sends on the
// calling thread and calls `ended` before returning.
void SendMailInBackground(const MailMessage &message, std::function<void(const QString &error)> ended);

} // namespace zt
