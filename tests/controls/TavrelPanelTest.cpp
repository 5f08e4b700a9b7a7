/*
 * Renders panels into images without showing them and compares single pixels, whole images or
 * colour counts with what the look asks for. Most tests start from a plain look with easily told
 * colours, change a few fields and render it through a fresh panel, so no state passes from one
 * rendering to the next except in the look itself. Borders come first, then fills, header stripes
 * and captions, and last widths and distances at the limits of int.
 */
#include "controls/TavrelPanel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zt {
namespace {

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kGreen = RGBColor(0, 255, 0);
constexpr TColor kNavy = RGBColor(0, 0, 128);

// Gives the colour in the form QImage::pixel returns, for system colours as well as plain ones.
QRgb rgb(TColor c)
{
    return ToQColor(c).rgb();
}

// A plain panel whose background, border and gradient colours are told apart easily.
TPanelLook plainLook(int w, int h)
{
    TPanelLook look;
    look.Width = w;
    look.Height = h;
    look.Color = clWhite;
    look.BorderLightColor = kRed;
    look.BorderShadowColor = kGreen;
    look.FillLightColor = clWhite;
    look.FillBlackColor = kNavy;
    return look;
}

QImage render(const TPanelLook &look)
{
    TTavrelPanel panel;
    panel.setLook(look);
    return panel.render();
}

TEST(TavrelPanel, NewPanelStartValues)
{
    TTavrelPanel panel;
    EXPECT_EQ(panel.Width(), 150);
    EXPECT_EQ(panel.Height(), 50);
    EXPECT_EQ(panel.FillDirection(), fdTopBottom);
    EXPECT_EQ(panel.BorderXRound(), 4);
    EXPECT_EQ(panel.PanelTypeOffset(), 2);
    const QImage img = panel.render();
    EXPECT_EQ(img.size(), QSize(150, 50));
}

// The first two setters repeat the start values, so they emit nothing. The next three each change
// a field and emit once, and setLook with an equal look emits nothing again.
TEST(TavrelPanel, SettingTheSameValueDoesNotRepaint)
{
    TTavrelPanel panel;
    int repaints = 0;
    QObject::connect(&panel, &TTavrelPanel::changed, [&] { ++repaints; });
    panel.setBevelWidth(1);
    panel.setCaption(QString());
    EXPECT_EQ(repaints, 0);
    panel.setBevelWidth(3);
    panel.setFillType(ftTavrelGradient);
    panel.setPanelType(ptHeader);
    EXPECT_EQ(repaints, 3);
    panel.setLook(panel.look());
    EXPECT_EQ(repaints, 3);
}

// The look keeps its start width of 1, so on 20 x 10 pixels the border takes columns 0 and 19 and
// rows 0 and 9, and the background begins at (1, 1).
TEST(TavrelPanel, SingleBorderOfWidthOneIsTheClientEdge)
{
    const QImage img = render(plainLook(20, 10));
    for (const QPoint p :
        {QPoint(0, 0), QPoint(19, 0), QPoint(0, 9), QPoint(19, 9), QPoint(10, 0), QPoint(0, 5)})
        EXPECT_EQ(img.pixel(p), rgb(kRed)) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixel(1, 1), rgb(clWhite));
    EXPECT_EQ(img.pixel(18, 8), rgb(clWhite));
}

// With a width of 2 on 20 x 12 pixels the bands cover rows 0 to 1 and 10 to 11, or columns 0 to 1
// and 18 to 19. The first four points lie on the innermost line of each band, and the last three
// just inside it, so a band one pixel too thin or too thick fails.
TEST(TavrelPanel, BandsSitOnTheirSides)
{
    struct Case {
        TPanelBorderShape shape;
        bool top, bottom, left, right;
    } cases[] = {
        {bsTop, true, false, false, false},
        {bsBottom, false, true, false, false},
        {bsLeft, false, false, true, false},
        {bsRight, false, false, false, true},
        {bsParallel, true, true, false, false},
    };
    for (const Case &c : cases) {
        TPanelLook look = plainLook(20, 12);
        look.BorderShape = c.shape;
        look.BevelWidth = 2;
        const QImage img = render(look);
        const auto lit = [&](int x, int y) { return img.pixel(x, y) == rgb(kRed); };
        EXPECT_EQ(lit(10, 1), c.top) << c.shape;
        EXPECT_EQ(lit(10, 10), c.bottom) << c.shape;
        EXPECT_EQ(lit(1, 6), c.left) << c.shape;
        EXPECT_EQ(lit(18, 6), c.right) << c.shape;
        EXPECT_FALSE(lit(10, 2)) << c.shape;
        EXPECT_FALSE(lit(10, 9)) << c.shape;
        EXPECT_FALSE(lit(2, 6)) << c.shape;
    }
}

