/*
 * Words an event as the single line shown in the events list, and holds the program's one event
 * collection; the member only looks the event up by position, and the free function builds the
 * text.
 */
#include "scheduler/MyEvents.h"

#include "core/Language.h"
#include "platform/Error.h"

#include <QLocale>

namespace zt {

QString TMyEvents::DescribeEvent(int position) const
{
    // The qualifier is needed because the member's own name hides the free function here.
    return zt::DescribeEvent(Items(position));
}

QString DescribeEvent(const TMyEvent &e)
{
    const QString sep = QStringLiteral(", ");
    const QLocale locale;
    QString text;
    if (e.StartType) {
        text = Lang("actions", "Execute at start of program") + sep;
    } else {
        text = Lang("actions", "Use schedule") + sep + Lang("state", "Start") + QLatin1Char(' ')
            + locale.toString(DateOfValue(e.DateStart), QStringLiteral("dd MMM yyyy")) + QLatin1Char(' ')
            + TimeOfValue(e.DateStart).toString(QStringLiteral("HH:mm:ss")) + sep;
    }
    // FinishType and its limits count only with Deadline set: EffortAll 3 then adds "After 3
    // Times" before translation and lower-casing.
    if (e.Deadline) {
        if (e.FinishType)
            text += Lang("datetime", "After") + QLatin1Char(' ') + QString::number(e.EffortAll)
                + QLatin1Char(' ') + Lang("datetime", "Times") + sep;
        else
            text += Lang("state", "Finish") + QLatin1Char(' ')
                + locale.toString(DateOfValue(e.DateFinish), QStringLiteral("dd MMM yyyy")) + sep;
    }
    if (e.DeleteAfter)
        text += Lang("actions", "Delete when done") + sep;
    const TMyStrings &s = MyStrings();
    text = s.ActionNames.value(e.EventActIndex) + sep + s.RepeatNames.value(e.EventSchIndex) + sep + text;
    return text.toLower();
}

TMyEvents &MyEvents()
{
    // Built on the first call, so use during static initialisation elsewhere still finds it
    // constructed.
    static TMyEvents events;
    return events;
}

} // namespace zt
