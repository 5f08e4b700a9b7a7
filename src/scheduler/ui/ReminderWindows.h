#pragma once

#include "core/ReminderDisplay.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>

namespace zt {

class TfrmDisplay;
class TfrmDisplayPro;
class TfrmDisplayList;

// The reminders in windows: an event's message window, a to-do entry's alarm window, the
// start-up summary and the shutdown question. The windows of records are kept here by the
// record's ID, so the records stay plain values and a reloaded record finds its window.
class TReminderWindows final : public QObject, public ReminderDisplay {
    Q_OBJECT
public:
    explicit TReminderWindows(QObject *parent = nullptr);
    // Alarm windows go with the display; message windows free themselves.
    ~TReminderWindows() override;

    void showMessage(const ReminderMessage &message) override;
    void showToDoAlarm(int itemId, const QString &header, const QString &text) override;
    void dropToDoAlarm(int itemId) override;
    void showSummary(const QString &text, int opacity) override;
    bool confirmShutdown(const QString &kindName) override;
    void showTrayAlert() override;
    void showList(const ReminderList &list) override;
    int listCalendarHeight() const override;

    // The program's tray: its alert, and the icon the summary shows. Unset: nothing, none.
    std::function<void()> trayAlert;
    std::function<QPixmap()> trayIcon;
    // The timer that frees the summary once it is closed; unset: freed at once.
    QPointer<QTimer> summaryFreeTimer;
    // Takes the filled list window (without a parent) and shows it; unset: the window shows
    // itself and is deleted when it is closed.
    std::function<void(TfrmDisplayList *)> showListWindow;

    // The open windows by record ID, nullptr when there is none.
    TfrmDisplay *messageWindow(int eventId) const;
    TfrmDisplayPro *alarmWindow(int itemId) const;
    // The last summary shown, while it exists.
    TfrmDisplay *summaryWindow() const;

private:
    std::map<int, QPointer<TfrmDisplay>> m_messages;
    std::map<int, QPointer<TfrmDisplayPro>> m_alarms;
    QPointer<TfrmDisplay> m_summary;
};

} // namespace zt