TEST(TavrelPanel, NoBorderWhateverTheShape)
{
    // Goes through the shapes by their enum values, so it relies on bsSingle being the first and
    // bsParallel the last.
    for (int shape = bsSingle; shape <= bsParallel; ++shape) {
        TPanelLook look = plainLook(20, 12);
        look.BorderView = tvNoBorder;
        look.BorderShape = TPanelBorderShape(shape);
        const QImage img = render(look);
        // QImage equality compares the format too, so the reference needs the format that render
        // gives.
        QImage white(20, 12, QImage::Format_RGB32);
        white.fill(rgb(clWhite));
        EXPECT_EQ(img, white) << shape;
    }
}

// Each bevel is one pixel wide here: the outer one at column 0, the inner one at column 1, the
// background from column 2. The same look is changed step by step, so the later renderings keep
// the earlier settings.
TEST(TavrelPanel, FramedBorderOnlyOnRectangles)
{
    TPanelLook look = plainLook(20, 12);
    look.BorderShape = bsFramed;
    look.BevelOuter = bvRaised;
    look.BevelInner = bvLowered;
    look.BevelWidth = 1;
    const QImage raised = render(look);
    EXPECT_EQ(raised.pixel(0, 5), rgb(kRed)); // outer raised: light left edge
    EXPECT_EQ(raised.pixel(19, 5), rgb(kGreen)); // shaded right edge
    EXPECT_EQ(raised.pixel(19, 0), rgb(kGreen)); // which owns the top-right corner
    EXPECT_EQ(raised.pixel(1, 5), rgb(kGreen)); // inner lowered, right inside the outer
    EXPECT_EQ(raised.pixel(18, 5), rgb(kRed));
    EXPECT_EQ(raised.pixel(2, 5), rgb(clWhite));

    // Without an outer bevel the inner one moves out to the edge, so the background already starts
    // at column 1.
    look.BevelOuter = bvNone;
    const QImage innerOnly = render(look);
    EXPECT_EQ(innerOnly.pixel(0, 5), rgb(kGreen));
    EXPECT_EQ(innerOnly.pixel(1, 5), rgb(clWhite));

    look.BorderType = ttRoundBorder;
    const QImage round = render(look);
    EXPECT_EQ(round.pixel(0, 5), rgb(clWhite));
    EXPECT_EQ(round.pixel(19, 5), rgb(clWhite));
}

// From the left, a raised bevel of width 2 takes four columns: hi at 0, face at 1 and 2, sh at 3.
// At the right the inner edge, column 16, is hi and the outer edge, column 19, is sh. Lowering
// swaps hi and sh.
TEST(TavrelPanel, BevelBorderUsesTheButtonColours)
{
    const QRgb hi = rgb(clSystemBase | 0x14), sh = rgb(clSystemBase | 0x10), face = rgb(clBtnFace);
    TPanelLook look = plainLook(20, 12);
    look.BorderShape = bsBevel;
    look.BorderBevel = pbvRaised;
    look.BevelWidth = 2;
    const QImage img = render(look);
    EXPECT_EQ(img.pixel(0, 5), hi);
    EXPECT_EQ(img.pixel(19, 5), sh);
    EXPECT_EQ(img.pixel(1, 5), face);
    EXPECT_EQ(img.pixel(2, 5), face);
    EXPECT_EQ(img.pixel(3, 5), sh);
    EXPECT_EQ(img.pixel(16, 5), hi);
    EXPECT_EQ(img.pixel(4, 5), rgb(clWhite));

    look.BorderBevel = pbvLowered;
    const QImage lowered = render(look);
    EXPECT_EQ(lowered.pixel(0, 5), sh);
    EXPECT_EQ(lowered.pixel(3, 5), hi);
}

TEST(TavrelPanel, XPFillDrawsLikeThePlainFill)
{
    TPanelLook look = plainLook(30, 20);
    const QImage plain = render(look);
    look.FillType = ftTavrelXP;
    EXPECT_EQ(render(look), plain);
}

