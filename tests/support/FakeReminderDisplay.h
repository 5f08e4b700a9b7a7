#pragma once

#include "core/Encodings.h"
#include "core/ReminderDisplay.h"

#include <QStringList>
#include <map>
#include <vector>

namespace zt::test {

// Keeps what was to be shown; the shutdown question is answered with `confirms`.
class FakeReminderDisplay final : public ReminderDisplay {
public:
    struct Alarm {
        QString header, text;
        int shown = 0;
        bool open = false;
    };

    // As the message window does, an unreadable look is an error after the message is kept.
    void showMessage(const ReminderMessage &message) override
    {
        messages.push_back(message);
        TextToFont(message.font);
        TextToPanelStyle(message.panelStyle);
    }
    void showToDoAlarm(int itemId, const QString &header, const QString &text) override
    {
        Alarm &a = alarms[itemId];
        if (!header.isNull())
            a.header = header;
        if (!text.isNull())
            a.text = text;
        ++a.shown;
        a.open = true;
    }
    void dropToDoAlarm(int itemId) override { alarms.erase(itemId); }
    void showSummary(const QString &text, int opacity) override
    {
        summaries << text;
        summaryOpacity = opacity;
    }
    bool confirmShutdown(const QString &kindName) override
    {
        if (journal)
            *journal << QStringLiteral("ask ") + kindName;
        return confirms;
    }
    void showTrayAlert() override { ++trayAlerts; }
    void showList(const ReminderList &list) override { lists.push_back(list); }
    int listCalendarHeight() const override { return 200; }

    // The user closes the entry's alarm window.
    void closeAlarm(int itemId, bool done)
    {
        alarms[itemId].open = false;
        if (toDoAlarmClosed)
            toDoAlarmClosed(itemId, done);
    }

    // The user puts the entry's alarm off with "Snooze".
    void snoozeAlarm(int itemId, int minutes)
    {
        alarms[itemId].open = false;
        if (toDoAlarmSnoozed)
            toDoAlarmSnoozed(itemId, minutes);
    }

    std::vector<ReminderMessage> messages;
    std::map<int, Alarm> alarms;
    QStringList summaries;
    int summaryOpacity = -1;
    QStringList *journal = nullptr; // where the shutdown questions are written, if anywhere
    bool confirms = true;
    int trayAlerts = 0;
    std::vector<ReminderList> lists;
};

} // namespace zt::test
