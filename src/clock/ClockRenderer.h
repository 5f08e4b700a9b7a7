#pragma once

#include "clock/FormatString.h"
#include "controls/Blend.h"
#include "core/Color.h"
#include "core/Encodings.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QObject>
#include <QTimer>
#include <vector>

class QPainter;

namespace zt {

// The pixel value that marks see-through parts of the face: RGB 16,16,16.
constexpr QRgb kClockKeyColor = 0xFF101010;
constexpr TColor kClockKeyTColor = 0x101010;

constexpr TColor clBtnHighlight = clSystemBase | 0x14;
constexpr TColor clBtnShadow = clSystemBase | 0x10;
constexpr TColor clMaroon = 0x000080;

// The sizes the face is drawn within. The canvas range is what the theme editor offers; every
// length, offset and distance the renderer is given is kept within the largest canvas, since
// beyond it nothing more shows and only the time and memory spent grow.
constexpr int kMinCanvasSize = 15;
constexpr int kMaxCanvasSize = 4096;
constexpr int kMaxFontSize = 1024; // points: one line of digits still fits the largest canvas

enum class TClockAppearance { Digital, Analog };
enum class TBorderKind { None, Rectangle, Round, Circle };
enum class TBorderShape {
    Single,
    Bevel,
    FrameBevel,
    Top,
    Bottom,
    Left,
    Right,
    VerticalParallel,
    HorizontalParallel
};
enum class TBevelKind { Lowered, Raised };
enum class TBackgroundKind { None, Image, Gradient };
enum class TPictureMode { Center, Tile, Stretch };
enum TDotType { dtRound, dtRect };
enum class TNumberType { Arabic, Roman };

struct TTavrelGrfxClockBorder {
    TBorderKind Kind = TBorderKind::None;
    TBorderShape Shape = TBorderShape::Single;
    TBevelKind Bevel = TBevelKind::Lowered;
    qint32 Width = 1;
    TColor ColorLight = clBtnHighlight;
    TColor ColorShadow = clBtnShadow;
    qint32 XRound = 0;
    qint32 YRound = 0;
    bool operator==(const TTavrelGrfxClockBorder &) const = default;
};

struct TTavrelGrfxClockBackground {
    TBackgroundKind Kind = TBackgroundKind::None;
    GradientDirection Direction = gdTopBottom;
    TColor ColorLight = clBtnHighlight;
    TColor ColorShadow = clBtnShadow;
    qint32 GradientX = 0; // overwritten with the face centre on every gradient fill
    qint32 GradientY = 0;
    bool operator==(const TTavrelGrfxClockBackground &) const = default;
};

struct TTavrelGrfxClockText {
    int LineType = 0; // 1: outline around digital text
    TColor LineColor = 0xFF0000;
    qint32 LineDistance = 1;
    int ShadowType = 0; // 1: shadow under digital text and hands
    TColor ShadowColor = clBtnShadow;
    qint32 ShadowXDistance = 2;
    qint32 ShadowYDistance = 2;
    qint32 OffsetX = 0; // extra width of the digital face
    qint32 OffsetY = 0;
    bool operator==(const TTavrelGrfxClockText &) const = default;
};

struct TTavrelGrfxClockAnalog {
    bool Use3D = false;
    bool Raised = false;
    TDotType DotType = dtRound;
    qint32 DotSize = 0;
    qint32 DotOffset = 0;
    qint32 NubmerOffset = 0;
    TColor DotColor = 0;
    TColor Light = 0;
    TColor Shadow = 0;
    TNumberType NumberType = TNumberType::Arabic;
    bool Only4Numbers = false;

    quint8 MinLength = 0;
    TColor MinBorderColor = 0;
    TColor MinFillColor = 0;
    bool MinTail = false;
    quint8 MinTailWidth = 0;
    quint8 MinTailPlace = 0;
    qint32 MinBrdWidth = 0;
    bool MinBkg = false;

    quint8 SecLength = 0;
    TColor SecBorderColor = 0;
    TColor SecFillColor = 0;
    bool SecTail = false;
    quint8 SecTailWidth = 0;
    quint8 SecTailPlace = 0;
    qint32 SecBrdWidth = 0;
    bool SecBkg = false;

