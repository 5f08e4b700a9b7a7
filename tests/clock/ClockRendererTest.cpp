#include "clock/ClockRenderer.h"
#include "support/Fakes.h"

#include <QFontMetrics>
#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

using namespace zt;

namespace {

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kGreen = RGBColor(0, 200, 0);
constexpr TColor kBlue = RGBColor(0, 0, 255);
constexpr TColor kBlack = RGBColor(0, 0, 0);

QRgb rgb(TColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A renderer that paints only when told, at a chosen moment. Its analog face starts with
// nothing on the dial: every hand has tail place 0 and border width 0, which draws nothing.
class Renderer : public ::testing::Test {
protected:
    Renderer() { clock.timer().stop(); }

    void analog(int w, int h)
    {
        clock.setAppearance(TClockAppearance::Analog);
        clock.setWidth(w);
        clock.setHeight(h);
    }
    void gradient(GradientDirection d, TColor light, TColor shadow)
    {
        clock.Background().Kind = TBackgroundKind::Gradient;
        clock.Background().Direction = d;
        clock.Background().ColorLight = light;
        clock.Background().ColorShadow = shadow;
    }
    void border(TBorderKind kind, TBorderShape shape, int width)
    {
        clock.Border().Kind = kind;
        clock.Border().Shape = shape;
        clock.Border().Width = width;
        clock.Border().ColorLight = kRed;
        clock.Border().ColorShadow = kBlue;
    }
    void paint(int hour = 10, int minute = 8, int second = 30)
    {
        clock.setRebuild();
        clock.paintAt(QDateTime(QDate(2010, 6, 7), QTime(hour, minute, second)));
    }
    QRgb px(int x, int y) const { return clock.face().pixel(x, y); }
    int count(QRgb color) const
    {
        int n = 0;
        for (int y = 0; y < clock.face().height(); ++y)
            for (int x = 0; x < clock.face().width(); ++x)
                n += px(x, y) == color;
        return n;
    }

    TTavrelGrfxClock clock;
};

TEST_F(Renderer, StartsWithTheDocumentedValues)
{
    EXPECT_EQ(clock.CInfo(), QStringLiteral("tt"));
    EXPECT_EQ(clock.Font().color, clMaroon);
    EXPECT_EQ(clock.Width(), 1);
    EXPECT_TRUE(clock.rebuildPending());
    EXPECT_EQ(clock.Border().ColorLight, clBtnHighlight);
    EXPECT_EQ(clock.Background().Direction, gdTopBottom);
    EXPECT_EQ(clock.Text().LineColor, 0xFF0000u);
    EXPECT_EQ(clock.Text().ShadowXDistance, 2);
}

TEST_F(Renderer, NoBackgroundAndNoBorderLeaveTheFaceSeeThrough)
{
    analog(12, 9);
    paint();
    EXPECT_EQ(clock.face().size(), QSize(12, 9));
    EXPECT_EQ(count(kClockKeyColor), 12 * 9);
    const QImage alpha = clock.faceWithAlpha();
    EXPECT_EQ(qAlpha(alpha.pixel(3, 3)), 0);
}

TEST_F(Renderer, GradientsAtExactPixels)
{
    const TColor light = RGBColor(200, 100, 0), shadow = RGBColor(0, 100, 200);
    struct Case {
        GradientDirection direction;
        QPoint at;
        QRgb expected;
    };
    const Case cases[] = {
        {gdLeftRight, {0, 3}, qRgb(200, 100, 0)},
        {gdLeftRight, {5, 0}, qRgb(100, 100, 100)},
        {gdTopBottom, {7, 0}, qRgb(200, 100, 0)},
        {gdTopBottom, {0, 4}, qRgb(100, 100, 100)},
        {gdCircle, {5, 4}, qRgb(0, 100, 200)},
        {gdHorizontal, {9, 4}, qRgb(0, 100, 200)},
        {gdHorizontal, {2, 0}, qRgb(200, 100, 0)},
        {gdVertical, {5, 7}, qRgb(0, 100, 200)},
        {gdVertical, {0, 2}, qRgb(200, 100, 0)},
        {gdSquare, {5, 4}, qRgb(0, 100, 200)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.direction));
        analog(10, 8);
        gradient(c.direction, light, shadow);
        paint();
        EXPECT_EQ(px(c.at.x(), c.at.y()), c.expected) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(clock.Background().GradientX, 5);
        EXPECT_EQ(clock.Background().GradientY, 4);
    }
}

TEST_F(Renderer, SolidColourOfTheKeyShowsAsAHole)
{
    analog(8, 8);
    gradient(gdTopBottom, kClockKeyTColor, kClockKeyTColor);
    paint();
    EXPECT_EQ(count(kClockKeyColor), 64);
}

TEST_F(Renderer, GradientOverACircleIsSeeThroughOutside)
{
    analog(20, 20);
    gradient(gdCircle, RGBColor(250, 250, 250), RGBColor(0, 0, 200));
    border(TBorderKind::Circle, TBorderShape::Single, 1);
    paint();
    EXPECT_EQ(px(0, 0), kClockKeyColor);
    EXPECT_EQ(px(19, 19), kClockKeyColor);
    EXPECT_EQ(px(10, 0), rgb(kRed)); // the ring
    EXPECT_EQ(px(10, 10), qRgb(0, 0, 200));
    const QImage alpha = clock.faceWithAlpha();
    EXPECT_EQ(alpha.pixel(0, 0), 0u);
    EXPECT_EQ(alpha.pixel(10, 10), qRgba(0, 0, 200, 255));

    // Smoothed, the ring fades out over its outer pixels, which turn partly transparent, and
    // into the ground over its inner ones, which mix its red into the grey gradient.
    clock.setAntialiased(true);
    paint();
    int partial = 0, mixed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const QRgb c = px(x, y);
            partial += qAlpha(c) > 0 && qAlpha(c) < 255;
            mixed += qAlpha(c) == 255 && qRed(c) > qGreen(c) && qGreen(c) > 0;
        }
    EXPECT_GT(partial, 8);
    EXPECT_GT(mixed, 8);
    EXPECT_EQ(px(0, 0), 0u);
    EXPECT_EQ(px(10, 10), qRgba(0, 0, 200, 255));
}

