#include "controls/ShapedText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace zt {
namespace {

QFont testFont(int px, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setItalic(italic);
    return f;
}

// Each text drawn by drawText and from its shaped line into the same box: the same pixels, the
// same bounding rectangle, and the advance QFontMetrics gives.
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
        const int flags
            = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | (c.expandTabs ? Qt::TextExpandTabs : 0);
        QImage expected(240, 50, QImage::Format_RGB32), actual = expected;
        expected.fill(Qt::black);
        actual.fill(Qt::black);
        QRect used;
        {
            QPainter p(&expected);
            p.setFont(c.font);
            p.setPen(Qt::white);
            p.drawText(c.box, flags, text, &used);
        }
        QPainter p(&actual);
        p.setFont(c.font);
        p.setPen(Qt::white);
        const ShapedLine line(text, p, c.expandTabs);
        line.draw(p, c.box);
        EXPECT_EQ(line.usedRect(c.box), used);
        EXPECT_EQ(line.advance(), QFontMetrics(c.font, &actual).horizontalAdvance(text));
        p.end();
        EXPECT_EQ(actual, expected);
    }
}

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
    EXPECT_EQ(cache.shapedCount(), 41) << "the text shown every time stays through the evictions";
    p.setFont(testFont(13));
    EXPECT_EQ(cache.line(kept, p).advance(), QFontMetrics(testFont(13), &image).horizontalAdvance(kept));
    EXPECT_EQ(cache.shapedCount(), 42) << "a new font shapes again";
}

} // namespace
} // namespace zt
