#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace zt {

// A colour as the data files store it: 0x00BBGGRR is a plain colour (red in the low byte),
// 0xFF0000nn is entry nn of the desktop's system colour table, clNone means no colour.
using TColor = quint32;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clSystemBase = 0xFF000000;
constexpr TColor clWindow = clSystemBase | 5;
constexpr TColor clWindowText = clSystemBase | 8;
constexpr TColor clBtnFace = clSystemBase | 15;
constexpr TColor clBtnText = clSystemBase | 18;
constexpr TColor clInfoText = clSystemBase | 23;
constexpr TColor clInfoBk = clSystemBase | 24;

constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr bool IsSystemColor(TColor c)
{
    return (c & 0xFF000000) == clSystemBase;
}

// System colours resolved from the desktop's palette (a fixed classic table without a GUI
// application); clNone and clDefault give black.
TColor ColorToRGB(TColor color);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);

// The toolkit's colour-name form: "clWhite", "clBtnFace", else "$" and eight hex digits.
QString ColorToString(TColor color);
// Names without regard to case, "$hex" and signed decimal; nullopt when unreadable.
std::optional<TColor> StringToColor(const QString &text);

// "#RRGGBB" in upper-case digits, after system colours are resolved.
QString ColorToHex(TColor color);
// Six, four or two hex digits with or without "#"; anything else gives black.
TColor HexToColor(const QString &text);
// The six characters after the first "#"; a text without "#" gives the window-text colour.
TColor ColorAfterHash(const QString &text);
// Colour-name form to colour; empty or unreadable gives the default.
TColor TextToColorOr(const QString &text, TColor def);

// A colour code's colour: two, four or six hex digits give red, red-green or
// red-green-blue (red in the low byte); "#" is ignored; anything else gives black.
TColor ColorFromHex(const QString &code);

} // namespace zt
