#include "clock/ClockRenderer.h"

#include "platform/Clock.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>

namespace zt {

namespace {

constexpr double kPi = 3.14159265358979323846;

QRgb toRgb(TColor color)
{
    const TColor c = ColorToRGB(color);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Each drawing step gives up on its own when it fails; the rest of the paint goes on.
template<typename F> void guarded(F &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

int trunc(double v)
{
    return int(std::trunc(v));
}

// One pixel-wide rectangle at inset i: top and left edges in `topLeft`, then right and
// bottom edges in `bottomRight`, which therefore own the top-right and bottom-left corners.
void frameRect(QImage &img, int i, QRgb topLeft, QRgb bottomRight)
{
    const int x0 = i, y0 = i, x1 = img.width() - i - 1, y1 = img.height() - i - 1;
    if (x1 < x0 || y1 < y0)
        return;
    for (int x = x0; x <= x1; ++x)
        SetPixelRgb(img, x, y0, topLeft);
    for (int y = y0; y <= y1; ++y)
        SetPixelRgb(img, x0, y, topLeft);
    for (int y = y0; y <= y1; ++y)
        SetPixelRgb(img, x1, y, bottomRight);
    for (int x = x0; x <= x1; ++x)
        SetPixelRgb(img, x, y1, bottomRight);
}

// `width` nested one-pixel frames starting at inset *inset, which moves past them. Frames
// past the middle of the image draw nothing, so the inset stops there: a wide border costs
// no more than the image, and the inset cannot overflow.
void bevelFrame(QImage &img, int *inset, int width, QRgb topLeft, QRgb bottomRight)
{
    const int middle = (std::min(img.width(), img.height()) + 1) / 2;
    for (int n = 0; n < width && *inset < middle; ++n)
        frameRect(img, (*inset)++, topLeft, bottomRight);
}

// The layer as premultiplied ARGB, its key-coloured pixels transparent.
QImage withoutKey(const QImage &layer)
{
    QImage out = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        std::replace(line, line + out.width(), kClockKeyColor, QRgb(0));
    }
    return out;
}

// How much of each pixel a smooth rectangle with corner ellipses of `ellipse` covers.
QImage coverage(const QSize &size, const QRect &rect, const QSize &ellipse)
{
    QImage cover(size, QImage::Format_Alpha8);
    cover.fill(0);
    QPainter p(&cover);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(rect), std::min(ellipse.width(), rect.width()) / 2.0,
        std::min(ellipse.height(), rect.height()) / 2.0);
    return cover;
}

// Scales every pixel by its coverage, or by what the coverage leaves out. Premultiplied:
// every channel fades with the alpha.
void fade(QImage &img, const QImage &cover, bool leftOut)
{
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        const uchar *alpha = cover.constScanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            const int a = leftOut ? 255 - alpha[x] : alpha[x];
            if (a < 255)
                line[x]
                    = qRgba(qRed(c) * a / 255, qGreen(c) * a / 255, qBlue(c) * a / 255, qAlpha(c) * a / 255);
        }
    }
}

const std::array<std::array<const char *, 12>, 4> kLabels = {{
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
    {"", "", "3", "", "", "6", "", "", "9", "", "", "12"},
    {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"},
    {"", "", "III", "", "", "VI", "", "", "IX", "", "", "XII"},
}};

} // namespace

struct TTavrelGrfxClock::Hand {
    int value;
    quint8 length;
    TColor border;
    TColor fill;
    bool tail;
    quint8 tailWidth;
    quint8 tailPlace;
    qint32 borderWidth;
    bool filled;
    bool hour;
};

TTavrelGrfxClock::TTavrelGrfxClock(QObject *parent)
    : QObject(parent)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QFont f = QGuiApplication::font();
        m_font.name = f.family();
        if (f.pointSize() > 0)
            m_font.size = f.pointSize();
    }
    m_font.color = clMaroon;
    m_face = QImage(m_width, m_height, QImage::Format_RGB32);
    m_face.fill(kClockKeyColor);
    // One shot per second, aimed just past the turn of the second and re-aimed at every tick,
    // so the face shows the new second at once and a late tick does not carry over.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TTavrelGrfxClock::onTimer);
    m_timer.start(msToNextSecond());
}

