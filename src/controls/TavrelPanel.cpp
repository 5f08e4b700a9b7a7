/*
 * Paints a panel into an off-screen image from a single look structure. Setters store a value and
 * emit changed() only when it differs; drawing waits until render() is called, which starts from a
 * fresh image each time. It lays down the plain colour, then the fill, the border, the optional
 * header stripes and last the caption, so a later step covers an earlier one where they meet. The
 * fill and content steps are virtual, and a gradient paint leaves its centre in members that
 * outlive the image.
 */
#include "controls/TavrelPanel.h"

#include "controls/Blend.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace zt {

namespace {

// These are system colour references, not RGB values, so they have to go through rgb() before they
// reach a pixel.
constexpr TColor kBtnFace = clSystemBase | 0x0F;
constexpr TColor kBtnShadow = clSystemBase | 0x10;
constexpr TColor kBtnHighlight = clSystemBase | 0x14;

QRgb rgb(TColor c)
{
    return ToQColor(c).rgb();
}

void hline(QImage &img, int x0, int x1, int y, QRgb c) // x1 excluded
{
    // A row outside the image is dropped and the x range is cut to it, so callers can pass
    // unclipped coordinates; an empty or reversed range draws nothing.
    if (y < 0 || y >= img.height())
        return;
    for (int x = std::max(x0, 0); x < std::min(x1, img.width()); ++x)
        SetPixelRgb(img, x, y, c);
}

void vline(QImage &img, int x, int y0, int y1, QRgb c) // y1 excluded
{
    if (x < 0 || x >= img.width())
        return;
    for (int y = std::max(y0, 0); y < std::min(y1, img.height()); ++y)
        SetPixelRgb(img, x, y, c);
}

// A one-pixel frame from (l, t) to (r, b) inclusive: top and left edges in `topLeft`, right
// and bottom edges in `bottomRight`, which also owns the top-right and bottom-left corners.
void frame(QImage &img, int l, int t, int r, int b, QRgb topLeft, QRgb bottomRight)
{
    if (r < l || b < t)
        return;
    // The first two runs stop short of r and b, leaving those corners to the last two. When the
    // frame is a single pixel they draw nothing, and the pixel takes `bottomRight`.
    hline(img, l, r, t, topLeft);
    vline(img, l, t, b, topLeft);
    vline(img, r, t, b + 1, bottomRight);
    hline(img, l, r + 1, b, bottomRight);
}

// n nested frames starting at inset `first`. Frames past the middle draw nothing, so the
// count stops there whatever width the look asks for.
void frames(QImage &img, int first, int n, QRgb topLeft, QRgb bottomRight)
{
    const int w = img.width(), h = img.height();
    // The sum is taken in 64 bits so that a huge `n` cannot overflow. For a 5 x 5 image the limit
    // is (5 + 1) / 2 = 3: insets 0, 1 and 2 are drawn, the last being the centre pixel.
    const int last = std::min<qint64>(qint64(first) + n, (std::min(w, h) + 1) / 2);
    for (int k = std::max(first, 0); k < last; ++k)
        frame(img, k, k, w - k - 1, h - k - 1, topLeft, bottomRight);
}

// Corner ellipse of the border type over a W x H rectangle.
QSize cornerOf(const TPanelLook &look)
{
    switch (look.BorderType) {
    case ttRoundBorder:
        return {look.BorderXRound, look.BorderYRound};
    case ttCircle:
        // The ellipse spans the whole panel, so BorderXRound and BorderYRound have no effect on
        // this type.
        return {look.Width, look.Height};
    default:
        return {0, 0};
    }
}

} // namespace

TTavrelPanel::TTavrelPanel(QObject *parent)
    : QObject(parent)
{
}

TTavrelPanel::~TTavrelPanel() = default;

void TTavrelPanel::setLook(const TPanelLook &look)
{
    // The look is compared and replaced as a whole, so changing many properties this way emits
    // changed() once at most.
    assign(m_look, look);
}

