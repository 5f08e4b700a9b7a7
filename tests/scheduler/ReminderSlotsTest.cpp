#include "scheduler/ReminderSlots.h"

#include <QList>
#include <gtest/gtest.h>

using namespace zt;

namespace {

const QSize kScreen(1024, 768);

struct Stacking {
    const char *name;
    SlotSet set;
    int slot;
    QSize screen;
    QSize window; // every window of the case has this size
    QList<QPoint> places; // where the first, second ... window opens
};

// Worked by hand from the placement rules: h + 1 steps, the 28-pixel bottom margin, the
// 8-pixel cascades and the restarts at the screen's edges.
const Stacking kStackings[] = {
    {"message top-left", SlotSet::Message, 0, kScreen, {100, 50}, {{1, 1}, {1, 52}, {1, 103}}},
    {"message bottom-left", SlotSet::Message, 1, kScreen, {100, 50}, {{2, 689}, {2, 638}, {2, 587}}},
    {"message top-right", SlotSet::Message, 2, kScreen, {100, 50}, {{923, 1}, {923, 52}}},
    {"message bottom-right", SlotSet::Message, 3, kScreen, {100, 50}, {{923, 689}, {923, 638}}},
    {"message centre", SlotSet::Message, 4, kScreen, {100, 50}, {{470, 367}, {478, 375}, {486, 383}}},
    {"alarm top-left cascades", SlotSet::Alarm, 0, kScreen, {235, 120}, {{1, 1}, {9, 9}, {17, 17}}},
    {"alarm bottom-left as messages", SlotSet::Alarm, 1, kScreen, {100, 50}, {{2, 689}, {2, 638}}},
    {"top restarts at 3 past the screen", SlotSet::Message, 0, kScreen, {100, 400},
        {{1, 1}, {1, 402}, {1, 3}}},
    {"top-right restarts too", SlotSet::Message, 2, kScreen, {100, 400}, {{923, 1}, {923, 402}, {923, 3}}},
    {"bottom restarts at the screen height", SlotSet::Message, 3, kScreen, {100, 400},
        {{923, 339}, {923, 740}, {923, 339}}},
    {"alarm cascade restarts", SlotSet::Alarm, 0, {100, 20}, {50, 10}, {{1, 1}, {9, 9}, {17, 17}, {3, 3}}},
    {"centre comes back once it leaves the screen", SlotSet::Message, 4, {40, 40}, {10, 10},
        {{23, 23}, {31, 31}, {15, 39}, {23, 23}}},
    {"no slot: centred, nothing moves", SlotSet::Message, -1, kScreen, {100, 50}, {{462, 359}, {462, 359}}},
};

} // namespace

TEST(ReminderSlots, SuccessiveWindowsStackAsTheTableSays)
{
    for (const Stacking &c : kStackings) {
        TReminderSlots slots(c.screen);
        QList<QPoint> places;
        for (int i = 0; i < c.places.size(); ++i)
            places << slots.take(c.set, c.slot, c.window);
        EXPECT_EQ(places, c.places) << c.name;
    }
}

TEST(ReminderSlots, StartValuesComeFromTheScreen)
{
    const TSlotValues v = TSlotValues::forScreen(kScreen);
    EXPECT_EQ(v.top0, 1);
    EXPECT_EQ(v.left0, 1);
    EXPECT_EQ(v.bottom1, 768);
    EXPECT_EQ(v.left1, 1);
    EXPECT_EQ(v.top2, 1);
    EXPECT_EQ(v.right2, 1024);
    EXPECT_EQ(v.bottom3, 768);
    EXPECT_EQ(v.right3, 1024);
    EXPECT_EQ(v.centreY4, 384);
    EXPECT_EQ(v.centreX4, 512);
    TReminderSlots slots(kScreen);
    EXPECT_EQ(slots.values(SlotSet::Message), v);
    EXPECT_EQ(slots.values(SlotSet::Alarm), v);
}

TEST(ReminderSlots, TheSetsAreIndependent)
{
    TReminderSlots slots(kScreen);
    slots.take(SlotSet::Message, 0, {100, 50});
    EXPECT_EQ(slots.take(SlotSet::Alarm, 0, {100, 50}), QPoint(1, 1));
    EXPECT_EQ(slots.take(SlotSet::Message, 0, {100, 50}), QPoint(1, 52));
}

// A slot is a running value: closing the top window of three frees nothing at the top; the
// next window opens one window-height higher than it would have, over the lowest one.
TEST(ReminderSlots, GivingBackMovesTheRunningValueNotAFreeList)
{
    TReminderSlots slots(kScreen);
    const QSize w(100, 50);
    for (int i = 0; i < 3; ++i)
        slots.take(SlotSet::Message, 0, w);
    slots.give(SlotSet::Message, 0, w); // the top one closes
    EXPECT_EQ(slots.take(SlotSet::Message, 0, w), QPoint(1, 103));
    for (int i = 0; i < 4; ++i)
        slots.give(SlotSet::Message, 0, w);
    EXPECT_EQ(slots.values(SlotSet::Message).top0, 0) << "never below 0";
}

TEST(ReminderSlots, EveryGiveUndoesItsTake)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        for (SlotSet set : {SlotSet::Message, SlotSet::Alarm}) {
            TReminderSlots slots(kScreen);
            const TSlotValues start = slots.values(set);
            slots.take(set, slot, {120, 70});
            slots.take(set, slot, {80, 30});
            slots.give(set, slot, {120, 70});
            slots.give(set, slot, {80, 30});
            EXPECT_EQ(slots.values(set), start) << "slot " << slot;
        }
    }
}

// After a restart the windows taken before it would push a bottom value below the screen's
// edge when they close; it stops there, so later windows still open on the screen.
TEST(ReminderSlots, BottomValuesNeverPassTheScreenEdge)
{
    TReminderSlots slots(kScreen);
    const QSize tall(100, 400);
    slots.take(SlotSet::Message, 1, tall);
    slots.take(SlotSet::Message, 1, tall); // restarted at 768
    slots.give(SlotSet::Message, 1, tall);
    slots.give(SlotSet::Message, 1, tall);
    EXPECT_EQ(slots.values(SlotSet::Message).bottom1, 768);
    EXPECT_EQ(slots.take(SlotSet::Message, 1, {100, 50}), QPoint(2, 689));
}

TEST(ReminderSlots, CentreComesBackWhenGivingBackLeavesTheScreen)
{
    TReminderSlots slots({40, 40});
    slots.values(SlotSet::Message).centreY4 = 3;
    slots.give(SlotSet::Message, 4, {10, 10});
    EXPECT_EQ(slots.values(SlotSet::Message).centreY4, 20);
    EXPECT_EQ(slots.values(SlotSet::Message).centreX4, 12);
}

TEST(ReminderSlots, MessageLayout)
{
    struct Case {
        QSize label;
        int bevel;
        QSize iconSize;
        QPoint icon, labelAt;
        QSize panel;
    } cases[] = {
        {{100, 20}, 2, {32, 32}, {12, 12}, {12, 49}, {124, 81}},
        {{10, 10}, 1, {32, 32}, {11, 11}, {22, 48}, {54, 69}}, // at least as wide as the icon
        {{255, 60}, 0, {}, {10, 10}, {10, 10}, {275, 80}}, // no icon, no band for it
    };
    for (const Case &c : cases) {
        const TMessageLayout l = LayoutMessage(c.label, c.bevel, c.iconSize);
        EXPECT_EQ(l.icon, c.icon);
        EXPECT_EQ(l.label, c.labelAt);
        EXPECT_EQ(l.panel, c.panel);
    }
}
