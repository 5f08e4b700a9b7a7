#pragma once

#include "info/CalendarInfo.h"

#include <QTimer>
#include <QWidget>

namespace zt {

class CpuSpeedProbe;

// The borderless, always-on-top window under the clock that shows the calendar-information
// content. The clock window creates it once, calls showAt() when the mouse has rested on the
// clock and hideTooltip() when it leaves; the window survives for the next time.
class TfrmTavrelTooltip : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTavrelTooltip(QWidget *parent = nullptr);
    ~TfrmTavrelTooltip() override;

    TTavrelCalendarInfo &info() { return m_info; }

    // Copies the tooltip settings (blocks shown, transparency), sizes the window to its
    // content, moves its top-left corner to `pos` (global) and shows it, repainting once a
    // second while shown.
    void showAt(const QPoint &pos);
    // Settings and size only, for a caller that places and shows the window itself.
    void prepare();
    void hideTooltip();
    // The tooltip settings onto the content, as showAt() does.
    void applySettings();

Q_SIGNALS:
    // A click on the content; the clock window closes the start-up information window.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void redraw();

    TTavrelCalendarInfo m_info;
    QTimer m_timer;
    CpuSpeedProbe *m_probe = nullptr;
};

} // namespace zt
