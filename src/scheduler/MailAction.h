#pragma once

#include <QString>
#include <functional>

namespace zt {

class TMyEvent;

// The send-e-mail action: Param1 recipients (addresses separated by commas or semicolons),
// Param2 subject, Param3 body, Param4 an optional attachment, sent with the mail settings.
// Does nothing when recipients, subject or body are blank. The send is handed to a worker
// thread and this returns at once (the scheduler's tick never waits for a mail server);
// `ended` is called later on this thread, from its event loop, when the send is over: with
// an empty text when the message was handed over, else with the reason, which is also
// logged as "Error : " and the reason. A send is bounded by MailTimeOut for connecting and an
// allowance for the transfer, and cut short when the program closes.
// When a recipient is not a plain address nothing is sent and `ended` is never called: logs
// "Error : " and the reason, then throws zt::Error with the reason for the notification.
void StartEventMail(const TMyEvent &event, std::function<void(const QString &error)> ended);

} // namespace zt
