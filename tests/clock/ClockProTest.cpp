/*
 * Drives a clock panel through its panel types, fill modes and dial, and checks what it stores and
 * paints. The fixture puts a fake clock behind the panel, so the time moves only when a test
 * advances it. Tests change settings, call tick() or render(), and then read the stored time, the
 * joined text or pixel counts from the returned image. Text and segments are read after a render,
 * because painting fills them in.
 */
#include "clock/ClockPro.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

class ClockProTest : public ::testing::Test {
protected:
    ClockProTest()
    {
        TPanelLook look = panel.look();
        look.Width = 160;
        look.Height = 40;
        look.Color = clBlack;
        look.BorderView = tvNoBorder;
        look.Font.name = QStringLiteral("DejaVu Sans");
        look.Font.size = 14;
        look.Font.color = clWhite;
        panel.setLook(look);
        panel.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Counts exact colour matches, so blended edge pixels of smoothed text are left out. Text
    // checks therefore ask for a minimum and not an exact number.
    static int count(const QImage &img, QRgb c)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == c;
        return n;
    }

    // Installed before the panel is made, which reads the time at once.
    test::FakeClock m_clock {QDateTime(QDate(2010, 6, 7), QTime(14, 5, 9))};
    TTavrelClockPro panel;
};

TEST_F(ClockProTest, TimerRunsOnlyForTheTimerPanel)
{
    EXPECT_FALSE(panel.timer().isActive());
    panel.setPanelType(ptTimer);
    EXPECT_TRUE(panel.timer().isActive());
    EXPECT_EQ(panel.timer().interval(), 1000);
    panel.setPanelType(ptHeader);
    EXPECT_FALSE(panel.timer().isActive());
}

TEST_F(ClockProTest, TickStoresTheTimeAndRepaintsWhileTimerPanel)
{
    int repaints = 0;
    QObject::connect(&panel, &TTavrelPanel::changed, [&] { ++repaints; });
    // One hour and one second turn 14:05:09 into 15:05:10, so a tick that stores the time shows in
    // both the hour and the second.
    m_clock.advance(3600 + 1);
    panel.tick();
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(panel.AnalogClock().Hour, 14);

    panel.setPanelType(ptTimer);
    // Changing the panel type may itself emit changed, so the counter starts again to measure the
    // tick alone.
    repaints = 0;
    panel.tick();
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(panel.AnalogClock().Hour, 15);
    EXPECT_EQ(panel.AnalogClock().Minute, 5);
    EXPECT_EQ(panel.AnalogClock().Second, 10);
}

TEST_F(ClockProTest, ShowsTheTimerFormatOrTheCaption)
{
    // The bars make three segments: a red day, a plain slash and a blue month. "mm" is the month
    // here because no hour code comes before it.
    panel.setCaption(QStringLiteral("|#FF0000dd|/|#0000FFmm|"));
    panel.setPanelType(ptTimer);
    const QImage timer = panel.render();
    EXPECT_EQ(panel.joinedText(), QStringLiteral("14:05:09"));
    EXPECT_GT(count(timer, qRgb(255, 255, 255)), 20);

    panel.setPanelType(ptPanel);
    const QImage caption = panel.render();
    EXPECT_EQ(panel.joinedText(), QStringLiteral("07/06"));
    EXPECT_EQ(panel.segments().size(), 3);
    EXPECT_GT(count(caption, qRgb(255, 0, 0)), 5);
    EXPECT_GT(count(caption, qRgb(0, 0, 255)), 5);

    // Filled in anew at each paint.
    m_clock.advance(24 * 3600);
    panel.render();
    EXPECT_EQ(panel.joinedText(), QStringLiteral("08/06"));
}

TEST_F(ClockProTest, PictureFillSkipsItsTransparentColour)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 255, 0)); // the corner pixel's colour is see-through
    picture.setPixel(1, 1, qRgb(255, 0, 0));
    panel.setPicture(picture);
    panel.setFillType(ftTavrelImage);
    panel.setPanelTypeTimerFormat(QString());
    panel.setPanelType(ptTimer);

    // Drawn once in the centre, the 4x4 picture has a single red pixel to find.
    panel.setPictureMode(0);
    QImage img = panel.render();
    EXPECT_EQ(count(img, qRgb(0, 255, 0)), 0);
    EXPECT_EQ(img.pixel(78 + 1, 18 + 1), qRgb(255, 0, 0)); // at ((160-4) div 2, (40-4) div 2)
    EXPECT_EQ(count(img, qRgb(255, 0, 0)), 1);

    panel.setPictureMode(1);
    img = panel.render();
    // Tiles of 4x4 fit 160 / 4 = 40 times across and 40 / 4 = 10 times down, with one red pixel in
    // each. The tile starting at (4, 4) puts its red pixel at (5, 5).
    EXPECT_EQ(count(img, qRgb(255, 0, 0)), 40 * 10);
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 0, 0));

    // Stretched to the panel, the green must still vanish completely, so scaling may not leave any
    // pixel of the see-through colour behind.
    panel.setPictureMode(2);
    img = panel.render();
    EXPECT_EQ(count(img, qRgb(0, 255, 0)), 0);
    EXPECT_GT(count(img, qRgb(255, 0, 0)), 0);
}

TEST_F(ClockProTest, AnalogModeDrawsTheDial)
{
    TTavrelGrfxClockAnalog analog;
    analog.ShowDots = true;
    analog.DotSize = 4;
    analog.DotColor = clWhite;
    analog.HrsLength = 50;
    analog.HrsBrdWidth = 2;
    analog.HrsBorderColor = RGBColor(255, 0, 0);
    panel.setAnalogClock(analog);
    EXPECT_EQ(panel.AnalogClock().Hour, 14); // the stored time is kept
    panel.setActiveClockMode(1);
    const QImage img = panel.render();
    EXPECT_GT(count(img, qRgb(255, 255, 255)), 12);
    EXPECT_GT(count(img, qRgb(255, 0, 0)), 3);
    EXPECT_EQ(count(img, qRgb(16, 16, 16)), 0); // no key colour leaks onto the panel
}

} // namespace
} // namespace zt
