#pragma once

namespace zt {

class TMyEvent;

// The send-e-mail action: Param1 recipients (comma-separated), Param2 subject, Param3 body,
// Param4 an optional attachment, sent with the mail settings. Does nothing when recipients,
// subject or body are blank. Blocks the calling thread until the server has the message,
// bounded by MailTimeOut for connecting and a fixed allowance for the transfer.
// When the message cannot be sent, logs "Error : " and the reason, then throws zt::Error
// with the reason for the notification.
void SendEventMail(const TMyEvent &event);

} // namespace zt
