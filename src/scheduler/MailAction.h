#pragma once

namespace zt {

class TMyEvent;

// The send-e-mail action: Param1 recipients (addresses separated by commas or semicolons),
// Param2 subject, Param3 body, Param4 an optional attachment, sent with the mail settings.
// Does nothing when recipients, subject or body are blank. The send runs on a worker thread;
// meanwhile the calling thread waits in a local event loop (timers, windows and nested
// scheduler ticks keep running), bounded by MailTimeOut for connecting and an allowance for
// the transfer, and cut short when the program closes.
// When the message cannot be sent, or a recipient is not a plain address (then nothing is
// sent), logs "Error : " and the reason, then throws zt::Error with the reason for the
// notification.
void SendEventMail(const TMyEvent &event);

} // namespace zt
