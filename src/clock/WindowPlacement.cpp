#include "clock/WindowPlacement.h"

#include <QtGlobal>

namespace zt {

QPoint AnchoredPosition(int anchor, const QRect &window, const QRect &workArea)
{
    // Measured against the work area's own edges, so a panel at the top or left of the
    // screen (a work area that does not start at 0,0) is taken into account.
    const int waRight = workArea.x() + workArea.width();
    const int waBottom = workArea.y() + workArea.height();
    const bool inside = window.x() >= workArea.x() && window.y() >= workArea.y()
        && window.x() + window.width() <= waRight && window.y() + window.height() <= waBottom;
    if (inside)
        return window.topLeft();
    switch (anchor) {
    case 0:
        return workArea.topLeft();
    case 1:
        return {waRight - window.width(), workArea.y()};
    case 2:
        return {workArea.x(), waBottom - window.height()};
    case 3:
        return {waRight - window.width(), waBottom - window.height()};
    default:
        return window.topLeft();
    }
}

QPoint TooltipPosition(const QRect &clock, const QSize &tooltip, const QRect &workArea)
{
    int left = clock.x();
    int top = clock.y() + clock.height() + 2;
    const int waRight = workArea.x() + workArea.width();
    const int waBottom = workArea.y() + workArea.height();
    if (left + tooltip.width() > waRight)
        left = waRight - tooltip.width();
    if (top + tooltip.height() > waBottom)
        top = clock.y() - tooltip.height();
    return {left, top};
}

int OpacityForPercent(int percent)
{
    return qBound(0, 255 - int(qint64(percent) * 255 / 100), 255);
}

} // namespace zt