TEST_F(Renderer, BorderShapesLeaveBandsOnTheirSides)
{
    struct Case {
        TBorderShape shape;
        bool top, bottom, left, right;
    };
    const Case cases[] = {
        {TBorderShape::Single, true, true, true, true},
        {TBorderShape::Top, true, false, false, false},
        {TBorderShape::Bottom, false, true, false, false},
        {TBorderShape::Left, false, false, true, false},
        {TBorderShape::Right, false, false, false, true},
        {TBorderShape::VerticalParallel, true, true, false, false},
        {TBorderShape::HorizontalParallel, false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.shape));
        analog(12, 10);
        border(TBorderKind::Rectangle, c.shape, 2);
        paint();
        const auto band = [&](bool on) { return on ? rgb(kRed) : kClockKeyColor; };
        EXPECT_EQ(px(6, 1), band(c.top));
        EXPECT_EQ(px(6, 8), band(c.bottom));
        EXPECT_EQ(px(1, 5), band(c.left));
        EXPECT_EQ(px(10, 5), band(c.right));
        EXPECT_EQ(px(6, 2), kClockKeyColor); // two pixels wide
        EXPECT_EQ(px(2, 5), kClockKeyColor);
        EXPECT_EQ(px(6, 5), kClockKeyColor);
    }
}

TEST_F(Renderer, FrameBevelDrawsTwoBands)
{
    analog(10, 8);
    border(TBorderKind::Rectangle, TBorderShape::FrameBevel, 1);
    clock.Border().Bevel = TBevelKind::Raised;
    paint();
    EXPECT_EQ(px(0, 0), rgb(kRed)); // first band: light top-left
    EXPECT_EQ(px(9, 7), rgb(kBlue)); // shadow bottom-right
    EXPECT_EQ(px(9, 0), rgb(kBlue)); // the right edge owns the top-right corner
    EXPECT_EQ(px(1, 1), rgb(kBlue)); // second band: shadow over light
    EXPECT_EQ(px(8, 6), rgb(kRed));
    EXPECT_EQ(px(4, 4), kClockKeyColor);

    clock.Border().Bevel = TBevelKind::Lowered;
    paint();
    EXPECT_EQ(px(0, 0), rgb(kBlue));
    EXPECT_EQ(px(1, 1), rgb(kRed));

    // A frame bevel needs square corners: with a round kind nothing remains.
    clock.Border().Kind = TBorderKind::Round;
    clock.Border().XRound = clock.Border().YRound = 4;
    paint();
    EXPECT_EQ(count(kClockKeyColor), 80);
}

