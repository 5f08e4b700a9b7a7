#include "organiser/ui/ToDoAlarms.h"

#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/ui/DataModule.h"
#include "organiser/Stickers.h"
#include "organiser/ToDo.h"
#include "platform/Clock.h"
#include "scheduler/ui/AlarmWindow.h"
#include "scheduler/ui/MessageWindow.h"

#include <QCoreApplication>
#include <QPointer>

namespace zt {

namespace {
constexpr TColor kButtonShadow = clSystemBase | 16;
}

TToDoAlarms::TToDoAlarms(TMyToDoItems &items, QObject *parent)
    : QObject(parent)
    , processEvents([] { QCoreApplication::processEvents(); })
    , m_items(items)
{
}

void TToDoAlarms::Tick()
{
    RunReported([this] {
        // One reading of the clock per tick: it costs a time-zone lookup, and a list may hold
        // thousands of entries.
        const QDateTime now = clock().now();
        for (int p = 0; p < m_items.Count(); ++p)
            if (IsToDoDue(m_items.Items(p), now))
                alarm(p);
    });
}

TfrmDisplayPro *TToDoAlarms::windowOf(int position)
{
    TMyToDoItem &item = m_items.Items(position);
    auto *window = item.AlarmWindow.as<TfrmDisplayPro>();
    if (!window) {
        window = new TfrmDisplayPro;
        item.AlarmWindow.reset(window);
        // The window answers by the entry's ID: positions move when entries are removed.
        const int id = m_items.IDOf(position);
        connect(window, &TfrmDisplayPro::alarmClosed, this,
            [this, id](int, bool done) { alarmClosed(id, done); });
        QTimer &timer = item.ReminderTimer();
        connect(&timer, &QTimer::timeout, this, [this, id] { repeat(id); });
    }
    window->ItemPosition = position;
    window->NoItem = false;
    return window;
}

void TToDoAlarms::alarm(int position)
{
    TMyToDoItem &item = m_items.Items(position);
    const int id = m_items.IDOf(position);
    // The flags go first: a tick that starts while this one lets messages run must not alarm
    // the entry again.
    item.AlarmShowed = true;
    item.TimerControl = true;
    if (const quint32 interval = RemindInterval(item.RemindId))
        item.setTimerInterval(interval);
    TfrmDisplayPro *window = windowOf(position);
    const TDateTimeText dates;
    window->setHeader(dates.formatTime(clock().now().time()));
    window->setText(item.Text);
    window->show();
    window->raise();
    processEvents();
    if (showTrayAlert)
        showTrayAlert();
    processEvents();
    // Removed while messages ran: nothing left to log.
    const int now = m_items.IndexOfID(id);
    if (now < 0)
        return;
    const TMyToDoItem &still = m_items.Items(now);
    WriteLog(Lang("strings", "Todo has occurred") + QStringLiteral(" : ") + still.Text + u' '
        + QLocale().toString(still.day(), QStringLiteral("dd MMM yyyy")));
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
    item.setTimerEnabled(true);
    if (done && !fileName.isEmpty())
        RunReported([this] { m_items.SaveToFile(fileName); });
}

void TToDoAlarms::repeat(int id)
{
    const int position = m_items.IndexOfID(id);
    if (position < 0)
        return;
    TMyToDoItem &item = m_items.Items(position);
    item.setTimerEnabled(false);
    if (item.Done)
        return;
    TfrmDisplayPro *window = windowOf(position);
    item.AlarmShowed = true;
    window->show();
    window->raise();
}

TfrmDisplay *TToDoAlarms::ShowSummary(const QString &birthdayText)
{
    const QString message = ToDoSummaryText(m_items, clock().now(), birthdayText);
    if (message.trimmed().isEmpty())
        return nullptr;
    QPointer<TfrmDisplay> window = new TfrmDisplay;
    try {
        window->Summary = true;
        window->SlideOut = true;
        window->setSlot(1);
        window->setWordWrap(false);
        window->setText(message);
        TTavrelPanel &p = window->pMain->panel();
        p.setFillLightColor(clInfoBk);
        p.setFillBlackColor(clInfoBk);
        p.setBorderLightColor(kButtonShadow);
        p.setBorderShadowColor(kButtonShadow);
        p.setBevelWidth(1);
        if (TDM *dm = DM()) {
            const TrayIcon &tray = dm->tray();
            if (tray.iconIndex() >= 0 && tray.iconIndex() < tray.iconList().size())
                window->setIcon(tray.iconList().at(tray.iconIndex()).pixmap(32, 32));
        }
        window->tmClose.setInterval(12000);
        window->tmClose.start();
        window->setWindowOpacity(StickerOpacity(Options().TPPopUp) / 255.0);
        window->show();
    } catch (const std::exception &) {
        if (window)
            window->ReleaseWindow();
        throw;
    }
    return window;
}

} // namespace zt
