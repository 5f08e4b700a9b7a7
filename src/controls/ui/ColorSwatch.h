#pragma once

#include "controls/ui/PanelWidget.h"
#include "core/Color.h"

#include <QString>

namespace zt {

// A colour swatch: a small panel whose colour is the value; a click asks for another.
class TColorSwatch : public PanelWidget {
    Q_OBJECT
public:
    explicit TColorSwatch(QWidget *parent = nullptr);

    TColor color() const { return panel().Color(); }
    void setColor(TColor color) { panel().setColor(color); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
};

// A gradient header bar with a caption, dividing a page into its parts.
PanelWidget *HeaderBar(const QString &caption, QWidget *parent = nullptr);

} // namespace zt
