#include "core/Encodings.h"

#include "platform/Error.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>

namespace zt {

QFont TFontSpec::toQFont() const
{
    QFont f(name);
    f.setPointSize(size > 0 ? size : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    return f;
}

QString FontToText(const TFontSpec &font)
{
    QString styles;
    if (font.bold)
        styles += QLatin1Char('b');
    if (font.italic)
        styles += QLatin1Char('i');
    if (font.underline)
        styles += QLatin1Char('u');
    if (font.strikeOut)
        styles += QLatin1Char('s');
    return font.name + QLatin1Char('|') + QString::number(font.size) + QLatin1Char('|')
        + ColorToString(font.color) + QLatin1Char('|') + styles;
}

namespace {

// Splits at "|" from the left; fields past the end are empty.
class Fields {
public:
    explicit Fields(const QString &text)
        : m_parts(text.split(QLatin1Char('|')))
    {
    }
    QString at(int i) const { return i < m_parts.size() ? m_parts.at(i) : QString(); }

private:
    QStringList m_parts;
};

TColor colorField(const QString &field, TColor whenEmpty)
{
    if (field.isEmpty())
        return whenEmpty;
    const auto c = StringToColor(field);
    if (!c)
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(field));
    return *c;
}

int intField(const QString &field, int whenBad)
{
    bool ok = false;
    const int v = field.trimmed().toInt(&ok);
    return ok ? v : whenBad;
}

} // namespace

TFontSpec TextToFont(const QString &text)
{
    const Fields f(text);
    TFontSpec font;
    font.name = f.at(0).isEmpty() ? QStringLiteral("Arial") : f.at(0);
    font.size = intField(f.at(1), 10);
    font.color = colorField(f.at(2), clBlack);
    const QString styles = f.at(3);
    font.bold = styles.contains(QLatin1Char('b'));
    font.italic = styles.contains(QLatin1Char('i'));
    font.underline = styles.contains(QLatin1Char('u'));
    font.strikeOut = styles.contains(QLatin1Char('s'));
    return font;
}

QString PanelStyleToText(const TPanelStyle &s)
{
    return QStringList {QString::number(s.fillType), ColorToString(s.color1), ColorToString(s.color2),
        s.borderShown ? QStringLiteral("-1") : QStringLiteral("0"), QString::number(s.borderWidth),
        ColorToString(s.borderColor)}
        .join(QLatin1Char('|'));
}

TPanelStyle TextToPanelStyle(const QString &text)
{
    const Fields f(text);
    TPanelStyle s;
    s.fillType = f.at(0).isEmpty() ? 0 : intField(f.at(0), 0);
    s.color1 = colorField(f.at(1), 0xFFFFFF);
    s.color2 = colorField(f.at(2), 0xFF0000);
    if (!f.at(3).isEmpty()) {
        // The toolkit's boolean text: "0" or "False" is false, any other number or "True" true.
        const QString b = f.at(3).trimmed();
        bool ok = false;
        const int n = b.toInt(&ok);
        s.borderShown = ok ? n != 0 : b.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    s.borderWidth = qBound(0, f.at(4).isEmpty() ? 2 : intField(f.at(4), 2), 20);
    s.borderColor = colorField(f.at(5), 0xFF0000);
    return s;
}

int PanelDirectionForFillType(int fillType)
{
    static constexpr std::array<int, 7> directions = {-1, 0, 1, 5, 2, 3, 4};
    return fillType >= 0 && fillType < int(directions.size()) ? directions[size_t(fillType)] : -2;
}

namespace {
const std::array<std::pair<QChar, QLatin1String>, 7> kEscapes = {{
    {QLatin1Char('<'), QLatin1String("|TX951|")},
    {QLatin1Char('>'), QLatin1String("|TX952|")},
    {QLatin1Char(';'), QLatin1String("|TX953|")},
    {QLatin1Char('#'), QLatin1String("|TX954|")},
    {QLatin1Char('@'), QLatin1String("|TX955|")},
    {QLatin1Char('\r'), QLatin1String("|TX958|")},
    {QLatin1Char('\n'), QLatin1String("|TX959|")},
}};
} // namespace

QString EscapeIniText(const QString &text)
{
    // One pass, as the codes hold none of the characters they stand for. (Replacing character
    // after character moved the rest of the text for every thousand finds: ten seconds for a
    // text of ten million line breaks.)
    QString out;
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype done = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i].unicode() > u'@') // the last of them
            continue;
        const auto escape = std::find_if(
            kEscapes.begin(), kEscapes.end(), [c = d[i]](const auto &e) { return e.first == c; });
        if (escape == kEscapes.end())
            continue;
        if (out.isEmpty())
            out.reserve(n + n / 8);
        out.append(d + done, i - done).append(escape->second);
        done = i + 1;
    }
    return done == 0 ? text : out.append(d + done, n - done);
}

namespace {

constexpr qsizetype kEscapeLength = 7; // "|TX95" and a digit and "|"

// The character the escape code at `at` stands for; a null QChar when no code starts there.
QChar escapeAt(QStringView text, qsizetype at)
{
    if (at < 0 || text.size() - at < kEscapeLength || text[at + kEscapeLength - 1] != u'|'
        || text.mid(at, 5) != u"|TX95")
        return {};
    for (const auto &[c, code] : kEscapes)
        if (text[at + 5] == QLatin1Char(code[5]))
            return c;
    return {};
}

// One code after the other, in the table's order.
QString unescapeInOrder(const QString &text)
{
    QString out = text;
    for (const auto &[c, code] : kEscapes)
        out.replace(code, QString(c));
    return out;
}

} // namespace

QString UnescapeIniText(const QString &text)
{
    // One pass gives what replacing code after code gives, unless two codes share a bar
    // ("|TX952|TX951|"): then which one counts depends on the order, so that text takes the
    // long way.
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    for (qsizetype bar = text.indexOf(u'|'); bar >= 0; bar = text.indexOf(u'|', bar + 1)) {
        const QChar c = escapeAt(text, bar);
        if (c.isNull())
            continue;
        if (!escapeAt(text, bar + kEscapeLength - 1).isNull())
            return unescapeInOrder(text);
        out.append(QStringView(text).mid(done, bar - done)).append(c);
        done = bar + kEscapeLength;
        bar = done - 1;
    }
    return done == 0 ? text : out.append(QStringView(text).mid(done));
}

QString OneLineText(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

QString ShortenText(const QString &text, int n)
{
    return text.size() <= n ? text : text.left(n) + QLatin1String("...");
}

QRect KeepOnDesktop(const QRect &window, const QSize &desktop)
{
    QRect r = window;
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    if (r.top() < 0)
        r.moveTop(0);
    else if (bottom >= desktop.height())
        r.moveTop(r.top() - (bottom - desktop.height() + 1));
    if (r.left() < 0)
        r.moveLeft(0);
    else if (right >= desktop.width())
        r.moveLeft(r.left() - (right - desktop.width() + 1));
    return r;
}

} // namespace zt
