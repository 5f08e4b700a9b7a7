#pragma once

#include "core/DateTimeFormat.h"

#include "controls/ShapedText.h"
#include "core/Color.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QFont;
class QPainter;
class QPaintDevice;

namespace zt {

// One coloured piece of the digital clock: the filled-in text and the colour code's hex
// digits without "#" (normally six, RRGGBB; anything else draws black).
struct FormatSegment {
    QString text;
    QString color;
    bool operator==(const FormatSegment &) const = default;
};
using FormatSegments = QList<FormatSegment>;

// The segments' texts concatenated: what the clock face is sized and centred by.
QString JoinedText(const FormatSegments &segments);

// Cuts the clock format text at its bars into segments, takes each segment's colour code
// ("#" and six hex digits, wherever it stands) and fills the rest in with `moment`. Pieces
// without a code take `fontColor`; pieces left empty are dropped.
FormatSegments ParseFormat(const QString &format, TColor fontColor, const QDateTime &moment,
    const QLocale &locale = QLocale::system());

// The pieces before filling in: the pattern with the code removed, and the colour text.
FormatSegments SplitFormat(const QString &format, TColor fontColor);
// The pieces of SplitFormat filled in with `moment`: ParseFormat for a format split once.
FormatSegments FillFormat(FormatSegments split, const QDateTime &moment, const QLocale &locale);

// The setting's line separator "[#]" and the renderer's text without it.
inline constexpr const char *kFormatLineSeparator = "[#]";
QString RemoveLineSeparators(const QString &formatString);
// The clock's text for the setting: the line separators removed. A setting that leaves nothing
// to show (empty, or only separators, bars, colour codes and blanks) gives the default format,
// so the clock never shrinks to a sliver.
QString ClockFormatText(const QString &formatString);

// Text sizes as the digital face measures them, on the device that is drawn on. The height
// is the font's line height whatever one-line text is given.
int TextWidth(const QFont &font, const QPaintDevice *device, const QString &text);
int TextHeight(const QFont &font, const QPaintDevice *device, const QString &text = QStringLiteral("W"));

// Shadow and outline drawn under each segment's text.
struct TextEffects {
    bool shadow = false;
    TColor shadowColor = 0;
    int shadowX = 2;
    int shadowY = 2;
    bool outline = false;
    TColor outlineColor = 0;
    int outlineDistance = 1;
};

// Draws the segments side by side with the painter's font, the whole row centred on a face
// of `face` size: top (H - TextHeight("W")) div 2, left (W - TextWidth(joined)) div 2, each
// segment in its box shadow first, then the outline at four offsets, then its own colour.
//
// With a cache, each segment's text is shaped only when it or the font changed since an earlier
// call with that cache: a face repainted every second re-shapes only the segments whose text
// moved on. The pixels are the same either way.
void DrawDigital(QPainter &painter, const QSize &face, const FormatSegments &segments,
    const TextEffects &effects = {}, ShapedLineCache *cache = nullptr);

// DrawDigital in two steps, for a face that repaints only what changed: where each segment's box
// lies, then the drawing of the segments whose ink may reach `within` (all when it is null).
QList<QRect> PlaceDigital(const QPainter &painter, const QSize &face, const FormatSegments &segments,
    ShapedLineCache *cache = nullptr);
void DrawDigitalAt(QPainter &painter, const QList<QRect> &boxes, const FormatSegments &segments,
    const TextEffects &effects, ShapedLineCache *cache, const QRect &within = {});
// How far a segment's ink may reach out of its box: the effects' offsets and InkReach.
int DigitalInkReach(const QPainter &painter, const TextEffects &effects);

// --- Format presets: "ztformat.dat", one complete format string per line ---

// The saved format strings in file order; a missing file gives an empty list.
QStringList LoadFormatPresets(const QString &path, QString *error = nullptr);
// Rewrites the file atomically with these lines; false and *error on failure.
bool SaveFormatPresets(const QString &path, const QStringList &presets, QString *error = nullptr);
// Adds the format string as a new last line, creating the file when missing.
bool AppendFormatPreset(const QString &path, const QString &formatString, QString *error = nullptr);
// How the preset window lists one saved string: each line without bars and its first
// colour code, joined, then " [", the same text filled in with `moment`, and "]".
QString PresetDisplayText(
    const QString &formatString, const QDateTime &moment, const QLocale &locale = QLocale::system());

} // namespace zt
