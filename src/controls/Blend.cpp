/*
 * Mixes colours along gradient patterns and paints them, and rectangles with elliptic corners,
 * into images and 8-bit masks. GradientField turns a pixel position into a mix factor t, and the
 * two gradient fills walk the image through forEachPixel, asking the field for t and blending two
 * colours with it. Shape answers whether a pixel lies inside a rounded rectangle; plain shapes are
 * drawn from its row spans, rings from its pixel tests. A mask made here can serve as the area of
 * GradientFill or as the stencil of FillMask, both of which accept only 8-bit masks. Nothing is
 * kept between calls.
 */
#include "controls/Blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zt {

namespace {

// Trunc of the mix; clamping first lets a plain conversion do the truncation, and a NaN
// (which no pattern should give) lands on 0 instead of undefined behaviour.
inline int blendChannel(int c0, int c1, double t)
{
    // Halves are cut, not rounded: 255 to 0 at t = 0.5 is 127.5 and gives 127.
    const double v = c0 * (1.0 - t) + c1 * t;
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : int(v);
}

inline QRgb blend(QRgb c0, QRgb c1, double t)
{
    // The alpha of both inputs is dropped; qRgb makes the result opaque.
    return qRgb(blendChannel(qRed(c0), qRed(c1), t), blendChannel(qGreen(c0), qGreen(c1), t),
        blendChannel(qBlue(c0), qBlue(c1), t));
}

// |b / a|, or 0 when a is too small to divide by.
double q(double a, double b)
{
    return std::abs(a) < 0.001 ? 0.0 : std::abs(b / a);
}

double ratio(double num, double den)
{
    // An exact comparison is enough because the denominators passed in are whole numbers: sizes,
    // half sizes and a rounded distance.
    return den == 0.0 ? 0.0 : num / den;
}

bool is32Bit(const QImage &image)
{
    return image.depth() == 32;
}

} // namespace

QRgb BlendRgb(QRgb c0, QRgb c1, double t)
{
    return blend(c0, c1, t);
}

TColor BlendColor(TColor c0, TColor c1, double t)
{
    return FromQColor(QColor(BlendRgb(ToQColor(c0).rgb(), ToQColor(c1).rgb(), t)));
}

GradientField::GradientField(int width, int height, int direction)
    : m_w(width)
    , m_h(height)
    , m_dir(direction)
    , m_cx(width / 2)
    , m_cy(height / 2)
{
    double dmax = 0;
    // The corners are taken at the full width and height, one past the last pixel. For 5 x 4 the
    // centre is (2, 2), the farthest corner (5, 0) is 3.61 away and the maximum becomes 4.
    // Rounding can also go down: 2 x 2 gives 1.41, kept as 1, so pixel (0, 0) has t = 1.41 in the
    // circle pattern and relies on the clamp in blendChannel.
    for (const QPoint corner : {QPoint(0, 0), QPoint(m_w, 0), QPoint(0, m_h), QPoint(m_w, m_h)}) {
        const double d = std::hypot(double(corner.x() - m_cx), double(corner.y() - m_cy));
        dmax = std::max(dmax, std::nearbyint(d)); // the default rounding mode is half to even
    }
    m_dmax = dmax;
}

double GradientField::pyramid(int x, int y) const
{
    // Cross product of the line from a corner to the centre with the pixel's offset from that
    // corner. Only its sign is used below: it tells on which side of that half diagonal the pixel
    // lies, and 0 means on it. A corner that coincides with the centre also gives 0, which passes
    // both kinds of test.
    const auto side = [&](int px, int py) {
        const double dx = m_cx - px, dy = m_cy - py;
        const double len2 = dx * dx + dy * dy;
        if (len2 == 0)
            return 0.0;
        return (double(py - y) * dx - double(px - x) * dy) / len2;
    };
    const double s0 = side(0, 0), s1 = side(m_w, 0), s2 = side(0, m_h), s3 = side(m_w, m_h);
    // The tests pick the top, left, right and bottom triangle in this order, so a pixel on a
    // diagonal goes to the first that accepts it. Within a triangle t is the distance from the
    // centre towards that edge, over the full distance. In 8 x 8, pixel (4, 1) has s0 = 12/32 and
    // s1 = -12/32, so it is in the top triangle with t = 1 - 1/4 = 0.75.
    if (s0 >= 0 && s1 <= 0)
        return 1 - q(m_cy, y);
    if (s0 <= 0 && s2 >= 0)
        return 1 - q(m_cx, x);
    // Right and bottom divide by what remains beyond the centre, which for odd sizes is one more
    // than the half used for left and top.
    if (s1 >= 0 && s3 <= 0)
        return q(m_w - m_cx, m_cx - x);
    if (s2 <= 0 && s3 >= 0)
        return q(m_h - m_cy, m_cy - y);
    return 0;
}

