#pragma once

#include <QDateTime>
#include <QString>

namespace zt {

// Appends "dd.mm.yyyy hh:nn:ss", two blanks and the message (CR and LF each made a blank)
// to the log file, when the LOGFILE setting is on.
void WriteLog(const QString &message);
// The line WriteLog would write at that moment, without its line ending.
QString LogLine(const QDateTime &moment, const QString &message);

// Logs "title : text" and, when SysHint is on, shows the notice on the desktop.
void ShowNotification(const QString &title, const QString &text, int seconds);

} // namespace zt
