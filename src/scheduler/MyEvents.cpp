#include "scheduler/MyEvents.h"

#include "core/Language.h"
#include "platform/Error.h"

#include <QLocale>

namespace zt {

std::shared_ptr<TMyEvent> TMyEvents::make()
{
    auto e = std::make_shared<TMyEvent>();
    e->m_id = m_nextId++;
    return e;
}

TMyEvent &TMyEvents::Add()
{
    m_items.push_back(make());
    return *m_items.back();
}

void TMyEvents::Remove(int position)
{
    Item(position); // range check
    m_items.erase(m_items.begin() + position);
}

std::shared_ptr<TMyEvent> TMyEvents::Item(int position) const
{
    if (position < 0 || position >= Count())
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(position));
    return m_items[size_t(position)];
}

TMyEvent &TMyEvents::Items(int position) const
{
    if (position < 0 || position >= Count())
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(position));
    return *m_items[size_t(position)];
}

int TMyEvents::IndexOfID(int id) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)]->ID() == id)
            return i;
    return -1;
}

void TMyEvents::ReleaseEventWindow(int position)
{
    try {
        TMyEvent &e = Items(position);
        // Later, not now: the window may be the one whose handler asked for this.
        if (QObject *w = e.MessageWindow.data())
            w->deleteLater();
        e.MessageWindow.clear();
    } catch (...) {
    }
}

QString TMyEvents::DescribeEvent(int position) const
{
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
    static TMyEvents events;
    return events;
}

} // namespace zt