    quint8 HrsLength = 0;
    TColor HrsBorderColor = 0;
    TColor HrsFillColor = 0;
    bool HrsTail = false;
    quint8 HrsTailWidth = 0;
    quint8 HrsTailPlace = 0;
    qint32 HrsBrdWidth = 0;
    bool HrsBkg = false;

    bool ShowDots = false;
    bool ShowNumbers = false;
    bool ShowSeconds = false;
    qint32 DialOffsetX = 0;
    qint32 DialOffsetY = 0;

    // Written by the timer before each paint.
    quint16 Hour = 0;
    quint16 Minute = 0;
    quint16 Second = 0;

    bool operator==(const TTavrelGrfxClockAnalog &) const = default;
};

// Draws the desktop clock into an off-screen face image once a second: digital text in
// coloured segments or an analog dial, over a background and inside a border. Pixels of
// kClockKeyColor are see-through; the window that shows the face reads face() after
// painted() and resizes itself on faceSizeChanged().
class TTavrelGrfxClock : public QObject {
    Q_OBJECT
public:
    explicit TTavrelGrfxClock(QObject *parent = nullptr);
    ~TTavrelGrfxClock() override;

    TTavrelGrfxClockAnalog &AnalogClock() { return m_analog; }
    const TTavrelGrfxClockAnalog &AnalogClock() const { return m_analog; }

    TClockAppearance Appearance() const { return m_appearance; }
    void setAppearance(TClockAppearance appearance);

    bool Kernel() const { return m_kernel; }
    void setKernel(bool kernel) { m_kernel = kernel; }

    TTavrelGrfxClockBorder &Border() { return m_border; }
    const TTavrelGrfxClockBorder &Border() const { return m_border; }
    void setBorder(const TTavrelGrfxClockBorder &border);

    TTavrelGrfxClockBackground &Background() { return m_background; }
    const TTavrelGrfxClockBackground &Background() const { return m_background; }
    void setBackground(const TTavrelGrfxClockBackground &background);

    // Changed in place only.
    TTavrelGrfxClockText &Text() { return m_text; }
    const TTavrelGrfxClockText &Text() const { return m_text; }

    const QImage &Picture() const { return m_picture; }
    virtual void setPicture(const QImage &picture);

    TPictureMode PictureMode() const { return m_pictureMode; }
    void setPictureMode(TPictureMode mode) { m_pictureMode = mode; }

    bool PictureBounds() const { return m_pictureBounds; }
    void setPictureBounds(bool on) { m_pictureBounds = on; }

    const QString &CInfo() const { return m_cinfo; }
    void setCInfo(const QString &format);

    const TFontSpec &Font() const { return m_font; }
    void setFont(const TFontSpec &font) { m_font = font; }

    // The largest face drawn, at most kMaxCanvasSize each way: the window showing the clock
    // sets the size of its screen, so that no theme makes it larger than the screen. Every
    // length the renderer is given is kept within it.
    QSize largestFace() const { return m_largest; }
    void setLargestFace(QSize size);

    // Plain fields: the theme code writes them for the analog face; the digital face writes
    // its own size back.
    qint32 Width() const { return m_width; }
    void setWidth(qint32 width) { m_width = width; }
    qint32 Height() const { return m_height; }
    void setHeight(qint32 height) { m_height = height; }

    // Smooth edges for hands, dial marks and text. Only for a window with per-pixel alpha: the
    // face then carries real transparency instead of the key colour, since a smoothed edge
    // over the key colour would leave a dark fringe once the key is cut away by a mask.
    bool Antialiased() const { return m_antialiased; }
    void setAntialiased(bool on);

    bool rebuildPending() const { return m_rebuild; }
    void setRebuild() { m_rebuild = true; }

    // The face of the last paint: RGB32 with kClockKeyColor where see-through; when
    // antialiased, premultiplied ARGB, transparent where see-through.
    const QImage &face() const { return m_face; }
    // The face with see-through pixels transparent; other pixels are opaque, except the
    // smoothed edges of an antialiased face over see-through parts.
    QImage faceWithAlpha() const;

    // The segments of the last paint and their joined text.
    const FormatSegments &segments() const { return m_segments; }
    const QString &joinedText() const { return m_joined; }

    // Composes the face for the moment of the last tick (or paintAt).
    virtual void PaintClock();
    // What the last paint changed: the face's pixels within changedRect(), and whether the
    // see-through parts may have moved (a window mask built from the face then needs rebuilding).
    QRect changedRect() const { return m_changed; }
    bool shapeChanged() const { return m_shapeChanged; }
    // Stores the moment's hour, minute and second in AnalogClock, then paints.
    void paintAt(const QDateTime &moment);

