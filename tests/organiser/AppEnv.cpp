// The application object for the organiser tests (windows, timers, deferred deletion), and an
// English locale wherever the tests read date formats or month names.
#include "support/App.h"

[[maybe_unused]] static const bool g_app = zt::test::useEnglishApp();