void TTavrelGrfxClock::onTimer()
{
    tick();
    m_timer.start(msToNextSecond());
}

TTavrelGrfxClock::~TTavrelGrfxClock() = default;

void TTavrelGrfxClock::setAppearance(TClockAppearance appearance)
{
    if (appearance != m_appearance)
        m_rebuild = true;
    m_appearance = appearance;
}

void TTavrelGrfxClock::setAntialiased(bool on)
{
    if (on != m_antialiased)
        m_rebuild = true;
    m_antialiased = on;
}

QImage::Format TTavrelGrfxClock::faceFormat() const
{
    return m_antialiased ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

void TTavrelGrfxClock::setBorder(const TTavrelGrfxClockBorder &border)
{
    m_border = border;
    m_rebuild = true;
}

void TTavrelGrfxClock::setBackground(const TTavrelGrfxClockBackground &background)
{
    m_background = background;
    m_rebuild = true;
}

void TTavrelGrfxClock::setPicture(const QImage &picture)
{
    m_picture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    m_rebuild = true;
}

void TTavrelGrfxClock::setCInfo(const QString &format)
{
    if (format != m_cinfo)
        m_rebuild = true;
    m_cinfo = format;
}

void TTavrelGrfxClock::tick()
{
    paintAt(clock().now());
}

void TTavrelGrfxClock::paintAt(const QDateTime &moment)
{
    m_moment = moment;
    const QTime t = moment.time();
    m_analog.Hour = quint16(t.hour());
    m_analog.Minute = quint16(t.minute());
    m_analog.Second = quint16(t.second());
    PaintClock();
}

void TTavrelGrfxClock::setLargestFace(QSize size)
{
    const QSize bounded(
        std::clamp(size.width(), 1, kMaxCanvasSize), std::clamp(size.height(), 1, kMaxCanvasSize));
    if (bounded != m_largest)
        m_rebuild = true;
    m_largest = bounded;
}

// The fields are public and the theme is not their only writer: whatever they hold, the face
// stays within the largest face and the pixel arithmetic on them cannot overflow. Lengths past
// the face show nothing more and only cost time and memory.
void TTavrelGrfxClock::boundSizes()
{
    const int m = std::max(m_largest.width(), m_largest.height());
    const auto bound = [](qint32 &v, int lo, int hi) { v = std::clamp(v, lo, hi); };
    bound(m_width, 1, kMaxCanvasSize);
    bound(m_height, 1, kMaxCanvasSize);
    // A canvas larger than the largest face shrinks in its own proportions: a round dial stays round.
    const double shrink
        = std::min({1.0, double(m_largest.width()) / m_width, double(m_largest.height()) / m_height});
    if (shrink < 1.0) {
        m_width = std::clamp(int(std::lround(m_width * shrink)), 1, m_largest.width());
        m_height = std::clamp(int(std::lround(m_height * shrink)), 1, m_largest.height());
    }
    bound(m_border.Width, 0, m / 2);
    bound(m_border.XRound, 0, m);
    bound(m_border.YRound, 0, m);
    for (qint32 *v : {&m_text.LineDistance, &m_text.ShadowXDistance, &m_text.ShadowYDistance, &m_text.OffsetX,
             &m_text.OffsetY, &m_analog.DotOffset, &m_analog.NubmerOffset, &m_analog.DialOffsetX,
             &m_analog.DialOffsetY})
        bound(*v, -m, m);
    for (qint32 *v : {&m_analog.DotSize, &m_analog.HrsBrdWidth, &m_analog.MinBrdWidth, &m_analog.SecBrdWidth})
        bound(*v, 0, m);
    // Zero and below stand for the default size.
    m_font.size = std::min(m_font.size, kMaxFontSize);
}

void TTavrelGrfxClock::PaintClock()
{
    boundSizes();
    if (m_splitFrom != m_cinfo || m_splitColor != m_font.color) {
        m_split = SplitFormat(m_cinfo, m_font.color);
        m_splitFrom = m_cinfo;
        m_splitColor = m_font.color;
    }
    m_segments = FillFormat(m_split, m_moment.isValid() ? m_moment : clock().now(), m_locale);
    m_joined = JoinedText(m_segments);
    sizeFace();
    BuildLayers();
    if (m_appearance == TClockAppearance::Analog) {
        m_drawn.valid = false;
        paintAnalog();
    } else {
        paintDigital();
    }

    if (m_face.size() != m_presentedSize) {
        m_presentedSize = m_face.size();
        Q_EMIT faceSizeChanged(m_presentedSize);
    }
    Q_EMIT painted();
}

void TTavrelGrfxClock::sizeFace()
{
    if (m_appearance == TClockAppearance::Analog)
        resizeFace(m_width, m_height);
    else if (m_joined.size() != m_textLength || m_font.size != m_fontSize || m_rebuild
        || m_face.format() != faceFormat())
        sizeDigitalFace();
}

void TTavrelGrfxClock::sizeDigitalFace()
{
    const QFont font = m_font.toQFont();
    const int text = m_kernel ? TextWidth(font, &m_face, m_joined) * 11 / 10
                              : TextWidth(font, &m_face, QStringLiteral("W")) * int(m_joined.size());
    int w = text + 2 * m_border.Width + m_text.OffsetX;
    int h = TextHeight(font, &m_face, QStringLiteral("W")) + 2 * m_border.Width + m_text.OffsetY;
    if (m_pictureBounds && m_background.Kind == TBackgroundKind::Image && !m_picture.isNull()) {
        w = m_picture.width();
        h = m_picture.height();
    }
    resizeFace(w, h);
    m_width = m_face.width();
    m_height = m_face.height();
    m_textLength = m_joined.size();
    m_fontSize = m_font.size;
    BuildLayers();
}

void TTavrelGrfxClock::resizeFace(int w, int h)
{
    // A face (and the window showing it) has at least one pixel.
    const QSize size(std::clamp(w, 1, m_largest.width()), std::clamp(h, 1, m_largest.height()));
    if (m_face.size() != size || m_face.format() != faceFormat()) {
        m_face = QImage(size, faceFormat());
        ++m_baseVersion; // nothing drawn on the new face yet
    }
}

void TTavrelGrfxClock::BuildLayers()
{
    if (m_backgroundLayer.size() == m_face.size() && !m_rebuild)
        return;
    boundSizes();
    m_width = m_face.width();
    m_height = m_face.height();
    m_backgroundLayer = QImage(m_face.size(), QImage::Format_RGB32);
    m_backgroundLayer.fill(kClockKeyColor);
    m_borderLayer = QImage(m_face.size(), QImage::Format_RGB32);
    m_borderLayer.fill(kClockKeyColor);
    guarded([&] { drawBackground(m_background.ColorLight, m_background.ColorShadow); });
    guarded([&] { drawBorder(m_border.ColorLight, m_border.ColorShadow); });
    m_rebuild = false;
    ++m_baseVersion;
    m_dial = QImage();

    if (m_antialiased) {
        composeSmooth();
        return;
    }
    m_base = m_backgroundLayer.copy();
    DrawTransparent(m_base, 0, 0, m_borderLayer, kClockKeyTColor);
}

// Smoothed drawing blends with what lies beneath: see-through parts must be truly transparent,
// not the key colour, or every smoothed edge over them turns dark. Round outlines fade over
// their edge pixels instead of ending in steps; the fading only takes away, so it never
// reaches past the stepped shapes the layers hold.
void TTavrelGrfxClock::composeSmooth()
{
    m_base = withoutKey(m_backgroundLayer);
    QImage border = withoutKey(m_borderLayer);
    const QSize e = cornerEllipse();
    if (!e.isEmpty() && m_border.Kind != TBorderKind::None && m_border.Shape == TBorderShape::Single) {
        const int bw = m_border.Width;
        const QRect inside = m_base.rect().adjusted(bw, bw, -bw, -bw);
        if (inside.isValid())
            fade(border, coverage(m_base.size(), inside, e), true);
    }
    QPainter p(&m_base);
    p.drawImage(0, 0, border);
    p.end();
    if (!e.isEmpty())
        fade(m_base, coverage(m_base.size(), m_base.rect(), e), false);
}

// Text or hands drawn in the key colour stay holes, as they are in a face with a mask.
void TTavrelGrfxClock::cutKeyColour(const QRect &area)
{
    const QRect r = area.isNull() ? m_face.rect() : area & m_face.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_face.scanLine(y)) + r.left();
        std::replace(line, line + r.width(), kClockKeyColor, QRgb(0));
    }
}