TEST(TavrelPanel, GradientLeftRightAndSquare)
{
    TPanelLook look = plainLook(100, 20);
    look.BorderView = tvNoBorder;
    look.FillType = ftTavrelGradient;
    look.FillDirection = fdLeftRight;
    const QImage lr = render(look);
    const QRgb a = rgb(look.FillLightColor), b = rgb(look.FillBlackColor);
    EXPECT_EQ(lr.pixel(0, 10), a);
    // Column x of 100 takes x / 100 of the dark colour, so the last one is 99 percent dark and
    // never quite reaches it. Fractions are cut off, not rounded: white to navy gives blue 0.01 *
    // 255 + 0.99 * 128 = 129.27, so 129.
    const auto ch = [](int c0, int c1) { return int(std::trunc(0.01 * c0 + 0.99 * c1)); };
    EXPECT_EQ(lr.pixel(99, 10), qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b))));

    look.FillDirection = fdSquare;
    // The panel is kept here, unlike in render(), because the gradient's centre is read from it
    // after drawing: half of 100 and half of 20.
    TTavrelPanel panel;
    panel.setLook(look);
    const QImage sq = panel.render();
    EXPECT_EQ(sq.pixel(50, 10), b);
    EXPECT_EQ(sq.pixel(50, 0), a);
    EXPECT_EQ(sq.pixel(0, 10), a);
    EXPECT_EQ(panel.GradientX0(), 50);
    EXPECT_EQ(panel.GradientY0(), 10);
}

// The round border cuts the gradient to its outline, so the four corner pixels stay in the panel's
// colour, while the middle of the top edge, (20, 0), is already gradient.
TEST(TavrelPanel, RoundGradientKeepsThePanelColourInTheCorners)
{
    TPanelLook look = plainLook(40, 20);
    look.Color = clBtnFace;
    look.FillType = ftTavrelGradient;
    look.FillDirection = fdCircle;
    look.BorderType = ttRoundBorder;
    look.BorderXRound = 10;
    look.BorderYRound = 10;
    look.BevelWidth = 0; // no ring, to see the gradient's own edge
    const QImage img = render(look);
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 19), QPoint(39, 19)})
        EXPECT_EQ(img.pixel(p), rgb(clBtnFace)) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixel(20, 10), rgb(look.FillBlackColor));
    EXPECT_NE(img.pixel(20, 0), rgb(clBtnFace));

    // Any other shape fills the whole client rectangle.
    look.BorderShape = bsTop;
    EXPECT_NE(render(look).pixel(0, 19), rgb(clBtnFace));
}

// The offset is 2 and the middle of 60 is 30, so the left half runs from column 2 to 27 and the
// right half from 32 to 57.
TEST(TavrelPanel, HeaderStripesOnEveryOtherRow)
{
    TPanelLook look = plainLook(60, 16);
    look.BorderView = tvNoBorder;
    look.PanelType = ptHeader;
    look.PanelTypeColor = kGreen;
    const QImage img = render(look);
    const auto lit = [&](int x, int y) { return img.pixel(x, y) == rgb(kGreen); };
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(lit(2, y), y == 4 || y == 6 || y == 8 || y == 10) << y;
    // Without a caption the two halves meet at the middle, each kept the offset away.
    EXPECT_FALSE(lit(1, 4));
    EXPECT_TRUE(lit(27, 4));
    EXPECT_FALSE(lit(28, 4));
    EXPECT_FALSE(lit(31, 4));
    EXPECT_TRUE(lit(32, 4));
    EXPECT_TRUE(lit(57, 4));
    EXPECT_FALSE(lit(58, 4));

    // A bevelled stripe is two rows high, hi above sh, with one empty row after it. Stripes
    // therefore start at rows 4 and 7, three apart instead of two.
    look.PanelTypeBevel = pbRaisedBevel;
    const QImage raised = render(look);
    EXPECT_EQ(raised.pixel(2, 4), rgb(clSystemBase | 0x14));
    EXPECT_EQ(raised.pixel(2, 5), rgb(clSystemBase | 0x10));
    EXPECT_EQ(raised.pixel(2, 7), rgb(clSystemBase | 0x14));
    EXPECT_EQ(raised.pixel(2, 6), rgb(clWhite));
}

