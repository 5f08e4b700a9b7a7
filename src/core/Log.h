#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace zt {

// Appends "dd.mm.yyyy hh:nn:ss", two blanks and the message (CR and LF each made a blank)
// to the log file, when the LOGFILE setting is on.
void WriteLog(const QString &message);
// The line WriteLog would write at that moment, without its line ending.
QString LogLine(const QDateTime &moment, const QString &message);

// Logs "title : text" and, when SysHint is on, shows the notice on the desktop.
void ShowNotification(const QString &title, const QString &text, int seconds);
// The notice alone, not logged: for errors that were logged as they came.
void ShowNotice(const QString &title, const QString &text, int seconds);

// Runs one piece of work (a timer's handler, a menu command, a start-up step); an error it
// throws goes to ReportError, "Error" for 4 seconds, and the program goes on. Empty work does
// nothing.
void RunReported(const std::function<void()> &work);

} // namespace zt
