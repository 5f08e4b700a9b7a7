#include "core/Log.h"

#include "core/ErrorReport.h"
#include "core/Options.h"
#include "platform/Clock.h"
#include "platform/FileSave.h"
#include "platform/Notifier.h"

#include <cstdio>

namespace zt {

QString LogLine(const QDateTime &moment, const QString &message)
{
    QString text = message;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return moment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QStringLiteral("  ") + text;
}

void WriteLog(const QString &message)
{
    const TOptions &o = Options();
    if (!o.LOGFILE || o.LogFile.isEmpty())
        return;
    // Opened and closed for each line, so other programs may read the log in between.
    // The log tells what the user's events do: a new one is private to its owner. A link of
    // another user's on the way, or a FIFO or a device in its place, is refused.
    const QByteArray line = LogLine(clock().now(), message).toUtf8() + "\r\n";
    QString why;
    if (!AppendToFile(o.LogFile, line, &why)) {
        // Nowhere else to record it: say it once on stderr and go on.
        static bool told = false;
        if (!told)
            std::fprintf(
                stderr, "zentick: cannot write the log %s: %s\n", qPrintable(o.LogFile), qPrintable(why));
        told = true;
    }
}

void ShowNotification(const QString &title, const QString &text, int seconds)
{
    WriteLog(title + QStringLiteral(" : ") + text);
    ShowNotice(title, text, seconds);
}

void ShowNotice(const QString &title, const QString &text, int seconds)
{
    if (!Options().SysHint)
        return;
    QString body = text;
    if (body.size() >= 256)
        body = body.left(250) + QStringLiteral(" ...");
    QString head = title;
    if (!head.startsWith(QLatin1String("Zentick")))
        head = QStringLiteral("Zentick - ") + head;
    notifier().notify(head.left(63), body.left(255), seconds);
}

void RunReported(const std::function<void()> &work)
{
    if (!work)
        return;
    try {
        work();
    } catch (const std::exception &e) {
        ReportError(QString::fromUtf8(e.what()));
    }
}

} // namespace zt
