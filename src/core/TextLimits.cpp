#include "core/TextLimits.h"

#include <QFontMetrics>
#include <algorithm>
#include <climits>

namespace zt {

namespace {

constexpr QChar ellipsis(0x2026);

// The line separators of Unicode break a row's line as well.
bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString ShownText(const QString &text)
{
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    QString out;
    bool lineCut = false;
    qsizetype pos = 0, lines = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && d[end] != u'\r' && d[end] != u'\n')
            ++end;
        qsizetype keep = std::min({end - pos, kShownTextMaxLineLength, kShownTextMaxLength - out.size()});
        // Half a surrogate pair is no character.
        if (keep < end - pos && keep > 0 && d[pos + keep - 1].isHighSurrogate())
            --keep;
        out.append(d + pos, keep);
        if (keep < end - pos) {
            out += ellipsis;
            lineCut = true;
        }
        pos = end;
        if (pos == n)
            break;
        const qsizetype brk = d[pos] == u'\r' && pos + 1 < n && d[pos + 1] == u'\n' ? 2 : 1;
        // A last line break starts no line that could be cut.
        if (pos + brk < n && (++lines == kShownTextMaxLines || out.size() >= kShownTextMaxLength))
            break;
        out.append(d + pos, brk);
        pos += brk;
    }
    if (pos < n && !out.endsWith(ellipsis))
        out += QStringLiteral("\n\u2026");
    // The text itself, shared rather than copied, when nothing was left out.
    return pos < n || lineCut ? out : text;
}

QString ListedText(const QString &text)
{
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    const qsizetype limit = std::min(n, kListedTextMaxLength + 1);
    qsizetype end = 0;
    while (end < limit && !isLineBreak(d[end]))
        ++end;
    if (end <= kListedTextMaxLength)
        return end == n ? text : text.left(end);
    qsizetype keep = kListedTextMaxLength;
    // Half a surrogate pair is no character.
    if (d[keep - 1].isHighSurrogate())
        --keep;
    return text.left(keep) + ellipsis;
}

QString FittedText(const QString &text, qsizetype rows, qsizetype columns, bool wrap)
{
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    columns = std::max<qsizetype>(columns, 1);
    QString out;
    bool cut = false;
    qsizetype pos = 0;
    while (pos < n && rows > 0) {
        qsizetype end = pos;
        while (end < n && d[end] != u'\r' && d[end] != u'\n')
            ++end;
        qsizetype keep = std::min(end - pos, wrap ? rows * columns : columns);
        rows -= wrap ? std::max<qsizetype>(1, (keep + columns - 1) / columns) : 1;
        // Half a surrogate pair is no character.
        if (keep < end - pos && keep > 0 && d[pos + keep - 1].isHighSurrogate())
            --keep;
        out.append(d + pos, keep);
        cut = cut || keep < end - pos;
        if (keep < end - pos && wrap)
            break;
        pos = end;
        if (pos < n) {
            const qsizetype brk = d[pos] == u'\r' && pos + 1 < n && d[pos + 1] == u'\n' ? 2 : 1;
            out.append(d + pos, brk);
            pos += brk;
        }
    }
    // The text itself, shared rather than copied, when all of it may show.
    return cut || pos < n ? out : text;
}

QString FittedText(const QString &text, const QFontMetrics &metrics, QSize box, bool wrap)
{
    int narrowest = INT_MAX;
    for (const QChar c : QStringLiteral(" .,:;'|!ilIj"))
        narrowest = std::min(narrowest, metrics.horizontalAdvance(c));
    return FittedText(text, std::max(0, box.height()) / std::max(1, metrics.lineSpacing()) + 1,
        std::max(0, box.width()) / std::max(1, narrowest) + 1, wrap);
}

} // namespace zt