double GradientField::t(int x, int y) const
{
    switch (m_dir) {
    case gdLeftRight:
        // The last column stops short of 1: a width of 4 gives 0, 0.25, 0.5 and 0.75.
        return ratio(x, m_w);
    case gdTopBottom:
        return ratio(y, m_h);
    case gdCircle:
        return ratio(std::sqrt(double(x - m_cx) * (x - m_cx) + double(y - m_cy) * (y - m_cy)), m_dmax);
    case gdHorizontal:
        // With an even height the two ends differ: 4 rows give 1, 0.5, 0 and 0.5, while 5 rows
        // reach 1 at both ends.
        return ratio(std::abs(y - m_cy), m_cy);
    case gdVertical:
        return ratio(std::abs(x - m_cx), m_cx);
    case gdSquare:
        return pyramid(x, y);
    default:
        return 0;
    }
}

bool GradientField::lightFirst() const
{
    // A direction outside the enum counts as light first, and since t() returns 0 for it, the area
    // comes out in plain light colour.
    return m_dir < gdCircle || m_dir > gdSquare;
}

QRgb GradientColor(const GradientField &field, QRgb light, QRgb shadow, int x, int y)
{
    const double t = field.t(x, y);
    return field.lightFirst() ? BlendRgb(light, shadow, t) : BlendRgb(shadow, light, t);
}

QRgb PixelRgb(const QImage &image, int x, int y)
{
    if (!image.valid(x, y))
        return qRgb(0, 0, 0);
    // Goes by depth, not format, so RGB32 and ARGB32 share this path; the pixel is read as a QRgb
    // as it stands, with alpha forced to opaque.
    if (is32Bit(image))
        return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x] | 0xFF000000;
    if (image.format() == QImage::Format_RGB888) {
        const uchar *p = image.constScanLine(y) + 3 * x;
        return qRgb(p[0], p[1], p[2]);
    }
    return image.pixel(x, y) | 0xFF000000;
}

void SetPixelRgb(QImage &image, int x, int y, QRgb color)
{
    if (!image.valid(x, y))
        return;
    if (is32Bit(image)) {
        reinterpret_cast<QRgb *>(image.scanLine(y))[x] = color | 0xFF000000;
    } else if (image.format() == QImage::Format_RGB888) {
        uchar *p = image.scanLine(y) + 3 * x;
        p[0] = uchar(qRed(color)), p[1] = uchar(qGreen(color)), p[2] = uchar(qBlue(color));
    } else {
        image.setPixel(x, y, color | 0xFF000000);
    }
}

namespace {

// Visits every pixel row by row; `pick(x, y, current)` returns the new colour. Works on
// the rows directly so a full-screen gradient stays cheap.
template<typename Pick> void forEachPixel(QImage &image, Pick pick)
{
    // The format is decided once, outside the loops. Every pixel is written back, even when `pick`
    // returns the colour it was given, and 32-bit pixels become opaque by that.
    const int w = image.width(), h = image.height();
    if (is32Bit(image)) {
        for (int y = 0; y < h; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                row[x] = pick(x, y, row[x] | 0xFF000000) | 0xFF000000;
        }
    } else if (image.format() == QImage::Format_RGB888) {
        for (int y = 0; y < h; ++y) {
            uchar *p = image.scanLine(y);
            for (int x = 0; x < w; ++x, p += 3) {
                const QRgb c = pick(x, y, qRgb(p[0], p[1], p[2]));
                p[0] = uchar(qRed(c)), p[1] = uchar(qGreen(c)), p[2] = uchar(qBlue(c));
            }
        }
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, pick(x, y, image.pixel(x, y) | 0xFF000000) | 0xFF000000);
    }
}

bool maskAt(const QImage &mask, int x, int y)
{
    // Pixels beyond a mask smaller than the image count as unmasked. Only the upper bounds are
    // checked, so x and y must not be negative.
    return x < mask.width() && y < mask.height() && mask.constScanLine(y)[x] != 0;
}

} // namespace