QImage TTavrelPanel::render()
{
    // A negative size becomes 0, and a QImage with a zero side is null; returning it here keeps
    // the paint steps from ever seeing an empty image.
    QImage bitmap(std::max(m_look.Width, 0), std::max(m_look.Height, 0), QImage::Format_RGB32);
    if (bitmap.isNull())
        return bitmap;
    // A new QImage holds uninitialised pixels, so this fill must come first; whatever the later
    // steps leave alone shows this colour.
    bitmap.fill(ToQColor(m_look.Color));
    paintFill(bitmap);
    paintBorder(bitmap);
    if (m_look.PanelType == ptHeader)
        paintHeaderStripes(bitmap);
    paintContent(bitmap);
    return bitmap;
}

void TTavrelPanel::paintFill(QImage &bitmap)
{
    if (m_look.FillType == ftTavrelGradient)
        paintGradient(bitmap);
}

void TTavrelPanel::paintGradient(QImage &bitmap)
{
    // Only the single border can be rounded, so only then is the gradient given a mask. It uses
    // the same corner as the ring in paintBorder(), which keeps the two outlines matched.
    const bool shaped = m_look.BorderShape == bsSingle && m_look.BorderType != ttRectangleBorder;
    QImage area;
    if (shaped) {
        const QSize corner = cornerOf(m_look);
        area = ShapeMask(bitmap.size(), bitmap.rect(), corner.width(), corner.height());
    }
    const QPoint centre = GradientFill(
        bitmap, m_look.FillDirection, m_look.FillLightColor, m_look.FillBlackColor, shaped ? &area : nullptr);
    // This replaces any centre set by hand through setGradientX0() or setGradientY0(); without a
    // gradient paint those values stay.
    m_gradientX0 = centre.x();
    m_gradientY0 = centre.y();
}

void TTavrelPanel::paintBorder(QImage &bitmap) const
{
    if (m_look.BorderView == tvNoBorder)
        return;
    const int w = bitmap.width(), h = bitmap.height(),
              bw = std::max(ClampToImage(m_look.BevelWidth, bitmap), 0);
    const QRgb light = rgb(m_look.BorderLightColor), shade = rgb(m_look.BorderShadowColor);
    switch (m_look.BorderShape) {
    case bsSingle: {
        const QSize corner = cornerOf(m_look);
        FillMask(bitmap, RingMask(bitmap.size(), bitmap.rect(), corner.width(), corner.height(), bw), light);
        break;
    }
    case bsTop:
    case bsBottom:
    case bsParallel:
        // One loop serves three shapes: bsTop skips the lower band, bsBottom the upper, and
        // bsParallel draws both. With h = 50 and bw = 3 the lower band covers rows 47 to 49.
        for (int y = 0; y < bw; ++y) {
            if (m_look.BorderShape != bsBottom)
                hline(bitmap, 0, w, y, light);
            if (m_look.BorderShape != bsTop)
                hline(bitmap, 0, w, h - bw + y, light);
        }
        break;
    case bsLeft:
    case bsRight:
        for (int x = 0; x < bw; ++x)
            vline(bitmap, m_look.BorderShape == bsLeft ? x : w - bw + x, 0, h, light);
        break;
    case bsBevel: {
        const QRgb hi = rgb(kBtnHighlight), sh = rgb(kBtnShadow), face = rgb(kBtnFace);
        const bool raised = m_look.BorderBevel == pbvRaised;
        // Two one-pixel edges of opposite relief enclose a flat band of bw pixels. With bw = 3 the
        // outer edge is at inset 0, the band at 1 to 3 and the inner edge at 4.
        frames(bitmap, 0, 1, raised ? hi : sh, raised ? sh : hi);
        frames(bitmap, 1, bw, face, face);
        frames(bitmap, 1 + std::max(bw, 0), 1, raised ? sh : hi, raised ? hi : sh);
        break;
    }
    case bsFramed: {
        if (m_look.BorderType != ttRectangleBorder)
            break;
        // `first` carries the inset from the outer cut to the inner one. A bvNone cut takes no
        // room, so an inner bevel without an outer one starts at the image edge.
        int first = 0;
        for (const TPanelBevelCut cut : {m_look.BevelOuter, m_look.BevelInner}) {
            if (cut == bvNone)
                continue;
            const bool lowered = cut == bvLowered;
            frames(bitmap, first, bw, lowered ? shade : light, lowered ? light : shade);
            first += bw;
        }
        break;
    }
    }
}

