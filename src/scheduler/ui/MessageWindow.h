#pragma once

#include "controls/ui/PanelWidget.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;

namespace zt {

// The icon of the show-message action, 32 pixels: the desktop theme's information icon, or the
// style's own where the theme has none.
QPixmap MessageActionIcon();

// The message window: an event's message (the show-message action) or the start-up summary,
// borderless, in the next place of its screen slot. It frees itself when it is closed by its
// timer, by its "Close" item or by the desktop.
class TfrmDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDisplay(QWidget *parent = nullptr);
    ~TfrmDisplay() override;

    PanelWidget *pMain;
    QLabel *ledIcon; // 32 x 32
    QLabel *lbl1;
    QTimer tmClose; // 5000 ms, off
    QMenu *pmPopup;
    QAction *Close1;

    bool SlideOut = false; // slide down off the screen when the timer closes a bottom slot
    int EventID = -1;
    bool Summary = false; // the start-up summary: freed when FreeTimer next fires
    QPointer<QTimer> FreeTimer;

    // A CR alone or CR LF breaks the line. A long text shows only its ShownText part, and the
    // label lays out no more of it than the screen can show.
    void setText(const QString &text);
    // The text as shown: its ShownText part, its line breaks as LF.
    QString text() const;
    // Texts 256 pixels wide or wider wrap at 255 unless this is off (the summary).
    void setWordWrap(bool on);
    // Without an icon the window lays out without its place.
    void setIcon(const QPixmap &icon);

    // The slot (0..4, -1 for none) the window takes when it is shown. Once it holds a place
    // the slot no longer changes, so a window reused while open stays where it is.
    int slot() const { return m_slot; }
    void setSlot(int slot);
    bool holdsPlace() const { return m_placed; }

    // The font text into the label and the panel style text into the panel. Unreadable texts
    // throw zt::Error and leave the look as it was.
    void ApplyLook(const QString &fontText, const QString &panelStyleText);

    // Gives the slot back, stops the timer, hides the window and frees it: the summary when
    // FreeTimer fires, any other once the current handler has returned. Only the first call
    // does anything.
    void ReleaseWindow();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layOut();
    // What the screen can show of the text, wrapped at the wrap width or unwrapped.
    QString fittedText(bool wrap) const;
    void closeTimerFired();
    void freeSelf();

    int m_slot = -1;
    bool m_placed = false;
    QSize m_takenSize;
    bool m_released = false;
    bool m_wordWrap = true;
    QString m_text;
};

} // namespace zt
