/*
 * Checks colour mixing, the gradient patterns built on it, and the masks that limit where a fill
 * lands. A GradientField turns a pixel position into a share t, and the fill blends its two
 * colours by that share; the tests work out t by hand and get the expected colour from mix. Linear
 * patterns run from the first colour to the second, centred ones from the second colour in the
 * middle to the first at the edge. Shape, ring and tile tests then compare single pixels or count
 * lit ones.
 */
#include "controls/Blend.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zt {
namespace {

constexpr QRgb kA = 0xFFFFFFFF; // white
constexpr QRgb kB = 0xFF204080;

// Restates the blending rule apart from the tested code. It does not clamp, so t must lie in 0..1.
// Example: 255 and 32 at t = 0.5 give 143.5, which becomes 143.
int mixChannel(int c0, int c1, double t)
{
    return int(std::trunc(c0 * (1 - t) + c1 * t));
}

QRgb mix(QRgb c0, QRgb c1, double t)
{
    return qRgb(mixChannel(qRed(c0), qRed(c1), t), mixChannel(qGreen(c0), qGreen(c1), t),
        mixChannel(qBlue(c0), qBlue(c1), t));
}

// Passes kA as the first colour and kB as the second, so linear patterns are expected as mix(kA,
// kB, t) and centred ones as mix(kB, kA, t).
QImage gradient(int w, int h, int direction, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    img.fill(Qt::black);
    GradientFill(img, direction, FromQColor(QColor(kA)), FromQColor(QColor(kB)));
    return img;
}

TEST(Blend, MixesChannelsByTruncationAndClampsOutsideTheRange)
{
    // In the 0.25 case the channels go 10 to 20, 20 to 40 and 30 to 60, giving 12.5, 25 and 37.5,
    // so 0C, 19 and 25 in hex. Without clamping, 1.2 would give 306 or -51, neither of which fits
    // a channel.
    struct Case {
        QRgb c0, c1;
        double t;
        QRgb expected;
    } cases[] = {
        {0xFF000000, 0xFFFFFFFF, 0.0, 0xFF000000},
        {0xFF000000, 0xFFFFFFFF, 1.0, 0xFFFFFFFF},
        {0xFFFF0000, 0xFF000000, 0.5, 0xFF7F0000}, // 127.5 truncates
        {0xFF0A141E, 0xFF14283C, 0.25, 0xFF0C1925},
        {0xFF000000, 0xFFFFFFFF, 1.2, 0xFFFFFFFF}, // past the end: clamped, not wrapped
        {0xFFFFFFFF, 0xFF000000, 1.2, 0xFF000000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BlendRgb(c.c0, c.c1, c.t), c.expected) << c.t;
    EXPECT_EQ(BlendColor(clRed, clBlue, 0.5), RGBColor(127, 0, 127));
}

TEST(Blend, FieldGeometry)
{
    const GradientField f(100, 50, gdCircle);
    EXPECT_EQ(f.center(), QPoint(50, 25));
    EXPECT_EQ(f.maxDistance(), 56); // hypot(50, 25) = 55.9
    // The centre is (2, 2) and the far corner is taken at (5, 4), one past the last pixel, hence 3
    // and 2.
    EXPECT_EQ(GradientField(5, 4, gdCircle).maxDistance(), 4); // hypot(3, 2) = 3.6
    // A 2 x 2 area: the farthest corner is 1.41 away and rounds to 1, so the corner pixel
    // lies past t = 1; its colour is held at the light end instead of wrapping around.
    EXPECT_EQ(GradientField(2, 2, gdCircle).maxDistance(), 1);
    EXPECT_EQ(gradient(2, 2, gdCircle).pixel(0, 0), kA);
    // A one-pixel-high area divides by its zero half-height: t is 0, not a fault.
    EXPECT_EQ(GradientField(10, 1, gdHorizontal).t(3, 0), 0.0);
    EXPECT_EQ(GradientField(1, 10, gdVertical).t(0, 3), 0.0);
    // A direction number without a pattern also gives 0; (3, 3) is off centre, where the real
    // patterns give something else.
    EXPECT_EQ(GradientField(10, 10, 17).t(3, 3), 0.0);
}

TEST(Blend, LeftRightEndsExactlyAtTheFirstColourAndApproachesTheSecond)
{
    const QImage img = gradient(100, 3, gdLeftRight);
    EXPECT_EQ(img.pixel(0, 1), kA);
    // The share is x / width, not x / (width - 1), so the last column stops at 0.99 and the pure
    // second colour is not reached.
    EXPECT_EQ(img.pixel(99, 1), mix(kA, kB, 0.99));
    EXPECT_EQ(img.pixel(50, 2), mix(kA, kB, 0.5));
}

TEST(Blend, TopBottomRunsDownTheRows)
{
    const QImage img = gradient(3, 10, gdTopBottom);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(img.pixel(1, y), mix(kA, kB, y / 10.0)) << y;
}

TEST(Blend, CentredPatternsStartAtTheShadowInTheMiddle)
{
    // 11 x 7: centre (5, 3); farthest corner hypot(6, 4) = 7.2 -> 7.
    const QImage circle = gradient(11, 7, gdCircle);
    EXPECT_EQ(circle.pixel(5, 3), kB);
    EXPECT_EQ(circle.pixel(0, 3), mix(kB, kA, 5 / 7.0));
    // The corner is 5 columns and 3 rows from the centre: sqrt(25 + 9) = 5.83, divided by the
    // rounded distance 7.
    EXPECT_EQ(circle.pixel(0, 0), mix(kB, kA, std::sqrt(34.0) / 7));

    const QImage horizontal = gradient(11, 7, gdHorizontal);
    // Here the share depends on the row alone, so the whole middle row has the second colour.
    EXPECT_EQ(horizontal.pixel(0, 3), kB);
    EXPECT_EQ(horizontal.pixel(4, 0), kA);
    EXPECT_EQ(horizontal.pixel(4, 6), kA); // abs(6 - 3) / 3
    EXPECT_EQ(horizontal.pixel(4, 5), mix(kB, kA, 2 / 3.0));

    const QImage vertical = gradient(11, 7, gdVertical);
    EXPECT_EQ(vertical.pixel(5, 0), kB);
    EXPECT_EQ(vertical.pixel(0, 2), kA);
    // Half the width is 11 / 2 = 5 in whole numbers, so column 8 is 3 of 5 steps from the centre.
    EXPECT_EQ(vertical.pixel(8, 2), mix(kB, kA, 3 / 5.0));
}

TEST(Blend, PyramidShadesEachTriangleFromTheCentreToItsEdge)
{
    const QImage img = gradient(20, 10, gdSquare); // centre (10, 5)
    EXPECT_EQ(img.pixel(10, 5), kB);
    EXPECT_EQ(img.pixel(10, 0), kA); // middle of the top row
    EXPECT_EQ(img.pixel(0, 5), kA); // middle of the left column
    // Row 2 is 2 of the 5 rows down from the top edge, so the share is 1 - 0.4 = 0.6.
    EXPECT_EQ(img.pixel(10, 2), mix(kB, kA, 1 - 2 / 5.0));
    EXPECT_EQ(img.pixel(3, 5), mix(kB, kA, 1 - 3 / 10.0));
    // The right and bottom triangles reach only (W-1) and (H-1).
    EXPECT_EQ(img.pixel(19, 5), mix(kB, kA, 9 / 10.0));
    EXPECT_EQ(img.pixel(10, 9), mix(kB, kA, 4 / 5.0));

    const GradientField f(20, 10, gdSquare);
    // To the right the share is (15 - 10) / 10, below the centre it is (7 - 5) / 5.
    EXPECT_DOUBLE_EQ(f.pyramid(15, 5), 0.5);
    EXPECT_DOUBLE_EQ(f.pyramid(10, 7), 0.4);
}

TEST(Blend, TwentyFourBitImagesGetTheSameColours)
{
    // Relies on the direction constants being consecutive, with gdLeftRight first and gdSquare
    // last.
    for (int direction = gdLeftRight; direction <= gdSquare; ++direction) {
        const QImage a = gradient(17, 9, direction);
        // 17 pixels of 3 bytes make 51, and QImage pads each row to 52, so a fill that ignores the
        // row stride would drift.
        const QImage b = gradient(17, 9, direction, QImage::Format_RGB888);
        // QImage compares formats as well as pixels, so both sides must be in the same one.
        EXPECT_EQ(a, b.convertToFormat(QImage::Format_RGB32)) << direction;
    }
}

TEST(Blend, AreaMaskLeavesOutsidePixelsAlone)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::green);
    QImage area(10, 10, QImage::Format_Grayscale8);
    area.fill(0);
    area.setPixel(4, 4, qRgb(255, 255, 255));
    const QPoint centre = GradientFill(img, gdCircle, clWhite, clBlack, &area);
    // The returned centre is that of the whole image, 10 / 2 each way, not of the masked pixel.
    EXPECT_EQ(centre, QPoint(5, 5));
    EXPECT_EQ(img.pixel(0, 0), QColor(Qt::green).rgb());
    // Any mix of white and black is a grey, so it differs from green whatever the share.
    EXPECT_NE(img.pixel(4, 4), QColor(Qt::green).rgb());
}