void TTavrelPanel::paintHeaderStripes(QImage &bitmap) const
{
    const int w = bitmap.width(), h = bitmap.height(), o = ClampToImage(m_look.PanelTypeOffset, bitmap);
    // Measured with the same font and device that paintContent() uses, so the gap fits the caption
    // drawn later.
    const int tw = QFontMetrics(m_look.Font.toQFont(), &bitmap).horizontalAdvance(m_look.Caption);
    // Each stripe has two parts with a gap in the middle for the caption. With w = 150, tw = 50
    // and o = 2 they run from 2 to 48 and from 102 to 148, ends excluded. A caption too wide for
    // this leaves reversed ranges, which hline() ignores.
    const auto stripe = [&](int y, QRgb c) {
        hline(bitmap, o, (w - tw) / 2 - o, y, c);
        hline(bitmap, (w + tw) / 2 + o, w - o, y, c);
    };
    if (m_look.PanelTypeBevel == pbSingle) {
        for (int y = 4; y <= h - 6; y += 2)
            stripe(y, rgb(m_look.PanelTypeColor));
        return;
    }
    const bool raised = m_look.PanelTypeBevel == pbRaisedBevel;
    const QRgb hi = rgb(kBtnHighlight), sh = rgb(kBtnShadow);
    // Every group of three rows is a pair of contrasting lines and one row left as it was, which
    // gives each stripe its relief.
    for (int y = 4; y <= h - 4; y += 3) {
        stripe(y, raised ? hi : sh);
        stripe(y + 1, raised ? sh : hi);
    }
}

void TTavrelPanel::paintContent(QImage &bitmap)
{
    if (m_look.Caption.isEmpty())
        return;
    QPainter p(&bitmap);
    const QFont font = m_look.Font.toQFont();
    p.setFont(font);
    // Qt mirrors AlignLeft and AlignRight in a right-to-left layout, so a left-justified caption
    // then sits at the right.
    p.setLayoutDirection(m_look.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const int w = bitmap.width(), h = bitmap.height();
    const int th = QFontMetrics(font, &bitmap).height();
    // The box is one line high and centred: h = 50 and th = 16 put its top at 17.
    const QRect box(0, (h - th) / 2, w, th);
    int flags = Qt::AlignTop | Qt::TextExpandTabs;
    flags |= m_look.Alignment == taLeftJustify ? Qt::AlignLeft
        : m_look.Alignment == taRightJustify   ? Qt::AlignRight
                                               : Qt::AlignHCenter;
    const auto draw = [&](TColor color, int dx, int dy) {
        p.setPen(ToQColor(color));
        p.drawText(box.translated(dx, dy), flags, m_look.Caption);
    };
    // Shadow, outline and caption overlap, so their order matters: the caption's own colour has to
    // be drawn last to stay on top.
    if (m_look.OutShadowType == stShadow)
        draw(m_look.OutShadowColor, ClampToImage(m_look.OutShadowXDistance, bitmap),
            ClampToImage(m_look.OutShadowYDistance, bitmap));
    if (m_look.OutLineType == soOutline) {
        const int d = ClampToImage(m_look.OutLineDistance, bitmap);
        draw(m_look.OutLineColor, -d, 0);
        draw(m_look.OutLineColor, d, 0);
        draw(m_look.OutLineColor, 0, d);
        draw(m_look.OutLineColor, 0, -d);
    }
    draw(m_look.Font.color, 0, 0);
}

void ApplyPanelStyle(TTavrelPanel &p, const TPanelStyle &style)
{
    p.setFillLightColor(style.color1);
    p.setFillBlackColor(style.color2);
    p.setBorderLightColor(style.borderColor);
    p.setBevelWidth(style.borderWidth);
    p.setBorderView(style.borderShown ? tvMyBorder : tvNoBorder);
    // -1 selects the plain fill and 0 or more is a gradient direction; any other negative value
    // leaves both fill type and direction unchanged.
    const int direction = PanelDirectionForFillType(style.fillType);
    if (direction == -1) {
        p.setFillType(ftDefault);
    } else if (direction >= 0) {
        p.setFillType(ftTavrelGradient);
        p.setFillDirection(direction);
    }
}

} // namespace zt
