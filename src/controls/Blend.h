#pragma once

#include "core/Color.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

namespace zt {

// The gradient patterns shared by the clock face and the panels. The numbers are the ones
// the theme files and panel properties store.
enum GradientDirection : int {
    gdLeftRight = 0, // light at the left edge to shadow at the right
    gdTopBottom = 1, // light at the top to shadow at the bottom
    gdCircle = 2, // shadow at the centre to light at the farthest corner
    gdHorizontal = 3, // shadow on the middle row to light at the top and bottom
    gdVertical = 4, // shadow on the middle column to light at the left and right
    gdSquare = 5, // four triangles cut by the diagonals, shadow at the centre
};

// Channel-wise Trunc(c0 * (1 - t) + c1 * t). Results outside 0..255 (a t slightly past 1
// near the corners of the circle pattern) are clamped rather than wrapped.
QRgb BlendRgb(QRgb c0, QRgb c1, double t);
// The same on colour values; system colours are resolved first.
TColor BlendColor(TColor c0, TColor c1, double t);

// Where each pixel of a W x H area stands in a gradient: centre (W div 2, H div 2), the
// largest corner distance rounded half to even, and t per pattern. A zero denominator
// (a one-pixel-high area in the horizontal pattern, say) gives t = 0 instead of a fault.
class GradientField {
public:
    GradientField(int width, int height, int direction);

    int width() const { return m_w; }
    int height() const { return m_h; }
    QPoint center() const { return {m_cx, m_cy}; }
    double maxDistance() const { return m_dmax; }

    // t of pixel (x, y); the pattern decides which colour t = 0 means (see GradientFill).
    double t(int x, int y) const;
    // The pyramid value of the square pattern.
    double pyramid(int x, int y) const;
    // Whether t = 0 is the light colour (left-right, top-bottom) or the shadow (the others).
    bool lightFirst() const;

private:
    int m_w, m_h, m_dir, m_cx, m_cy;
    double m_dmax;
};

// The colour of pixel (x, y): mix(light, shadow, t) for left-right and top-bottom,
// mix(shadow, light, t) for the other patterns. Colours are plain RGB here.
QRgb GradientColor(const GradientField &field, QRgb light, QRgb shadow, int x, int y);

// Paints the gradient into a 32-bit (RGB32/ARGB32) or RGB888 image over its whole size.
// With an area mask (Grayscale8 or Alpha8, the image's size) only pixels whose mask value
// is non-zero are painted; the rest keep their colour. Returns the centre used, which the
// callers store in GradientX/GradientY or GradientX0/GradientY0.
QPoint GradientFill(QImage &image, int direction, TColor light, TColor shadow, const QImage *area = nullptr);

// The clock layer's way: every pixel of exactly the light colour takes the gradient and
// every other pixel becomes `outside` (the key colour), so a shape first filled with the
// light colour comes out shaded and the rest see-through.
QPoint GradientFillMatching(QImage &image, int direction, TColor light, TColor shadow, QRgb outside);

// --- Shapes: rectangles with elliptic corners, as the border and the gradient area use ---
//
// The shape over `rect` with corner ellipses of ellipseW x ellipseH pixels (clamped to the
// rectangle; 0 or 1 gives square corners; the rectangle's own size gives an ellipse). A
// pixel belongs to it when its centre lies inside the rectangle and, in a corner, inside
// the corner ellipse. Its outline is the pixels of the shape with a 4-neighbour outside it.

// A Grayscale8 mask of `size`: 255 inside the shape, 0 elsewhere.
QImage ShapeMask(const QSize &size, const QRect &rect, int ellipseW, int ellipseH);
// Fills the shape (outline included) in one colour.
void FillShape(QImage &image, const QRect &rect, int ellipseW, int ellipseH, QRgb color);
// A ring `width` pixels wide along the inside of the shape over `rect`: the shape minus the
// inside of the same shape inset by width - 1 (whose outline belongs to the ring).
QImage RingMask(const QSize &size, const QRect &rect, int ellipseW, int ellipseH, int width);
// Sets every pixel whose mask value is non-zero to `color`.
void FillMask(QImage &image, const QImage &mask, QRgb color);

// A width, offset or distance brought within -N..N, N the image's larger side: beyond that
// it draws the same, and the pixel arithmetic on it stays far from overflowing.
int ClampToImage(int value, const QImage &image);

// An RGB32 image of `size` covered with copies of `tile` from the top-left corner, in one
// pass however small the tile; empty for an empty tile or size.
QImage TileImage(const QImage &tile, const QSize &size);

// Pixel access on the 32-bit and RGB888 images the drawing code uses; alpha is ignored on
// reading and set opaque on writing. Outside the image, reading gives black and writing does
// nothing.
QRgb PixelRgb(const QImage &image, int x, int y);
void SetPixelRgb(QImage &image, int x, int y, QRgb color);

} // namespace zt
