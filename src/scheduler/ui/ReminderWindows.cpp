/*
 * Shows reminders in windows and finds a record's window again when the same record comes back.
 * Message and alarm windows sit in maps under the record's ID, through QPointers that turn null
 * when a window is deleted, so a lookup yields a living window or nullptr. A message window is
 * reused while it is visible, an alarm window as long as it exists. The summary is built afresh at
 * each call, and list windows are handed to showListWindow or left to delete themselves.
 */
#include "scheduler/ui/ReminderWindows.h"

#include "controls/ui/CalendarWidget.h"
#include "core/Color.h"
#include "platform/Error.h"
#include "scheduler/ui/AlarmWindow.h"
#include "scheduler/ui/ListWindow.h"
#include "scheduler/ui/MessageWindow.h"
#include "scheduler/ui/ShutdownWindow.h"

#include <QTreeWidget>
#include <algorithm>

namespace zt {

namespace {
constexpr TColor kButtonShadow = clSystemBase | 16;
constexpr int kSummarySeconds = 12;
} // namespace

TReminderWindows::TReminderWindows(QObject *parent)
    : QObject(parent)
{
}

TReminderWindows::~TReminderWindows()
{
    // The alarm windows are created without a parent, so they are deleted here; an entry whose
    // window is already gone holds null, and deleting null does nothing.
    for (auto &[id, window] : m_alarms)
        delete window.data();
}

void TReminderWindows::showMessage(const ReminderMessage &m)
{
    // Called from the scheduler's tick: no event loop is turned here, or a tick could run
    // inside this one.
    // A window that has been closed is on its way out and cannot be shown again.
    TfrmDisplay *window = messageWindow(m.eventId);
    // A message that repeats while its window is open goes into that window. A closed window may
    // still be found in the map until it is deleted, so visibility is tested as well; the new
    // window then takes over the map entry.
    if (!window || !window->isVisible()) {
        window = new TfrmDisplay;
        m_messages[m.eventId] = window;
    }
    window->EventID = m.eventId;
    window->setIcon(MessageActionIcon());
    QString text = m.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    window->setText(text);
    window->setSlot(0);
    // The interval is in milliseconds: closeSeconds 30 gives 30000. Starting a timer that already
    // runs begins its time anew, so a repeated message gets its full time. The stop matters for a
    // reused window whose earlier message had started the timer.
    window->tmClose.setInterval(m.closeSeconds * 1000);
    if (m.closesItself)
        window->tmClose.start();
    else
        window->tmClose.stop();
    // The message matters more than its look: an unreadable look is reported after the
    // window is shown as it is.
    QString lookError;
    try {
        window->ApplyLook(m.font, m.panelStyle);
    } catch (const Error &error) {
        lookError = error.message();
    }
    window->show();
    window->raise();
    if (!lookError.isEmpty())
        throw Error(lookError);
}

TfrmDisplay *TReminderWindows::messageWindow(int eventId) const
{
    const auto it = m_messages.find(eventId);
    return it == m_messages.end() ? nullptr : it->second.data();
}

TfrmDisplayPro *TReminderWindows::alarmWindow(int itemId) const
{
    const auto it = m_alarms.find(itemId);
    return it == m_alarms.end() ? nullptr : it->second.data();
}

TfrmDisplay *TReminderWindows::summaryWindow() const
{
    return m_summary.data();
}

// Creates and connects the window at the first call for an entry; later calls update and raise the
// same one, even if it was hidden. A null header or text keeps what the window shows, while an
// empty but non-null string replaces it.
void TReminderWindows::showToDoAlarm(int itemId, const QString &header, const QString &text)
{
    TfrmDisplayPro *window = alarmWindow(itemId);
    if (!window) {
        window = new TfrmDisplayPro;
        m_alarms[itemId] = window;
        window->ItemPosition = itemId;
        // The window answers by the entry's ID: positions move when entries are removed.
        connect(window, &TfrmDisplayPro::alarmClosed, this, [this, itemId](int, bool done) {
            // Tested when the signal comes, not when it is connected, so the callback may be set
            // after the window was created.
            if (toDoAlarmClosed)
                toDoAlarmClosed(itemId, done);
        });
        connect(window, &TfrmDisplayPro::alarmSnoozed, this, [this, itemId](int, int minutes) {
            if (toDoAlarmSnoozed)
                toDoAlarmSnoozed(itemId, minutes);
        });
    }
    if (!header.isNull())
        window->setHeader(header);
    if (!text.isNull())
        window->setText(text);
    window->show();
    window->raise();
}

void TReminderWindows::dropToDoAlarm(int itemId)
{
    const auto it = m_alarms.find(itemId);
    if (it == m_alarms.end())
        return;
    // Later, not now: the window may be the one whose handler asked for this.
    if (TfrmDisplayPro *window = it->second.data()) {
        window->NoItem = true;
        window->hide();
        window->deleteLater();
    }
    // Erased at once although the window is deleted later, so a new alarm for the same ID gets a
    // new window instead of the one on its way out.
    m_alarms.erase(it);
}

void TReminderWindows::showSummary(const QString &text, int opacity)
{
    // A QPointer, so that the catch block can tell whether the window still exists before it
    // releases it.
    QPointer<TfrmDisplay> window = new TfrmDisplay;
    try {
        window->Summary = true;
        window->FreeTimer = summaryFreeTimer;
        window->SlideOut = true;
        window->setSlot(1);
        window->setWordWrap(false);
        window->setText(text);
        TTavrelPanel &p = window->pMain->panel();
        p.setFillLightColor(clInfoBk);
        p.setFillBlackColor(clInfoBk);
        p.setBorderLightColor(kButtonShadow);
        p.setBorderShadowColor(kButtonShadow);
        p.setBevelWidth(1);
        if (trayIcon) {
            const QPixmap icon = trayIcon();
            if (!icon.isNull())
                window->setIcon(icon);
        }
        window->tmClose.setInterval(kSummarySeconds * 1000);
        window->tmClose.start();
        // Scales 0..255 to Qt's 0.0..1.0: an opacity of 204 gives 0.8.
        window->setWindowOpacity(opacity / 255.0);
        window->show();
        // Set after the window is shown, so a summary that failed is not remembered here.
        m_summary = window;
    } catch (const std::exception &) {
        if (window)
            window->ReleaseWindow();
        throw;
    }
}

// Blocks until the question is answered or its countdown ends; the dialog runs its own event loop
// meanwhile, so other timers of the program can fire during this call.
bool TReminderWindows::confirmShutdown(const QString &kindName)
{
    return ConfirmShutdown(kindName);
}

void TReminderWindows::showTrayAlert()
{
    if (trayAlert)
        trayAlert();
}

void TReminderWindows::showList(const ReminderList &list)
{
    auto *window = new TfrmDisplayList;
    window->lvcList->setHeaderLabels({list.captionColumn, list.valueColumn});
    for (const ReminderList::Row &row : list.rows) {
        window->addRow(row.caption, row.value);
        window->ztCal1->calendar().Holidays().AddHoliday(row.day, row.month);
        window->ztCal2->calendar().Holidays().AddHoliday(row.day, row.month);
    }
    window->setHeaderCaption(list.header);
    window->setFooterCaption(list.footer);
    window->resize(window->width(), list.clientHeight);
    // With the callback set, the window passes to it unshown, and neither the modality nor the
    // delete-on-close attribute is set here.
    if (showListWindow) {
        showListWindow(window);
        return;
    }
    window->setWindowModality(Qt::NonModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// Builds a list window that is not shown, just to measure its calendars, and returns the larger
// height.
int TReminderWindows::listCalendarHeight() const
{
    const TfrmDisplayList window;
    return std::max(window.ztCal1->calendar().size().height(), window.ztCal2->calendar().size().height());
}

} // namespace zt
