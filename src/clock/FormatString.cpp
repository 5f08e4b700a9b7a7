/*
 * Turns the clock's format text into coloured pieces, fills them in with a moment and draws them
 * as one centred row; it also reads and rewrites the file of saved formats. A format goes through
 * SplitFormat and FillFormat, then PlaceDigital gives the pieces their boxes and DrawDigitalAt
 * paints them. Boxes and segments are matched by index, so both steps need the same list.
 * Measuring and drawing take the painter's font, which has to be set before either.
 */
#include "clock/FormatString.h"

#include "core/DateTimeFormat.h"
#include "core/Options.h"
#include "platform/FileSave.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace zt {

namespace {

// The pieces between bars: every bar closes one; the text after the last bar is one more,
// except when that bar is the very first character.
QStringList cutAtBars(const QString &s)
{
    // "a|b|" has its last bar at 3: "a|b" gives "a" and "b", and the empty rest is added as a
    // third piece. SplitFormat drops the empty ones later.
    const qsizetype last = s.lastIndexOf(QLatin1Char('|'));
    if (last < 0)
        return {s};
    QStringList pieces = s.left(last).split(QLatin1Char('|'));
    if (last != 0)
        pieces << s.mid(last + 1);
    return pieces;
}

} // namespace

QString JoinedText(const FormatSegments &segments)
{
    QString joined;
    for (const FormatSegment &s : segments)
        joined += s.text;
    return joined;
}

FormatSegments SplitFormat(const QString &format, TColor fontColor)
{
    FormatSegments pieces;
    const QString fontHex = ColorToHex(fontColor);
    for (QString piece : cutAtBars(format)) {
        QString color = fontHex;
        const qsizetype hash = piece.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            color = piece.mid(hash, 7);
            // Removes the same code wherever it stands in the piece: "#FF0000hh#FF0000" becomes
            // "hh". A second, different code stays in the text.
            piece.remove(color);
        }
        color.remove(QLatin1Char('#'));
        if (!piece.isEmpty())
            pieces.append({piece, color});
    }
    return pieces;
}

FormatSegments ParseFormat(
    const QString &format, TColor fontColor, const QDateTime &moment, const QLocale &locale)
{
    return FillFormat(SplitFormat(format, fontColor), moment, locale);
}

FormatSegments FillFormat(FormatSegments split, const QDateTime &moment, const QLocale &locale)
{
    // Works on its own copy of the list, so a caller can keep the split pattern and fill it again
    // for another moment.
    for (FormatSegment &s : split)
        s.text = FormatDateTime(s.text, moment, locale);
    return split;
}

QString RemoveLineSeparators(const QString &formatString)
{
    QString s = formatString;
    return s.remove(QLatin1String(kFormatLineSeparator));
}

QString ClockFormatText(const QString &formatString)
{
    // The separators go first: the "#" inside "[#]" would otherwise be cut out as a colour code
    // along with the six characters after it.
    const QString format = RemoveLineSeparators(formatString);
    // The colour 0 is a filler, since just the texts are looked at.
    for (const FormatSegment &piece : SplitFormat(format, 0)) {
        if (!piece.text.trimmed().isEmpty())
            return format;
    }
    return RemoveLineSeparators(QString::fromLatin1(kDefaultFormatString));
}

int TextWidth(const QFont &font, const QPaintDevice *device, const QString &text)
{
    // The device's resolution decides how many pixels a font sized in points takes, so measuring
    // has to use the device that is drawn on.
    const QFontMetrics fm = device ? QFontMetrics(font, device) : QFontMetrics(font);
    return fm.horizontalAdvance(text);
}

int TextHeight(const QFont &font, const QPaintDevice *device, const QString &)
{
    // One line of any text is as high as the font's line.
    const QFontMetrics fm = device ? QFontMetrics(font, device) : QFontMetrics(font);
    return fm.height();
}

QList<QRect> PlaceDigital(
    const QPainter &painter, const QSize &face, const FormatSegments &segments, ShapedLineCache *cache)
{
    const QFont &font = painter.font();
    const QPaintDevice *device = painter.device();
    const int top = (face.height() - TextHeight(font, device)) / 2;
    // Through the cache: the row of one segment is that segment, and the next second's row is
    // made from this one's glyphs.
    const QString joined = JoinedText(segments);
    const int width = cache ? cache->line(joined, painter).advance() : TextWidth(font, device, joined);
    // A row wider than the face starts left of it: (100 - 130) / 2 is -15, so it sticks out
    // equally on both sides.
    int left = (face.width() - width) / 2;
    QList<QRect> boxes;
    boxes.reserve(segments.size());
    for (const FormatSegment &s : segments) {
        const int w = cache ? cache->line(s.text, painter).advance() : TextWidth(font, device, s.text);
        boxes.append(QRect(left, top, w, face.height()));
        // Boxes follow each other by their own widths, while the row is centred by the joined
        // text; with kerning across a cut the two sums can differ slightly.
        left += w;
    }
    return boxes;
}

