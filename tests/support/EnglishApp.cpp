// Linked into the test binaries whose tests open windows or read day and month names: one
// application object for the whole binary, and English names whatever the machine says.
#include "support/App.h"

[[maybe_unused]] static const bool g_app = zt::test::useEnglishApp();
