#pragma once

#include <QPoint>
#include <QSize>

namespace zt {

// Message windows and to-do alarm windows each stack along the screen edges through their
// own set of five slots, so reminders shown at once do not cover each other.
enum class SlotSet { Message, Alarm };

constexpr int kSlotCount = 5;
// Bottom slots keep this far above the screen's lower edge, clear of a bottom panel.
constexpr int kBottomMargin = 28;
// The step of the cascading slots (the centre slot, and slot 0 of the alarm windows).
constexpr int kCascadeStep = 8;

// The running values of one set of slots. A slot is a running value, not a free-list: a
// window takes its place from the value and moves it on, and gives its own size back when
// it closes, whatever closed before it.
struct TSlotValues {
    int top0 = 1, left0 = 1; // slot 0, top-left, stacking downwards (alarms use top0 for both)
    int bottom1 = 0, left1 = 1; // slot 1, bottom-left, stacking upwards
    int top2 = 1, right2 = 0; // slot 2, top-right, stacking downwards
    int bottom3 = 0, right3 = 0; // slot 3, bottom-right, stacking upwards
    int centreY4 = 0, centreX4 = 0; // slot 4, the centre, cascading

    // The start values for a screen of this size.
    static TSlotValues forScreen(QSize screen);
    bool operator==(const TSlotValues &) const = default;
};

// Both sets of slots and the screen they are counted on.
class TReminderSlots {
public:
    explicit TReminderSlots(QSize screen = QSize());

    // Puts both sets back to their start values for this screen.
    void reset(QSize screen);
    QSize screen() const { return m_screen; }
    bool isValid() const { return !m_screen.isEmpty(); }

    // Takes a place in `slot` (0..4) for a window of `size` and returns its top-left corner.
    // Any other slot number leaves the values alone and returns the screen's centre.
    QPoint take(SlotSet set, int slot, QSize size);
    // Gives back the place a window of `size` took in `slot`.
    void give(SlotSet set, int slot, QSize size);

    TSlotValues &values(SlotSet set) { return set == SlotSet::Message ? m_message : m_alarm; }
    const TSlotValues &values(SlotSet set) const { return set == SlotSet::Message ? m_message : m_alarm; }

private:
    QSize m_screen;
    TSlotValues m_message, m_alarm;
};

// The slots of the program. Start-up resets them for the screen; until then they are empty
// and the windows reset them for the primary screen when they first need them.
TReminderSlots &ReminderSlots();

// Where the parts of a message window go: the icon in the top-left corner, the label under it
// and centred, the panel around both with a margin inside the bevel. Without an icon (an empty
// size) the label starts at the top.
struct TMessageLayout {
    QPoint icon;
    QPoint label;
    QSize panel;
};
// b is the panel's bevel width; label is the size the text takes (after wrapping).
TMessageLayout LayoutMessage(QSize label, int bevel, QSize icon = QSize(32, 32));

// The space between the panel's bevel and what it holds.
constexpr int kMessageMargin = 10;

// Texts of 256 pixels or more wrap at this width.
constexpr int kMessageWrapWidth = 255;

} // namespace zt