TEST(TavrelPanel, StripesLeaveRoomForTheCaption)
{
    TPanelLook look = plainLook(200, 16);
    look.BorderView = tvNoBorder;
    look.PanelType = ptHeader;
    look.PanelTypeColor = kGreen;
    look.Caption = QStringLiteral("Caption");
    const QImage img = render(look);
    EXPECT_EQ(img.pixel(2, 4), rgb(kGreen));
    // Only tested for not being a stripe, since the caption's own pixels may fall on this point.
    EXPECT_NE(img.pixel(100, 4), rgb(kGreen));
}

// Counts exact matches only. Smoothed edges of letters have mixed colours and are left out, so the
// tests ask for more than a few pixels rather than an exact number.
int countColour(const QImage &img, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

TEST(TavrelPanel, CaptionWithShadowAndOutline)
{
    TPanelLook look = plainLook(120, 30);
    // The border has to go, because its colours in plainLook are the red and green that later
    // stand for shadow and outline.
    look.BorderView = tvNoBorder;
    look.Caption = QStringLiteral("HHHH");
    look.Font.size = 14;
    look.Font.color = kNavy;
    EXPECT_GT(countColour(render(look), rgb(kNavy)), 10);
    EXPECT_EQ(countColour(render(look), rgb(kRed)), 0);

    look.OutShadowType = stShadow;
    look.OutShadowColor = kRed;
    EXPECT_GT(countColour(render(look), rgb(kRed)), 10);

    // The shadow is switched off again, so that the outline is tested by itself.
    look.OutShadowType = stNone;
    look.OutLineType = soOutline;
    look.OutLineColor = kGreen;
    EXPECT_GT(countColour(render(look), rgb(kGreen)), 10);
}

// Sums such as 10 + big or 20 - small do not fit an int, so the drawing has to limit widths and
// distances before it calculates with them. A huge width must act like one that fills the panel,
// and a negative one like no band at all. The huge bevel shows face in the middle because its hi
// and sh lines lie only at the band's edges.
TEST(TavrelPanel, WidthsAndDistancesBeyondThePanelDrawAsAtItsSize)
{
    constexpr int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    const QRgb face = rgb(clBtnFace);
    struct Case {
        TPanelBorderShape shape;
        int width;
        QRgb centre; // the middle pixel: the band fills the panel, or no band at all
    } cases[] = {
        {bsSingle, big, rgb(kRed)},
        {bsTop, big, rgb(kRed)},
        {bsBottom, big, rgb(kRed)},
        {bsLeft, big, rgb(kRed)},
        {bsRight, big, rgb(kRed)},
        {bsParallel, big, rgb(kRed)},
        {bsBevel, big, face},
        {bsSingle, small, rgb(clWhite)},
        {bsParallel, small, rgb(clWhite)},
        {bsBevel, small, rgb(clWhite)},
        {bsFramed, small, rgb(clWhite)},
    };
    for (const Case &c : cases) {
        TPanelLook look = plainLook(20, 12);
        look.BorderShape = c.shape;
        look.BevelWidth = c.width;
        const QImage img = render(look);
        ASSERT_EQ(img.size(), QSize(20, 12)) << c.shape;
        EXPECT_EQ(img.pixel(10, 6), c.centre) << c.shape << " " << c.width;
    }

    // Framed: the outer band takes the whole panel, so nothing of the inner one shows.
    TPanelLook framed = plainLook(20, 12);
    framed.BorderShape = bsFramed;
    framed.BevelInner = bvLowered;
    framed.BevelWidth = big;
    // The background is white, so a count of zero means that the band reached every pixel.
    EXPECT_EQ(countColour(render(framed), rgb(clWhite)), 0);

    // A header with its stripes pushed out and a caption with far shadows still draws its text.
    TPanelLook header = plainLook(120, 30);
    header.BorderView = tvNoBorder;
    header.PanelType = ptHeader;
    header.PanelTypeOffset = small;
    header.Caption = QStringLiteral("HHHH");
    header.Font.size = 14;
    header.Font.color = kNavy;
    header.OutShadowType = stShadow;
    header.OutShadowXDistance = big;
    header.OutShadowYDistance = small;
    header.OutLineType = soOutline;
    header.OutLineDistance = big;
    // The navy can be counted as text: plainLook also sets it as the dark gradient colour, but the
    // plain fill does not use that.
    EXPECT_GT(countColour(render(header), rgb(kNavy)), 10);
}

} // namespace
} // namespace zt
