/*
 * Follows a clock format string from text to pixels. Pattern codes are turned into date and time
 * text, bars and colour codes split that text into coloured segments, and the segments are drawn
 * side by side on a face, with or without a cache of shaped lines. Preset files, which hold one
 * format string per line, are covered in between. Most expectations use one fixed moment and the
 * US locale, so that results do not depend on the machine's clock or settings.
 */
#include "clock/FormatString.h"

#include "core/Options.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace zt {
namespace {

// Day and month names, date order, separators and the AM/PM texts come from the locale, so it is
// passed explicitly.
const QLocale kUS(QLocale::English, QLocale::UnitedStates);
// Monday 7 June 2010, 14:05:09.123.
const QDateTime kMoment(QDate(2010, 6, 7), QTime(14, 5, 9, 123));

struct PatternCase {
    const char *pattern;
    const char *expected;
};

// The moment has different numbers for month (6), minute (5) and day (7), so a code that picks the
// wrong field shows at once. Its hour, 14, tells 24-hour from 12-hour output.
TEST(FormatDateTime, PatternCodes)
{
    // "m" is the month unless the nearest code before it is an hour, which makes it the minute:
    // "h:m" gives 14:5, but "hh:nn mm" ends in 06. Codes ignore case, an unclosed quote runs to
    // the end of the pattern, and letters that form no code are copied as they are.
    const PatternCase cases[] = {
        {"d", "7"},
        {"dd", "07"},
        {"ddd", "Mon"},
        {"dddd", "Monday"},
        {"ddddd", "6/7/10"},
        {"dddddd", "Monday, June 7, 2010"},
        {"DD.MM.YYYY", "07.06.2010"},
        {"m", "6"},
        {"mm", "06"},
        {"mmm", "Jun"},
        {"mmmm", "June"},
        {"h:m", "14:5"},
        {"hh:mm", "14:05"},
        {"hh mm", "14 05"}, // the nearest code before it is the hour
        {"hh:nn mm", "14:05 06"}, // the nearest code before it is the minute
        {"h 'x' m", "14 x 5"}, // quoted text is no code
        {"yy", "10"},
        {"yyyy", "2010"},
        {"h", "14"},
        {"hh", "14"},
        {"n", "5"},
        {"nn", "05"},
        {"s", "9"},
        {"ss", "09"},
        {"z", "123"},
        {"zzz", "123"},
        {"t", "2:05 PM"},
        {"tt", "2:05:09 PM"},
        {"c", "6/7/10 2:05:09 PM"},
        {"aaa", "Mon"},
        {"aaaa", "Monday"},
        {"e", "2010"},
        {"g", ""},
        {"/", "/"},
        {":", ":"},
        {"'hh:nn'", "hh:nn"},
        {"\"dd\" dd", "dd 07"},
        {"'open", "open"},
        {"x!", "x!"},
        {"a", "a"},
    };
    for (const PatternCase &c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), kMoment, kUS), QString::fromUtf8(c.expected))
            << c.pattern;
}

TEST(FormatDateTime, TwelveHourCodes)
{
    // An am/pm code further on switches the hour to twelve-hour counting: 14 becomes 2, while both
    // 0 and 12 show as 12. The slashed forms keep the letter case of the pattern, so "Am/Pm" gives
    // "Pm".
    struct Case {
        int hour;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {14, "h am/pm", "2 pm"}, {14, "h AM/PM", "2 PM"}, {14, "hh:nn a/p", "02:05 p"},
        {9, "h:nn A/P", "9:05 A"}, {14, "h ampm", "2 PM"}, {0, "h am/pm", "12 am"}, {12, "h Am/Pm", "12 Pm"},
        {14, "am/pm h", "pm 14"}, // only an am/pm code after the hour counts
        {14, "h 'am/pm'", "14 am/pm"}, // quoted: no code
    };
    for (const Case &c : cases) {
        const QDateTime moment(QDate(2010, 6, 7), QTime(c.hour, 5, 9));
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), moment, kUS), QString::fromUtf8(c.expected))
            << c.pattern << " at " << c.hour;
    }
}

