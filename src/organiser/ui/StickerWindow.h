#pragma once

#include "core/Encodings.h"
#include "organiser/Stickers.h"

#include <QFont>

#include <QPoint>
#include <QTimer>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QMouseEvent;

namespace zt {

class PanelWidget;
class WindowDragger;

// Which edges a press on the sticker's frame grabs, from the press point and the window size.
// The bottom-right corner square grabs neither, so a press there moves the window.
struct StickerEdges {
    bool bottom = false;
    bool right = false;
    bool operator==(const StickerEdges &) const = default;
};
StickerEdges StickerEdgeHit(int x, int y, int w, int h);
// The cursor over the frame: vertical resize near the bottom, horizontal near the right
// (which wins at the corner), else the arrow.
Qt::CursorShape StickerFrameCursor(int x, int y, int w, int h);

// The window of one sticker: a frameless panel with the text, dragged by the text or the
// frame, resized at the bottom and right edges, with a popup menu of commands. It refers to
// its record by ID, so removing other records does not lose it.
class TfrmBoxSticker : public QWidget {
    Q_OBJECT
public:
    TfrmBoxSticker(TMyStickers &stickers, int id);
    ~TfrmBoxSticker() override;

    // Takes every setting of the record.
    void Apply(int id, const TMySticker &sticker);
    // Sets the menu's check marks and captions, clears the resize flags and shows the window.
    void ShowWindow();
    // The record let go: hide and never touch the collection again.
    void Detach();

    int stickerId() const { return m_id; }
    // The record's place in the collection; -1 once it is gone.
    int position() const;
    bool locked() const { return m_locked; }
    bool resizingBottom() const { return m_resizeBottom; }
    bool resizingRight() const { return m_resizeRight; }
    // The text as the record holds it (the label shows its line breaks as new lines).
    const QString &stickerText() const { return m_text; }
    // The text does not fit the sticker; its corner shows a mark.
    bool textCut() const;

    PanelWidget *pMain;
    QLabel *cText;
    QMenu *PopupMenu1;
    QAction *mnuEditSticker;
    QAction *mnuNewSticker;
    QAction *mnuHide;
    QAction *mnuDelete;
    QAction *mnuCopy;
    QAction *mnuPaste;
    QAction *mnuAppend;
    QAction *mnuBorder;
    QAction *mnuStayOnTop;
    QAction *mnuLocked;
    QAction *mnuTransparent;

    // The commands, as the menu runs them.
    void EditSticker(bool newMode);
    void HideSticker();
    void DeleteSticker();
    void CopyText();
    void PasteText();
    void AppendText();
    // Copies the toggled check mark into its field.
    void ToggleSetting(QAction *item);

    // End of a move or resize: keeps the window on the desktop, stores the geometry, saves.
    void MoveFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMySticker *record() const;
    void save();
    void doubleClicked(const QEvent *event);
    bool labelMouse(QEvent *event);
    bool panelMouse(QEvent *event);

    TMyStickers *m_stickers;
    int m_id;
    QString m_text;
    bool m_locked = false;
    bool m_resizeBottom = false;
    bool m_resizeRight = false;
    // A press moves the window once the mouse leaves the drag distance.
    WindowDragger *m_dragger;
};

// Puts the sticker windows under the records; the program calls it once at start-up.
void InstallStickerWindows();
// The window of the record with this ID in the collection; nullptr when it has none.
TfrmBoxSticker *StickerWindowOf(const TMyStickers &stickers, int id);

// The font a sticker's text shows in. The design's default face, a bitmap font of another
// desktop, at its 8 points is too small to read here: that default shows in the desktop's own
// font, at its size when that is larger.
QFont StickerDisplayFont(const TFontSpec &given);

// The text on the clipboard, up to its first NUL; empty when there is none.
QString ClipboardText();

} // namespace zt
