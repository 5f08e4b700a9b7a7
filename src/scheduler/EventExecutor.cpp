/*
 * Builds the log text of an event's run and writes it for the executor that logs instead of
 * acting.
 */
#include "scheduler/EventExecutor.h"

#include "core/Language.h"
#include "core/Log.h"
#include "scheduler/MyEvent.h"

namespace zt {

QString EventLogText(const TMyEvent &e)
{
    QString text = Lang("strings", "Event has occurred") + QStringLiteral(" : ")
        + MyStrings().ActionNames.value(e.EventActIndex) + QLatin1Char(' ');
    for (int i = 1; i <= 8; ++i) {
        // Only the test uses the trimmed copy; the text itself is added with its blanks.
        const QString &p = e.Param(i);
        const QString t = p.trimmed();
        if (!t.isEmpty() && t != QLatin1String("0"))
            text += p;
        text += QLatin1Char(' ');
    }
    return text;
}

void LogEventExecutor::ExecuteEvent(TMyEvent &event)
{
    if (!event.Active)
        return;
    WriteLog(EventLogText(event));
}

} // namespace zt
