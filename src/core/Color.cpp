/*
 * Converts colours between the stored number, QColor, colour names and hex text. ColorToRGB turns
 * a system colour into plain red, green and blue, and both ToQColor and ColorToHex go through it.
 * Names are looked up in one table in both directions, while the two system tables are indexed by
 * the colour's low byte. Text that cannot be read gives nullopt, black or the caller's default,
 * depending on the function.
 */
#include "core/Color.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace zt {

namespace {

// Values are in TColor order with red lowest, so 0x000080 is a dark red and 0x800000 a dark blue.
struct NamedColor {
    const char *name;
    TColor value;
};

// The toolkit's names, in its order: the first name of a value is the one written.
constexpr NamedColor kNames[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", 0xFF00000A},
    {"clActiveCaption", 0xFF000002},
    {"clAppWorkSpace", 0xFF00000C},
    {"clBackground", 0xFF000001},
    {"clBtnFace", 0xFF00000F},
    {"clBtnHighlight", 0xFF000014},
    {"clBtnShadow", 0xFF000010},
    {"clBtnText", 0xFF000012},
    {"clCaptionText", 0xFF000009},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clGrayText", 0xFF000011},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clHotLight", 0xFF00001A},
    {"clInactiveBorder", 0xFF00000B},
    {"clInactiveCaption", 0xFF000003},
    {"clInactiveCaptionText", 0xFF000013},
    {"clInfoBk", 0xFF000018},
    {"clInfoText", 0xFF000017},
    {"clMenu", 0xFF000004},
    {"clMenuBar", 0xFF00001E},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuText", 0xFF000007},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", 0xFF000000},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clWindowText", 0xFF000008},
    // Aliases, read but never written.
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
};

// The classic desktop colours, used when no GUI application supplies a palette.
constexpr std::array<TColor, 31> kClassic = {0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF,
    0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0xF0F0F0,
    0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};

// An entry's place in kPaletteMap is its system index, so entries must keep their order and match
// kClassic in number: ColorToRGB checks the index against kClassic alone.
struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// System colour index -> the palette entry that plays its part on this desktop.
constexpr std::array<PaletteEntry, 31> kPaletteMap = {{
    {QPalette::Active, QPalette::Button},
    {QPalette::Active, QPalette::Shadow},
    {QPalette::Active, QPalette::Highlight},
    {QPalette::Inactive, QPalette::Mid},
    {QPalette::Active, QPalette::Window},
    {QPalette::Active, QPalette::Base},
    {QPalette::Active, QPalette::Shadow},
    {QPalette::Active, QPalette::WindowText},
    {QPalette::Active, QPalette::Text},
    {QPalette::Active, QPalette::HighlightedText},
    {QPalette::Active, QPalette::Button},
    {QPalette::Inactive, QPalette::Button},
    {QPalette::Active, QPalette::Mid},
    {QPalette::Active, QPalette::Highlight},
    {QPalette::Active, QPalette::HighlightedText},
    {QPalette::Active, QPalette::Button},
    {QPalette::Active, QPalette::Dark},
    {QPalette::Disabled, QPalette::Text},
    {QPalette::Active, QPalette::ButtonText},
    {QPalette::Disabled, QPalette::WindowText},
    {QPalette::Active, QPalette::Light},
    {QPalette::Active, QPalette::Shadow},
    {QPalette::Active, QPalette::Midlight},
    {QPalette::Active, QPalette::ToolTipText},
    {QPalette::Active, QPalette::ToolTipBase},
    {QPalette::Active, QPalette::Button},
    {QPalette::Active, QPalette::Link},
    {QPalette::Active, QPalette::Highlight},
    {QPalette::Inactive, QPalette::Mid},
    {QPalette::Active, QPalette::Highlight},
    {QPalette::Active, QPalette::Window},
}};

} // namespace