int DigitalInkReach(const QPainter &painter, const TextEffects &effects)
{
    // The largest offset counts, not the sum, because the outline is drawn around the text and not
    // around its shadow: a shadow of 2 and 5 with an outline of 1 gives 5.
    int offset = 0;
    if (effects.shadow)
        offset = std::max({offset, std::abs(effects.shadowX), std::abs(effects.shadowY)});
    if (effects.outline)
        offset = std::max(offset, std::abs(effects.outlineDistance));
    return offset + InkReach(TextHeight(painter.font(), painter.device()));
}

void DrawDigitalAt(QPainter &painter, const QList<QRect> &boxes, const FormatSegments &segments,
    const TextEffects &effects, ShapedLineCache *cache, const QRect &within)
{
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;
    const int reach = within.isNull() ? 0 : DigitalInkReach(painter, effects);
    painter.setBrush(Qt::NoBrush);
    for (qsizetype i = 0; i < segments.size() && i < boxes.size(); ++i) {
        const FormatSegment &s = segments.at(i);
        const QRect &box = boxes.at(i);
        if (!within.isNull() && !box.adjusted(-reach, -reach, reach, reach).intersects(within))
            continue;
        // Used just for the passes of this segment; the cache is asked for no other line until
        // they are done.
        const ShapedLine *shaped = cache ? &cache->line(s.text, painter) : nullptr;
        const auto draw = [&](TColor color, int dx, int dy) {
            painter.setPen(ToQColor(color));
            const QRect at = box.translated(dx, dy);
            if (!shaped) {
                painter.drawText(at, flags, s.text);
                return;
            }
            shaped->draw(painter, at);
        };
        if (effects.shadow)
            draw(effects.shadowColor, effects.shadowX, effects.shadowY);
        if (effects.outline) {
            const int d = effects.outlineDistance;
            draw(effects.outlineColor, -d, 0);
            draw(effects.outlineColor, d, 0);
            draw(effects.outlineColor, 0, d);
            draw(effects.outlineColor, 0, -d);
        }
        draw(ColorFromHex(s.color), 0, 0);
    }
}

void DrawDigital(QPainter &painter, const QSize &face, const FormatSegments &segments,
    const TextEffects &effects, ShapedLineCache *cache)
{
    DrawDigitalAt(painter, PlaceDigital(painter, face, segments, cache), segments, effects, cache);
}

QStringList LoadFormatPresets(const QString &path, QString *error)
{
    // A few hundred short lines at the most.
    constexpr qint64 kMaxPresetsBytes = 4 * 1024 * 1024;
    QByteArray bytes;
    bool missing = false;
    if (!ReadDataFile(path, kMaxPresetsBytes, &bytes, error, &missing)) {
        // A missing file counts as an empty list, not a failure. AppendFormatPreset depends on the
        // cleared message to create the file.
        if (missing && error)
            error->clear();
        return {};
    }
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // An empty file splits into one empty string, which the check below removes. Blank lines in
    // the middle stay as entries.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line ending
    return lines;
}

bool SaveFormatPresets(const QString &path, const QStringList &presets, QString *error)
{
    QByteArray bytes;
    // A format string must hold no line break of its own, or it would be read back as two entries.
    for (const QString &line : presets)
        bytes += line.toUtf8() + "\r\n";
    return SaveFile(path, bytes, error, {.backup = true});
}

bool AppendFormatPreset(const QString &path, const QString &formatString, QString *error)
{
    // A string of its own, so that a failed read is noticed even when the caller passes no
    // `error`.
    QString readError;
    QStringList presets = LoadFormatPresets(path, &readError);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false; // never rewrite a file that could not be read: its lines would be lost
    }
    presets << formatString;
    return SaveFormatPresets(path, presets, error);
}

QString PresetDisplayText(const QString &formatString, const QDateTime &moment, const QLocale &locale)
{
    QString shown;
    // Cutting at "[#]" first keeps the separator's "#" from being taken for a colour code.
    for (QString line : formatString.split(QLatin1String(kFormatLineSeparator))) {
        line.remove(QLatin1Char('|'));
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.remove(hash, 7);
        shown += line;
    }
    return shown + QStringLiteral(" [") + FormatDateTime(shown, moment, locale) + QLatin1Char(']');
}

} // namespace zt
