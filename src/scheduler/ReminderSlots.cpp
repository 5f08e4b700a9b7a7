#include "scheduler/ReminderSlots.h"

#include <algorithm>

namespace zt {

namespace {

// A top slot that runs past the screen's lower edge starts again just below the top.
constexpr int kTopRestart = 3;

// A centre value that has left the screen goes back to the middle.
int keepCentre(int value, int extent)
{
    return value < 0 || value > extent ? extent / 2 : value;
}

} // namespace

TSlotValues TSlotValues::forScreen(QSize screen)
{
    TSlotValues v;
    v.bottom1 = v.bottom3 = screen.height();
    v.right2 = v.right3 = screen.width();
    v.centreY4 = screen.height() / 2;
    v.centreX4 = screen.width() / 2;
    return v;
}

TReminderSlots::TReminderSlots(QSize screen)
{
    reset(screen);
}

void TReminderSlots::reset(QSize screen)
{
    m_screen = screen;
    m_message = m_alarm = TSlotValues::forScreen(screen);
}

QPoint TReminderSlots::take(SlotSet set, int slot, QSize size)
{
    TSlotValues &v = values(set);
    const int sh = m_screen.height(), sw = m_screen.width();
    const int h = size.height(), w = size.width();
    QPoint at(sw / 2 - w / 2, sh / 2 - h / 2);
    switch (slot) {
    case 0:
        if (set == SlotSet::Alarm) {
            // Alarm windows cascade diagonally from the top-left corner.
            at = QPoint(v.top0, v.top0);
            v.top0 += kCascadeStep;
        } else {
            at = QPoint(v.left0, v.top0);
            v.top0 += h + 1;
        }
        if (v.top0 > sh)
            v.top0 = kTopRestart;
        break;
    case 1:
        v.bottom1 -= h + 1;
        if (v.bottom1 < 0)
            v.bottom1 = sh;
        at = QPoint(v.left1 + 1, v.bottom1 - kBottomMargin);
        break;
    case 2:
        at = QPoint(v.right2 - w - 1, v.top2);
        v.top2 += h + 1;
        if (v.top2 > sh)
            v.top2 = kTopRestart;
        break;
    case 3:
        v.bottom3 -= h + 1;
        if (v.bottom3 < 0)
            v.bottom3 = sh;
        at = QPoint(v.right3 - w - 1, v.bottom3 - kBottomMargin);
        break;
    case 4:
        at.setY(v.centreY4 - h / 2 + kCascadeStep);
        // Without the restart a long run of open windows would cascade off the screen.
        v.centreY4 = keepCentre(v.centreY4 + kCascadeStep, sh);
        v.centreX4 = keepCentre(v.centreX4 + kCascadeStep, sw);
        at.setX(v.centreX4 - w / 2);
        break;
    default:
        break;
    }
    return at;
}

void TReminderSlots::give(SlotSet set, int slot, QSize size)
{
    TSlotValues &v = values(set);
    const int sh = m_screen.height(), sw = m_screen.width();
    const int h = size.height();
    switch (slot) {
    case 0:
        v.top0 = std::max(0, v.top0 - (set == SlotSet::Alarm ? kCascadeStep : h + 1));
        break;
    // A bottom value never goes below the screen's edge: after a restart, the windows taken
    // before it would otherwise push it there and later windows would open off the screen.
    case 1:
        v.bottom1 = std::min(sh, v.bottom1 + h + 1);
        break;
    case 2:
        v.top2 = std::max(0, v.top2 - (h + 1));
        break;
    case 3:
        v.bottom3 = std::min(sh, v.bottom3 + h + 1);
        break;
    case 4:
        v.centreY4 = keepCentre(v.centreY4 - kCascadeStep, sh);
        v.centreX4 = keepCentre(v.centreX4 - kCascadeStep, sw);
        break;
    default:
        break;
    }
}

TReminderSlots &ReminderSlots()
{
    static TReminderSlots slots;
    return slots;
}

TMessageLayout LayoutMessage(QSize label, int bevel, QSize icon)
{
    const int edge = bevel + kMessageMargin;
    const bool withIcon = !icon.isEmpty();
    TMessageLayout l;
    l.icon = QPoint(edge, edge);
    const int labelTop = withIcon ? edge + icon.height() + kMessageMargin / 2 : edge;
    const int width = std::max(label.width(), withIcon ? icon.width() : 0) + 2 * edge;
    l.panel = QSize(width, labelTop + label.height() + edge);
    l.label = QPoint((width - label.width()) / 2, labelTop);
    return l;
}

} // namespace zt