    // Day and month names of the digital face.
    void setLocale(const QLocale &locale) { m_locale = locale; }
    // Rebuilds the background and border layers when the size changed or a rebuild is due.
    void BuildLayers();

    // Pixels of `transparent` (resolved to RGB) in `bitmap` are not copied; clNone copies all.
    static void DrawTransparent(QImage &canvas, int x, int y, const QImage &bitmap, TColor transparent);

    // A single-shot timer, re-armed at each tick for just after the next turn of the second.
    QTimer &timer() { return m_timer; }

public Q_SLOTS:
    // Stores the current hour, minute and second of zt::clock() and paints.
    void tick();

Q_SIGNALS:
    void faceSizeChanged(QSize size);
    void painted();

private:
    void boundSizes();
    void sizeFace();
    void sizeDigitalFace();
    void resizeFace(int w, int h);
    QSize cornerEllipse() const;
    void drawBackground(TColor light, TColor shadow);
    void drawPicture();
    void gradientFill(TColor light, TColor shadow);
    void drawBorder(TColor light, TColor shadow);
    void drawHands(QPainter &p);
    void drawDots(QPainter &p);
    void drawNumbers(QPainter &p);
    struct Hand;
    void drawHand(QPainter &p, const Hand &hand, bool shadow);
    void paintAnalog();
    // True when the see-through pixels of the digital face differ from the last face's; only
    // `area` can have changed.
    bool updateSeeThroughPattern(const QRect &area);
    void paintDigital();
    TextEffects textEffects() const;
    void buildDial();
    QRect handsRect(bool *overSeeThrough) const;
    void onTimer();
    QPoint centringShift() const;
    QImage::Format faceFormat() const;
    void cutKeyColour(const QRect &area = {});
    void composeSmooth();

    TTavrelGrfxClockAnalog m_analog;
    TClockAppearance m_appearance = TClockAppearance::Digital;
    bool m_kernel = true;
    TTavrelGrfxClockBorder m_border;
    TTavrelGrfxClockBackground m_background;
    TTavrelGrfxClockText m_text;
    QImage m_picture;
    TPictureMode m_pictureMode = TPictureMode::Center;
    bool m_pictureBounds = false;
    QString m_cinfo = QStringLiteral("tt");
    TFontSpec m_font;
    qint32 m_width = 1;
    qint32 m_height = 1;
    QSize m_largest {kMaxCanvasSize, kMaxCanvasSize};

    QImage m_face;
    QImage m_backgroundLayer;
    QImage m_borderLayer;
    QImage m_base; // both layers over the key colour, copied into the face on every paint
    // The analog face without its hands, and what it was drawn from: redrawn only when they change.
    QImage m_dial;
    TTavrelGrfxClockAnalog m_dialAnalog;
    TFontSpec m_dialFont;
    QRect m_hands; // where the hands of the last paint differ from the dial
    bool m_handsOverSeeThrough = false;
    // The digital face's see-through pixels, one byte each, and the size they were taken at.
    std::vector<quint8> m_seeThrough;
    QSize m_seeThroughSize;
    QRect m_changed;
    bool m_shapeChanged = true;
    bool m_rebuild = true;
    bool m_antialiased = false;
    qsizetype m_textLength = 0;
    int m_fontSize = 0;
    FormatSegments m_segments;
    // The format cut at its bars, and what it was cut from: cut again only when they change.
    FormatSegments m_split;
    QString m_splitFrom;
    TColor m_splitColor = 0;
    QString m_joined;
    ShapedLineCache m_textCache; // the segments' shaped text, re-shaped only when it changes
    // What the digital face of the last paint was drawn from, and over which layers.
    struct DrawnDigital {
        bool valid = false;
        quint64 base = 0;
        QFont font;
        TTavrelGrfxClockText text;
        QList<QRect> boxes;
        FormatSegments segments;
    };
    DrawnDigital m_drawn;
    quint64 m_baseVersion = 0; // counts the layer rebuilds and new faces
    QSize m_presentedSize;
    QDateTime m_moment;
    QLocale m_locale;
    QTimer m_timer;
};

} // namespace zt
