/*
 * Builds two small variants of the panel widget: a fixed-size swatch that signals a left click,
 * and a bold, borderless caption bar. Both only set properties of the panel they hold.
 */
#include "controls/ui/ColorSwatch.h"

#include <QEvent>
#include <QMouseEvent>

namespace zt {

TColorSwatch::TColorSwatch(QWidget *parent)
    : PanelWidget(parent)
{
    panel().setBorderLightColor(clSystemBase | 0x10);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TColorSwatch::sizeHint() const
{
    // A font 16 pixels high gives a swatch 40 wide and 20 high.
    const int h = fontMetrics().height() + 4;
    return {2 * h, h};
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    // The release counts only inside the swatch, so moving off before letting go gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        Q_EMIT clicked();
}

void TColorSwatch::changeEvent(QEvent *event)
{
    // A disabled swatch shows no border, so it reads as switched off.
    if (event->type() == QEvent::EnabledChange)
        panel().setBorderView(isEnabled() ? tvMyBorder : tvNoBorder);
    PanelWidget::changeEvent(event);
}

PanelWidget *HeaderBar(const QString &caption, QWidget *parent)
{
    auto *bar = new PanelWidget(parent);
    TTavrelPanel &p = bar->panel();
    p.setPanelType(ptHeader);
    p.setCaption(caption);
    p.setBevelOuter(bvNone);
    p.setBorderView(tvNoBorder);
    TFontSpec font = p.Font();
    font.bold = true;
    p.setFont(font);
    bar->setFixedHeight(bar->fontMetrics().height() + 6);
    return bar;
}

} // namespace zt
