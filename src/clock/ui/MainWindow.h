#pragma once

#include "clock/ClockRenderer.h"
#include "controls/ui/WindowDragger.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zt {

class TDM;

// The desktop clock: a frameless window without a taskbar entry, sized and shaped by its
// renderer every second. Key-coloured pixels show what lies behind: per-pixel alpha where a
// compositor runs, a window mask otherwise.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    // Writes "Program closed" to the log.
    ~TfrmMain() override;

    TTavrelGrfxClock &renderer() { return m_clock; }
    // The popup menu, the double-click commands and the tray icon come from the data module.
    void setDataModule(TDM *dm);

    void ApplyInterfaceSettings();
    // Moves a window inside the whole desktop, keeping its size.
    static void KeepInScreen(QWidget *window);

    // The information tooltip; until a factory is set, resting the mouse opens nothing.
    std::function<QWidget *(QWidget *owner)> tooltipFactory;
    // Brings the tooltip's content and size up to date before it is placed and shown.
    std::function<void(QWidget *tooltip)> tooltipPrepare;
    void ShowTooltip();
    void CloseTooltip();
    QWidget *tooltip() const { return m_tooltip; }

    // Runs the popup menu command that a double click is set to.
    void runDoubleClickAction();

    QTimer tmTip;
    // Per-pixel alpha (true) or a window mask (false); chosen from the display at creation.
    bool usesAlpha() const { return m_alpha; }
    void setUsesAlpha(bool alpha);

Q_SIGNALS:
    // Once, after the first face was painted: what the clock does not need to show can start.
    void faceShown();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    void onPainted();
    void applyOpacity(int percent);
    void placeTooltip();
    void moveFinished();
    QRect workArea() const;

    TTavrelGrfxClock m_clock;
    TDM *m_dm = nullptr;
    QPointer<QWidget> m_tooltip;
    bool m_alpha = false;
    QSize m_maskSize; // of the face the window mask was last built from
    bool m_menuOpen = false;
    bool m_mouseInside = false;
    bool m_tooltipShown = false;
    bool m_facePainted = false;
    WindowDragger *m_dragger = new WindowDragger(this);
};

} // namespace zt
