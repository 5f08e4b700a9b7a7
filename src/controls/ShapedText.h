#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

class QPainter;

namespace zt {

// One line of text laid out once and drawn as often as needed: what
// QPainter::drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine [| Qt::TextExpandTabs],
// text) draws, pixel for pixel, without shaping the text again at every call. A face or panel
// that repaints every second keeps the pieces whose text did not change.
class ShapedLine {
public:
    // Laid out in the painter's font, for its device and layout direction.
    ShapedLine(const QString &text, const QPainter &painter, bool expandTabs);

    bool fits(const QString &text, const QPainter &painter, bool expandTabs) const;
    const QString &text() const { return m_text; }

    // Draws at the top left of `box` with the painter's pen, clipped to the box only when the
    // text does not fit it, as drawText does.
    void draw(QPainter &painter, const QRect &box) const;
    // The bounding rectangle drawText reports for `box`.
    QRect usedRect(const QRect &box) const;
    // QFontMetrics::horizontalAdvance of the text in the painter's font and device.
    int advance() const;

private:
    friend class ShapedLineCache;
    ShapedLine() = default;
    // Where the glyph of each digit of the text sits in m_runs, from the layout; false when a
    // digit is not one glyph of its own.
    bool findDigitGlyphs();

    QString m_text;
    QFont m_font;
    int m_dpiX = 0;
    int m_dpiY = 0;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    bool m_expandTabs = false;
    QTextLayout m_layout;
    QSizeF m_bounds; // drawText's bounds, before they are placed in the box
    int m_advance = 0;
    // A line made from another by changing digits has no layout: it is drawn from its glyphs.
    bool m_fromRuns = false;
    int m_digitGlyphsFound = 0; // 0 not looked for, 1 found, -1 not to be found
    QList<QGlyphRun> m_runs;
    QList<std::pair<int, int>> m_digitGlyphs; // per character: the run and glyph of a digit
};

// How far a line's ink may stand out of the box drawText is given (italics, bearings, smoothing):
// at most half a line height of the font, and two pixels more.
inline int InkReach(int lineHeight)
{
    return lineHeight / 2 + 2;
}

// Shaped lines kept by their text: the static pieces of a line repainted every second are shaped
// once. A text that differs from a kept one only in its digits -- the next second, a new
// percentage -- is made from that line by putting the new digits' glyphs in place of the old,
// without shaping, when the font sets every digit alike: one glyph each, all as wide, and none
// kerned or substituted against another digit or the characters beside it. That is tried once
// per font and neighbour; other fonts are shaped every time. The least recently used lines go
// when the cache is full.
class ShapedLineCache {
public:
    explicit ShapedLineCache(int capacity = 64);
    ~ShapedLineCache();
    ShapedLineCache(const ShapedLineCache &) = delete;
    ShapedLineCache &operator=(const ShapedLineCache &) = delete;

    const ShapedLine &line(const QString &text, const QPainter &painter, bool expandTabs = true);
    // How many lines were shaped since the cache was made, and how many were made from another
    // line's glyphs, for tests.
    int shapedCount() const { return m_shaped; }
    int derivedCount() const { return m_derived; }

private:
    struct Entry {
        std::unique_ptr<ShapedLine> line;
        quint64 used = 0;
    };
    // What a font does with digits, learnt from shaping pairs of characters.
    struct FontDigits {
        QFont font;
        int dpiX = 0, dpiY = 0;
        bool alike = false; // one glyph each, all as wide, never kerned or substituted together
        quint32 glyph[10] = {};
        qreal overhang[10] = {}; // beyond the advance, when last on the line
        QHash<QChar, bool> neighbours; // the character is set alike beside every digit
    };
    std::unique_ptr<ShapedLine> fromDigits(ShapedLine &base, const QString &text);
    FontDigits &digitsOf(const ShapedLine &line);
    bool setAlikeBeside(const ShapedLine &line, FontDigits &digits, QChar c);

    std::unordered_map<QString, Entry> m_lines;
    // The latest line of each text with its digits masked, for the next one like it.
    std::unordered_map<QString, QString> m_byMask;
    std::vector<std::unique_ptr<FontDigits>> m_fonts; // the few fonts the cache has seen
    int m_derived = 0;
    int m_capacity;
    quint64 m_clock = 0;
    int m_shaped = 0;
};

} // namespace zt
