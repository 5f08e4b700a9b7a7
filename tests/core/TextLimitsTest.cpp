/*
 * Runs three text-cutting functions over tables of input and expected result, from empty text up
 * to ten million characters. ShownText keeps a limited number of lines and marks its cuts,
 * ListedText keeps the first line, and FittedText keeps what a grid of rows and columns can show.
 * The tables also pin down that a cut keeps line breaks as they were written and does not split a
 * surrogate pair. The row's name is printed on failure, as the texts can be huge.
 */
#include "core/TextLimits.h"

#include <gtest/gtest.h>

using namespace zt;

namespace {

QString xs(qsizetype n)
{
    return QString(n, QLatin1Char('x'));
}

// One UTF-16 unit, so a marked cut is one longer than the text it keeps.
const QString kEllipsis(QChar(0x2026));

} // namespace

TEST(ShownText, CutsLinesLineCountAndLengthAndMarksTheCut)
{
    const QString line = xs(kShownTextMaxLineLength);
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    struct Case {
        const char *name;
        QString text;
        QString shown;
    };
    // "too long in all" has lines of 1000 characters plus LF, 1001 units each: 49 whole lines fit
    // and the total runs out inside the fiftieth, so the row must be reworked if a limit changes.
    // In "a line too many" the mark gets a line of its own, and the last break kept becomes a
    // plain LF even after CR LF.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"breaks of every kind", QStringLiteral("a\rb\nc\r\nd\r\n"), QStringLiteral("a\rb\nc\r\nd\r\n")},
        {"longest line", line, line},
        {"line too long", line + QStringLiteral("yz\r\nnext"), line + kEllipsis + QStringLiteral("\r\nnext")},
        {"most lines, the last break ending the text", QStringLiteral("l\n").repeated(kShownTextMaxLines),
            QStringLiteral("l\n").repeated(kShownTextMaxLines)},
        {"a line too many", QStringLiteral("l\r\n").repeated(kShownTextMaxLines) + QStringLiteral("l"),
            QStringLiteral("l\r\n").repeated(kShownTextMaxLines - 1) + QStringLiteral("l\n") + kEllipsis},
        {"too long in all", (line + QStringLiteral("\n")).repeated(60),
            (line + QStringLiteral("\n")).repeated(49) + xs(kShownTextMaxLength - 49 * 1001) + kEllipsis},
        {"no half character", xs(kShownTextMaxLineLength - 1) + smile + QStringLiteral("y"),
            xs(kShownTextMaxLineLength - 1) + kEllipsis},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShownText(c.text), c.shown) << c.name;

    // Megabytes of text give a display-sized part.
    const QString huge = QStringLiteral("a line of a to-do text\r\n").repeated(200000) + xs(4000000);
    const QString shown = ShownText(huge);
    // The two units above the limit leave room for a final LF and the ellipsis.
    EXPECT_LE(shown.size(), kShownTextMaxLength + 2);
    EXPECT_LE(shown.count(QLatin1Char('\n')), kShownTextMaxLines);
}

// The ellipsis marks a line that was itself too long; lines dropped after the first leave no mark.
// An empty first line gives an empty result, as the search does not move on to the next one.
TEST(ListedText, IsTheFirstLineCutShort)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char *name;
        QString text, listed;
    } cases[] = {
        {"one line", QStringLiteral("dentist"), QStringLiteral("dentist")},
        {"CR LF", QStringLiteral("first\r\nsecond"), QStringLiteral("first")},
        {"CR alone", QStringLiteral("first\rsecond"), QStringLiteral("first")},
        {"LF alone", QStringLiteral("first\nsecond"), QStringLiteral("first")},
        {"a line separator", QStringLiteral("first\u2028second"), QStringLiteral("first")},
        {"an empty first line", QStringLiteral("\r\nsecond"), QString()},
        {"longest line", xs(kListedTextMaxLength) + QStringLiteral("\n"), xs(kListedTextMaxLength)},
        {"line too long", xs(kListedTextMaxLength + 1), xs(kListedTextMaxLength) + kEllipsis},
        {"no half character", xs(kListedTextMaxLength - 1) + smile, xs(kListedTextMaxLength - 1) + kEllipsis},
        {"ten megabytes in one line", xs(10000000), xs(kListedTextMaxLength) + kEllipsis},
        {"ten megabytes of lines", QStringLiteral("line\r\n").repeated(2000000), QStringLiteral("line")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListedText(c.text), c.listed) << c.name;
}

TEST(FittedText, KeepsWhatABoxOfRowsAndColumnsCanShow)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // With wrapping, 25 characters in 10 columns take three rows, so "b" finds none left in a box
    // of 3, and a box of 2 ends the text after 20. Without wrapping a line takes one row however
    // long it is: 25 characters are cut to 10, but the break after them stays. No ellipsis is
    // added in either mode.
    const struct {
        const char *name;
        QString text;
        qsizetype rows, columns;
        QString fitted;
        bool wrap = true;
    } cases[] = {
        {"all of it", QStringLiteral("ab\r\ncd"), 2, 2, QStringLiteral("ab\r\ncd")},
        {"a line per row", QStringLiteral("a\nb\rc\r\nd"), 3, 10, QStringLiteral("a\nb\rc\r\n")},
        {"a long line wraps", xs(25) + QStringLiteral("\nb"), 3, 10, xs(25) + QStringLiteral("\n")},
        {"a line over the rows", xs(25) + QStringLiteral("\nb"), 2, 10, xs(20)},
        {"empty lines take rows", QStringLiteral("\n\n\nd"), 3, 10, QStringLiteral("\n\n\n")},
        {"no half character", xs(3) + smile, 1, 4, xs(3)},
        {"no room", QStringLiteral("abc"), 0, 10, QString()},
        {"ten megabytes in one line", xs(10000000), 40, 200, xs(8000)},
        {"ten megabytes of lines", QStringLiteral("line\r\n").repeated(2000000), 3, 200,
            QStringLiteral("line\r\n").repeated(3)},
        {"unwrapped, long lines are cut", xs(25) + QStringLiteral("\nb\r\n") + xs(12), 3, 10,
            xs(10) + QStringLiteral("\nb\r\n") + xs(10), false},
        {"unwrapped, a line per row", QStringLiteral("a\nb\nc"), 2, 10, QStringLiteral("a\nb\n"), false},
        {"unwrapped, all of it", QStringLiteral("ab\ncd"), 2, 2, QStringLiteral("ab\ncd"), false},
        {"unwrapped, ten megabytes in one line", xs(10000000), 40, 200, xs(200), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FittedText(c.text, c.rows, c.columns, c.wrap), c.fitted) << c.name;
}