QPoint GradientFill(QImage &image, int direction, TColor light, TColor shadow, const QImage *area)
{
    const GradientField field(image.width(), image.height(), direction);
    const QRgb a = ToQColor(light).rgb(), b = ToQColor(shadow).rgb();
    // The order is settled once for the whole image, so that t = 0 always means c0 in the loop.
    const QRgb c0 = field.lightFirst() ? a : b, c1 = field.lightFirst() ? b : a;
    // An area of another depth cannot be read a byte per pixel; nothing is painted then, but the
    // caller still gets the centre.
    if (area && area->depth() != 8)
        return field.center();
    forEachPixel(image, [&](int x, int y, QRgb current) {
        if (area && !maskAt(*area, x, y))
            return current;
        return blend(c0, c1, field.t(x, y));
    });
    return field.center();
}

QPoint GradientFillMatching(QImage &image, int direction, TColor light, TColor shadow, QRgb outside)
{
    const GradientField field(image.width(), image.height(), direction);
    const QRgb a = ToQColor(light).rgb(), b = ToQColor(shadow).rgb();
    const QRgb c0 = field.lightFirst() ? a : b, c1 = field.lightFirst() ? b : a;
    forEachPixel(image, [&](int x, int y, QRgb current) {
        // Alpha is left out of the comparison. The fill consumes its own marker: shaded pixels
        // mostly no longer have the light colour, so a second call would turn those into
        // `outside`.
        if ((current & 0xFFFFFF) != (a & 0xFFFFFF))
            return outside;
        return blend(c0, c1, field.t(x, y));
    });
    return field.center();
}

namespace {

// The rounded rectangle as a pixel test, corner ellipses already clamped.
struct Shape {
    // The inner std::max keeps the upper bound of the clamp from falling below 0 for a rectangle
    // of negative size.
    Shape(const QRect &r, int ellipseW, int ellipseH)
        : rect(r)
        , rx(std::clamp(ellipseW, 0, std::max(r.width(), 0)) / 2.0)
        , ry(std::clamp(ellipseH, 0, std::max(r.height(), 0)) / 2.0)
    {
        if (rx < 1 || ry < 1)
            rx = ry = 0; // an ellipse of one pixel or less leaves the corner square
    }

    bool contains(int x, int y) const
    {
        // QRect::contains swaps the edges of a rectangle inset past its middle, which would
        // bring back an inside that is gone.
        if (rect.isEmpty() || !rect.contains(x, y))
            return false;
        if (rx == 0)
            return true;
        // u and v are the pixel's centre measured from the rectangle's top left corner, hence the
        // half. A pixel between the corner columns or between the corner rows is inside at once;
        // only the four corner boxes reach the ellipse equation.
        const double w = rect.width(), h = rect.height();
        const double u = x + 0.5 - rect.left(), v = y + 0.5 - rect.top();
        double ex, ey;
        if (u < rx)
            ex = rx;
        else if (u > w - rx)
            ex = w - rx;
        else
            return true;
        if (v < ry)
            ey = ry;
        else if (v > h - ry)
            ey = h - ry;
        else
            return true;
        // For an 8 x 8 rectangle with an 8 x 8 ellipse, pixel (1, 0) gives 0.39 + 0.77, above 1
        // and outside; pixel (2, 0) gives 0.14 + 0.77 and is inside.
        const double du = (u - ex) / rx, dv = (v - ey) / ry;
        return du * du + dv * dv <= 1.0;
    }

    // The shape's pixels on row y run from *x0 to *x1 inclusive; false when none. The shape
    // is convex and symmetric about its centre, so the left end is found within the corner.
    bool span(int y, int *x0, int *x1) const
    {
        if (y < rect.top() || y > rect.bottom() || rect.isEmpty())
            return false;
        // The last column worth trying: the middle one, or the left of the two middle ones. In the
        // 8 x 8 circle row 0 starts at x = 2, and mirroring gives 7 - 2 = 5 as its end. The ends
        // are not clipped to any image; callers do that afterwards, since clipping first would
        // spoil the mirroring.
        const int mid = rect.left() + (rect.width() - 1) / 2;
        int x = rect.left();
        while (x <= mid && !contains(x, y))
            ++x;
        if (x > mid)
            return false;
        *x0 = x;
        *x1 = rect.right() - (x - rect.left());
        return true;
    }

    // Inside and not on the outline.
    bool interior(int x, int y) const
    {
        // Pixels on the rectangle's edge are never interior, because contains() is false for the
        // neighbour beyond it.
        return contains(x, y) && contains(x - 1, y) && contains(x + 1, y) && contains(x, y - 1)
            && contains(x, y + 1);
    }

