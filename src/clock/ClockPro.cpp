/*
 * Paints a clock on a panel, as coloured text segments or as an analog dial, over a gradient or a
 * picture. paintFill also parses the format text into m_segments, which paintContent draws in
 * digital mode, so the fill has to run first. m_analog holds the dial's settings together with the
 * stored time, and storeTime and setAnalogClock each take care of their own half.
 */
#include "clock/ClockPro.h"

#include "platform/Clock.h"

#include <QPainter>

namespace zt {

TTavrelClockPro::TTavrelClockPro(QObject *parent)
    : TTavrelPanel(parent)
{
    // The timer is only prepared here; setPanelType starts it. Storing the time now gives the
    // analog hands a position before the first tick.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TTavrelClockPro::tick);
    storeTime();
}

TTavrelClockPro::~TTavrelClockPro() = default;

void TTavrelClockPro::setPanelType(TPanelType type)
{
    // Setting ptTimer again restarts the running interval, so the next tick is a full second away.
    TTavrelPanel::setPanelType(type);
    if (type == ptTimer)
        m_timer.start();
    else
        m_timer.stop();
}

void TTavrelClockPro::setPicture(const QImage &picture)
{
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    Q_EMIT changed();
}

void TTavrelClockPro::setAnalogClock(const TTavrelGrfxClockAnalog &analog)
{
    // The stored time belongs to the timer, not to the settings.
    const quint16 h = m_analog.Hour, m = m_analog.Minute, s = m_analog.Second;
    m_analog = analog;
    m_analog.Hour = h, m_analog.Minute = m, m_analog.Second = s;
    Q_EMIT changed();
}

void TTavrelClockPro::storeTime()
{
    // One reading serves all three fields. With separate ones, an hour read at 10:59:59 and a
    // minute read at 11:00:00 would show 10:00.
    const QTime now = clock().now().time();
    m_analog.Hour = quint16(now.hour());
    m_analog.Minute = quint16(now.minute());
    m_analog.Second = quint16(now.second());
}

void TTavrelClockPro::tick()
{
    if (PanelType() != ptTimer)
        return;
    storeTime();
    Q_EMIT changed();
}

void TTavrelClockPro::paintFill(QImage &bitmap)
{
    // The digital text takes the current moment at each paint, not the time stored in m_analog.
    const QString format = PanelType() == ptTimer ? m_timerFormat : m_look.Caption;
    m_segments = ParseFormat(format, m_look.Font.color, clock().now(), m_locale);
    m_joined = JoinedText(m_segments);
    if (m_look.FillType == ftTavrelGradient)
        paintGradient(bitmap);
    else if (m_look.FillType == ftTavrelImage)
        paintPicture(bitmap);
}

void TTavrelClockPro::paintPicture(QImage &bitmap) const
{
    // A null picture measures 0 by 0 and stops here, before its corner pixel is read.
    const int pw = m_picture.width(), ph = m_picture.height();
    if (pw <= 0 || ph <= 0)
        return;
    const int w = bitmap.width(), h = bitmap.height();
    const TColor transparent = FromQColor(QColor(m_picture.pixel(0, 0)));
    switch (m_pictureMode) {
    case 0:
        // A larger picture gets a negative offset: 140 wide on a bitmap of 100 starts at -20, and
        // DrawTransparent clips both sides.
        TTavrelGrfxClock::DrawTransparent(bitmap, (w - pw) / 2, (h - ph) / 2, m_picture, transparent);
        break;
    case 1:
        TTavrelGrfxClock::DrawTransparent(bitmap, 0, 0, TileImage(m_picture, bitmap.size()), transparent);
        break;
    case 2:
        // scaled ignores the proportions and by default blends no pixels, so the key colour stays
        // exact.
        TTavrelGrfxClock::DrawTransparent(bitmap, 0, 0, m_picture.scaled(w, h), transparent);
        break;
    default:
        break;
    }
}

void TTavrelClockPro::paintContent(QImage &bitmap)
{
    if (m_mode == 1) {
        paintAnalog(bitmap);
        return;
    }
    TextEffects fx;
    fx.shadow = m_look.OutShadowType == stShadow;
    fx.shadowColor = m_look.OutShadowColor;
    fx.shadowX = ClampToImage(m_look.OutShadowXDistance, bitmap);
    fx.shadowY = ClampToImage(m_look.OutShadowYDistance, bitmap);
    fx.outline = m_look.OutLineType == soOutline;
    fx.outlineColor = m_look.OutLineColor;
    fx.outlineDistance = ClampToImage(m_look.OutLineDistance, bitmap);
    QPainter p(&bitmap);
    p.setFont(m_look.Font.toQFont());
    DrawDigital(p, bitmap.size(), m_segments, fx, &m_textCache);
}

// The renderer's analog face drawn with nothing behind it, then laid over the panel with
// its key colour left out.
void TTavrelClockPro::paintAnalog(QImage &bitmap)
{
    if (!m_dial) {
        m_dial = std::make_unique<TTavrelGrfxClock>();
        // The renderer starts its own timer when constructed; left running, it would repaint the
        // dial every second and overwrite the time copied in below.
        m_dial->timer().stop();
        m_dial->setAppearance(TClockAppearance::Analog);
    }
    TTavrelGrfxClock &dial = *m_dial;
    // Copied anew at each paint, time included. PaintClock draws the hands from these fields,
    // whereas the dial's tick would replace them with the current time.
    dial.AnalogClock() = m_analog;
    dial.setFont(m_look.Font);
    dial.setWidth(bitmap.width());
    dial.setHeight(bitmap.height());
    TTavrelGrfxClockText &text = dial.Text();
    text.ShadowType = m_look.OutShadowType == stShadow ? 1 : 0;
    text.ShadowColor = m_look.OutShadowColor;
    text.ShadowXDistance = m_look.OutShadowXDistance;
    text.ShadowYDistance = m_look.OutShadowYDistance;
    dial.setRebuild();
    dial.PaintClock();
    // Hands or dots in exactly the key colour are left out too, and the panel's fill shows through
    // them.
    TTavrelGrfxClock::DrawTransparent(bitmap, 0, 0, dial.face(), kClockKeyTColor);
}

} // namespace zt
