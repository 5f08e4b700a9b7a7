#include "organiser/ui/ToDoAlarms.h"

#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/ReminderDisplay.h"
#include "organiser/Stickers.h"
#include "organiser/ToDo.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>

namespace zt {

TToDoAlarms::TToDoAlarms(TMyToDoItems &items, ReminderDisplay &display, QObject *parent)
    : QObject(parent)
    , processEvents([] { QCoreApplication::processEvents(); })
    , m_items(items)
    , m_display(display)
{
    m_display.toDoAlarmClosed = [this](int id, bool done) { alarmClosed(id, done); };
    m_display.toDoAlarmSnoozed = [this](int id, int minutes) { alarmSnoozed(id, minutes); };
}

TToDoAlarms::~TToDoAlarms()
{
    m_display.toDoAlarmClosed = nullptr;
    m_display.toDoAlarmSnoozed = nullptr;
}

void TToDoAlarms::Tick()
{
    RunReported([this] {
        dropGone();
        // One reading of the clock per tick: it costs a time-zone lookup, and a list may hold
        // thousands of entries.
        const QDateTime now = clock().now();
        for (int p = 0; p < m_items.Count(); ++p)
            if (IsToDoDue(m_items.Items(p), now))
                alarm(p);
    });
}

void TToDoAlarms::dropGone()
{
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (m_items.IndexOfID(it->first) >= 0) {
            ++it;
            continue;
        }
        m_display.dropToDoAlarm(it->first);
        it = m_timers.erase(it);
    }
}

QTimer *TToDoAlarms::repeatTimer(int id) const
{
    const auto it = m_timers.find(id);
    return it == m_timers.end() ? nullptr : it->second.get();
}

QTimer &TToDoAlarms::timerOf(int id)
{
    std::unique_ptr<QTimer> &timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setInterval(1000);
        connect(timer.get(), &QTimer::timeout, this, [this, id] { repeat(id); });
    }
    return *timer;
}

void TToDoAlarms::alarm(int position)
{
    TMyToDoItem &item = m_items.Items(position);
    const int id = m_items.IDOf(position);
    // The flags go first: a tick that starts while this one lets messages run must not alarm
    // the entry again.
    item.AlarmShowed = true;
    item.TimerControl = true;
    QTimer &timer = timerOf(id);
    if (const quint32 interval = RemindInterval(item.RemindId))
        timer.setInterval(int(std::min<quint32>(interval, INT_MAX)));
    const TDateTimeText dates;
    m_display.showToDoAlarm(id, dates.formatTime(clock().now().time()), item.Text);
    processEvents();
    m_display.showTrayAlert();
    processEvents();
    // Removed while messages ran: nothing left to log.
    const int now = m_items.IndexOfID(id);
    if (now < 0)
        return;
    logAlarm(m_items.Items(now));
}

// The one log line of each showing, first or repeated; the window itself does not log.
void TToDoAlarms::logAlarm(const TMyToDoItem &item)
{
    WriteLog(Lang("strings", "Todo has occurred") + QStringLiteral(" : ") + item.Text + u' '
        + QLocale().toString(item.day(), QStringLiteral("dd MMM yyyy")));
}

void TToDoAlarms::alarmClosed(int id, bool done)
{
    const int position = m_items.IndexOfID(id);
    if (position < 0)
        return;
    TMyToDoItem &item = m_items.Items(position);
    if (done)
        item.Done = true;
    item.AlarmShowed = false;
    item.TimerControl = true;
    timerOf(id).start();
    if (done) {
        save();
        Q_EMIT toDoChanged(id);
    }
}

void TToDoAlarms::alarmSnoozed(int id, int minutes)
{
    const int position = m_items.IndexOfID(id);
    if (position < 0)
        return;
    TMyToDoItem &item = m_items.Items(position);
    QTimer &timer = timerOf(id);
    item.AlarmShowed = false;
    if (minutes == kSnoozeUntilTomorrow) {
        // The entry moves to the next day and waits there for its own alarm time, as a new one
        // would: the to-do tick alarms it then, also after a restart.
        timer.stop();
        item.Date = EncodeDateTime(clock().now().date().addDays(1));
        item.TimerControl = false;
    } else {
        // From now on the entry repeats at the chosen pace, kept with it in the file.
        const int remindId = RemindIdOfMinutes(minutes);
        if (remindId >= 0)
            item.RemindId = remindId;
        item.TimerControl = true;
        timer.setInterval(std::clamp(minutes, 1, 24 * 60) * 60000);
        timer.start();
    }
    save();
    Q_EMIT toDoChanged(id);
}

void TToDoAlarms::save()
{
    if (!fileName.isEmpty())
        RunReported([this] { m_items.SaveToFile(fileName); });
}

void TToDoAlarms::repeat(int id)
{
    const int position = m_items.IndexOfID(id);
    if (position < 0)
        return;
    TMyToDoItem &item = m_items.Items(position);
    timerOf(id).stop();
    if (item.Done)
        return;
    item.AlarmShowed = true;
    m_display.showToDoAlarm(id, QString(), QString());
    logAlarm(item);
}

bool TToDoAlarms::ShowSummary(const QString &birthdayText)
{
    const QString message = ToDoSummaryText(m_items, clock().now(), birthdayText);
    if (message.trimmed().isEmpty())
        return false;
    m_display.showSummary(message, StickerOpacity(Options().TPPopUp));
    return true;
}

} // namespace zt