TEST(Blend, MatchingFillShadesTheLightShapeAndKeysTheRest)
{
    constexpr QRgb key = 0xFF101010;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    FillShape(img, QRect(2, 2, 4, 4), 0, 0, qRgb(255, 255, 255));
    GradientFillMatching(img, gdTopBottom, clWhite, clBlack, key);
    // Unlike a fill with an area mask, this one overwrites the pixels outside the shape, here
    // blue, with the key.
    EXPECT_EQ(img.pixel(0, 0), key);
    EXPECT_EQ(img.pixel(7, 3), key);
    // The share counts rows of the whole image, not of the shape: row 2 gives 2 / 8 although the
    // shape starts there.
    EXPECT_EQ(img.pixel(3, 2), mix(0xFFFFFFFF, 0xFF000000, 2 / 8.0));
    EXPECT_EQ(img.pixel(3, 5), mix(0xFFFFFFFF, 0xFF000000, 5 / 8.0));
}

TEST(Blend, ShapesRoundTheirCorners)
{
    const auto in = [](const QImage &m, int x, int y) { return qGray(m.pixel(x, y)) != 0; };
    const QImage rect = ShapeMask({10, 10}, QRect(0, 0, 10, 10), 0, 0);
    EXPECT_TRUE(in(rect, 0, 0));
    EXPECT_TRUE(in(rect, 9, 9));

    // The last two arguments are the full width and height of the corner ellipse, so 4 means a
    // radius of 2; passing the rectangle's own size, as below, yields an ellipse.
    const QImage round = ShapeMask({10, 10}, QRect(0, 0, 10, 10), 4, 4);
    EXPECT_FALSE(in(round, 0, 0));
    EXPECT_FALSE(in(round, 9, 0));
    EXPECT_FALSE(in(round, 0, 9));
    EXPECT_FALSE(in(round, 9, 9));
    EXPECT_TRUE(in(round, 1, 1));
    EXPECT_TRUE(in(round, 0, 2));
    EXPECT_TRUE(in(round, 5, 0));

    const QImage ellipse = ShapeMask({20, 10}, QRect(0, 0, 20, 10), 20, 10);
    EXPECT_FALSE(in(ellipse, 1, 1));
    EXPECT_TRUE(in(ellipse, 10, 0));
    EXPECT_TRUE(in(ellipse, 0, 5));
    EXPECT_TRUE(in(ellipse, 19, 5));
    EXPECT_FALSE(in(ellipse, 18, 9));

    // Rectangles reaching past the image are cut at its edge.
    const QImage cut = ShapeMask({4, 4}, QRect(-2, -2, 10, 10), 0, 0);
    EXPECT_TRUE(in(cut, 0, 0));
}

