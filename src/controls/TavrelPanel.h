#pragma once

#include "core/Color.h"
#include "core/Encodings.h"

#include <QImage>
#include <QObject>
#include <QString>

namespace zt {

enum TPanelBorderView { tvMyBorder, tvNoBorder };
enum TPanelBorderType { ttRectangleBorder, ttRoundBorder, ttCircle };
enum TPanelBorderShape { bsSingle, bsBevel, bsFramed, bsTop, bsBottom, bsLeft, bsRight, bsParallel };
enum TPanelBorderBevel { pbvLowered, pbvRaised };
// Fill type 1 is the XP fill on the panel (drawn as the plain colour) and the picture on
// the clock panel.
enum TPanelFillType { ftDefault = 0, ftTavrelXP = 1, ftTavrelImage = 1, ftTavrelGradient = 2 };
enum TPanelFillDirection { fdLeftRight, fdTopBottom, fdCircle, fdHorizontal, fdVertical, fdSquare };
enum TPanelType { ptPanel, ptHeader, ptTimer };
enum TPanelTypeBevel { pbSingle, pbRaisedBevel, pbLoweredBevel };
enum TOutLineType { soNone, soOutline };
enum TOutShadowType { stNone, stShadow };
// The toolkit panel's own bevels and caption alignment.
enum TPanelBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TPanelAlignment { taLeftJustify, taRightJustify, taCenter };

// Everything that decides how a panel looks, with the start values of a new panel.
struct TPanelLook {
    // Inherited from the toolkit panel.
    TColor Color = clBtnFace;
    TFontSpec Font;
    QString Caption;
    TPanelAlignment Alignment = taCenter;
    TPanelBevelCut BevelOuter = bvRaised;
    TPanelBevelCut BevelInner = bvNone;
    int BevelWidth = 1;
    bool RightToLeft = false;
    int Width = 150;
    int Height = 50;

    TPanelBorderView BorderView = tvMyBorder;
    TPanelBorderType BorderType = ttRectangleBorder;
    TPanelBorderShape BorderShape = bsSingle;
    TPanelBorderBevel BorderBevel = pbvLowered;
    int FillType = ftDefault;
    int FillDirection = fdTopBottom;
    TColor BorderLightColor = clBtnFace;
    TColor BorderShadowColor = clSystemBase | 0x10; // button shadow
    TColor FillLightColor = clWhite;
    TColor FillBlackColor = clSystemBase | 0x10;
    TPanelType PanelType = ptPanel;
    TColor PanelTypeColor = clSystemBase | 0x10;
    TPanelTypeBevel PanelTypeBevel = pbSingle;
    int PanelTypeOffset = 2;
    TOutLineType OutLineType = soNone;
    TColor OutLineColor = clBlack;
    int OutLineDistance = 1;
    TOutShadowType OutShadowType = stNone;
    TColor OutShadowColor = clBlack;
    int OutShadowXDistance = 2;
    int OutShadowYDistance = 2;
    int BorderXRound = 4;
    int BorderYRound = 4;
    // Kept for the stored forms; they change nothing.
    bool AutoResizePanel = false;
    int BoundsOffsetX = 2;
    int BoundsOffsetY = 2;

    bool operator==(const TPanelLook &) const = default;
};

// The program's panel: plain or gradient fill, one of eight borders, optional header stripes
// and a caption with shadow and outline, painted whole into an off-screen image. The widget
// that shows it repaints on changed(); tests read render() directly.
class TTavrelPanel : public QObject {
    Q_OBJECT
public:
    explicit TTavrelPanel(QObject *parent = nullptr);
    ~TTavrelPanel() override;

