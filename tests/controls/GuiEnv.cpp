// One application object for the whole controls test binary (fonts, text metrics and the
// widgets need it), and English names of days and months whatever the machine says.
#include "support/App.h"

[[maybe_unused]] static const bool g_app = zt::test::useEnglishApp();
