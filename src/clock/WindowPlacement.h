#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zt {

// Where the clock window goes when it lies partly outside the work area: the corner named by
// the screen anchor (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right). A window wholly
// inside, or an anchor outside 0..3, keeps its place.
QPoint AnchoredPosition(int anchor, const QRect &window, const QRect &workArea);

// Where the tooltip opens: under the clock, 2 pixels apart; moved left to fit the work area,
// and above the clock when it would run past the bottom.
QPoint TooltipPosition(const QRect &clock, const QSize &tooltip, const QRect &workArea);

// Window opacity 0..255 for a transparency percentage: 255 - Trunc(percent * 255 / 100).
int OpacityForPercent(int percent);

} // namespace zt
