/*
 * Holds shaped text lines to the result of QPainter::drawText, pixel by pixel, and checks how
 * often the line cache has to make a line. Each comparison draws the same text on two equal
 * pictures, once with drawText and once from a line made for the second painter. The cache tests
 * read two counters, one for lines shaped from scratch and one for lines derived from an earlier
 * line's glyphs.
 */
#include "controls/ShapedText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace zt {
namespace {

// The size is in pixels, not points, so it does not depend on the resolution of the picture.
QFont testFont(int px, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setItalic(italic);
    return f;
}

// `text` drawn by drawText, and from the line `make` gives for a painter on a second picture,
// into the same box: the same pixels, the same bounding rectangle, and the advance QFontMetrics
// gives.
template<typename Make>
void expectAsDrawText(const QString &text, const QFont &font, const QRect &box, bool expandTabs, Make make)
{
    const int flags
        = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | (expandTabs ? Qt::TextExpandTabs : 0);
    // Both pictures are filled before use, since a new QImage has undefined contents and the final
    // comparison covers every pixel.
    QImage expected(330, 50, QImage::Format_ARGB32_Premultiplied), actual = expected;
    expected.fill(Qt::transparent);
    actual.fill(Qt::transparent);
    QRect used;
    {
        QPainter p(&expected);
        p.setFont(font);
        p.setPen(QColor(200, 30, 60));
        p.drawText(box, flags, text, &used);
    }
    QPainter p(&actual);
    p.setFont(font);
    p.setPen(QColor(200, 30, 60));
    // Called only after the font is set, because the line is made from the painter's state. The
    // reference must stay valid until the end of this function, so the caller keeps the line
    // alive.
    const ShapedLine &line = make(p);
    line.draw(p, box);
    EXPECT_EQ(line.usedRect(box), used);
    // Measured for the picture itself, so that both advances are for the same resolution.
    EXPECT_EQ(line.advance(), QFontMetrics(font, &actual).horizontalAdvance(text));
    p.end();
    EXPECT_EQ(actual, expected);
}

TEST(ShapedLine, DrawsMeasuresAndBoundsAsDrawText)
{
    const struct {
        const char *text;
        QFont font;
        QRect box;
        bool expandTabs;
    } cases[] = {
        {"12:34:56", testFont(14), {5, 3, 200, 20}, true}, {" ", testFont(14), {5, 3, 200, 20}, true},
        {"Dec ", testFont(14), {5, 3, 200, 20}, true}, {"", testFont(14), {5, 3, 200, 20}, true},
        {"a\tb", testFont(14), {0, 0, 200, 20}, true}, {"a\tb", testFont(14), {0, 0, 200, 20}, false},
        {"line\r\nend", testFont(12), {2, 2, 200, 20}, true},
        {"Wolf", testFont(30, true), {10, 0, 30, 40}, true}, // wider than its box: clipped
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // Lives outside the lambda, which returns a reference to the line that expectAsDrawText
        // goes on using.
        std::unique_ptr<ShapedLine> line;
        expectAsDrawText(text, c.font, c.box, c.expandTabs, [&](const QPainter &p) -> const ShapedLine & {
            line = std::make_unique<ShapedLine>(text, p, c.expandTabs);
            return *line;
        });
    }
}

// 41 is one line for the repeated text and one for each of the 40 times. Had the repeated text
// been evicted from the cache of 8, making it again would raise the sum. The two counters are
// added because a time may be shaped or derived, depending on the font.
TEST(ShapedLineCache, ShapesEachTextOnceAndKeepsWhatIsInUse)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter p(&image);
    p.setFont(testFont(12));
    ShapedLineCache cache(8);
    const QString kept = QStringLiteral("Friday");
    for (int second = 0; second < 40; ++second) {
        cache.line(kept, p);
        cache.line(QStringLiteral("12:00:%1").arg(second, 2, 10, QLatin1Char('0')), p);
    }
    EXPECT_EQ(cache.shapedCount() + cache.derivedCount(), 41)
        << "the text shown every time stays through the evictions";
    p.setFont(testFont(13));
    EXPECT_EQ(cache.line(kept, p).advance(), QFontMetrics(testFont(13), &image).horizontalAdvance(kept));
    EXPECT_EQ(cache.shapedCount() + cache.derivedCount(), 42) << "a new font makes the line again";
}

// Texts that follow one another with new digits: made from the previous line's glyphs where the
// font sets digits alike, shaped where it does not, and drawn as drawText draws them either way.
TEST(ShapedLineCache, NewDigitsAsDrawTextDrawsThem)
{
    QFont underlined = testFont(14);
    underlined.setUnderline(true);
    QFont spaced = testFont(14);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    QFont bold(QStringLiteral("Lato"));
    bold.setPixelSize(20);
    bold.setBold(true);
    const struct {
        QFont font;
        bool derived;
    } fonts[] = {
        {testFont(14), true}, {testFont(13, true), true}, {bold, true}, {underlined, false}, {spaced, false}};
    const QStringList texts = {QStringLiteral("12:59:58"), QStringLiteral("12:59:59"),
        QStringLiteral("13:00:00"), QStringLiteral("13:00:01"), QStringLiteral("CPU usage: 96.67%"),
        QStringLiteral("CPU usage: 12.05%"), QStringLiteral("CPU usage: 3.00%"),
        QStringLiteral("8 Days 7 Hours 23 Min 49 Sec"), QStringLiteral("8 Days 7 Hours 23 Min 50 Sec"),
        QStringLiteral("8 Days 7 Hours 24 Min 0 Sec"), QStringLiteral("9 Days 7 Hours 24 Min 1 Sec"),
        QStringLiteral("1st 2nd 11.11.2011"), QStringLiteral("1st 2nd 19.07.1987")};
    const QRect box(4, 2, 300, 30);
    for (const auto &f : fonts) {
        SCOPED_TRACE(f.font.toString().toStdString());
        // One cache for all texts of a font, so that later texts can build on earlier ones, and a
        // new one per font, so that the counts start at zero.
        ShapedLineCache cache;
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString());
            expectAsDrawText(text, f.font, box, true,
                [&](const QPainter &p) -> const ShapedLine & { return cache.line(text, p); });
        }
        if (!f.derived) {
            EXPECT_EQ(cache.derivedCount(), 0);
        } else if (QFontInfo(f.font).family() == f.font.family()) {
            // The seven are three times after the first, one CPU text, two of the day texts and
            // the last date. "CPU usage: 3.00%" is one character shorter than the text before it,
            // so it is shaped. The count is checked only if the family asked for is installed, as
            // a substitute may not set its digits alike.
            EXPECT_EQ(cache.derivedCount(), 7) << "each text after one of the same length";
        }
    }
}

} // namespace
} // namespace zt
