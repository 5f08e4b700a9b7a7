/*
 * Shapes single lines of text once and redraws them from the stored glyphs.
 * ShapedLineCache::line() looks a text up, and on a miss tries to derive it from the latest line
 * that differs only in digits by swapping glyph indexes; when a check in fromDigits() fails, it
 * shapes the text in full. The measurements behind those checks are kept per font and resolution,
 * refusals included. The returned reference belongs to the cache and may die in a later call of
 * line(), which can replace or drop entries.
 */
#include "controls/ShapedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace zt {

namespace {

int dpiX(const QPainter &painter)
{
    return painter.device() ? painter.device()->logicalDpiX() : 0;
}

int dpiY(const QPainter &painter)
{
    return painter.device() ? painter.device()->logicalDpiY() : 0;
}

// Plain 0 to 9 only, since fromDigits() uses the character minus '0' as an index into tables of
// ten.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

struct Glyph {
    QRawFont font;
    quint32 index = 0;
    QPointF at;
};

// Lays out the layout's text as one line from the top left, as wide as the text needs.
QTextLine layOutOneLine(QTextLayout &layout)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    return line;
}

// The glyphs of a short text laid out as ShapedLine lays out a line without tabs, in order, and
// how far the last one overhangs the advance (it counts in the line's width).
QList<Glyph> glyphsOf(const QString &text, const QFont &font, qreal *overhang = nullptr)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    const QTextLine line = layOutOneLine(layout);
    if (overhang)
        *overhang = line.naturalTextWidth() - line.horizontalAdvance();
    QList<Glyph> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            glyphs.append({run.rawFont(), indexes[i], positions[i]});
    }
    return glyphs;
}

// A character that keeps a line left to right and on one line.
bool leftToRight(QChar c)
{
    if (c >= u' ' && c <= u'~')
        return true; // printable ASCII: left to right or neutral
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirON:
    case QChar::DirWS:
        return true;
    // Tabs and line ends have direction classes of their own and end up here together with
    // right-to-left letters and combining marks, so such text is shaped in full.
    default:
        return false;
    }
}

// 12:45 becomes 00:00, so texts that differ only in their digits share one key.
QString digitMask(const QString &text)
{
    QString mask = text;
    for (QChar &c : mask) {
        if (isDigit(c))
            c = u'0';
    }
    return mask;
}

} // namespace

ShapedLine::ShapedLine(const QString &text, const QPainter &painter, bool expandTabs)
    : m_text(text)
    , m_font(painter.font())
    , m_dpiX(dpiX(painter))
    , m_dpiY(dpiY(painter))
    , m_direction(painter.layoutDirection())
    , m_expandTabs(expandTabs)
{
    // As drawText prepares a single line: carriage returns and line feeds become blanks, and
    // tabs stop every eight "x" widths -- or become blanks too where they are not expanded, as
    // in text that runs from the right.
    const bool tabStops = expandTabs && m_direction != Qt::RightToLeft;
    QString line = text;
    bool tabs = false;
    for (QChar &c : line) {
        if (c == u'\r' || c == u'\n') {
            c = u' ';
        } else if (c == u'\t') {
            if (tabStops)
                tabs = true;
            else
                c = u' ';
        }
    }
    // The layout gets the altered copy while m_text keeps the original, which fits() compares with
    // later requests.
    m_layout.setText(line);
    m_layout.setFont(m_font);
    QTextOption option;
    option.setTextDirection(m_direction);
    option.setAlignment(Qt::AlignLeft);
    if (tabs)
        option.setTabStopDistance(qRound(QFontMetricsF(m_font).horizontalAdvance(u'x') * 8));
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    // An empty text gets no line in the layout; it still has the font's height, and draw() returns
    // early for it.
    if (line.isEmpty()) {
        m_bounds = QSizeF(0, QFontMetricsF(m_font).height());
        m_advance = 0;
        return;
    }
    const QTextLine l = layOutOneLine(m_layout);
    if (l.isValid()) {
        m_bounds = QSizeF(l.naturalTextWidth(), l.height());
        // Trailing blanks included, as QFontMetrics counts them; it measures tabs and line ends
        // its own way.
        m_advance = tabs || line != text ? QFontMetrics(m_font).horizontalAdvance(text)
                                         : qRound(l.horizontalAdvance());
    }
}