// For example, 0xFF000005 is index 5: the active Base colour of the palette, or 0xFFFFFF from the
// classic table.
TColor ColorToRGB(TColor color)
{
    if (IsSystemColor(color)) {
        // Only the low byte counts, and an index of 31 or more gives black.
        const unsigned index = color & 0xFF;
        if (index >= kClassic.size())
            return 0;
        // The cast is null without an application object or with a plain QCoreApplication, neither
        // of which has a palette.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            const PaletteEntry e = kPaletteMap[index];
            // Pure white has lightness 255 and saturation 0, so as a tooltip base it gives way to
            // 0xE1FFFF, entry 24 of the classic table.
            const QColor c = QGuiApplication::palette().color(e.group, e.role);
            // Many themes give tooltips a white base; the design's tooltip colour is the pale
            // yellow of a note, and a white note on a white border is lost on the desktop.
            if (color == clInfoBk && c.lightness() >= 245 && c.hslSaturation() < 40)
                return kClassic[index];
            return FromQColor(c);
        }
        return kClassic[index];
    }
    // This must come before the mask below, which would turn clNone into white.
    if (color == clNone || color == clDefault)
        return 0;
    return color & 0xFFFFFF;
}

QColor ToQColor(TColor color)
{
    // Red is taken from the low byte: 0x0080FF becomes red 255, green 128, blue 0.
    const TColor c = ColorToRGB(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor FromQColor(const QColor &color)
{
    // Alpha is dropped, as a TColor has no place for it.
    return RGBColor(color.red(), color.green(), color.blue());
}

QString ColorToString(TColor color)
{
    for (const NamedColor &n : kNames)
        if (n.value == color)
            return QString::fromLatin1(n.name);
    // A value without a name, such as 0x123456, is written as $00123456, which StringToColor reads
    // back to the same value.
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> StringToColor(const QString &text)
{
    const QString t = text.trimmed();
    for (const NamedColor &n : kNames)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.value;
    bool ok = false;
    // 64 bits hold both the signed and the unsigned form of a 32-bit colour until the range check.
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        return std::nullopt;
    // The cast wraps negative numbers: -16777211 becomes 0xFF000005, which is clWindow.
    return TColor(quint32(v));
}

QString ColorToHex(TColor color)
{
    // Hex text has red first, so 0x0000FF comes out as #FF0000.
    const TColor c = ColorToRGB(color);
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

TColor HexToColor(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('#'));
    // Pairs that are not given stay at zero: "80" is red 128 alone.
    QString r = QStringLiteral("00"), g = r, b = r;
    if (t.size() == 2) {
        r = t;
    } else if (t.size() == 4) {
        r = t.mid(0, 2), g = t.mid(2, 2);
    } else if (t.size() == 6) {
        r = t.mid(0, 2), g = t.mid(2, 2), b = t.mid(4, 2);
    } else {
        return clBlack;
    }
    bool ok = false;
    // The pairs are joined blue first so that red lands in the low byte: FF8000 is read as 0080FF.
    const uint v = (b + g + r).toUInt(&ok, 16);
    for (QChar c : t)
        ok = ok && c.isLetterOrNumber() && c.unicode() < 128; // toUInt accepts a sign or blanks
    return ok ? TColor(v) : clBlack;
}

TColor ColorAfterHash(const QString &text)
{
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return clWindowText;
    // Near the end of the text mid() gives fewer characters, so a closing "#FF" still reads as
    // red. Other characters among the six, as in "#FF text", give black.
    return HexToColor(text.mid(hash + 1, 6));
}

TColor TextToColorOr(const QString &text, TColor def)
{
    if (text.trimmed().isEmpty())
        return def;
    // The default stands in only for unreadable text; the name clNone is readable and gives clNone
    // itself.
    return StringToColor(text).value_or(def);
}

TColor ColorFromHex(const QString &code)
{
    QString digits = code;
    digits.remove(QLatin1Char('#'));
    if (digits.isEmpty())
        return clBlack;
    // A code of two pairs such as "#FF80" gives 0x0080FF, red 255 and green 128.
    return HexToColor(digits);
}

} // namespace zt
