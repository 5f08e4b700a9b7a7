/*
 * Registers the birthdays window with the hub and routes both outcomes, the list and the plain
 * notice, through showAs under one name.
 */
#include "app/ui/BirthdaysWindow.h"

#include "core/ui/MessageBoxes.h"
#include "core/ui/WindowHub.h"
#include "organiser/Birthdays.h"
#include "scheduler/ui/ListWindow.h"
#include "scheduler/ui/ReminderWindows.h"

namespace zt {

void AddBirthdaysWindow(TWindowHub &hub, TReminderWindows &reminders)
{
    const QString name = QString::fromLatin1(WindowName::Birthdays);
    reminders.showListWindow = [&hub, name](TfrmDisplayList *list) { hub.showAs(name, list); };
    hub.add(name, [&hub, &reminders, name]() -> QWidget * {
        ShowBirthdays(reminders, [&hub, name](const QString &text, const QString &caption) {
            hub.showAs(name, TMessageBox::notice(QMessageBox::Information, caption, text));
        });
        // The window has already reached the hub through showAs, so none is returned.
        return nullptr;
    });
}

} // namespace zt