// Compares what the constructor took from its arguments and the painter: after a change of font,
// resolution or direction the stored glyphs no longer apply.
bool ShapedLine::fits(const QString &text, const QPainter &painter, bool expandTabs) const
{
    return m_text == text && m_expandTabs == expandTabs && m_font == painter.font() && m_dpiX == dpiX(painter)
        && m_dpiY == dpiY(painter) && m_direction == painter.layoutDirection();
}

void ShapedLine::draw(QPainter &painter, const QRect &box) const
{
    if (m_text.isEmpty() || (!m_fromRuns && m_layout.lineCount() == 0))
        return;
    // Clipping is set up only when the text sticks out of the box, which spares fitting lines the
    // save and restore.
    const bool clip = !QRectF(box).contains(QRectF(QPointF(box.topLeft()), m_bounds));
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    // A line derived from another by its digits has no layout of its own, only runs.
    if (m_fromRuns) {
        for (const QGlyphRun &run : m_runs)
            painter.drawGlyphRun(box.topLeft(), run);
    } else {
        m_layout.draw(&painter, box.topLeft());
    }
    if (clip)
        painter.restore();
}

QRect ShapedLine::usedRect(const QRect &box) const
{
    if (m_text.isEmpty())
        return {}; // drawText draws nothing and leaves the rectangle alone
    return QRectF(QPointF(box.topLeft()), m_bounds).toAlignedRect();
}

int ShapedLine::advance() const
{
    return m_advance;
}

bool ShapedLine::findDigitGlyphs()
{
    if (m_digitGlyphsFound != 0)
        return m_digitGlyphsFound > 0;
    // 0 means not tried, 1 found and -1 failed. Storing -1 first lets the early returns below
    // stand as a lasting failure, so the search runs once per line.
    m_digitGlyphsFound = -1;
    if (m_layout.lineCount() != 1)
        return false;
    m_runs = m_layout.glyphRuns();
    m_digitGlyphs.fill({-1, -1}, m_text.size());
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        if (!isDigit(m_text[i]))
            continue;
        // A digit must own exactly one glyph; one merged with its neighbour or split in two could
        // not be swapped by index.
        const QList<QGlyphRun> own = m_layout.glyphRuns(int(i), 1);
        if (own.size() != 1 || own[0].glyphIndexes().size() != 1)
            return false;
        const quint32 index = own[0].glyphIndexes()[0];
        const QPointF at = own[0].positions().value(0);
        for (qsizetype r = 0; r < m_runs.size() && m_digitGlyphs[i].first < 0; ++r) {
            if (m_runs[r].rawFont() != own[0].rawFont())
                continue;
            const QList<quint32> indexes = m_runs[r].glyphIndexes();
            const QList<QPointF> positions = m_runs[r].positions();
            for (qsizetype g = 0; g < indexes.size() && g < positions.size(); ++g) {
                // Index and position together identify the glyph: in 11 both digits have the same
                // index and differ only in position.
                if (indexes[g] == index && positions[g] == at) {
                    m_digitGlyphs[i] = {int(r), int(g)};
                    break;
                }
            }
        }
        if (m_digitGlyphs[i].first < 0)
            return false;
    }
    m_digitGlyphsFound = 1;
    return true;
}

ShapedLineCache::ShapedLineCache(int capacity)
    : m_capacity(std::max(1, capacity))
{
}

ShapedLineCache::~ShapedLineCache() = default;

