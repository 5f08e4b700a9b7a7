/*
 * Loads the contacts, has BuildBirthdayList choose the rows for the present moment and the
 * display's calendar height, and copies the result into a ReminderList. A failed load and an empty
 * result both return early, so showList never gets a list without rows.
 */
#include "organiser/Birthdays.h"

#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/ReminderDisplay.h"
#include "organiser/Contacts.h"
#include "platform/Clock.h"
#include "platform/Error.h"

namespace zt {

void ShowBirthdays(
    ReminderDisplay &display, const std::function<void(const QString &text, const QString &caption)> &inform)
{
    TMyContact contacts;
    try {
        // Only the load is guarded; an Error thrown by a later step goes on to the caller.
        contacts.LoadFromFile(Options().ContactsFile);
    } catch (const Error &e) {
        ShowNotification(QStringLiteral("Error"), e.message(), 4);
        return;
    }
    const TBirthdayList birthdays = BuildBirthdayList(contacts, clock().now(), display.listCalendarHeight());
    if (birthdays.rows.empty()) {
        inform(Lang("strings", "No dates in nearest future") + QLatin1Char('!'),
            Lang("interface", "Information"));
        return;
    }
    ReminderList list;
    for (const TBirthdayRow &row : birthdays.rows)
        list.rows.push_back({row.caption, BirthdayDaysText(row.days), row.day, row.month});
    list.header = birthdays.header;
    list.footer = birthdays.footer;
    list.captionColumn = birthdays.contactColumn;
    list.valueColumn = birthdays.daysColumn;
    list.clientHeight = birthdays.clientHeight;
    display.showList(list);
}

} // namespace zt