void TTavrelGrfxClock::DrawTransparent(QImage &canvas, int x, int y, const QImage &bitmap, TColor transparent)
{
    if (bitmap.isNull())
        return;
    const QImage src = bitmap.depth() == 32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    const bool all = transparent == clNone;
    const QRgb key = toRgb(transparent) & RGB_MASK;
    const QRect area = QRect(x, y, src.width(), src.height()).intersected(canvas.rect());
    if (area.isEmpty())
        return;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(row - y)) + (area.left() - x);
        auto *out = reinterpret_cast<QRgb *>(canvas.scanLine(row)) + area.left();
        for (int i = 0; i < area.width(); ++i)
            if (all || (in[i] & RGB_MASK) != key)
                out[i] = in[i] | 0xFF000000;
    }
}

QImage TTavrelGrfxClock::faceWithAlpha() const
{
    if (m_face.hasAlphaChannel())
        return m_face;
    QImage out = m_face.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] & RGB_MASK) == (kClockKeyColor & RGB_MASK) ? 0 : (line[x] | 0xFF000000);
    }
    return out;
}

// --- Layers ---

QSize TTavrelGrfxClock::cornerEllipse() const
{
    switch (m_border.Kind) {
    case TBorderKind::Round:
        return {m_border.XRound, m_border.YRound};
    case TBorderKind::Circle:
        return m_face.size();
    default:
        return {0, 0};
    }
}