const ShapedLine &ShapedLineCache::line(const QString &text, const QPainter &painter, bool expandTabs)
{
    ++m_clock;
    auto it = m_lines.find(text);
    if (it != m_lines.end() && it->second.line->fits(text, painter, expandTabs)) {
        it->second.used = m_clock;
        return *it->second.line;
    }
    // The same text but for its digits, in the same setting: its glyphs with the new digits.
    std::unique_ptr<ShapedLine> made;
    const QString mask = digitMask(text);
    // A text whose digits are all 0, such as 00:00, equals its own mask, so the second test is
    // needed to catch it.
    const bool hasDigits = mask != text || text.contains(u'0');
    if (hasDigits) {
        const auto latest = m_byMask.find(mask);
        const auto base = latest == m_byMask.end() ? m_lines.end() : m_lines.find(latest->second);
        if (base != m_lines.end() && base->second.line->fits(base->first, painter, expandTabs))
            made = fromDigits(*base->second.line, text);
    }
    if (made)
        ++m_derived;
    else
        ++m_shaped;
    if (!made)
        made = std::make_unique<ShapedLine>(text, painter, expandTabs);

    // Runs after the deriving step, because it may drop the line that served as the base. Each use
    // has its own clock value, so with 8 entries the middle one is the fifth oldest, and the four
    // older ones go.
    if (it == m_lines.end() && m_lines.size() >= size_t(m_capacity)) {
        // The older half goes: a line shown every second stays, the values that passed go.
        std::vector<quint64> ages;
        ages.reserve(m_lines.size());
        for (const auto &[key, e] : m_lines)
            ages.push_back(e.used);
        auto middle = ages.begin() + std::ptrdiff_t(ages.size() / 2);
        std::nth_element(ages.begin(), middle, ages.end());
        const quint64 cut = *middle;
        std::erase_if(m_lines, [cut](const auto &e) { return e.second.used < cut; });
        std::erase_if(m_byMask, [this](const auto &e) { return !m_lines.contains(e.second); });
    }
    Entry &e = m_lines[text];
    e.line = std::move(made);
    e.used = m_clock;
    if (hasDigits)
        m_byMask[mask] = text;
    return *e.line;
}

// The base must have the same digit mask as the text, so a position where they differ holds a
// digit in both; the table lookups below rely on it. A null result means that the caller shapes
// the text itself.
std::unique_ptr<ShapedLine> ShapedLineCache::fromDigits(ShapedLine &base, const QString &text)
{
    const QFont &font = base.m_font;
    if (text.size() != base.m_text.size() || text.isEmpty() || base.m_direction == Qt::RightToLeft
        || font.underline() || font.overline() || font.strikeOut() || font.letterSpacing() != 0
        || font.wordSpacing() != 0) {
        return nullptr;
    }
    // Text that runs left to right throughout, on one line without tabs.
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!leftToRight(c))
            return nullptr;
        if (c != base.m_text[i])
            changed.append(i);
    }
    // The last glyph's overhang counts in the line's width: a new last digit brings its own, and
    // one before trailing blanks is left to shaping.
    qsizetype lastInk = text.size() - 1;
    while (lastInk > 0 && text[lastInk].isSpace())
        --lastInk;
    const bool newLast = !changed.isEmpty() && changed.back() == lastInk;
    if (newLast && lastInk != text.size() - 1)
        return nullptr;
    FontDigits &digits = digitsOf(base);
    if (!digits.alike)
        return nullptr;
    for (qsizetype i : changed) {
        // Digit neighbours need no test here, as digitsOf() has compared all pairs. Going from
        // 12:59 to 13:00 changes places 1, 3 and 4, so only the colon is tested.
        for (qsizetype n : {i - 1, i + 1}) {
            if (n >= 0 && n < text.size() && !isDigit(text[n]) && !setAlikeBeside(base, digits, text[n]))
                return nullptr;
        }
    }
    // A base that was itself derived already carries the table of digit places, and has no layout
    // to search.
    if (!base.m_fromRuns && !base.findDigitGlyphs())
        return nullptr;

    auto line = std::unique_ptr<ShapedLine>(new ShapedLine);
    line->m_text = text;
    line->m_font = base.m_font;
    line->m_dpiX = base.m_dpiX;
    line->m_dpiY = base.m_dpiY;
    line->m_direction = base.m_direction;
    line->m_expandTabs = base.m_expandTabs;
    line->m_bounds = base.m_bounds;
    if (newLast) {
        // With overhangs of 0.5 for the new digit and 0.2 for the old, the width grows by 0.3. The
        // advance copied below needs no change because all digits step alike.
        line->m_bounds.rwidth() += digits.overhang[text.back().unicode() - u'0']
            - digits.overhang[base.m_text.back().unicode() - u'0'];
    }
    line->m_advance = base.m_advance;
    line->m_fromRuns = true;
    line->m_digitGlyphsFound = 1;
    line->m_runs = base.m_runs;
    line->m_digitGlyphs = base.m_digitGlyphs;
    for (qsizetype i : changed) {
        const auto [r, g] = line->m_digitGlyphs.value(i, {-1, -1});
        if (r < 0)
            return nullptr;
        QGlyphRun &run = line->m_runs[r];
        QList<quint32> indexes = run.glyphIndexes();
        // Only the index changes; the positions stay, which holds because every pair of digits has
        // the same step. The runs are the new line's own copies, so the base keeps its glyphs.
        indexes[g] = digits.glyph[text[i].unicode() - u'0'];
        run.setGlyphIndexes(indexes);
    }
    return line;
}

