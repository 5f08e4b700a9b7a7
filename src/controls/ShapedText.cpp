#include "controls/ShapedText.h"

#include <QFontMetrics>
#include <QPainter>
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
    m_layout.setText(line);
    m_layout.setFont(m_font);
    QTextOption option;
    option.setTextDirection(m_direction);
    option.setAlignment(Qt::AlignLeft);
    if (tabs)
        option.setTabStopDistance(qRound(QFontMetricsF(m_font).horizontalAdvance(u'x') * 8));
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    if (line.isEmpty()) {
        m_bounds = QSizeF(0, QFontMetricsF(m_font).height());
        m_advance = 0;
        return;
    }
    m_layout.beginLayout();
    QTextLine l = m_layout.createLine();
    if (l.isValid()) {
        l.setLineWidth(0x01000000);
        l.setPosition(QPointF(0, 0));
        m_bounds = QSizeF(l.naturalTextWidth(), l.height());
        // Trailing blanks included, as QFontMetrics counts them; it measures tabs and line ends
        // its own way.
        m_advance = tabs || line != text ? QFontMetrics(m_font).horizontalAdvance(text)
                                         : qRound(l.horizontalAdvance());
    }
    m_layout.endLayout();
}

bool ShapedLine::fits(const QString &text, const QPainter &painter, bool expandTabs) const
{
    return m_text == text && m_expandTabs == expandTabs && m_font == painter.font() && m_dpiX == dpiX(painter)
        && m_dpiY == dpiY(painter) && m_direction == painter.layoutDirection();
}

void ShapedLine::draw(QPainter &painter, const QRect &box) const
{
    if (m_text.isEmpty() || m_layout.lineCount() == 0)
        return;
    const bool clip = !QRectF(box).contains(QRectF(QPointF(box.topLeft()), m_bounds));
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    m_layout.draw(&painter, box.topLeft());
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
    }
    ++m_shaped;
    Entry &e = m_lines[text];
    e.line = std::make_unique<ShapedLine>(text, painter, expandTabs);
    e.used = m_clock;
    return *e.line;
}

} // namespace zt