void TTavrelGrfxClock::drawBackground(TColor light, TColor shadow)
{
    switch (m_background.Kind) {
    case TBackgroundKind::None:
        break;
    case TBackgroundKind::Image:
        if (!m_picture.isNull())
            drawPicture();
        break;
    case TBackgroundKind::Gradient:
        gradientFill(light, shadow);
        break;
    }
}

void TTavrelGrfxClock::drawPicture()
{
    const QRgb corner = m_picture.pixel(0, 0);
    const TColor transparent = RGBColor(qRed(corner), qGreen(corner), qBlue(corner));
    const int w = m_backgroundLayer.width(), h = m_backgroundLayer.height();
    const int pw = m_picture.width(), ph = m_picture.height();
    switch (m_pictureMode) {
    case TPictureMode::Center:
        DrawTransparent(m_backgroundLayer, (w - pw) / 2, (h - ph) / 2, m_picture, transparent);
        break;
    case TPictureMode::Tile:
        DrawTransparent(m_backgroundLayer, 0, 0, TileImage(m_picture, m_backgroundLayer.size()), transparent);
        break;
    case TPictureMode::Stretch:
        DrawTransparent(m_backgroundLayer, 0, 0, m_picture.scaled(w, h), transparent);
        break;
    }
}

void TTavrelGrfxClock::gradientFill(TColor light, TColor shadow)
{
    const QSize e = cornerEllipse();
    FillShape(m_backgroundLayer, m_backgroundLayer.rect(), e.width(), e.height(), toRgb(light));
    const QPoint c
        = GradientFillMatching(m_backgroundLayer, int(m_background.Direction), light, shadow, kClockKeyColor);
    m_background.GradientX = c.x();
    m_background.GradientY = c.y();
}

