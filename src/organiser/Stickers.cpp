/*
 * Keeps the sticker records, carries them between memory and an ini file, and tells an installed
 * window provider when a record's window has to appear, change or go. Callers speak in positions
 * while windows are addressed by record ID, so the window operations translate the position first.
 * The provider and the editor hook are shared by the whole program and may be unset. Loading
 * leaves the new records without windows until ShowAllStickers is called.
 */
#include "organiser/Stickers.h"

#include "core/Encodings.h"
#include "organiser/OrganiserFile.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace zt {

namespace {

// Not owned: nothing here deletes it. A collection that has shown stickers keeps its own copy of
// the pointer in m_shownBy, so the provider must stay alive for that collection too, even after it
// is uninstalled.
StickerWindows *g_windows = nullptr;
StickerEditor g_editor;

const CollectionFile kStickersFile {"Config", "Sticker", "StickerDeleted"};

// System window colour and system button-highlight colour.
constexpr int kDefaultBkgColor = -16777211;
constexpr int kDefaultBrdColor = -16777196;

// The fallbacks here differ from the initial values in TMySticker: a section without
// "StickerActive" gives an inactive sticker, and one without a width gives 50 instead of 200.
void readSticker(TMySticker &s, const SectionReader &r)
{
    s.Deleted = r.boolean("StickerDeleted", false);
    s.Active = r.boolean("StickerActive", false);
    s.Text = r.escaped("StickerText", QStringLiteral("text"));
    s.Font = r.text("StickerFont", QStringLiteral("MS Sans Serif|8|clWindowText|"));
    // The result is dropped, as the call only tests that the text parses. s.Font keeps the raw
    // text either way, so a later save writes it back unchanged.
    try {
        // The window falls back to the default font; the file is told now, with its place.
        TextToFont(s.Font);
    } catch (const Error &e) {
        r.unreadable("StickerFont", e.message());
    }
    s.BkgColor = TColor(r.integer("StickerBkgColor", kDefaultBkgColor));
    s.BrdColor = TColor(r.integer("StickerBrdColor", kDefaultBrdColor));
    // A stored 0 becomes 4 and 20000 becomes 8192. The position below is taken as it stands.
    s.DialogWidth = std::clamp(r.integer("StickerBoxWidth", 50), kMinStickerSide, kMaxStickerSide);
    s.DialogHeight = std::clamp(r.integer("StickerBoxHeight", 50), kMinStickerSide, kMaxStickerSide);
    s.DialogTop = r.integer("StickerBoxTop", 0);
    s.DialogLeft = r.integer("StickerBoxLeft", 0);
    s.Border = r.boolean("StickerBorder", true);
    s.Alpha = r.boolean("StickerAlpha", true);
    s.Top = r.boolean("StickerTop", true);
    s.Move = r.boolean("StickerMove", false);
    s.BrdWidth = std::clamp(r.integer("StickerBrdWidth", 1), 0, kMaxStickerBorder);
    s.AlpValue = r.integer("StickerAlpValue", 10);
}

void writeSticker(const TMySticker &s, SectionWriter &w)
{
    // A constant, since deleted records are reported to WriteCollection separately, through the
    // test that SaveToFile passes in.
    w.boolean("StickerDeleted", false);
    w.boolean("StickerActive", s.Active);
    w.escaped("StickerText", s.Text);
    w.text("StickerFont", s.Font);
    // Colours as signed numbers, so system colours come out negative.
    w.integer("StickerBkgColor", qint32(s.BkgColor));
    w.integer("StickerBrdColor", qint32(s.BrdColor));
    w.integer("StickerBoxWidth", s.DialogWidth);
    w.integer("StickerBoxHeight", s.DialogHeight);
    w.integer("StickerBoxTop", s.DialogTop);
    w.integer("StickerBoxLeft", s.DialogLeft);
    w.boolean("StickerBorder", s.Border);
    w.boolean("StickerAlpha", s.Alpha);
    w.boolean("StickerTop", s.Top);
    w.boolean("StickerMove", s.Move);
    w.integer("StickerBrdWidth", s.BrdWidth);
    w.integer("StickerAlpValue", s.AlpValue);
}

} // namespace

void SetStickerWindows(StickerWindows *windows)
{
    g_windows = windows;
}

StickerWindows *InstalledStickerWindows()
{
    return g_windows;
}

TMyStickers::~TMyStickers()
{
    Clear();
}

void TMyStickers::Remove(int position)
{
    // The window goes first: once the record is removed, IDOf(position) would no longer answer for
    // it.
    dispose(position);
    TCollection::Remove(position);
}

