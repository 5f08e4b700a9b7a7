/*
 * Checks the texts of the calendar tooltip and then the picture it paints. The text functions are
 * called directly with a fixed noon and fixed system values. The fixture sets up a whole tooltip
 * on a fake clock, and its tests read block positions, single pixels and the region that Redraw()
 * reports as repainted. UpdateLayout() works out the sizes and Redraw() brings the picture up to
 * date, so a change that moves blocks needs both, in that order.
 */
#include "info/CalendarInfo.h"

#include "clock/FormatString.h"
#include "core/Language.h"
#include "core/Version.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zt;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace zt {
// It has to be in zt, the namespace of THeadPiece, for GoogleTest to find it. Colours are printed
// in hex.
inline void PrintTo(const THeadPiece &p, std::ostream *os)
{
    *os << '"' << p.text.toStdString() << "\" " << std::hex << p.color;
}
} // namespace zt

namespace {

const QDateTime kNoon(QDate(2024, 1, 1), QTime(12, 0));

TEST(HeadLine, PiecesColoursAndPlaceholders)
{
    THeadValues values;
    values.version = QStringLiteral("Debian's 12");
    values.cpuMhz = 2394.454;
    int samples = 0;
    // Counting the calls shows that usage is sampled just for a line that contains its
    // placeholder: one line in the table does, so the count ends at 1.
    values.cpuUsage = [&] {
        ++samples;
        return 0.0525;
    };
    const TColor teal = clTeal;
    // Bars separate pieces, and a piece may begin with # and hex digits for its colour. Digits are
    // read in pairs as red, green and blue with missing pairs 0, so #abcd gives (ab, cd, 0), while
    // the three digits of #abc give black. A colour without text yields no piece. The version goes
    // in as it is: the apostrophe in "Debian's 12" does not start a quoted part of the date
    // pattern.
    const struct {
        const char *line;
        QList<THeadPiece> pieces;
    } cases[] = {
        {"|#990000yyyy|", {{QStringLiteral("2024"), RGBColor(153, 0, 0)}}},
        {"|'abc'", {{QStringLiteral("abc"), teal}}},
        {"#12345", {}},
        {"#00ff00'Hello'", {{QStringLiteral("Hello"), RGBColor(0, 255, 0)}}},
        {"|'x'#abcd|'y'#ab|'z'#abc",
            {{QStringLiteral("x"), RGBColor(0xab, 0xcd, 0)}, {QStringLiteral("y"), RGBColor(0xab, 0, 0)},
                {QStringLiteral("z"), 0}}},
        // Only the first placeholder is replaced; the rest is a date-time pattern like any other.
        {"{WINVER}{WINVER}",
            {{QStringLiteral("Debian's 12") + FormatDateTime(QStringLiteral("{WINVER}"), kNoon, QLocale()),
                teal}}},
        {"|#660099{CPUSPEED}| |#663300{CPUUSAGE}|",
            {{QStringLiteral("CPU speed: 2394.45 MHz"), RGBColor(0x66, 0, 0x99)}, {QStringLiteral(" "), teal},
                {QStringLiteral("CPU usage:  5.25%"), RGBColor(0x66, 0x33, 0)}}},
        {"{OTHER}", {{FormatDateTime(QStringLiteral("{OTHER}"), kNoon, QLocale()), teal}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HeadLinePieces(QString::fromUtf8(c.line), teal, kNoon, values), c.pieces) << c.line;
    EXPECT_EQ(samples, 1);
}

TEST(MoonBlock, ValuesOnNewYear2024)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList v
        = MoonValueTexts(ComputeMoonInfo(ToDateTimeValue(kNoon)), TTavrelCalendarInfoStrings());
    ASSERT_EQ(v.size(), 7);
    EXPECT_EQ(v[0], QStringLiteral("404899 km., 63.5 Earth Rad."));
    // The age of 19.798 days: 0.798 of a day is 19.15 hours, so 19 hours and 9 minutes.
    EXPECT_EQ(v[1], QStringLiteral("19 days 19 hrs. 9 min. 13 sec."));
    EXPECT_EQ(v[2], QStringLiteral("74% (0% - New, 100% - Full)"));
    EXPECT_EQ(v[3], QStringLiteral("18:40 UTC 19 December 2023"));
    EXPECT_EQ(v[6], QStringLiteral("11:58 UTC 11 January 2024"));
}

TEST(MoonTexts, ShippedEnglishGivesTheUnitsAndPhaseHintTheirDefaultTexts)
{
    LoadLanguageFile(QStringLiteral(ZT_SOURCE_DIR "/languages/english.lng"));
    // The texts are read while the language file is loaded; the object keeps them through the next
    // LoadLanguageFile() call.
    const TTavrelCalendarInfoStrings english = TTavrelCalendarInfoStrings::fromLanguage();
    LoadLanguageFile(QString());
    const TTavrelCalendarInfoStrings defaults;
    using S = TTavrelCalendarInfoStrings;
    // Pointers to members let one check serve seven fields. A unit text added to the struct is not
    // covered until it is listed here.
    for (QString S::*field :
        {&S::DistUnit, &S::EarthRad, &S::ShDays, &S::ShHours, &S::ShMin, &S::ShSec, &S::MoonPhaseHint})
        EXPECT_EQ(english.*field, defaults.*field);
}

TEST(FootText, TitleOrRandomTip)
{
    test::TempDir dir;
    const QString title = QStringLiteral("Zentick ") + ProgramVersion();
    EXPECT_EQ(BuildFootText(dir.file(QStringLiteral("none.txt"))), title);
    dir.write(QStringLiteral("empty.txt"), "");
    // An empty file counts like a missing one: both fall back to the program's title.
    EXPECT_EQ(BuildFootText(dir.file(QStringLiteral("empty.txt"))), title);
    dir.write(QStringLiteral("tips.txt"), "Tip one\r\nTip two\r\n");
    // The pick is random, so ten draws accept either tip. Lines are split at LF alone, which
    // leaves the CR on the tip, and the empty rest after the last LF must not be drawn.
    for (int i = 0; i < 10; ++i) {
        const QString t = BuildFootText(dir.file(QStringLiteral("tips.txt")));
        EXPECT_TRUE(t == QStringLiteral("Tip one\r") || t == QStringLiteral("Tip two\r")) << t.toStdString();
    }
}

struct InfoFixture : ::testing::Test {
    // Declared before the tooltip, so the fixed time is in place when the tooltip is constructed
    // and stays until it is destroyed.
    test::FakeClock clock {kNoon};
    TTavrelCalendarInfo info;
    InfoFixture()
    {
        info.setupAsTooltip();
        info.Color = clWhite;
        // Fixed values keep the head lines the same on any machine.
        info.headValues.version = QStringLiteral("Test OS");
        info.headValues.cpuMhz = 1000;
        info.setShowCalendar(true);
        info.setShowMoon(true);
        info.setShowDevLines(true);
        info.setShowFoot(true);
        info.setFootText(QStringLiteral("a\tb"));
        info.UpdateLayout();
        info.Redraw();
    }
};

TEST_F(InfoFixture, LayoutStacksTheBlocks)
{
    const int h = info.lineHeight();
    // Three text lines plus 8 pixels; the moon block has seven lines and the same 8. The calendar
    // is drawn 4 pixels into its own block, hence the + 4 in its origin.
    EXPECT_EQ(info.headHeight(), 3 * h + 8);
    EXPECT_EQ(info.moonHeight(), 7 * h + 8);
    EXPECT_EQ(info.calendarHeight(), info.calendar().size().height() + 8);
    EXPECT_EQ(info.size().width(), 8 * 36 + 10 + 8);
    EXPECT_EQ(info.size().height(),
        info.headHeight() + info.moonHeight() + info.calendarHeight() + info.footHeight() + 8);
    EXPECT_EQ(info.calendarOrigin(), QPoint(4, info.headHeight() + info.moonHeight() + 4));
    // The fixture set "a\tb": the tab has become a space.
    EXPECT_EQ(info.FootText(), QStringLiteral("a b"));

    const int withMoon = info.calendarOrigin().y();
    info.setShowMoon(false);
    info.UpdateLayout();
    // Hiding the moon block moves the calendar up by exactly that block's height, 7 * h + 8.
    EXPECT_EQ(info.calendarOrigin().y(), withMoon - 7 * h - 8);
}

TEST_F(InfoFixture, PaintsBorderDividersAndCalendar)
{
    const QImage &img = info.bitmap();
    ASSERT_EQ(img.size(), info.size());
    const QRgb teal = qRgb(0, 128, 128), blue = qRgb(0, 128, 192), white = qRgb(255, 255, 255);
    // The frame from the outside in is a teal pixel, one of background and a blue one, so columns
    // 0, 1 and 2 differ.
    EXPECT_EQ(img.pixel(0, 0), teal);
    EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), teal);
    EXPECT_EQ(img.pixel(2, 2), blue);
    EXPECT_EQ(img.pixel(1, 1), white);
    // The dotted divider under the head: the line starts with a dot.
    EXPECT_EQ(img.pixel(4, info.headHeight()), blue);
    // The calendar's selection: 1 January 2024 drawn as a filled rectangle in the title colour.
    const QRect cell = info.calendar().cellRect(0, 1).translated(info.calendarOrigin());
    ASSERT_EQ(info.calendar().Date(), QDate(2024, 1, 1));
    EXPECT_EQ(img.pixel(cell.left() + 3, cell.center().y()), qRgb(0, 128, 255));

