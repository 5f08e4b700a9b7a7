#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zt {

// One e-mail as the send action hands it over: where to send it and what it holds.
struct MailMessage {
    QString server;
    int port = 25;
    int timeoutSeconds = 5; // connect timeout; 0 or less means 1 second
    QString login; // empty: send without authentication
    QString password;
    QString from;
    QStringList recipients;
    QString subject;
    QString body;
    QString attachmentPath; // empty: no attachment
};

// A send that failed; what() is a text for the user.
class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Delivers mail to an SMTP server. Blocks until the message is handed over or has failed,
// bounded by the message's timeouts.
class MailSender {
public:
    virtual ~MailSender() = default;
    // Throws MailError on failure.
    virtual void send(const MailMessage &message) = 0;
};

// libcurl: STARTTLS whenever the server offers it, and required before a login is sent.
class CurlMailSender final : public MailSender {
public:
    void send(const MailMessage &message) override;
};

// The sender the program uses (not owned; nullptr restores the libcurl sender).
MailSender &mailSender();
void setMailSender(MailSender *sender);

} // namespace zt