TEST(FormatDateTime, EdgesOfTimeAndLocale)
{
    // Seven milliseconds past midnight still counts as no time for "c", which then shows the date
    // alone. The same value separates "z", which is not padded, from "zzz", which is.
    const QDateTime midnight(QDate(2010, 6, 7), QTime(0, 0, 0, 7));
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), midnight, kUS), QStringLiteral("6/7/10"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("z zzz"), midnight, kUS), QStringLiteral("7 007"));

    const QLocale german(QLocale::German, QLocale::Germany);
    // "/" and ":" stand for the locale's separators and are not literal characters: German puts a
    // dot in the date, and Finnish puts one in the time.
    EXPECT_EQ(
        FormatDateTime(QStringLiteral("dddd d/mmmm"), kMoment, german), QStringLiteral("Montag 7.Juni"));
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), kMoment, finnish), QStringLiteral("14.05"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), kMoment, QLocale::c()), QStringLiteral("14:05"));
}

// A TColor keeps red in its lowest byte, so this value is written "800000" as the RRGGBB text of a
// segment.
constexpr TColor kMaroon = 0x000080;

TEST(ParseFormat, DefaultFormatStringGivesFiveSegments)
{
    // The "[#]" separators go first, which leaves two bars in a row between segments. Such a pair
    // must not produce an empty segment.
    const QString cinfo = RemoveLineSeparators(QStringLiteral(
        "|#FFFFC6hh:nn:ss|[#]|#C1FFC1, ddd|[#]|#D7D7FF d|[#]|#FFCCE6 mmm |[#]|#CAFFCAyyyy|[#]"));
    const FormatSegments s = ParseFormat(cinfo, kMaroon, kMoment, kUS);
    // A colour is kept as its hex text without the "#", and blanks next to a code belong to the
    // text, as in " Jun ".
    const FormatSegments expected = {{QStringLiteral("14:05:09"), QStringLiteral("FFFFC6")},
        {QStringLiteral(", Mon"), QStringLiteral("C1FFC1")}, {QStringLiteral(" 7"), QStringLiteral("D7D7FF")},
        {QStringLiteral(" Jun "), QStringLiteral("FFCCE6")},
        {QStringLiteral("2010"), QStringLiteral("CAFFCA")}};
    EXPECT_EQ(s, expected);
    EXPECT_EQ(JoinedText(s), QStringLiteral("14:05:09, Mon 7 Jun 2010"));
}

