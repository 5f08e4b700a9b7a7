#pragma once

#include <QApplication>

namespace zt::test {

// The one application object of a test binary, a QApplication on the offscreen platform,
// created on first use. Test environments and window tests all go through this.
QApplication &app();

// Gives the whole test binary the application object before its first test and English (US)
// names of days and months whatever the machine says. support/EnglishApp.cpp calls it for the
// folders listed in tests/CMakeLists.txt.
bool useEnglishApp();

} // namespace zt::test