void TTavrelGrfxClock::drawBorder(TColor light, TColor shadow)
{
    if (m_border.Kind == TBorderKind::None)
        return;
    QImage &img = m_borderLayer;
    const int w = img.width(), h = img.height(), bw = m_border.Width;
    const QSize e = cornerEllipse();
    const QRgb lightRgb = toRgb(light), shadowRgb = toRgb(shadow);
    FillShape(img, img.rect(), e.width(), e.height(), lightRgb);

    // Cut the inside back to see-through, leaving a band on the sides the shape names.
    int l = 0, t = 0, r = 0, b = 0;
    switch (m_border.Shape) {
    case TBorderShape::Single:
        l = t = r = b = bw;
        break;
    case TBorderShape::Bevel:
    case TBorderShape::FrameBevel:
        break;
    case TBorderShape::Top:
        t = bw;
        break;
    case TBorderShape::Bottom:
        b = bw;
        break;
    case TBorderShape::Left:
        l = bw;
        break;
    case TBorderShape::Right:
        r = bw;
        break;
    case TBorderShape::VerticalParallel:
        t = b = bw;
        break;
    case TBorderShape::HorizontalParallel:
        l = r = bw;
        break;
    }
    const QRect inside(l, t, w - l - r, h - t - b);
    if (inside.isValid())
        FillShape(img, inside, e.width(), e.height(), kClockKeyColor);

    const bool raised = m_border.Bevel == TBevelKind::Raised;
    int inset = 0;
    if (m_border.Shape == TBorderShape::Bevel) {
        const QRgb hl = toRgb(clBtnHighlight), face = toRgb(clBtnFace), sh = toRgb(clBtnShadow);
        bevelFrame(img, &inset, 1, raised ? hl : sh, raised ? sh : hl);
        bevelFrame(img, &inset, bw, face, face);
        bevelFrame(img, &inset, 1, raised ? sh : hl, raised ? hl : sh);
    } else if (m_border.Shape == TBorderShape::FrameBevel && m_border.Kind == TBorderKind::Rectangle) {
        bevelFrame(img, &inset, bw, raised ? lightRgb : shadowRgb, raised ? shadowRgb : lightRgb);
        bevelFrame(img, &inset, bw, raised ? shadowRgb : lightRgb, raised ? lightRgb : shadowRgb);
    }
}

// --- Digital face ---

TextEffects TTavrelGrfxClock::textEffects() const
{
    TextEffects fx;
    fx.shadow = m_text.ShadowType == 1;
    fx.shadowColor = m_text.ShadowColor;
    fx.shadowX = m_text.ShadowXDistance;
    fx.shadowY = m_text.ShadowYDistance;
    fx.outline = m_text.LineType == 1;
    fx.outlineColor = m_text.LineColor;
    fx.outlineDistance = m_text.LineDistance;
    return fx;
}

// The face of the last paint is kept: when only some segments' texts changed (the seconds, most
// of the time) and everything else is as it was, only the columns their ink can reach are
// restored from the layers and drawn again -- the same pixels as a whole repaint, a fraction of
// the work, and a smaller part of the window to send to the screen.
void TTavrelGrfxClock::paintDigital()
{
    QPainter p(&m_face);
    p.setRenderHint(QPainter::Antialiasing, m_antialiased);
    p.setFont(m_font.toQFont());
    const QFont font = p.font();
    const TextEffects fx = textEffects();
    QList<QRect> boxes;
    bool placed = true;
    guarded([&] {
        placed = false;
        boxes = PlaceDigital(p, m_face.size(), m_segments, &m_textCache);
        placed = true;
    });
    QRect dirty = m_face.rect();
    if (placed && m_drawn.valid && m_drawn.base == m_baseVersion && m_drawn.font == font
        && m_drawn.text == m_text && m_drawn.boxes == boxes && m_drawn.segments.size() == m_segments.size()) {
        const int reach = DigitalInkReach(p, fx);
        dirty = QRect();
        for (qsizetype i = 0; i < m_segments.size(); ++i) {
            if (!(m_segments.at(i) == m_drawn.segments.at(i))) {
                const QRect &box = boxes.at(i);
                dirty |= QRect(box.left() - reach, 0, box.width() + 2 * reach, m_face.height());
            }
        }
        dirty &= m_face.rect();
    }
    bool drawn = true;
    if (!dirty.isEmpty()) {
        // The layers over the key colour were composed once by BuildLayers.
        for (int y = dirty.top(); y <= dirty.bottom(); ++y)
            std::memcpy(m_face.scanLine(y) + dirty.left() * 4, m_base.constScanLine(y) + dirty.left() * 4,
                size_t(dirty.width()) * 4);
        const bool whole = dirty == m_face.rect();
        if (!whole)
            p.setClipRect(dirty);
        drawn = false;
        guarded([&] {
            if (placed) {
                DrawDigitalAt(p, boxes, m_segments, fx, &m_textCache, whole ? QRect() : dirty);
                drawn = true;
            }
        });
    }
    p.end();
    if (m_antialiased && !dirty.isEmpty())
        cutKeyColour(dirty);
    // A paint that failed part way leaves a face the next one cannot build on.
    m_drawn = {drawn, m_baseVersion, font, m_text, boxes, m_segments};
    m_changed = dirty;
    m_shapeChanged = updateSeeThroughPattern(dirty);
}

