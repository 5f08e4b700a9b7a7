// One application object for the whole clock test binary (fonts, text metrics and the clock
// window need it), and English names of days and months whatever the machine says.
#include "support/App.h"

[[maybe_unused]] static const bool g_app = zt::test::useEnglishApp();