TEST(ClockFormatText, NothingToShowGivesTheDefault)
{
    // The default passes through the same separator removal, since the returned text no longer
    // holds any "[#]".
    const QString standard = RemoveLineSeparators(QString::fromLatin1(kDefaultFormatString));
    // A colour code with no text, or a segment of blanks, counts as nothing to show. One visible
    // character, even a quoted dot, is enough to keep the setting.
    const struct {
        const char *setting;
        QString expected;
    } cases[] = {
        {"", standard},
        {"[#][#]", standard},
        {"|#FFFFFF|[#]| |", standard},
        {"|#FFFFFFhh|[#]|#00FF00nn|[#]", QStringLiteral("|#FFFFFFhh||#00FF00nn|")},
        {"'.'", QStringLiteral("'.'")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClockFormatText(QString::fromLatin1(c.setting)), c.expected) << c.setting;
}

TEST(ParseFormat, SegmentsAndColourCodes)
{
    // A code is the first "#" and up to six characters after it. In "#12#456hh" those are
    // "12#456", and dropping the inner "#" leaves "12456" with "hh" as the text. Cutting a code
    // out keeps the blanks on both sides, hence the double space in "14  05". A repeat of the same
    // code disappears too, while a different one stays as text.
    struct Case {
        const char *format;
        FormatSegments expected;
    } cases[] = {
        {"|hh:nn", {}}, // the only bar is the first character
        {"hh:nn", {{"14:05", "800000"}}}, // no bar: the font colour
        {"|#FF0000|", {}}, // only a code: dropped
        {"|hh #00FF00 nn|", {{"14  05", "00FF00"}}},
        {"|#12#456hh|", {{"14", "12456"}}}, // both "#" go, five digits stay
        {"|hh#AB|", {{"14", "AB"}}}, // a short code at the end
        {"|#FF0000hh#FF0000|", {{"14", "FF0000"}}},
        {"|#FF0000 #1|", {{" #1", "FF0000"}}}, // only the first "#" is a code
        {"a|b", {{"a", "800000"}, {"b", "800000"}}},
        {"|a||b|", {{"a", "800000"}, {"b", "800000"}}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseFormat(QString::fromUtf8(c.format), kMaroon, kMoment, kUS), c.expected) << c.format;
}

TEST(ParseFormat, ColourFromHexCode)
{
    // The digits run red, green, blue but the value stores blue highest, so "FFFFC6" becomes
    // 0xC6FFFF. Missing pairs count as zero: "AABB" is red AA, green BB and no blue. Five or seven
    // digits give black, and so does a sign, which a general number parser might accept.
    struct Case {
        const char *code;
        TColor expected;
    } cases[] = {
        {"", clBlack},
        {"#", clBlack},
        {"FF", 0x0000FF},
        {"AABB", 0x00BBAA},
        {"FFFFC6", 0xC6FFFF},
        {"#ffffc6", 0xC6FFFF},
        {"12456", clBlack},
        {"GG0000", clBlack},
        {"+1FFFF", clBlack},
        {"1234567", clBlack},
        {"101010", 0x101010},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorFromHex(QString::fromUtf8(c.code)), c.expected) << c.code;
}

TEST(FormatPresets, AppendLoadAndRewrite)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("ztformat.dat"));
    // A missing file is an empty list and not an error, and the first append creates it.
    EXPECT_TRUE(LoadFormatPresets(path).isEmpty());
    ASSERT_TRUE(AppendFormatPreset(path, QStringLiteral("|#FFFFC6hh:nn|[#]")));
    ASSERT_TRUE(AppendFormatPreset(path, QStringLiteral("|dd|[#]|#C1FFC1mmm|[#]")));
    // Each preset ends with a carriage return and line feed, the last one included, so the next
    // append starts on a fresh line.
    EXPECT_EQ(dir.read(QStringLiteral("ztformat.dat")),
        QByteArray("|#FFFFC6hh:nn|[#]\r\n|dd|[#]|#C1FFC1mmm|[#]\r\n"));
    const QStringList loaded = LoadFormatPresets(path);
    ASSERT_EQ(loaded.size(), 2);
    // Saving replaces the whole content: without its first entry the list is written back, and
    // only the second preset is left.
    ASSERT_TRUE(SaveFormatPresets(path, loaded.mid(1)));
    EXPECT_EQ(LoadFormatPresets(path), QStringList {QStringLiteral("|dd|[#]|#C1FFC1mmm|[#]")});

    // Lines written by another editor with bare line feeds read the same.
    dir.write(QStringLiteral("lf.dat"), "a\nb");
    EXPECT_EQ(LoadFormatPresets(dir.file(QStringLiteral("lf.dat"))), (QStringList {"a", "b"}));
}

