#pragma once

namespace zt {

// True when a compositing manager runs on the X display, so windows can have per-pixel
// alpha and whole-window opacity. False on other platforms and without a display.
bool CompositorRunning();

} // namespace zt
