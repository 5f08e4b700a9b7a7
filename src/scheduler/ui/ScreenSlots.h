#pragma once

#include "scheduler/ReminderSlots.h"

namespace zt {

// The program's slots, reset for the primary screen when start-up has not done so.
TReminderSlots &ScreenSlots();

} // namespace zt
