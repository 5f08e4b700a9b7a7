#pragma once

#include <QFont>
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
    QString m_text;
    QFont m_font;
    int m_dpiX = 0;
    int m_dpiY = 0;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    bool m_expandTabs = false;
    QTextLayout m_layout;
    QSizeF m_bounds; // drawText's bounds, before they are placed in the box
    int m_advance = 0;
};

// How far a line's ink may stand out of the box drawText is given (italics, bearings, smoothing):
// at most half a line height of the font, and two pixels more.
inline int InkReach(int lineHeight)
{
    return lineHeight / 2 + 2;
}

// Shaped lines kept by their text, for one font: the static pieces of a line repainted every
// second are shaped once, the ones that change once per value. The least recently used go when
// the cache is full.
class ShapedLineCache {
public:
    explicit ShapedLineCache(int capacity = 64);
    ~ShapedLineCache();
    ShapedLineCache(const ShapedLineCache &) = delete;
    ShapedLineCache &operator=(const ShapedLineCache &) = delete;

    const ShapedLine &line(const QString &text, const QPainter &painter, bool expandTabs = true);
    // How many lines were shaped since the cache was made, for tests.
    int shapedCount() const { return m_shaped; }

private:
    struct Entry {
        std::unique_ptr<ShapedLine> line;
        quint64 used = 0;
    };
    std::unordered_map<QString, Entry> m_lines;
    int m_capacity;
    quint64 m_clock = 0;
    int m_shaped = 0;
};

} // namespace zt