TEST(Blend, RingIsAsWideAsAsked)
{
    const auto in = [](const QImage &m, int x, int y) { return qGray(m.pixel(x, y)) != 0; };
    struct Case {
        int width;
        int insideAt; // first inset that is not ring
    } cases[] = {{1, 1}, {2, 2}, {3, 3}};
    for (const Case &c : cases) {
        const QImage ring = RingMask({12, 12}, QRect(0, 0, 12, 12), 0, 0, c.width);
        // Width 3 must light insets 0, 1 and 2 on the left, right and top, and leave inset 3 dark.
        for (int k = 0; k < c.insideAt; ++k) {
            EXPECT_TRUE(in(ring, k, 6)) << c.width << " " << k;
            EXPECT_TRUE(in(ring, 11 - k, 6)) << c.width << " " << k;
            EXPECT_TRUE(in(ring, 6, k)) << c.width << " " << k;
        }
        EXPECT_FALSE(in(ring, c.insideAt, 6)) << c.width;
        EXPECT_FALSE(in(ring, 6, 11 - c.insideAt)) << c.width;
    }
    const QImage none = RingMask({12, 12}, QRect(0, 0, 12, 12), 0, 0, 0);
    EXPECT_FALSE(in(none, 0, 0)); // width 0 draws no ring
    // A rounded ring leaves the corner outside the shape.
    const QImage round = RingMask({12, 12}, QRect(0, 0, 12, 12), 6, 6, 1);
    EXPECT_FALSE(in(round, 0, 0));
    EXPECT_TRUE(in(round, 6, 0));
    EXPECT_FALSE(in(round, 6, 6));
}