// --- Analog face ---

QPoint TTavrelGrfxClock::centringShift() const
{
    const int e = std::abs(m_height - m_width) / 2;
    return m_width < m_height ? QPoint(0, e) : QPoint(e, 0);
}

namespace {

bool seeThrough(QRgb pixel)
{
    return pixel == kClockKeyColor || qAlpha(pixel) != 255;
}

} // namespace

// A digital face's outline follows its text only where the text lies over see-through parts or
// is drawn in the key colour; whether it moved is told by comparing the see-through pixels with
// the last face's, a pass far cheaper than a new window shape.
bool TTavrelGrfxClock::updateSeeThroughPattern(const QRect &area)
{
    const size_t w = size_t(m_face.width());
    bool changed = m_seeThroughSize != m_face.size();
    QRect r = area & m_face.rect();
    if (changed) {
        m_seeThrough.assign(w * size_t(m_face.height()), 0);
        m_seeThroughSize = m_face.size();
        r = m_face.rect();
    }
    if (r.isEmpty())
        return changed;
    // Outside the area the face is as it was.
    const size_t n = size_t(r.width());
    bool differs = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(m_face.constScanLine(y)) + r.left();
        quint8 *kept = m_seeThrough.data() + size_t(y) * w + size_t(r.left());
        // Branch-free, so that the compiler can take several pixels at a time.
        for (size_t x = 0; x < n; ++x) {
            const quint8 now = quint8((line[x] == kClockKeyColor) | ((line[x] >> 24) != 0xFF));
            differs |= now != kept[x];
            kept[x] = now;
        }
    }
    changed |= differs;
    return changed;
}

// The dial (layers, dots, numbers) is drawn once and kept; each second only the hands are drawn
// over a copy of it, and only where they were or are now has the face changed.
void TTavrelGrfxClock::paintAnalog()
{
    TTavrelGrfxClockAnalog dialAnalog = m_analog;
    dialAnalog.Hour = dialAnalog.Minute = dialAnalog.Second = 0;
    const bool fresh = m_dial.size() != m_face.size() || m_dial.format() != m_face.format()
        || !(dialAnalog == m_dialAnalog) || !(m_font == m_dialFont);
    if (fresh) {
        m_dialAnalog = dialAnalog;
        m_dialFont = m_font;
        buildDial();
    }
    std::memcpy(m_face.bits(), m_dial.constBits(), size_t(m_face.sizeInBytes()));
    QPainter p(&m_face);
    p.setRenderHint(QPainter::Antialiasing, m_antialiased);
    p.setFont(m_font.toQFont());
    drawHands(p);
    p.end();

    const QRect before = m_hands;
    const bool wereOverSeeThrough = m_handsOverSeeThrough;
    m_hands = handsRect(&m_handsOverSeeThrough);
    if (m_antialiased)
        cutKeyColour();
    m_changed = fresh ? m_face.rect() : (before | m_hands);
    // Hands that stay over the opaque dial leave its outline alone.
    m_shapeChanged = fresh || wereOverSeeThrough || m_handsOverSeeThrough;
}

void TTavrelGrfxClock::buildDial()
{
    m_dial = m_base.copy();
    QPainter p(&m_dial);
    p.setRenderHint(QPainter::Antialiasing, m_antialiased);
    p.setFont(m_font.toQFont());
    if (m_analog.ShowDots)
        guarded([&] { drawDots(p); });
    if (m_analog.ShowNumbers)
        guarded([&] { drawNumbers(p); });
}