TEST(FormatPresets, UnreadableFileIsNeverOverwritten)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("ztformat.dat"));
    // A path that exists but cannot be read must fail, unlike a missing file, which append treats
    // as empty.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
    QString error;
    EXPECT_FALSE(AppendFormatPreset(path, QStringLiteral("hh"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(FormatPresets, DisplayTextDropsBarsAndFirstCodes)
{
    // The part before the brackets is the pattern without bars, separators and colour codes. The
    // part inside is the same pattern filled in for the given moment, with the blank before "ddd"
    // kept in both.
    EXPECT_EQ(PresetDisplayText(QStringLiteral("|#FFFFC6hh:nn|[#]|#C1FFC1 ddd|[#]"), kMoment, kUS),
        QStringLiteral("hh:nn ddd [14:05 Mon]"));
    EXPECT_EQ(PresetDisplayText(QStringLiteral("dd"), kMoment, kUS), QStringLiteral("dd [07]"));
}

// The colour of a pixel's column range, as sets of exact colours found.
int firstColumnOf(const QImage &img, QRgb c, bool last)
{
    // Stays -1 when the colour is nowhere in the image, which callers test for with a check
    // against 0.
    int found = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) == c) {
                found = x;
                if (!last)
                    return found;
                // One hit settles this column, so only the inner loop ends. The scan goes on to
                // the right, and the last column with a hit remains in found.
                break;
            }
    return found;
}

TEST(DrawDigital, SegmentsSideBySideCentred)
{
    QImage face(200, 40, QImage::Format_RGB32);
    face.fill(Qt::black);
    // Both segments have the same text and so the same width, and only their colours tell which
    // one was drawn where.
    const FormatSegments segments = {
        {QStringLiteral("HH"), QStringLiteral("FF0000")}, {QStringLiteral("HH"), QStringLiteral("0000FF")}};
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&face);
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels keeps the text independent of the screen's resolution.
        font.setPixelSize(20);
        p.setFont(font);
        DrawDigital(p, face.size(), segments);
    }
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const int redFirst = firstColumnOf(face, red, false), redLast = firstColumnOf(face, red, true);
    const int blueFirst = firstColumnOf(face, blue, false), blueLast = firstColumnOf(face, blue, true);
    // Both colours must be found before positions are compared, because a missing red would give
    // -1 and pass the order check below.
    ASSERT_GE(redFirst, 0);
    ASSERT_GE(blueFirst, 0);
    EXPECT_LT(redLast, blueFirst);
    // Compares the left margin with the right one. If red began at column 80 and blue ended at
    // 119, both would be 80, since 200 - 1 - 119 = 80. The tolerance leaves room for the blank
    // space within the glyphs and for rounding.
    EXPECT_NEAR(redFirst, 200 - 1 - blueLast, 4); // the whole row centred
}

TEST(DrawDigital, ShadowAndOutlineUnderTheText)
{
    const FormatSegments segments = {{QStringLiteral("HH"), QStringLiteral("FFFFFF")}};
    const auto draw = [&](const TextEffects &fx) {
        QImage face(120, 40, QImage::Format_RGB32);
        face.fill(Qt::black);
        QPainter p(&face);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        p.setFont(font);
        DrawDigital(p, face.size(), segments, fx);
        // Ended by hand because the returned image is made before the local painter is destroyed.
        p.end();
        return face;
    };
    TextEffects fx;
    fx.shadow = true;
    fx.shadowColor = RGBColor(0, 255, 0);
    // Finding the exact shadow colour shows that some of the shadow stays visible beside the text
    // drawn over it.
    EXPECT_GE(firstColumnOf(draw(fx), qRgb(0, 255, 0), false), 0);
    fx.shadow = false;
    fx.outline = true;
    fx.outlineColor = RGBColor(255, 0, 0);
    const QImage outlined = draw(fx);
    EXPECT_GE(firstColumnOf(outlined, qRgb(255, 0, 0), false), 0);
    EXPECT_GE(firstColumnOf(outlined, qRgb(255, 255, 255), false), 0); // the text itself on top
}