    // Without dividers the row under the head is background.
    info.setShowDevLines(false);
    info.Redraw();
    EXPECT_EQ(info.bitmap().pixel(4, info.headHeight()), white);

    // A head line running past the right edge stays under the border, also when only it changed.
    info.HeadText[1] = QStringLiteral("|#000000") + QString(80, QLatin1Char('W')) + QStringLiteral("|");
    // Both passes lengthen the line by one letter. In the second nothing else has changed, so a
    // repaint of that line alone must also leave the frame at both edges whole.
    for (int second = 0; second < 2; ++second) {
        info.HeadText[1] += QStringLiteral("W");
        info.Redraw();
        // The middle of the second head line: 4 pixels of margin, one full line, then half a line.
        const int y = info.lineHeight() + 4 + info.lineHeight() / 2, w = img.width();
        EXPECT_EQ(info.bitmap().pixel(w - 1, y), teal);
        EXPECT_EQ(info.bitmap().pixel(w - 3, y), blue);
        EXPECT_EQ(info.bitmap().pixel(0, y), teal);
        EXPECT_EQ(info.bitmap().pixel(2, y), blue);
    }
}

// From second to second only the lines whose text changed are painted again, and the picture
// is the one a full repaint gives; a change of look or date repaints everything.
TEST_F(InfoFixture, RepaintsOnlyTheLinesThatChanged)
{
    const QRect whole(QPoint(0, 0), info.size());
    EXPECT_TRUE(info.Redraw().isEmpty()); // the same second: nothing changed

    clock.advance(1);
    const QRegion changed = info.Redraw();
    EXPECT_FALSE(changed.isEmpty());
    // The changed region ends above the calendar, which is not painted again for a new second.
    EXPECT_LT(changed.boundingRect().bottom(), info.headHeight() + info.moonHeight());
    // Line 1 (the system's name) stays; the time line and the moon age change.
    const int h = info.lineHeight();
    EXPECT_FALSE(changed.intersects(QRect(0, h + 4, whole.width(), h)));
    EXPECT_TRUE(changed.intersects(QRect(0, 4, whole.width(), h)));

    // Builds a second tooltip with the same settings on the same clock and paints it from nothing.
    // Whatever is set on the fixture's tooltip and affects the picture has to be copied here, or
    // the comparison fails for the wrong reason.
    const auto wholeRepaint = [&] {
        TTavrelCalendarInfo fresh;
        fresh.setupAsTooltip();
        fresh.Color = info.Color;
        fresh.headValues = info.headValues;
        fresh.setShowCalendar(true);
        fresh.setShowMoon(true);
        fresh.setShowDevLines(true);
        fresh.setShowFoot(true);
        fresh.setFootText(info.FootText());
        fresh.UpdateLayout();
        EXPECT_EQ(fresh.Redraw(), QRegion(whole));
        return fresh.bitmap();
    };
    EXPECT_EQ(info.bitmap(), wholeRepaint());
    // Within the time line only the columns of what changed: at noon and one second, the seconds.
    EXPECT_LT(changed.intersected(QRect(0, 4, whole.width(), h)).boundingRect().width(), whole.width() / 2);
    // Seconds, minutes, hours and a new processor speed (the pieces after it move): each time the
    // picture a whole repaint gives.
    for (const int seconds : {1, 58, 3600, 7 * 3600 + 1}) {
        SCOPED_TRACE(seconds);
        clock.advance(seconds);
        info.headValues.cpuMhz += 1111.5;
        info.Redraw();
        EXPECT_EQ(info.bitmap(), wholeRepaint());
    }

    // Color is a plain field with no setter to announce the change, so Redraw() itself has to
    // notice it.
    info.Color = RGBColor(255, 255, 0);
    EXPECT_EQ(info.Redraw(), QRegion(whole));
    EXPECT_EQ(info.bitmap().pixel(1, 1), qRgb(255, 255, 0));
    clock.advance(24 * 3600);
    EXPECT_EQ(info.Redraw(), QRegion(whole));
    EXPECT_EQ(info.calendar().Date(), QDate(2024, 1, 2));
}

} // namespace