    const TPanelLook &look() const { return m_look; }
    // Takes every property at once; repaints when anything differs.
    void setLook(const TPanelLook &look);

#define ZT_PANEL_PROPERTY(Type, Name)                                                                        \
    Type Name() const                                                                                        \
    {                                                                                                        \
        return m_look.Name;                                                                                  \
    }                                                                                                        \
    void set##Name(const Type &value)                                                                        \
    {                                                                                                        \
        assign(m_look.Name, value);                                                                          \
    }
    ZT_PANEL_PROPERTY(TColor, Color)
    ZT_PANEL_PROPERTY(TFontSpec, Font)
    ZT_PANEL_PROPERTY(QString, Caption)
    ZT_PANEL_PROPERTY(TPanelAlignment, Alignment)
    ZT_PANEL_PROPERTY(TPanelBevelCut, BevelOuter)
    ZT_PANEL_PROPERTY(TPanelBevelCut, BevelInner)
    ZT_PANEL_PROPERTY(int, BevelWidth)
    ZT_PANEL_PROPERTY(bool, RightToLeft)
    ZT_PANEL_PROPERTY(int, Width)
    ZT_PANEL_PROPERTY(int, Height)
    ZT_PANEL_PROPERTY(TPanelBorderView, BorderView)
    ZT_PANEL_PROPERTY(TPanelBorderType, BorderType)
    ZT_PANEL_PROPERTY(TPanelBorderShape, BorderShape)
    ZT_PANEL_PROPERTY(TPanelBorderBevel, BorderBevel)
    ZT_PANEL_PROPERTY(int, FillType)
    ZT_PANEL_PROPERTY(int, FillDirection)
    ZT_PANEL_PROPERTY(TColor, BorderLightColor)
    ZT_PANEL_PROPERTY(TColor, BorderShadowColor)
    ZT_PANEL_PROPERTY(TColor, FillLightColor)
    ZT_PANEL_PROPERTY(TColor, FillBlackColor)
    ZT_PANEL_PROPERTY(TColor, PanelTypeColor)
    ZT_PANEL_PROPERTY(TPanelTypeBevel, PanelTypeBevel)
    ZT_PANEL_PROPERTY(int, PanelTypeOffset)
    ZT_PANEL_PROPERTY(TOutLineType, OutLineType)
    ZT_PANEL_PROPERTY(TColor, OutLineColor)
    ZT_PANEL_PROPERTY(int, OutLineDistance)
    ZT_PANEL_PROPERTY(TOutShadowType, OutShadowType)
    ZT_PANEL_PROPERTY(TColor, OutShadowColor)
    ZT_PANEL_PROPERTY(int, OutShadowXDistance)
    ZT_PANEL_PROPERTY(int, OutShadowYDistance)
    ZT_PANEL_PROPERTY(int, BorderXRound)
    ZT_PANEL_PROPERTY(int, BorderYRound)
    ZT_PANEL_PROPERTY(bool, AutoResizePanel)
    ZT_PANEL_PROPERTY(int, BoundsOffsetX)
    ZT_PANEL_PROPERTY(int, BoundsOffsetY)
#undef ZT_PANEL_PROPERTY

    TPanelType PanelType() const
    {
        return m_look.PanelType;
    }
    virtual void setPanelType(TPanelType type)
    {
        assign(m_look.PanelType, type);
    }

    // Overwritten with the centre on every gradient paint.
    int GradientX0() const
    {
        return m_gradientX0;
    }
    int GradientY0() const
    {
        return m_gradientY0;
    }
    void setGradientX0(int x)
    {
        m_gradientX0 = x;
    }
    void setGradientY0(int y)
    {
        m_gradientY0 = y;
    }

    // Paints the panel at its Width x Height into a fresh RGB32 image.
    QImage render();

Q_SIGNALS:
    // A property changed: the owner should repaint.
    void changed();

protected:
    template<typename T> void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }

    // The paint steps, in order; the clock panel replaces the fill and the content.
    virtual void paintFill(QImage &bitmap);
    void paintGradient(QImage &bitmap);
    void paintBorder(QImage &bitmap) const;
    void paintHeaderStripes(QImage &bitmap) const;
    virtual void paintContent(QImage &bitmap);

    TPanelLook m_look;
    int m_gradientX0 = 0;
    int m_gradientY0 = 0;
};

// Gives the panel the look a message's panel-style text describes: fill colours, border and
// the gradient direction of its fill type (an unknown fill type keeps the panel's own).
void ApplyPanelStyle(TTavrelPanel &panel, const TPanelStyle &style);

} // namespace zt
