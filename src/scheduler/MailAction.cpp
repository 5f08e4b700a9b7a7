#include "scheduler/MailAction.h"

#include "core/Error.h"
#include "core/Log.h"
#include "core/Options.h"
#include "platform/MailSender.h"
#include "scheduler/MyEvent.h"

#include <QFileInfo>

namespace zt {

void SendEventMail(const TMyEvent &event)
{
    const QString recipients = event.Param1.trimmed();
    const QString subject = event.Param2.trimmed();
    const QString body = event.Param3.trimmed();
    if (recipients.isEmpty() || subject.isEmpty() || body.isEmpty())
        return;

    const TOptions &o = Options();
    MailMessage m;
    m.server = o.MailServerOut;
    m.port = o.MailPortOut;
    m.timeoutSeconds = o.MailTimeOut;
    m.login = o.MailLogin;
    m.password = o.MailPassword;
    m.from = o.MailReply;
    // The account name joins the recipients of every message.
    for (const QString &r : (recipients + QLatin1Char(',') + o.MailName).split(QLatin1Char(','))) {
        if (!r.trimmed().isEmpty())
            m.recipients << r.trimmed();
    }
    m.subject = subject;
    m.body = body;
    // Built afresh for every run, so one event's attachment never travels with the next.
    const QString attachment = event.Param4.trimmed();
    if (!attachment.isEmpty() && QFileInfo(attachment).isFile())
        m.attachmentPath = attachment;

    try {
        mailSender().send(m);
    } catch (const MailError &e) {
        const QString message = QString::fromStdString(e.what());
        WriteLog(QStringLiteral("Error : ") + message);
        throw Error(message);
    }
}

} // namespace zt
