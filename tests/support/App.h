#pragma once

#include <QApplication>

namespace zt::test {

// The one application object of a test binary, a QApplication on the offscreen platform,
// created on first use. Test environments and window tests all go through this.
QApplication &app();

} // namespace zt::test
