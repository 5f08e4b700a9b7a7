/*
 * Returns the shared slots, first resetting invalid ones to the primary screen's size; without a
 * screen they stay invalid.
 */
#include "scheduler/ui/ScreenSlots.h"

#include <QGuiApplication>
#include <QScreen>

namespace zt {

TReminderSlots &ScreenSlots()
{
    TReminderSlots &slots = ReminderSlots();
    if (!slots.isValid()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            slots.reset(screen->geometry().size());
    }
    return slots;
}

} // namespace zt
