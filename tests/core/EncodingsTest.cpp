/*
 * Checks the text forms in which fonts, colours, panel styles and free text are kept, and a few
 * helpers for shortening text and placing windows. Fonts and panel styles are fields joined by
 * bars; their colours go through the colour names, so a rule for colour text holds for both.
 * Broken numbers fall back to a default or a limit, while a colour name that is given but unknown
 * throws Error. The tooltip test changes the application's palette, which the colour lookup reads,
 * and has to put it back.
 */
#include "core/Encodings.h"
#include "core/Color.h"
#include "platform/Error.h"
#include "support/App.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace zt;

TEST(Encodings, FontText)
{
    TFontSpec verdana {QStringLiteral("Verdana"), 9, clBtnFace, true, true, false, false};
    EXPECT_EQ(FontToText(verdana), QStringLiteral("Verdana|9|clBtnFace|bi"));
    EXPECT_EQ(TextToFont(FontToText(verdana)), verdana);

    EXPECT_EQ(TextToFont(QString()), TFontSpec {}); // Arial, 10, black, no style
    // The size x is no number and gives the default 10. Style letters are accepted in any order
    // but written in a fixed one, so sub comes back as bus: reading is looser than writing.
    const TFontSpec odd = TextToFont(QStringLiteral("Tahoma|x|$00FF8000|sub"));
    EXPECT_EQ(odd.size, 10);
    EXPECT_EQ(odd.color, 0xFF8000u);
    EXPECT_TRUE(odd.strikeOut && odd.underline && odd.bold && !odd.italic);
    EXPECT_EQ(FontToText(odd), QStringLiteral("Tahoma|10|$00FF8000|bus"));
    // Unlike a bad size, an unknown colour name is not replaced by a default.
    EXPECT_THROW(TextToFont(QStringLiteral("Arial|10|clNoSuchColour|")), Error);
}

TEST(Encodings, HexColours)
{
    struct Case {
        const char *text;
        TColor color;
    };
    // Text holds red first, the value holds red in its lowest byte, so 1A 2B 3C turns into 3C2B1A.
    // Channels missing at the end are zero: FF is pure red. An odd number of digits or any sign
    // that is not a hex digit makes the whole result 0, including a plus, which number parsing
    // might otherwise let through.
    const Case cases[] = {
        {"#00FF00", 0x00FF00},
        {"FF", 0x0000FF},
        {"#12345", 0},
        {"", 0},
        {"#1A2B3C", 0x3C2B1A},
        {"1a2b", 0x002B1A},
        {"zz0000", 0},
        {"#+1FFFF", 0},
        {"##FF", 0x0000FF},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HexToColor(QString::fromLatin1(c.text)), c.color) << c.text;
    EXPECT_EQ(ColorToHex(0x3C2B1A), QStringLiteral("#1A2B3C"));
    // Exactly six digits after the hash are taken, and the time format following them is left
    // alone. Without a hash the window text colour is the answer.
    EXPECT_EQ(ColorAfterHash(QStringLiteral("|#FFFFC6hh:nn")), 0xC6FFFFu);
    EXPECT_EQ(ColorAfterHash(QStringLiteral("plain")), clWindowText);
}

TEST(Encodings, ColourNames)
{
    EXPECT_EQ(ColorToString(0xFFFFFF), QStringLiteral("clWhite"));
    EXPECT_EQ(ColorToString(0xC0C0C0), QStringLiteral("clSilver"));
    EXPECT_EQ(ColorToString(0x123456), QStringLiteral("$00123456"));
    EXPECT_EQ(ColorToString(clNone), QStringLiteral("clNone"));
    EXPECT_EQ(StringToColor(QStringLiteral("CLBTNFACE")), clBtnFace);
    // A second name for the value that is written as clSilver above, so this name is read but does
    // not come back on writing.
    EXPECT_EQ(StringToColor(QStringLiteral("clLtGray")), 0xC0C0C0u);
    EXPECT_EQ(StringToColor(QStringLiteral("-16777201")), clBtnFace); // signed decimal form
    EXPECT_EQ(StringToColor(QStringLiteral("junk")), std::nullopt);
    EXPECT_EQ(TextToColorOr(QStringLiteral("junk"), clRed), clRed);
    EXPECT_EQ(TextToColorOr(QString(), clRed), clRed);
    // System colours resolve to a plain colour: the desktop's palette, or the classic table.
    EXPECT_LE(ColorToRGB(clBtnFace), 0xFFFFFFu);
    // An index beyond the known system colours gives black, not a stray value.
    EXPECT_EQ(ColorToRGB(clSystemBase | 200), 0u);
}

