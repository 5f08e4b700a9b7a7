/*
 * Keeps a panel and its widget in step: size goes from the widget to the panel, and a change in
 * the panel schedules a repaint that renders it to an image.
 */
#include "controls/ui/PanelWidget.h"

#include <QPainter>
#include <QResizeEvent>

namespace zt {

PanelWidget::PanelWidget(QWidget *parent, std::unique_ptr<TTavrelPanel> panel)
    : QWidget(parent)
    , m_panel(panel ? std::move(panel) : std::make_unique<TTavrelPanel>())
{
    // The panel paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The panel takes the widget's starting size here, so it has one before the first resize
    // event.
    m_panel->setWidth(width());
    m_panel->setHeight(height());
    connect(m_panel.get(), &TTavrelPanel::changed, this, qOverload<>(&QWidget::update));
}

PanelWidget::~PanelWidget() = default;

QSize PanelWidget::sizeHint() const
{
    return {150, 50};
}

void PanelWidget::paintEvent(QPaintEvent *)
{
    const QImage image = m_panel->render();
    QPainter(this).drawImage(0, 0, image);
}

void PanelWidget::resizeEvent(QResizeEvent *event)
{
    m_panel->setWidth(event->size().width());
    m_panel->setHeight(event->size().height());
    QWidget::resizeEvent(event);
}

} // namespace zt