// The cache lays the text out itself; what it draws must be what drawText draws, pixel for pixel.
TEST(DrawDigital, CachedShapingDrawsWhatDrawTextDraws)
{
    const auto font = [](const char *family, int px, bool bold, bool italic) {
        QFont f(QString::fromLatin1(family));
        f.setPixelSize(px);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    };
    // These are the places where separate shaping could differ from drawText: glyphs that reach
    // beyond their advance, tabs and line ends within a segment, right-to-left text, an empty
    // segment, and a row wider than its face.
    const struct {
        const char *name;
        QFont font;
        QSize face;
        FormatSegments segments;
    } cases[] = {
        {"default format", font("DejaVu Sans", 13, true, false), {190, 20},
            {{QStringLiteral("12:34:56"), QStringLiteral("FFFFC6")},
                {QStringLiteral(", Fri"), QStringLiteral("C1FFC1")},
                {QStringLiteral(" 18"), QStringLiteral("D7D7FF")},
                {QStringLiteral(" Dec "), QStringLiteral("FFCCE6")},
                {QStringLiteral("2026"), QStringLiteral("CAFFCA")}}},
        {"italic overhang", font("DejaVu Serif", 31, false, true), {200, 44},
            {{QStringLiteral("ff"), QStringLiteral("FF0000")},
                {QStringLiteral("fj"), QStringLiteral("00FF00")}}},
        {"tabs, line ends and blanks", font("DejaVu Sans", 17, false, false), {320, 30},
            {{QStringLiteral("a\tb"), QStringLiteral("FFFFFF")},
                {QStringLiteral(" x\r\ny "), QStringLiteral("00FFFF")}}},
        {"right to left and empty", font("DejaVu Sans", 15, false, false), {160, 26},
            {{QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), QStringLiteral("FFFF00")},
                {QString(), QStringLiteral("FF00FF")}, {QStringLiteral("9"), QStringLiteral("FF8000")}}},
        {"face narrower than the text", font("DejaVu Sans", 24, false, false), {40, 30},
            {{QStringLiteral("12:34:56"), QStringLiteral("FFFFFF")}}},
    };
    TextEffects none, both;
    both.shadow = both.outline = true;
    both.shadowColor = RGBColor(0, 90, 0);
    both.outlineColor = RGBColor(90, 0, 0);
    both.outlineDistance = 2;
    for (const auto &c : cases) {
        for (const TextEffects &fx : {none, both}) {
            SCOPED_TRACE(std::string(c.name) + (fx.shadow ? ", shadow and outline" : ""));
            // Without a cache the drawing takes the plain route and serves as the reference. With
            // one, the result has to equal it in every pixel.
            const auto draw = [&](ShapedLineCache *cache) {
                QImage face(c.face, QImage::Format_RGB32);
                face.fill(Qt::black);
                QPainter p(&face);
                p.setFont(c.font);
                DrawDigital(p, face.size(), c.segments, fx, cache);
                return face;
            };
            // A new cache for each combination makes the first draw fill it and the second reuse
            // what it holds.
            ShapedLineCache cache;
            const QImage expected = draw(nullptr);
            EXPECT_EQ(draw(&cache), expected);
            EXPECT_EQ(draw(&cache), expected) << "drawn again from the cache";
        }
    }
}

TEST(DrawDigital, CacheShapesOnlyWhatChanged)
{
    // The image is never cleared, since this test looks at the cache's counters and not at the
    // pixels.
    QImage face(200, 30, QImage::Format_RGB32);
    QPainter p(&face);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    p.setFont(font);
    ShapedLineCache cache;
    // Shaped, or made from a line whose digits were different.
    const auto made = [](const ShapedLineCache &c) { return c.shapedCount() + c.derivedCount(); };
    // The row counts as a line of its own beside its segments, so two segments make 3. Changing
    // the time adds that segment and the row, giving 5, while " Fri" is reused. A new font size
    // makes all three again, giving 8.
    FormatSegments segments = {{QStringLiteral("12:00:01"), QStringLiteral("FFFFFF")},
        {QStringLiteral(" Fri"), QStringLiteral("FFFFFF")}};
    DrawDigital(p, face.size(), segments, {}, &cache);
    EXPECT_EQ(made(cache), 3) << "each segment and the row they make";
    segments[0].text = QStringLiteral("12:00:02");
    DrawDigital(p, face.size(), segments, {}, &cache);
    EXPECT_EQ(made(cache), 5) << "only the seconds and the row moved on";
    font.setPixelSize(15);
    p.setFont(font);
    DrawDigital(p, face.size(), segments, {}, &cache);
    EXPECT_EQ(made(cache), 8) << "a new font shapes everything again";

    ShapedLineCache single;
    // With a single segment, the row has the same text as the segment, so one shaped line serves
    // for both.
    DrawDigital(p, face.size(), {segments[0]}, {}, &single);
    EXPECT_EQ(made(single), 1) << "one segment is the row";
}

} // namespace
} // namespace zt
