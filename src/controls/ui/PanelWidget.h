#pragma once

#include "controls/TavrelPanel.h"

#include <QWidget>
#include <memory>

namespace zt {

// Shows a TTavrelPanel (or a clock panel) on screen: the panel follows the widget's size and
// font settings stay in the panel; every change of the panel repaints the widget in one copy.
class PanelWidget : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the panel; a plain TTavrelPanel when none is given.
    explicit PanelWidget(QWidget *parent = nullptr, std::unique_ptr<TTavrelPanel> panel = nullptr);
    ~PanelWidget() override;

    TTavrelPanel &panel() { return *m_panel; }
    const TTavrelPanel &panel() const { return *m_panel; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<TTavrelPanel> m_panel;
};

} // namespace zt