ShapedLineCache::FontDigits &ShapedLineCache::digitsOf(const ShapedLine &line)
{
    for (const auto &known : m_fonts) {
        if (known->font == line.m_font && known->dpiX == line.m_dpiX && known->dpiY == line.m_dpiY)
            return *known;
    }
    if (m_fonts.size() >= 16)
        m_fonts.clear(); // fonts come and go with themes; the few in use are learnt again
    // Stored before the tests: alike turns true only at the very end, so an early return keeps the
    // refusal on record and the font is not measured again while the entry lasts.
    FontDigits &digits = *m_fonts.emplace_back(std::make_unique<FontDigits>());
    digits.font = line.m_font;
    digits.dpiX = line.m_dpiX;
    digits.dpiY = line.m_dpiY;
    QRawFont font;
    for (int d = 0; d < 10; ++d) {
        const QList<Glyph> one = glyphsOf(QString(QChar(u'0' + d)), line.m_font, &digits.overhang[d]);
        // Index 0 is the font's missing-glyph box. All ten digits must come from one font, as a
        // swap changes the index and not the run's font.
        if (one.size() != 1 || one[0].index == 0 || (d > 0 && one[0].font != font))
            return digits;
        font = one[0].font;
        digits.glyph[d] = one[0].index;
    }
    // Every pair of digits: the same two glyphs, one step apart.
    qreal step = -1;
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            const QList<Glyph> two = glyphsOf(QString(QChar(u'0' + a)) + QChar(u'0' + b), line.m_font);
            if (two.size() != 2 || two[0].index != digits.glyph[a] || two[1].index != digits.glyph[b]
                || two[0].font != font || two[1].font != font || two[1].at.y() != two[0].at.y())
                return digits;
            const qreal dx = two[1].at.x() - two[0].at.x();
            // The first pair sets the step. In a font that kerns 11 closer than 00, a later pair
            // differs and the font is refused.
            if (step < 0)
                step = dx;
            if (dx != step)
                return digits;
        }
    }
    digits.alike = true;
    return digits;
}

bool ShapedLineCache::setAlikeBeside(const ShapedLine &line, FontDigits &digits, QChar c)
{
    const auto known = digits.neighbours.constFind(c);
    if (known != digits.neighbours.cend())
        return *known;
    // Half of a surrogate pair is no character of its own and cannot be measured alone.
    bool alike = !c.isSurrogate();
    // The character before and after each digit: its glyph and the distance to the digit are the
    // same for all ten.
    Glyph before, after;
    qreal stepBefore = 0, stepAfter = 0;
    for (int d = 0; d < 10 && alike; ++d) {
        const QChar digit(u'0' + d);
        const QList<Glyph> cd = glyphsOf(QString(c) + digit, line.m_font);
        const QList<Glyph> dc = glyphsOf(QString(digit) + c, line.m_font);
        // Each pair must keep two glyphs on one baseline, with the digit's usual index, or a swap
        // by index would give a different picture from shaping.
        alike = cd.size() == 2 && dc.size() == 2 && cd[1].index == digits.glyph[d]
            && dc[0].index == digits.glyph[d] && cd[1].at.y() == cd[0].at.y() && dc[1].at.y() == dc[0].at.y();
        if (!alike)
            break;
        // Digit 0 sets the pattern that the other nine must repeat.
        if (d == 0) {
            before = cd[0];
            after = dc[1];
            stepBefore = cd[1].at.x() - cd[0].at.x();
            stepAfter = dc[1].at.x() - dc[0].at.x();
        }
        alike = cd[0].index == before.index && cd[0].font == before.font && dc[1].index == after.index
            && dc[1].font == after.font && cd[1].at.x() - cd[0].at.x() == stepBefore
            && dc[1].at.x() - dc[0].at.x() == stepAfter;
    }
    // Refusals are remembered too, so a character is measured once per font entry.
    digits.neighbours.insert(c, alike);
    return alike;
}

} // namespace zt