TEST(Blend, PixelAccessAndRingsStayInsideTheImage)
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::white);
    // QImage shares its data until one side is written to, so this copy keeps the white pixels
    // even if img changes.
    const QImage before = img;
    for (const QPoint p : {QPoint(-1, 0), QPoint(4, 0), QPoint(0, 3), QPoint(0, -1),
             QPoint(std::numeric_limits<int>::max(), std::numeric_limits<int>::min())}) {
        SetPixelRgb(img, p.x(), p.y(), qRgb(255, 0, 0));
        // Reading outside gives opaque black, which cannot be mistaken for a pixel of the white
        // image.
        EXPECT_EQ(PixelRgb(img, p.x(), p.y()), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(img, before);

    // A ring wider than the shape is the whole shape; a negative width is no ring.
    const auto lit = [](const QImage &m) {
        int n = 0;
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x)
                n += qGray(m.pixel(x, y)) != 0;
        return n;
    };
    // The extreme widths would overflow if they were doubled or added to a coordinate unchecked;
    // 120 is the full 12 * 10 area.
    EXPECT_EQ(lit(RingMask({12, 10}, QRect(0, 0, 12, 10), 0, 0, std::numeric_limits<int>::max())), 120);
    EXPECT_EQ(lit(RingMask({12, 10}, QRect(0, 0, 12, 10), 4, 4, std::numeric_limits<int>::min())), 0);
    // The lower bound matches the image's width of 4; values already in range pass unchanged.
    EXPECT_EQ(ClampToImage(std::numeric_limits<int>::min(), img), -4);
    EXPECT_EQ(ClampToImage(2, img), 2);
}

TEST(Blend, TilesRepeatFromTheTopLeftCorner)
{
    QImage tile(2, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            tile.setPixel(x, y, qRgb(x * 100, y * 50, 7));
    // Neither 5 nor 7 is a multiple of the tile's side, so the last column and row must come from
    // cut tiles: pixel (4, 6) is tile pixel (0, 0).
    const QImage out = TileImage(tile, {5, 7});
    ASSERT_EQ(out.size(), QSize(5, 7));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(out.pixel(x, y), tile.pixel(x % 2, y % 3)) << x << "," << y;
    // A null tile or an empty target size yields a null image.
    EXPECT_TRUE(TileImage(QImage(), {5, 7}).isNull());
    EXPECT_TRUE(TileImage(tile, {0, 7}).isNull());
}

} // namespace
} // namespace zt