TEST(Encodings, TooltipBackgroundStaysANoteYellowUnderAWhiteTheme)
{
    test::app();
    const QPalette saved = QGuiApplication::palette();
    const TColor paleYellow = RGBColor(255, 255, 225);
    // White and nearly white backgrounds are replaced by the pale yellow. One that is already
    // yellowish, with blue at 220, is kept as it is.
    const struct {
        QColor themes;
        TColor shown;
    } cases[] = {
        {Qt::white, paleYellow}, {QColor(250, 250, 250), paleYellow},
        {QColor(255, 255, 220), RGBColor(255, 255, 220)},
        {QColor(40, 40, 40), RGBColor(40, 40, 40)}, // a dark theme keeps its own
    };
    for (const auto &c : cases) {
        QPalette palette = saved;
        palette.setColor(QPalette::ToolTipBase, c.themes);
        QGuiApplication::setPalette(palette);
        EXPECT_EQ(ColorToRGB(clInfoBk), c.shown) << c.themes.name().toStdString();
    }
    // The palette belongs to the whole application, so later tests would otherwise run with the
    // dark one.
    QGuiApplication::setPalette(saved);
}

TEST(Encodings, PanelStyleText)
{
    const TPanelStyle s {4, clWhite, 0x00FF00, false, 7, clNone};
    EXPECT_EQ(PanelStyleToText(s), QStringLiteral("4|clWhite|clLime|0|7|clNone"));
    EXPECT_EQ(TextToPanelStyle(PanelStyleToText(s)), s);
    EXPECT_EQ(TextToPanelStyle(QString()), TPanelStyle {});
    // Each field fails on its own: x gives fill type 0, the empty colours take their defaults
    // without throwing, maybe leaves the border shown, and the width 99 is cut to 20.
    const TPanelStyle odd = TextToPanelStyle(QStringLiteral("x|||maybe|99|"));
    EXPECT_EQ(odd.fillType, 0);
    EXPECT_TRUE(odd.borderShown);
    EXPECT_EQ(odd.borderWidth, 20);
    EXPECT_THROW(TextToPanelStyle(QStringLiteral("1|clNoSuch")), Error);
    EXPECT_EQ(PanelDirectionForFillType(3), 5);
    EXPECT_EQ(PanelDirectionForFillType(0), -1);
    EXPECT_EQ(PanelDirectionForFillType(7), -2);
}

TEST(Encodings, IniTextEscapingRoundTrips)
{
    const QString text = QStringLiteral("a;b\r\n");
    // Each character gets a complete code with both bars, so a line end of two characters leaves
    // two bars side by side.
    EXPECT_EQ(EscapeIniText(text), QStringLiteral("a|TX953|b|TX958||TX959|"));
    const QString all = QStringLiteral("<tag> ; #1 @home\r\nnext\rline\n|TX|");
    EXPECT_EQ(UnescapeIniText(EscapeIniText(all)), all);
    // A raw line break would split the value over two lines of the ini file.
    EXPECT_FALSE(EscapeIniText(all).contains(QLatin1Char('\n')));
    // Codes sharing a bar are undone in the table's order, as files were always read.
    const struct {
        // In the first two cases the code for the smaller-than sign is undone first and uses up
        // the shared bar, so the other code loses one of its bars and stays as plain text. Numbers
        // outside the table, such as 950 and 96, are left untouched.
        const char *text, *plain;
    } cases[] = {{"|TX952|TX951|", "|TX952<"}, {"|TX951|TX952|", "<TX952|"}, {"x|TX9|TX959|y|", "x|TX9\ny|"},
        {"|TX950||TX96|", "|TX950||TX96|"}, {"a|TX953|", "a;"}};
    for (const auto &c : cases)
        EXPECT_EQ(UnescapeIniText(QString::fromLatin1(c.text)), QString::fromLatin1(c.plain)) << c.text;
}

TEST(Encodings, ShortAndOneLineTexts)
{
    const QString thirty(30, QLatin1Char('x'));
    // The limit counts the characters kept, not the dots, so the result is 27 long. A text of
    // exactly 24 is not shortened.
    EXPECT_EQ(ShortenText(thirty, 24), QString(24, QLatin1Char('x')) + QStringLiteral("..."));
    EXPECT_EQ(ShortenText(thirty.left(24), 24), thirty.left(24));
    // Only the pair of carriage return and line feed becomes a space; a lone line feed stays, so
    // the result may still have more than one line.
    EXPECT_EQ(OneLineText(QStringLiteral("a\r\nb\nc")), QStringLiteral("a b\nc"));
}

TEST(Encodings, KeepOnDesktop)
{
    const QSize desk(800, 600);
    struct Case {
        QRect in;
        QPoint expected;
    };
    // The largest allowed position is 800 - 100 - 1 = 699 across and 600 - 50 - 1 = 549 down. That
    // is why 700, 550 moves as well, though it would just fit.
    const Case cases[] = {
        {{-5, -7, 100, 50}, {0, 0}},
        {{10, 20, 100, 50}, {10, 20}},
        {{750, 580, 100, 50}, {699, 549}}, // right/bottom past the edge move in, one pixel clear
        {{700, 550, 100, 50}, {699, 549}},
    };
    for (const Case &c : cases) {
        const QRect r = KeepOnDesktop(c.in, desk);
        EXPECT_EQ(r.topLeft(), c.expected) << c.in.x() << "," << c.in.y();
        EXPECT_EQ(r.size(), c.in.size());
    }
}