    QRect rect;
    double rx, ry;
};

QImage blankMask(const QSize &size)
{
    QImage mask(size, QImage::Format_Grayscale8);
    // A new QImage has undefined contents, and ShapeMask writes only the pixels inside the shape.
    mask.fill(0);
    return mask;
}

} // namespace

QImage ShapeMask(const QSize &size, const QRect &rect, int ellipseW, int ellipseH)
{
    QImage mask = blankMask(size);
    const Shape shape(rect, ellipseW, ellipseH);
    for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), size.height() - 1); ++y) {
        int x0, x1;
        if (!shape.span(y, &x0, &x1))
            continue;
        x0 = std::max(x0, 0), x1 = std::min(x1, size.width() - 1);
        // A shape wholly left or right of the mask leaves x0 above x1 after clipping; without this
        // test the length would wrap to a huge size_t.
        if (x0 <= x1)
            std::memset(mask.scanLine(y) + x0, 255, size_t(x1 - x0 + 1));
    }
    return mask;
}

void FillShape(QImage &image, const QRect &rect, int ellipseW, int ellipseH, QRgb color)
{
    const Shape shape(rect, ellipseW, ellipseH);
    for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), image.height() - 1); ++y) {
        int x0, x1;
        if (!shape.span(y, &x0, &x1))
            continue;
        x0 = std::max(x0, 0), x1 = std::min(x1, image.width() - 1);
        if (is32Bit(image)) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            std::fill(row + x0, row + x1 + 1, color | 0xFF000000);
        } else {
            for (int x = x0; x <= x1; ++x)
                SetPixelRgb(image, x, y, color);
        }
    }
}

QImage RingMask(const QSize &size, const QRect &rect, int ellipseW, int ellipseH, int width)
{
    QImage mask = blankMask(size);
    const Shape outer(rect, ellipseW, ellipseH);
    // A ring as wide as the shape is the whole shape; bounding the width keeps the inset
    // from overflowing.
    const int k = std::clamp(width, 0, std::max({rect.width(), rect.height(), 0})) - 1;
    // The inset is one less than the width because the inner shape's outline still belongs to the
    // ring. Width 3 on a 10 x 10 square insets by 2 to columns 2..7, whose interior is 3..6,
    // leaving 0..2 and 7..9. Width 1 compares the shape with itself and leaves its outline. An
    // inset past the middle gives an empty inner shape, so the whole outer shape is set.
    const Shape inner(rect.adjusted(k, k, -k, -k), ellipseW, ellipseH);
    // Clipping to the mask keeps the row writes in bounds; with no overlap the box is empty and
    // the loop does not run.
    const QRect box = rect.intersected(mask.rect());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        uchar *row = mask.scanLine(y);
        for (int x = box.left(); x <= box.right(); ++x)
            row[x] = outer.contains(x, y) && !inner.interior(x, y) ? 255 : 0;
    }
    return mask;
}

void FillMask(QImage &image, const QImage &mask, QRgb color)
{
    if (mask.depth() != 8)
        return;
    // Only the overlap is painted, both aligned at the top left corner.
    const int w = std::min(image.width(), mask.width()), h = std::min(image.height(), mask.height());
    for (int y = 0; y < h; ++y) {
        const uchar *m = mask.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (m[x])
                SetPixelRgb(image, x, y, color);
    }
}

int ClampToImage(int value, const QImage &image)
{
    // For a 300 x 200 image, 5000 becomes 300 and -5000 becomes -300; a null image gives 0.
    const int limit = std::max(image.width(), image.height());
    return std::clamp(value, -limit, limit);
}

QImage TileImage(const QImage &tile, const QSize &size)
{
    if (tile.isNull() || size.isEmpty())
        return {};
    // Converting once up front lets whole rows be copied as raw 32-bit pixels.
    const QImage src
        = tile.format() == QImage::Format_RGB32 ? tile : tile.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    const int tw = src.width(), th = src.height();
    for (int y = 0; y < size.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y % th));
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        // The last copy in a row is cut to fit: a tile 10 wide over 25 pixels copies 10, 10 and 5.
        for (int x = 0; x < size.width(); x += tw)
            std::memcpy(row + x, in, size_t(std::min(tw, size.width() - x)) * sizeof(QRgb));
    }
    return out;
}

} // namespace zt