TEST_F(Renderer, RoundCornersCutTheGradient)
{
    analog(30, 20);
    gradient(gdLeftRight, RGBColor(100, 100, 100), RGBColor(100, 100, 100));
    border(TBorderKind::Round, TBorderShape::Single, 1);
    clock.Border().XRound = clock.Border().YRound = 10;
    paint();
    EXPECT_EQ(px(0, 0), kClockKeyColor);
    EXPECT_EQ(px(15, 0), rgb(kRed));
    EXPECT_EQ(px(15, 10), qRgb(100, 100, 100));
}

TEST_F(Renderer, PictureModes)
{
    // A 2x2 picture whose top-left colour (magenta) becomes see-through.
    QImage pic(2, 2, QImage::Format_RGB32);
    pic.setPixel(0, 0, qRgb(255, 0, 255));
    pic.setPixel(1, 0, qRgb(0, 0, 255));
    pic.setPixel(0, 1, qRgb(0, 255, 0));
    pic.setPixel(1, 1, qRgb(255, 0, 0));
    analog(5, 4);
    clock.Background().Kind = TBackgroundKind::Image;
    clock.setPicture(pic);

    clock.setPictureMode(TPictureMode::Center); // at ((5-2) div 2, (4-2) div 2) = (1, 1)
    paint();
    EXPECT_EQ(px(1, 1), kClockKeyColor);
    EXPECT_EQ(px(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(px(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(px(0, 0), kClockKeyColor);

    clock.setPictureMode(TPictureMode::Tile);
    paint();
    EXPECT_EQ(px(3, 0), qRgb(0, 0, 255));
    EXPECT_EQ(px(4, 3), qRgb(0, 255, 0)); // the third column of tiles is cut at the edge
    EXPECT_EQ(px(2, 2), kClockKeyColor);

    clock.setPictureMode(TPictureMode::Stretch);
    analog(4, 4);
    paint();
    EXPECT_EQ(px(3, 0), qRgb(0, 0, 255));
    EXPECT_EQ(px(0, 3), qRgb(0, 255, 0));
    EXPECT_EQ(px(1, 1), kClockKeyColor);
}

TEST_F(Renderer, DrawTransparentSkipsOnlyTheGivenColour)
{
    QImage canvas(3, 1, QImage::Format_RGB32);
    canvas.fill(qRgb(1, 2, 3));
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(9, 9, 9));
    src.setPixel(1, 0, qRgb(7, 7, 7));
    TTavrelGrfxClock::DrawTransparent(canvas, 1, 0, src, RGBColor(9, 9, 9));
    EXPECT_EQ(canvas.pixel(1, 0), qRgb(1, 2, 3));
    EXPECT_EQ(canvas.pixel(2, 0), qRgb(7, 7, 7));
    TTavrelGrfxClock::DrawTransparent(canvas, -1, 0, src, clNone);
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(7, 7, 7));
}

class AnalogHands : public Renderer {
protected:
    AnalogHands()
    {
        analog(101, 101);
        TTavrelGrfxClockAnalog &a = clock.AnalogClock();
        a.HrsLength = 80, a.HrsBorderColor = kRed, a.HrsBrdWidth = 1;
        a.MinLength = 80, a.MinBorderColor = kGreen, a.MinBrdWidth = 1;
    }
};

TEST_F(AnalogHands, LinesPointAtTheHourAndMinute)
{
    // Tips (90, 49) and (49, 10): sin 2pi and cos 3pi/2 are a hair below zero, which Trunc
    // turns into one pixel less. Checked where the line passes close to a pixel centre.
    paint(3, 0, 0); // hour hand to the right, minute hand up
    EXPECT_EQ(px(80, 49), rgb(kRed));
    EXPECT_EQ(px(88, 49), rgb(kRed));
    EXPECT_EQ(px(49, 20), rgb(kGreen));
    EXPECT_EQ(px(49, 15), rgb(kGreen));
    EXPECT_EQ(px(30, 50), kClockKeyColor);
    EXPECT_EQ(px(50, 70), kClockKeyColor);

    paint(21, 30, 0); // 9:30: the hour hand halfway between 9 and 10, the minute hand down
    EXPECT_EQ(px(50, 70), rgb(kGreen));
    EXPECT_EQ(px(60, 50), kClockKeyColor);
    EXPECT_EQ(px(30, 44), rgb(kRed));
}

TEST_F(AnalogHands, ShadowsAreDrawnBelowTheHands)
{
    clock.Text().ShadowType = 1;
    clock.Text().ShadowColor = kBlue;
    clock.Text().ShadowXDistance = 0;
    clock.Text().ShadowYDistance = 3;
    paint(3, 0, 0);
    EXPECT_EQ(px(80, 52), rgb(kBlue));
    EXPECT_EQ(px(80, 49), rgb(kRed));
}

TEST_F(AnalogHands, TailPlaceOneIsSquareToTheHandAtSix)
{
    TTavrelGrfxClockAnalog &a = clock.AnalogClock();
    a.HrsTailPlace = 1, a.HrsTailWidth = 5, a.HrsBkg = true, a.HrsFillColor = kRed;
    a.MinLength = 0;
    paint(6, 0, 0);
    // The kite (50,50) (45,50) (50,90) (55,49) points down from the centre.
    EXPECT_EQ(px(50, 60), rgb(kRed));
    EXPECT_EQ(px(48, 55), rgb(kRed));
    EXPECT_EQ(px(53, 55), rgb(kRed));
    EXPECT_EQ(px(40, 55), kClockKeyColor);
    EXPECT_EQ(px(50, 45), kClockKeyColor);
}

TEST_F(AnalogHands, InvisibleWithoutBorderOnALine)
{
    clock.AnalogClock().HrsBrdWidth = 0;
    clock.AnalogClock().MinBrdWidth = 0;
    paint(3, 0, 0);
    EXPECT_EQ(count(kClockKeyColor), 101 * 101);
}

// The second hand alone, a one-pixel line at ten seconds. Over a solid ground, smooth edges
// blend its colour into the ground and over nothing they are partly transparent; hard edges
// use only the hand's colour and the ground's.
TEST_F(AnalogHands, SecondHandEdgesAreSmoothOnlyWhenAntialiased)
{
    TTavrelGrfxClockAnalog &a = clock.AnalogClock();
    a.HrsBrdWidth = a.MinBrdWidth = 0;
    a.ShowSeconds = true, a.SecLength = 90, a.SecBorderColor = kRed, a.SecBrdWidth = 1;
    gradient(gdTopBottom, kBlack, kBlack); // the one gradient without rounding steps
    for (const bool smooth : {false, true})
        for (const bool ground : {false, true}) {
            SCOPED_TRACE(testing::Message() << "smooth " << smooth << ", ground " << ground);
            clock.Background().Kind = ground ? TBackgroundKind::Gradient : TBackgroundKind::None;
            clock.setAntialiased(smooth);
            paint(3, 0, 10);
            const QImage face = clock.faceWithAlpha();
            QSet<QRgb> seen;
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x)
                    seen << face.pixel(x, y);
            const QSet<QRgb> hard {rgb(kRed), ground ? rgb(kBlack) : 0u};
            if (smooth)
                EXPECT_GT(seen.size(), 10);
            else
                EXPECT_EQ(seen, hard);
            EXPECT_EQ(seen.contains(0u), !ground);
        }
}

TEST_F(Renderer, HourMarksAndMinuteDots)
{
    analog(100, 100);
    TTavrelGrfxClockAnalog &a = clock.AnalogClock();
    a.ShowDots = true, a.DotType = dtRect, a.DotSize = 4, a.DotColor = kRed;
    paint();
    // Mark 60 (three o'clock): R = (100 - 2) div 2 - 2 = 47, centre (97, 49), box (95, 47)..(102, 54).
    EXPECT_EQ(px(95, 47), rgb(kRed));
    EXPECT_EQ(px(94, 47), kClockKeyColor);
    // Mark 15 at the bottom: centre (50, 97).
    EXPECT_EQ(px(50, 96), rgb(kRed));
    // Minute dot 2 sits on radius 47 at 12 degrees.
    EXPECT_EQ(px(95, 59), rgb(kRed));

    // On a wide face the dial is moved right by half the difference.
    analog(120, 100);
    paint();
    EXPECT_EQ(px(105, 47), rgb(kRed));
    EXPECT_EQ(px(104, 47), kClockKeyColor);
}

TEST_F(Renderer, DigitalFaceSizing)
{
    clock.setCInfo(QStringLiteral("hh:nn:ss"));
    clock.setFont(TFontSpec {QStringLiteral("DejaVu Sans"), 12, kRed});
    clock.Border().Width = 3;
    clock.Text().OffsetX = 6;
    clock.Text().OffsetY = 2;
    paint(11, 11, 11);
    const QFont f = clock.Font().toQFont();
    const QFontMetrics fm(f, &clock.face());
    const QSize kerned(
        fm.horizontalAdvance(QStringLiteral("11:11:11")) * 11 / 10 + 6 + 6, fm.height() + 6 + 2);
    EXPECT_EQ(clock.face().size(), kerned);
    EXPECT_EQ(QSize(clock.Width(), clock.Height()), kerned);

    // Wider digits, same count: the face keeps its size.
    int resized = 0;
    QObject::connect(&clock, &TTavrelGrfxClock::faceSizeChanged, [&] { ++resized; });
    clock.paintAt(QDateTime(QDate(2010, 6, 7), QTime(0, 0, 0)));
    EXPECT_EQ(clock.face().size(), kerned);
    EXPECT_EQ(resized, 0);

    clock.setKernel(false);
    paint();
    EXPECT_EQ(clock.face().width(), fm.horizontalAdvance(QLatin1Char('W')) * 8 + 12);

    // More characters resize the face at once.
    clock.setCInfo(QStringLiteral("hh:nn:ss:zzz"));
    clock.paintAt(QDateTime(QDate(2010, 6, 7), QTime(0, 0, 0)));
    EXPECT_EQ(clock.face().width(), fm.horizontalAdvance(QLatin1Char('W')) * 12 + 12);
    EXPECT_EQ(resized, 2);

    // Picture bounds: a picture background gives its size to the face.
    clock.Background().Kind = TBackgroundKind::Image;
    clock.setPictureBounds(true);
    clock.setPicture(QImage(40, 30, QImage::Format_RGB32));
    paint();
    EXPECT_EQ(clock.face().size(), QSize(40, 30));
}

TEST_F(Renderer, DigitalTextInTheKeyColourIsSeeThrough)
{
    clock.setCInfo(QStringLiteral("|#101010hh:nn|"));
    clock.setFont(TFontSpec {QStringLiteral("DejaVu Sans"), 20, kRed, true});
    gradient(gdTopBottom, kGreen, kGreen);
    paint();
    EXPECT_GT(count(kClockKeyColor), 20);
    EXPECT_EQ(px(0, 0), rgb(kGreen));

    clock.setAntialiased(true);
    paint();
    EXPECT_GT(count(0u), 20);
    EXPECT_EQ(px(0, 0), rgb(kGreen));
}

// The window's shape is rebuilt only when the see-through pixels move: over an opaque ground
// never after the first face, with text cut as holes or over a see-through ground each second.
TEST_F(Renderer, DigitalOutlineChangesOnlyWhereTheTextCutsOrShowsThrough)
{
    const struct {
        const char *format;
        bool ground;
        bool changesEachSecond;
    } cases[] = {
        {"|hh:nn:ss|", true, false},
        {"|#101010hh:nn:ss|", true, true},
        {"|hh:nn:ss|", false, true},
    };
    for (const auto &c : cases) {
        clock.setCInfo(QString::fromLatin1(c.format));
        clock.setFont(TFontSpec {QStringLiteral("DejaVu Sans"), 20, kRed, true});
        clock.Background().Kind = c.ground ? TBackgroundKind::Gradient : TBackgroundKind::None;
        clock.Background().ColorLight = clock.Background().ColorShadow = kGreen;
        paint(10, 8, 30);
        EXPECT_TRUE(clock.shapeChanged()) << c.format;
        clock.paintAt(QDateTime(QDate(2010, 6, 7), QTime(10, 8, 31)));
        EXPECT_EQ(clock.shapeChanged(), c.changesEachSecond) << c.format << c.ground;
        clock.paintAt(QDateTime(QDate(2010, 6, 7), QTime(10, 8, 31)));
        EXPECT_FALSE(clock.shapeChanged()) << c.format << c.ground;
    }
}

TEST_F(Renderer, SmoothingSwitchedBetweenPaintsReachesTheDigitalFace)
{
    paint();
    for (const bool smooth : {true, false}) {
        clock.setAntialiased(smooth);
        clock.BuildLayers(); // takes the pending rebuild before the paint sees it
        clock.paintAt(QDateTime(QDate(2010, 6, 7), QTime(10, 8, 31)));
        EXPECT_EQ(clock.face().hasAlphaChannel(), smooth);
    }
}

TEST_F(Renderer, FieldsBeyondTheLargestCanvasAreBoundedBeforeTheyAreDrawn)
{
    constexpr int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    analog(big, 12);
    border(TBorderKind::Rectangle, TBorderShape::FrameBevel, big);
    gradient(gdCircle, kGreen, kBlue);
    paint();
    EXPECT_EQ(clock.face().size(), QSize(kMaxCanvasSize, 12));
    EXPECT_EQ(clock.Border().Width, kMaxCanvasSize / 2);
    // The two bevel bands meet in the middle: nothing of the inside is left see-through.
    EXPECT_EQ(px(0, 0), rgb(kBlue));
    EXPECT_EQ(px(2000, 5), rgb(kBlue));
    EXPECT_EQ(px(2000, 6), rgb(kRed));
    EXPECT_EQ(count(kClockKeyColor), 0);

    clock.Text().ShadowType = 1;
    clock.Text().ShadowXDistance = big;
    clock.Text().ShadowYDistance = small;
    TTavrelGrfxClockAnalog &a = clock.AnalogClock();
    a.ShowDots = a.ShowNumbers = a.ShowSeconds = true;
    a.DotSize = big;
    a.DotOffset = small;
    a.NubmerOffset = big;
    a.DialOffsetX = small;
    a.HrsLength = a.MinLength = 255;
    a.HrsTailPlace = 2;
    a.HrsBrdWidth = big;
    paint();
    EXPECT_EQ(clock.face().size(), QSize(kMaxCanvasSize, 12));
    EXPECT_EQ(clock.Text().ShadowYDistance, -kMaxCanvasSize);
    EXPECT_EQ(clock.AnalogClock().DotSize, kMaxCanvasSize);
    EXPECT_EQ(clock.AnalogClock().HrsBrdWidth, kMaxCanvasSize);

    // The digital face grows with its border and offsets, up to the largest canvas.
    clock.setAppearance(TClockAppearance::Digital);
    clock.Border().Width = 3;
    clock.Text().OffsetX = big;
    clock.Text().OffsetY = small;
    paint();
    EXPECT_EQ(clock.face().size(), QSize(kMaxCanvasSize, 1));
}

// The window showing the clock bounds the face by its screen: no canvas, border, offset or
// mark makes it larger, and every length is kept within it.
TEST_F(Renderer, TheLargestFaceBoundsEverySize)
{
    constexpr int big = std::numeric_limits<int>::max();
    clock.setLargestFace(QSize(800, 600));
    const struct {
        const char *what;
        bool analog;
        TBorderShape shape;
        int border, offset;
        QSize face;
    } cases[] = {
        {"an analog canvas of the largest size", true, TBorderShape::Single, 1, 0, {600, 600}},
        {"an analog face with the widest bevel", true, TBorderShape::FrameBevel, big, 0, {600, 600}},
        {"a digital face with the widest bevel", false, TBorderShape::FrameBevel, big, 0, {800, 600}},
        {"a digital face with the widest offsets", false, TBorderShape::Single, 1, big, {800, 600}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clock.setAppearance(c.analog ? TClockAppearance::Analog : TClockAppearance::Digital);
        clock.setWidth(kMaxCanvasSize);
        clock.setHeight(kMaxCanvasSize);
        border(TBorderKind::Rectangle, c.shape, c.border);
        clock.Text().OffsetX = clock.Text().OffsetY = c.offset;
        TTavrelGrfxClockAnalog &a = clock.AnalogClock();
        a.ShowDots = a.ShowSeconds = true;
        a.DotSize = a.HrsBrdWidth = a.MinBrdWidth = big;
        gradient(gdCircle, kGreen, kBlue);
        paint();
        EXPECT_EQ(clock.face().size(), c.face);
        EXPECT_LE(clock.Border().Width, 400);
        EXPECT_LE(clock.Text().OffsetX, 800);
        EXPECT_LE(clock.AnalogClock().DotSize, 800);
        EXPECT_LE(clock.AnalogClock().HrsBrdWidth, 800);
    }
    // The analog canvas keeps its proportions; a larger screen lets the face grow again, up to
    // the largest canvas.
    clock.setLargestFace(QSize(100000, 5000));
    EXPECT_EQ(clock.largestFace(), QSize(kMaxCanvasSize, kMaxCanvasSize));
    clock.setLargestFace(QSize(1000, 700));
    analog(4000, 1000);
    paint();
    EXPECT_EQ(clock.face().size(), QSize(1000, 250));
    analog(300, 200);
    paint();
    EXPECT_EQ(clock.face().size(), QSize(300, 200));
}

TEST_F(Renderer, ChangesThatForceANewLayout)
{
    paint();
    EXPECT_FALSE(clock.rebuildPending());
    clock.setCInfo(QStringLiteral("tt"));
    EXPECT_FALSE(clock.rebuildPending());
    clock.setCInfo(QStringLiteral("hh"));
    EXPECT_TRUE(clock.rebuildPending());
    paint();
    clock.setAppearance(TClockAppearance::Digital);
    EXPECT_FALSE(clock.rebuildPending());
    clock.setBorder(clock.Border());
    EXPECT_TRUE(clock.rebuildPending());
}

} // namespace

TEST(RendererTimer, NextTickJustPastTheTurnOfTheSecond)
{
    const struct {
        QDateTime at;
        int interval;
    } cases[] = {
        {QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 0)), 1003},
        {QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 1)), 1002},
        {QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 3)), 1000},
        {QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 500)), 503},
        {QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 997)), 6},
        {QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 999)), 4},
        // Before the epoch the milliseconds count backwards from it.
        {QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 250), Qt::UTC), 753},
        {QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 250), QTimeZone(5 * 3600 + 45 * 60)), 753},
    };
    for (const auto &c : cases) {
        test::FakeClock now(c.at);
        EXPECT_EQ(msToNextSecond(c.at), c.interval) << c.at.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(msToNextSecond(), c.interval) << c.at.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST(RendererTimer, ReArmedFromTheClockEveryTickWithoutDrift)
{
    test::FakeClock now(QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 437)));
    TTavrelGrfxClock clock;
    EXPECT_TRUE(clock.timer().isSingleShot());
    EXPECT_EQ(clock.timer().timerType(), Qt::PreciseTimer);
    EXPECT_EQ(clock.timer().interval(), 566);

    // Each tick lands a little late and takes a while to paint; the next one still comes
    // just past the next turn, a second later, however long it runs.
    QDateTime shown = now.now();
    for (int i = 0; i < 500; ++i) {
        now.set(now.now().addMSecs(clock.timer().interval() + i % 7));
        ASSERT_EQ(now.now().time().second(), shown.addSecs(1).time().second()) << i;
        ASSERT_LE(now.now().time().msec(), 10) << i;
        shown = now.now();
        now.set(now.now().addMSecs(i % 13));
        QMetaObject::invokeMethod(&clock.timer(), "timeout", Qt::DirectConnection);
        ASSERT_TRUE(clock.timer().isActive());
        EXPECT_EQ(clock.AnalogClock().Second, shown.time().second());
    }
}
