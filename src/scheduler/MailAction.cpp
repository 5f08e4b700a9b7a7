#include "scheduler/MailAction.h"

#include "core/Log.h"
#include "core/Options.h"
#include "platform/Error.h"
#include "platform/MailSender.h"
#include "scheduler/MyEvent.h"

#include <QFileInfo>

namespace zt {

void StartEventMail(const TMyEvent &event, std::function<void(const QString &error)> ended)
{
    const QString recipients = event.Param1.trimmed();
    const QString subject = event.Param2.trimmed();
    const QString body = event.Param3.trimmed();
    if (recipients.isEmpty() || subject.isEmpty() || body.isEmpty())
        return;

    CompleteSettingsFromKeyring(); // the password, when the start left it in the keyring
    const TOptions &o = Options();
    MailMessage m;
    try {
        // The account name joins the recipients of every message.
        m.recipients = ParseMailRecipients(recipients) + ParseMailRecipients(o.MailName);
    } catch (const MailError &e) {
        const QString message = QString::fromStdString(e.what());
        WriteLog(QStringLiteral("Error : ") + message);
        throw Error(message);
    }
    m.server = o.MailServerOut;
    m.port = o.MailPortOut;
    m.timeoutSeconds = o.MailTimeOut;
    m.login = o.MailLogin;
    m.password = o.MailPassword;
    m.from = o.MailReply;
    m.subject = subject;
    m.body = body;
    // Built afresh for every run, so one event's attachment never travels with the next.
    const QString attachment = event.Param4.trimmed();
    if (!attachment.isEmpty() && QFileInfo(attachment).isFile())
        m.attachmentPath = attachment;
    SendMailInBackground(m, [ended = std::move(ended)](const QString &error) {
        if (!error.isEmpty())
            WriteLog(QStringLiteral("Error : ") + error);
        if (ended)
            ended(error);
    });
}

} // namespace zt