void TMyStickers::Clear()
{
    disposeAll();
    TCollection::Clear();
}

void TMyStickers::dispose(int position)
{
    const int id = IDOf(position);
    if (m_shownBy)
        m_shownBy->dispose(*this, id);
}

void TMyStickers::disposeAll()
{
    for (int p = 0; p < Count(); ++p)
        dispose(p);
}

void TMyStickers::ShowSticker(int position)
{
    const TMySticker &s = Items(position);
    // Tested before g_windows, so that switching a sticker off still closes its window when no
    // provider is installed any more.
    if (!s.Active) {
        dispose(position);
        return;
    }
    if (!g_windows)
        return;
    m_shownBy = g_windows;
    g_windows->show(*this, IDOf(position), s);
}

void TMyStickers::ApplySticker(int position)
{
    const TMySticker &s = Items(position);
    if (g_windows)
        g_windows->apply(*this, IDOf(position), s);
}

void TMyStickers::ShowAllStickers()
{
    for (int p = 0; p < Count(); ++p)
        ShowSticker(p);
}

void TMyStickers::StoreStickerGeometry(int position)
{
    TMySticker &s = Items(position);
    if (!g_windows)
        return;
    const std::optional<QRect> r = g_windows->geometry(*this, IDOf(position));
    if (!r)
        return;
    s.DialogWidth = r->width();
    s.DialogHeight = r->height();
    s.DialogLeft = r->left();
    s.DialogTop = r->top();
}

void TMyStickers::SaveToFile(const QString &path) const
{
    IniFile ini = OpenCollectionFile(path);
    const TDateTimeText dates;
    WriteCollection(
        ini, kStickersFile, Count(), dates, [this](int p) { return Items(p).Deleted; },
        [this](int p, SectionWriter &w) { writeSticker(Items(p), w); });
    SaveCollectionFile(ini);
}

void TMyStickers::LoadFromFile(const QString &path)
{
    const IniFile ini = OpenCollectionFile(path);
    const TDateTimeText dates;
    // Records are built aside, so an error thrown while opening or reading the file leaves the
    // current records and their windows alone.
    std::vector<std::unique_ptr<TMySticker>> items;
    ReadCollection(ini, kStickersFile, dates, [&items](const SectionReader &r) {
        auto s = std::make_unique<TMySticker>();
        readSticker(*s, r);
        items.push_back(std::move(s));
    });
    // The old records go with their windows.
    disposeAll();
    // Has to follow disposeAll, which looks up the IDs of the old records.
    Replace(std::move(items));
}

TMyStickers &MyStickers()
{
    // Destroyed at program exit, where the destructor disposes of the remaining windows through
    // m_shownBy. The provider must still exist then, or the collection must have been emptied
    // before.
    static TMyStickers stickers;
    return stickers;
}

int CurrentSticker = 0;

void SetStickerEditor(StickerEditor open)
{
    g_editor = std::move(open);
}

void OpenStickerEditor(TMyStickers &stickers, bool newMode)
{
    if (g_editor)
        g_editor(stickers, newMode);
}

QPoint StickerAnchorPlace(TStickerAnchor anchor, const QRect &screen, QSize size, QPoint current)
{
    // Halves truncate toward zero, as integer division does.
    const int left = screen.left(), top = screen.top();
    // Counted from left plus width because QRect::right() is one pixel less. On a 1920 by 1080
    // screen at 0,0 a sticker of 200 by 80 gets right 1720 and bottom 1000, and its centred place
    // is 860,500.
    const int right = left + screen.width() - size.width();
    const int bottom = top + screen.height() - size.height();
    switch (anchor) {
    case TStickerAnchor::Custom:
        break;
    case TStickerAnchor::Center:
        return {left + (screen.width() - size.width()) / 2, top + (screen.height() - size.height()) / 2};
    case TStickerAnchor::TopLeft:
        return {left, top};
    case TStickerAnchor::TopRight:
        return {right, top};
    case TStickerAnchor::BottomLeft:
        return {left, bottom};
    case TStickerAnchor::BottomRight:
        return {right, bottom};
    }
    return current;
}

int StickerOpacity(int alpValue)
{
    // Integer division truncates toward zero; only the low byte of the product counts.
    const qint64 bytes = qint64(alpValue) * 255 / 100;
    // 10 percent gives 2550 / 100 = 25 and so 230; 100 percent gives 0. At 101 the product is 257,
    // its low byte 1, and the result jumps back to 254. The 64-bit product keeps large values from
    // overflowing.
    return 255 - int(bytes & 0xFF);
}

} // namespace zt
