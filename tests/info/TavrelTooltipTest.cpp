/*
 * Shows the tooltip window at a point with the moon switched off, then checks its size, place,
 * opacity, click signal and hiding.
 */
#include "info/ui/TavrelTooltip.h"

#include "core/Options.h"
#include "support/Fakes.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zt;

namespace {

TEST(TavrelTooltip, ShowsSizedToItsContentAndHides)
{
    test::TestData data;
    test::FakeClock clock(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    Options().ShowMns = false;
    Options().TPToolTip = 20;
    TfrmTavrelTooltip tip;
    QSignalSpy clicked(&tip, &TfrmTavrelTooltip::clicked);
    tip.showAt(QPoint(40, 50));
    EXPECT_TRUE(tip.isVisible());
    EXPECT_FALSE(tip.info().ShowMoon());
    EXPECT_EQ(tip.size(), tip.info().size());
    EXPECT_EQ(tip.pos(), QPoint(40, 50));
    // TPToolTip works as a transparency percentage: 20 percent of 255 is 51, which leaves 204 of
    // 255, or 0.8 opacity.
    EXPECT_NEAR(tip.windowOpacity(), (255 - 51) / 255.0, 0.01);
    QTest::mouseClick(&tip, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    tip.hideTooltip();
    EXPECT_FALSE(tip.isVisible());
}

} // namespace
