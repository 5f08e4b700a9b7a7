#pragma once

#include "core/Collection.h"
#include "core/Color.h"

#include <QRect>
#include <QString>
#include <functional>
#include <optional>

namespace zt {

// One sticker: a small borderless note on the desktop with its own text, font and colours.
// Its window lives with the windows (StickerWindows), by the record's ID.
struct TMySticker {
    bool Deleted = false; // never written; the section is erased at every save
    bool Active = true; // shown, with a window
    QString Text;
    QString Font; // FontToText form
    TColor BkgColor = 0;
    TColor BrdColor = 0;
    int DialogWidth = 200;
    int DialogHeight = 80;
    int DialogTop = 0;
    int DialogLeft = 0;
    bool Border = false;
    bool Alpha = false;
    bool Top = false;
    bool Move = false; // position locked
    int BrdWidth = 0;
    int AlpValue = 0; // transparency in percent, 0 = opaque
};

// What a sticker's size and border are kept within when they are read: no sticker is larger
// than a large screen, nor its border wider than the editor offers. The window bounds the size
// again to the screen it shows on.
constexpr int kMinStickerSide = 4;
constexpr int kMaxStickerSide = 8192;
constexpr int kMaxStickerBorder = 256;

class TMyStickers;

// What the records need from their windows. The window library provides it and the program
// installs it once at start-up; without it the window operations do nothing, which keeps the
// data library free of widgets and lets the command-line tools load and save stickers.
class StickerWindows {
public:
    virtual ~StickerWindows() = default;
    // Shows the window of the record with this ID in the collection, made when it has none,
    // with every setting of the record.
    virtual void show(TMyStickers &stickers, int id, const TMySticker &sticker) = 0;
    // Pushes every setting of the record into its window; nothing without one.
    virtual void apply(const TMyStickers &stickers, int id, const TMySticker &sticker) = 0;
    // Left and top of the window on the screen, width and height of its client area; none
    // without a window.
    virtual std::optional<QRect> geometry(const TMyStickers &stickers, int id) const = 0;
    // The record's window goes (it is deleted later): it must hide and stop acting on the
    // collection at once. Nothing without one.
    virtual void dispose(const TMyStickers &stickers, int id) = 0;
};

// nullptr uninstalls.
void SetStickerWindows(StickerWindows *windows);
StickerWindows *InstalledStickerWindows();

class TMyStickers : public TCollection<TMySticker> {
public:
    TMyStickers() = default;
    // The windows of the records go with them.
    ~TMyStickers();
    TMyStickers(const TMyStickers &) = delete;
    TMyStickers &operator=(const TMyStickers &) = delete;

    void Remove(int position);
    void Clear();

    // Active: creates the window when there is none, applies the settings and shows it.
    // Inactive: disposes of the window, if any.
    void ShowSticker(int position);
    // Pushes the settings into the window; nothing without a window.
    void ApplySticker(int position);
    void ShowAllStickers();
    // Copies the window's place and client size into the record; nothing without a window.
    void StoreStickerGeometry(int position);

    // Throws zt::Error "Unable to write to <path>" when the file cannot be written.
    void SaveToFile(const QString &path) const;
    // Replaces the records by the file's; a missing file gives none. Windows are not created
    // (ShowAllStickers does that). An unreadable file throws zt::Error and changes nothing.
    // Sizes and borders are brought within kMinStickerSide..kMaxStickerSide and
    // 0..kMaxStickerBorder.
    void LoadFromFile(const QString &path);

private:
    void dispose(int position);
    void disposeAll();

    // The windows that showed records of this collection: they are let go through it even
    // when it is no longer installed.
    StickerWindows *m_shownBy = nullptr;
};

// The program's stickers, for the whole run.
TMyStickers &MyStickers();

// The position of the sticker the sticker editor is to edit.
extern int CurrentSticker;

// Opens the sticker editor modally over that collection, in new or edit mode (at
// CurrentSticker); does nothing until the editor is installed.
using StickerEditor = std::function<void(TMyStickers &stickers, bool newMode)>;
void SetStickerEditor(StickerEditor open);
void OpenStickerEditor(TMyStickers &stickers, bool newMode);

// Where the sticker editor's anchors put a sticker of that size on a screen of that geometry:
// centred, or in one of its corners. Custom keeps the current place.
enum class TStickerAnchor { Custom, Center, TopLeft, TopRight, BottomLeft, BottomRight };
QPoint StickerAnchorPlace(TStickerAnchor anchor, const QRect &screen, QSize size, QPoint current);

// 255 for opaque down to 0; the percentage is taken to bytes and wraps above 100. Stickers
// and the start-up summary take their translucency this way.
int StickerOpacity(int alpValue);

} // namespace zt