// The bounds of the pixels where the face differs from the dial, and whether any of them lies
// over a see-through part of the dial.
QRect TTavrelGrfxClock::handsRect(bool *overSeeThrough) const
{
    *overSeeThrough = false;
    const int w = m_face.width();
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < m_face.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(m_face.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(m_dial.constScanLine(y));
        if (std::memcmp(a, b, size_t(w) * sizeof(QRgb)) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int x0 = 0, x1 = w - 1;
        while (a[x0] == b[x0])
            ++x0;
        while (a[x1] == b[x1])
            --x1;
        for (int x = x0; x <= x1 && !*overSeeThrough; ++x)
            *overSeeThrough = a[x] != b[x] && seeThrough(b[x]);
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void TTavrelGrfxClock::drawHands(QPainter &p)
{
    const TTavrelGrfxClockAnalog &a = m_analog;
    const Hand hour {a.Hour, a.HrsLength, a.HrsBorderColor, a.HrsFillColor, a.HrsTail, a.HrsTailWidth,
        a.HrsTailPlace, a.HrsBrdWidth, a.HrsBkg, true};
    const Hand minute {a.Minute, a.MinLength, a.MinBorderColor, a.MinFillColor, a.MinTail, a.MinTailWidth,
        a.MinTailPlace, a.MinBrdWidth, a.MinBkg, false};
    const Hand second {a.Second, a.SecLength, a.SecBorderColor, a.SecFillColor, a.SecTail, a.SecTailWidth,
        a.SecTailPlace, a.SecBrdWidth, a.SecBkg, false};
    for (const bool shadow : {true, false}) {
        if (shadow && m_text.ShadowType != 1)
            continue;
        guarded([&] { drawHand(p, hour, shadow); });
        guarded([&] { drawHand(p, minute, shadow); });
        if (a.ShowSeconds)
            guarded([&] { drawHand(p, second, shadow); });
    }
}

void TTavrelGrfxClock::drawDots(QPainter &p)
{
    const TTavrelGrfxClockAnalog &a = m_analog;
    const int m = qMin(m_width, m_height), c = m / 2, f = a.DotSize / 2;
    const QPoint shift = centringShift() + QPoint(a.DialOffsetX, a.DialOffsetY);
    const QColor colorA = ToQColor(a.Raised ? a.Light : a.Shadow);
    const QColor colorB = ToQColor(a.Raised ? a.Shadow : a.Light);
    const QColor dot = ToQColor(a.DotColor);
    p.save();
    for (int i = 1; i <= 60; ++i) {
        const double angle = i * 2 * kPi / 60;
        if (i % 5 == 0) {
            const int r = (m - f) / 2 - a.DotOffset - f;
            const QPoint at = QPoint(trunc(std::cos(angle) * r + c), trunc(std::sin(angle) * r + c)) + shift;
            const auto mark = [&](int d, const QColor &color) {
                const QRect box(QPoint(at.x() - f + d, at.y() - f + d),
                    QPoint(at.x() + a.DotSize + f + d - 1, at.y() + a.DotSize + f + d - 1));
                if (a.DotType == dtRect) {
                    p.fillRect(box, color);
                } else {
                    p.setPen(Qt::NoPen);
                    p.setBrush(color);
                    p.drawEllipse(QRectF(box.x(), box.y(), box.width(), box.height()));
                }
            };
            if (a.Use3D) {
                mark(-1, colorA);
                mark(1, colorB);
            }
            mark(0, dot);
        } else {
            const int r = c - a.DotOffset - 3;
            const QPoint at = QPoint(trunc(std::cos(angle) * r + c), trunc(std::sin(angle) * r + c)) + shift;
            // Whole pixels: a smoothed point would smear over four of them.
            if (a.Use3D) {
                p.fillRect(QRect(at, QSize(1, 1)), colorA);
                p.fillRect(QRect(at + QPoint(1, 1), QSize(1, 1)), colorB);
            } else {
                p.fillRect(QRect(at, QSize(1, 1)), dot);
            }
        }
    }
    p.restore();
}

void TTavrelGrfxClock::drawNumbers(QPainter &p)
{
    const TTavrelGrfxClockAnalog &a = m_analog;
    const QFont font = p.font();
    const QFontMetrics fm(font, &m_face);
    const int m = qMin(m_width, m_height), c = m / 2;
    const int hh = TextHeight(font, &m_face, QStringLiteral("0")) / 2;
    const QPoint shift = centringShift() + QPoint(a.DialOffsetX, a.DialOffsetY);
    const bool roman = a.NumberType == TNumberType::Roman;
    const auto &labels = kLabels[size_t((roman ? 2 : 0) + (a.Only4Numbers ? 1 : 0))];
    const QColor colorA = ToQColor(a.Raised ? a.Light : a.Shadow);
    const QColor colorB = ToQColor(a.Raised ? a.Shadow : a.Light);
    for (int i = 1; i <= 12; ++i) {
        const QString label = QString::fromLatin1(labels[size_t(i - 1)]);
        if (label.isEmpty())
            continue;
        const int w = roman ? TextWidth(font, &m_face, label)
            : i <= 11       ? TextWidth(font, &m_face, QStringLiteral("0"))
                            : TextWidth(font, &m_face, QStringLiteral("12"));
        const int hw = w / 2;
        const double angle = (i + 9) * 2 * kPi / 12;
        const QPoint at = QPoint(trunc(std::cos(angle) * (c - w - a.NubmerOffset) + c) - 1,
                              trunc(std::sin(angle) * (c - hh - a.NubmerOffset) + c) - 1)
            + shift;
        const auto text = [&](int d, const QColor &color) {
            p.setPen(color);
            p.drawText(QPoint(at.x() - hw + d, at.y() - hh + d + fm.ascent()), label);
        };
        if (a.Use3D) {
            text(-1, colorA);
            text(1, colorB);
            text(0, colorB);
        } else {
            text(0, ToQColor(m_font.color));
        }
    }
}

void TTavrelGrfxClock::drawHand(QPainter &p, const Hand &hand, bool shadow)
{
    const TTavrelGrfxClockAnalog &a = m_analog;
    const int v = hand.value, mn = a.Minute, tw = hand.tailWidth, place = hand.tailPlace;
    const int len = trunc(hand.length * qMin(m_width, m_height) / 100.0 / 2);
    const double angle = hand.hour ? (v + 9) * 2 * kPi / 12 + mn * 2 * kPi / 720 : (v + 45) * 2 * kPi / 60;
    const QPointF c(m_width / 2 + a.DialOffsetX, m_height / 2 + a.DialOffsetY);
    const QPointF tip(std::cos(angle) * len + c.x(), std::sin(angle) * len + c.y());

    QPointF p1, p2;
    if (place == 1) {
        // Side points square to the hand, one tail width either side of the centre.
        const double b = hand.hour ? v * 2 * kPi / 12 + mn * 2 * kPi / 720 : v * 2 * kPi / 60;
        p1 = QPointF(std::cos(b) * tw + c.x(), std::sin(b) * tw + c.y());
        p2 = QPointF(c.x() - std::cos(b) * tw, c.y() - std::sin(b) * tw);
    } else if (place >= 2) {
        const int d = hand.tail ? len / place : -(len / place);
        const double b1 = hand.hour ? (v + 9) * 2 * kPi / 12 + (mn - 12 * tw) * 2 * kPi / 720
                                    : (v - tw + 45) * 2 * kPi / 60;
        const double b2 = hand.hour ? (v + 9) * 2 * kPi / 12 + (mn + 12 * tw) * 2 * kPi / 720
                                    : (v + tw + 45) * 2 * kPi / 60;
        p1 = QPointF(std::cos(b1) * d + c.x(), std::sin(b1) * d + c.y());
        p2 = QPointF(std::cos(b2) * d + c.x(), std::sin(b2) * d + c.y());
    }

    const QColor pen = ToQColor(shadow ? m_text.ShadowColor : hand.border);
    const QColor fill = ToQColor(shadow ? m_text.ShadowColor : hand.fill);
    p.save();
    if (hand.borderWidth > 0)
        p.setPen(QPen(pen, hand.borderWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(hand.filled ? QBrush(fill) : QBrush(Qt::NoBrush));
    if (shadow)
        p.translate(m_text.ShadowXDistance, m_text.ShadowYDistance);
    const QPolygonF shape = place == 0 ? QPolygonF({c, tip}) : QPolygonF({c, p1, tip, p2});
    const auto draw = [&](const auto &at) {
        if (place != 0)
            p.drawPolygon(at);
        else if (hand.borderWidth > 0)
            p.drawLine(at[0], at[1]);
    };
    if (m_antialiased) {
        // Smooth hands keep their exact angle; pixel centres lie half a pixel in.
        draw(shape.translated(0.5, 0.5));
    } else {
        QPolygon at;
        for (const QPointF &pt : shape)
            at << QPoint(trunc(pt.x()), trunc(pt.y()));
        draw(at);
    }
    p.restore();
}

} // namespace zt
