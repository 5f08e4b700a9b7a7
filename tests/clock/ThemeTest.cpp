/*
 * Checks a theme on its whole way: TThemeValues is written as text by ThemeText, packed into a
 * file by SaveThemeFile, read back by LoadThemeFile and ReadThemeText, and handed to a clock by
 * ApplyThemeValues, which shows it at the next paintAt. Most of the tests walk ThemeKeys(), the
 * table that ties a name in the file to a field, so they cover fields without naming them.
 * Options() and ThemeValues() are shared by the whole program; a test that changes them has to put
 * them back. The helpers samplePicture and changedValues supply data that differs from the
 * defaults.
 */
#include "clock/Theme.h"
#include "clock/ClockRenderer.h"
#include "compress/TavrelCompressor.h"
#include "core/Options.h"
#include "platform/FileSave.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// Each channel is worked out from the position in its own way, so a flipped, shifted or recoloured
// picture compares unequal. qRgb keeps the low eight bits, which lets large pictures repeat the
// pattern instead of overflowing.
QImage samplePicture(int w = 7, int h = 5)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 30, y * 50, (x * y * 7) & 0xFF));
    return img;
}

// Every one of the 64 values moved away from its default.
TThemeValues changedValues()
{
    TThemeValues v;
    int i = 0;
    for (const TThemeKey &key : ThemeKeys()) {
        ++i;
        // The type numbers of a key double as indexes into its variant of member pointers, so each
        // case must fetch the alternative of its own number; std::get throws for another.
        switch (key.type()) {
        case TThemeKey::Integer:
            // The first key gets 13 and the 64th 202, which stays below the 255 that a hand's
            // length can hold.
            v.*std::get<TThemeKey::Integer>(key.field) = 10 + i * 3; // all within their ranges
            break;
        case TThemeKey::Color:
            // The counter makes the colour different for each key, so two keys exchanged by
            // mistake would not compare equal.
            v.*std::get<TThemeKey::Color>(key.field) = RGBColor(i, 255 - i, i * 3);
            break;
        case TThemeKey::Boolean:
            // Turned over rather than set, so it differs from the default whichever that is; the
            // clock type, true by default, becomes analog.
            v.*std::get<TThemeKey::Boolean>(key.field) = !(v.*std::get<TThemeKey::Boolean>(key.field));
            break;
        case TThemeKey::Text:
            v.*std::get<TThemeKey::Text>(key.field) = QStringLiteral("DejaVu Serif|14|clRed|bi");
            break;
        }
    }
    v.Picture = samplePicture();
    return v;
}

TEST(ThemeValues, SixtyFourKeysInFileOrder)
{
    const auto &keys = ThemeKeys();
    // Asserted first, because the fixed indexes below would otherwise read past the end of a
    // shorter table.
    ASSERT_EQ(keys.size(), 64u);
    EXPECT_STREQ(keys.front().name, "bkgtype");
    EXPECT_STREQ(keys[19].name, "txtfnt");
    // The length keys of the three hands lie eight apart, at 37, 45 and 53, so a key added to or
    // lost from one hand's block moves the ones after it.
    EXPECT_STREQ(keys[37].name, "AClockHrsLength");
    EXPECT_STREQ(keys[45].name, "AClockMinLength");
    EXPECT_STREQ(keys[53].name, "AClockSecLength");
    EXPECT_STREQ(keys.back().name, "PictureMode");
    // A name that begins another name must come first, since keys are found by first match.
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(QByteArray(keys[j].name).startsWith(keys[i].name) && i != j)
                << keys[i].name << " after " << keys[j].name;
}

TEST(ThemeValues, StartUpDefaultsAsTheFileWritesThem)
{
    const TThemeValues v;
    // Looks a key up by name and gives its value as a file would hold it. An unknown name gives
    // "?", which matches none of the expected texts.
    const auto text = [&](const char *name) {
        for (const TThemeKey &key : ThemeKeys())
            if (QByteArray(key.name) == name)
                return ThemeValueText(v, key);
        return QStringLiteral("?");
    };
    EXPECT_EQ(text("bkgtype"), QStringLiteral("4"));
    EXPECT_EQ(text("bkgwhite"), QStringLiteral("clYellow"));
    EXPECT_EQ(text("brdround"), QStringLiteral("0"));
    // Booleans are written as -1 for true and 0 for false.
    EXPECT_EQ(text("txtshadow"), QStringLiteral("-1"));
    EXPECT_EQ(text("txtfnt"), QStringLiteral("Tahoma|10|clWhite|b"));
    EXPECT_EQ(text("AClockDotColor"), QStringLiteral("clBtnShadow"));
    EXPECT_TRUE(v.Picture.isNull());
    // Nine names for the types 0 to 8, the same numbers the editor uses as indexes in its list.
    EXPECT_EQ(BackgroundTypeNames().size(), 9);
    EXPECT_EQ(BorderTypeNames().at(7), QStringLiteral("Beveled rectangle"));
    EXPECT_EQ(PictureModeNames().at(2), QStringLiteral("Title"));
}

TEST(ThemeFile, RoundTripsAllValuesAndThePicture)
{
    test::TempDir dir;
    const TThemeValues saved = changedValues();
    // The folder "sub" does not exist yet, so the save has to make it.
    ASSERT_TRUE(SaveThemeFile(dir.file(QStringLiteral("sub/t.ztth")), saved));
    TThemeValues loaded;
    LoadThemeFile(dir.file(QStringLiteral("sub/t.ztth")), loaded);
    // Comparing key by key first names the value that went wrong; the comparison of the whole
    // below could only say that something did.
    for (const TThemeKey &key : ThemeKeys())
        EXPECT_EQ(ThemeValueText(loaded, key), ThemeValueText(saved, key)) << key.name;
    EXPECT_EQ(loaded.Picture, saved.Picture);
    EXPECT_TRUE(loaded == saved);

    // An empty picture comes back empty.
    TThemeValues plain;
    ASSERT_TRUE(SaveThemeFile(dir.file(QStringLiteral("p.ztth")), plain));
    // Loading over changed values shows that the file sets every one of them and also empties the
    // picture; starting from the defaults would prove nothing.
    loaded = changedValues();
    LoadThemeFile(dir.file(QStringLiteral("p.ztth")), loaded);
    EXPECT_TRUE(loaded == plain);
}

TEST(ThemeFile, TextLayout)
{
    TThemeValues v;
    const QByteArray text = ThemeText(v);
    // A theme without a picture still begins with an object block, empty and with CR LF line ends.
    // The marker ">>>>" separates it from the keys.
    EXPECT_TRUE(text.startsWith("object TBitmapTavrelMedia\r\nend\r\n>>>>\rbkgtype=4\rbkgwhite=clYellow\r"));
    EXPECT_TRUE(text.endsWith("\rPictureMode=0\r"));
    EXPECT_FALSE(text.mid(text.indexOf(">>>>")).contains('\n')); // key lines end with CR alone
}

TEST(ThemePicture, ObjectText)
{
    EXPECT_EQ(BitmapToString(QImage()), QStringLiteral("object TBitmapTavrelMedia\r\nend\r\n"));

    // Nine pixels take 27 bytes and a bitmap row is padded to a multiple of four, so each row has
    // 28 and the padding is covered too.
    const QImage pic = samplePicture(9, 3);
    const QString text = BitmapToString(pic);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.at(0), QStringLiteral("object TBitmapTavrelMedia"));
    EXPECT_EQ(lines.at(1), QStringLiteral("  Bitmap.Data = {"));
    // Four blanks of indent and 64 hex digits, which makes 32 bytes a line.
    EXPECT_EQ(lines.at(2).size(), 4 + 64);
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("    ")));
    // The text ends with a line break, so splitting leaves an empty last piece, "end" before it
    // and the last line of data third from the end.
    EXPECT_TRUE(lines.at(lines.size() - 3).endsWith(QLatin1Char('}')));
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("end"));
    EXPECT_EQ(lines.last(), QString());

    // Byte count, then a Windows bitmap file of three bytes a pixel.
    QString hex;
    for (int i = 2; i < lines.size() - 2; ++i)
        hex += lines.at(i).trimmed();
    // Removes the closing brace, which fromHex would otherwise skip without a word.
    hex.chop(1);
    const QByteArray data = QByteArray::fromHex(hex.toLatin1());
    // The count in front does not include its own four bytes.
    EXPECT_EQ(qFromLittleEndian<quint32>(data.constData()), quint32(data.size() - 4));
    EXPECT_EQ(data.mid(4, 2), QByteArray("BM"));
    // Skips the four bytes of the count; in a bitmap file the bits per pixel stand at offset 28.
    EXPECT_EQ(qFromLittleEndian<quint16>(data.constData() + 4 + 28), 24);

    QImage back;
    // Keys follow the object as they do in a theme, and the reader has to stop at the end of the
    // object.
    ASSERT_TRUE(StringToBitmap(text + QStringLiteral(">>>>\rbkgtype=1\r"), back));
    EXPECT_EQ(back, pic);
}

TEST(ThemePicture, UnreadableTextLeavesThePictureAlone)
{
    const QImage before = samplePicture();
    const QString good = BitmapToString(samplePicture(3, 3));
    // Each text fails at a different step of the reading. FF000000 announces 255 bytes where two
    // follow, while 02000000 is a correct count for two bytes that are not the bitmap signature.
    // The halved text ends inside the data, before its closing brace.
    const QString cases[] = {
        QString(), QStringLiteral("garbage"),
        QStringLiteral("object TBitmapTavrelMedia\r\n  Bitmap.Data = {0102"), // no closing brace
        QStringLiteral("object TBitmapTavrelMedia\r\n  Bitmap.Data = {0G}\r\nend"), // not hex
        QStringLiteral("object TBitmapTavrelMedia\r\n  Bitmap.Data = {FF000000424D}\r\nend"), // count too big
        QStringLiteral("object TBitmapTavrelMedia\r\n  Bitmap.Data = {02000000AAAA}\r\nend"), // no BM
        QStringLiteral("object TBitmapTavrelMedia\r\n  Colour = {00}\r\nend"), good.left(good.size() / 2),
        BitmapToString(samplePicture(kMaxCanvasSize + 1, 1)), // wider than the largest canvas
    };
    for (const QString &text : cases) {
        // A fresh copy for each text, so that a picture changed by one case cannot hide in the
        // next.
        QImage pic = before;
        EXPECT_FALSE(StringToBitmap(text, pic)) << text.left(60).toStdString();
        EXPECT_EQ(pic, before);
    }
}

// A key is looked for at the start of a line first and then anywhere after the marker, and one
// character after its name is skipped. A value that cannot be read leaves the default: 99999999999
// does not fit 32 bits, so bkgtype stays 4. A number other than zero is true for a boolean, and
// "$" begins a hexadecimal number, so $1F gives 31.
TEST(ThemeFile, KeyReadingRules)
{
    // The expected text is the value as ThemeValueText writes it, so a boolean is given as -1 or 0
    // here even where the section says TRUE or 7.
    struct Case {
        const char *section;
        const char *key;
        const char *expected;
    };
    // Every case starts from the defaults.
    const Case cases[] = {
        {">>>>\rtxtoutoff=5\r", "txtout", "0"}, // found inside "txtoutoff": "ff=5" is no boolean
        // A key's own line comes first, before its name inside a value written earlier.
        {">>>>\rtxtfnt=AClockHrsTailPlace=-1\rAClockHrsTailPlace=3\r", "AClockHrsTailPlace", "3"},
        {">>>>\rtxtoutoff=5\r", "txtoutoff", "5"},
        {">>>>\rbkgtype=$1F\r", "bkgtype", "31"},
        {">>>>\rbkgtype=x\r", "bkgtype", "4"},
        {">>>>\rbkgtype=\r", "bkgtype", "4"},
        {">>>>\rbkgtype=99999999999\r", "bkgtype", "4"},
        {">>>>\rbrdround=TRUE\r", "brdround", "-1"},
        {">>>>\rbrdround=7\r", "brdround", "-1"},
        {">>>>\rtxtshadow=false\r", "txtshadow", "0"},
        {">>>>\rtxtshadow=yes\r", "txtshadow", "-1"},
        {">>>>\rbkgwhite=clRed\r", "bkgwhite", "clRed"},
        {">>>>\rbkgwhite=$00123456\r", "bkgwhite", "$00123456"},
        {">>>>\rbkgwhite=pink\r", "bkgwhite", "clYellow"},
        {">>>>\rtxtfnt=Lato|12\r", "txtfnt", "Lato|12|clBlack|"},
        {"bkgtype=2\rbrdtype=3", "brdtype", "3"}, // no marker: the whole text, last value up to the end
        {"bkgtype 2\r", "bkgtype", "2"}, // the character after the name is skipped, whatever it is
        {">>>>\r", "txtfnt", "Tahoma|10|clWhite|b"},
    };
    for (const Case &c : cases) {
        TThemeValues v;
        // Reads over the defaults, which is what makes "left alone" visible as the default text.
        ReadThemeText(QByteArray(c.section), v);
        for (const TThemeKey &key : ThemeKeys()) {
            if (QByteArray(key.name) == c.key) {
                EXPECT_EQ(ThemeValueText(v, key), QString::fromLatin1(c.expected)) << c.section;
            }
        }
    }
}

TEST(ThemeFile, AnUnreadableFontEndsTheReading)
{
    TThemeValues v;
    // Unlike the other kinds of value, a font with a bad colour is reported and stops the reading.
    // The type before it is already taken over, while clocktype=0 after it is not reached and the
    // clock stays digital.
    EXPECT_EQ(ReadThemeText(">>>>\rbkgtype=2\rtxtfnt=Lato|12|nocolour|\rclocktype=0\r", v),
        QStringLiteral("txtfnt: 'nocolour' is not a valid integer value"));
    EXPECT_EQ(v.bkgtype, 2);
    EXPECT_EQ(v.txtfnt, QStringLiteral("Tahoma|10|clWhite|b"));
    EXPECT_TRUE(v.clocktype);
}

TEST(ThemeFile, DamagedFilesChangeNothing)
{
    test::TempDir dir;
    TThemeValues big = changedValues();
    // A larger picture makes the file long enough that a third of it is a real piece of packed
    // data.
    big.Picture = samplePicture(60, 60);
    const QString good = dir.file(QStringLiteral("good.ztth"));
    ASSERT_TRUE(SaveThemeFile(good, big));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    QByteArray noise(3000, '\0');
    // A fixed seed gives the same bytes in each run; the expected message depends on how these
    // very bytes fail to unpack.
    QRandomGenerator rng(42);
    for (char &c : noise)
        c = char(rng.bounded(256));
    // Each says what was wrong, after the file's name.
    const struct {
        // The last row is packed correctly and unpacks without trouble, but its text holds no key,
        // so the failure is found only after unpacking.
        QByteArray content;
        const char *problem;
    } damaged[] = {
        {QByteArray(), "the theme file is empty"},
        {bytes.left(bytes.size() / 3), "the theme file is cut short"},
        {noise, "the theme file is damaged: corrupt compressed data"},
        {QByteArray(500, '\xFF'), "the theme file is cut short"},
        {TTavrelCompressor().compressText("no theme here at all"), "it holds no theme values"},
    };
    const QString bad = dir.file(QStringLiteral("bad.ztth"));
    for (const auto &c : damaged) {
        dir.write(QStringLiteral("bad.ztth"), c.content);
        // Starts at the defaults, so a single value taken from a damaged file would show in the
        // comparison below.
        TThemeValues v;
        const QString problem = LoadThemeFile(bad, v);
        EXPECT_TRUE(v == TThemeValues()) << c.content.size();
        // Only the beginning is compared, since a message may go on with details.
        EXPECT_TRUE(problem.startsWith(bad + QStringLiteral(": ") + QLatin1String(c.problem)))
            << qPrintable(problem);
    }
    TThemeValues v;
    const QString missing = dir.file(QStringLiteral("missing.ztth"));
    EXPECT_EQ(LoadThemeFile(missing, v), missing + QStringLiteral(": no such theme file"));
    EXPECT_TRUE(v == TThemeValues());
    // An empty result means success; loading the undamaged file shows that the refusals above came
    // from the damage.
    EXPECT_EQ(LoadThemeFile(good, v), QString());

    // A damaged picture section keeps the picture; the keys are still read.
    TThemeValues withPicture;
    // One byte of data is too short even for the count in front of a bitmap, so the picture cannot
    // be read while the keys after the marker still can.
    withPicture.Picture = samplePicture();
    ReadThemeText(
        "object TBitmapTavrelMedia\r\n  Bitmap.Data = {00}\r\nend\r\n>>>>\rbkgtype=6\r", withPicture);
    EXPECT_EQ(withPicture.Picture, samplePicture());
    EXPECT_EQ(withPicture.bkgtype, 6);
}

TEST(ThemeFile, HostileSizesAreBroughtIntoRangeAndDrawn)
{
    constexpr int M = kMaxCanvasSize;
    // Holds a member pointer, so one loop can check a different field for each row.
    struct Case {
        const char *key;
        const char *text;
        qint32 TThemeValues::*field;
        qint32 expected;
    };
    // There are three ways into range. Sizes are cut to their smallest or largest value, offsets
    // to -M or M, and the measures of a hand keep their low eight bits: 258 is 0x102 and gives 2,
    // and -1 gives 255.
    const Case cases[] = {
        {"canvaswidth", "20000", &TThemeValues::canvaswidth, M},
        {"canvasheight", "-1", &TThemeValues::canvasheight, kMinCanvasSize},
        {"brdwidth", "2147483647", &TThemeValues::brdwidth, M / 2},
        {"brdwidth", "-2147483648", &TThemeValues::brdwidth, 0},
        {"brdX", "$7FFFFFFF", &TThemeValues::brdX, M},
        {"brdY", "-5", &TThemeValues::brdY, 0},
        {"txtoutoff", "-2147483648", &TThemeValues::txtoutoff, -M},
        {"txtshadowX", "2147483647", &TThemeValues::txtshadowX, M},
        {"txtshadowY", "-2147483648", &TThemeValues::txtshadowY, -M},
        {"txtoffX", "2147483647", &TThemeValues::txtoffX, M},
        {"txtoffY", "-2147483648", &TThemeValues::txtoffY, -M},
        {"AClockDotSize", "2147483647", &TThemeValues::AClockDotSize, M},
        {"AClockDotOffset", "-2147483648", &TThemeValues::AClockDotOffset, -M},
        {"AClockNubmerOffset", "2147483647", &TThemeValues::AClockNubmerOffset, M},
        {"AClockHrsLength", "2147483647", &TThemeValues::AClockHrsLength, 255},
        {"AClockMinTailWidth", "-1", &TThemeValues::AClockMinTailWidth, 255},
        {"AClockSecTailPlace", "258", &TThemeValues::AClockSecTailPlace, 2},
        {"AClockHrsBrdWidth", "2147483647", &TThemeValues::AClockHrsBrdWidth, M},
        {"AClockSecBrdWidth", "-2147483648", &TThemeValues::AClockSecBrdWidth, 0},
        {"AClockDialOffsetX", "2147483647", &TThemeValues::AClockDialOffsetX, M},
        {"AClockDialOffsetY", "-2147483648", &TThemeValues::AClockDialOffsetY, -M},
    };
    // Everything on that draws: every value above is used in the paint.
    TThemeValues base;
    ReadThemeText(">>>>\rbkgtype=8\rbrdtype=7\rtxtout=1\rtxtshadow=1\rAClockShowDots=1\rAClockShowSeconds=1"
                  "\rAClockHrsTail=1\rAClockHrsTailPlace=2\rAClockMinTailPlace=1\rPictureMode=2\r",
        base);
    base.Picture = samplePicture();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        TThemeValues v = base;
        // Only one key is read over the base, so the rest of the theme keeps what makes the value
        // take part in the drawing.
        ReadThemeText(QByteArray(">>>>\r") + c.key + '=' + c.text + '\r', v);
        EXPECT_EQ(v.*c.field, c.expected);

        // Drawn small: a face as large as the largest canvas only costs time here. The
        // analog face keeps its canvas whatever the border, the digital one grows with it.
        v.canvaswidth = std::min(v.canvaswidth, 60);
        v.canvasheight = std::min(v.canvasheight, 50);
        // The analog face has to come first: the digital round cuts v.brdwidth to 20 and v is kept
        // between the rounds, so the other order would never draw the analog face with the widest
        // border.
        for (const bool digital : {false, true}) {
            TTavrelGrfxClock clock;
            clock.timer().stop();
            v.clocktype = digital;
            if (digital)
                v.brdwidth = std::min(v.brdwidth, 20);
            ApplyThemeValues(v, clock);
            clock.paintAt(QDateTime(QDate(2010, 6, 7), QTime(10, 8, 30)));
            // The digital face sizes itself from its text and border, so only the upper limit can
            // be checked for both.
            EXPECT_LE(clock.face().width(), M);
            EXPECT_LE(clock.face().height(), M);
            if (!digital) {
                EXPECT_EQ(clock.face().size(), QSize(v.canvaswidth, v.canvasheight));
            }
        }
    }

    // The font size the same way; zero and below stand for the default ten points.
    const std::pair<const char *, const char *> fonts[] = {
        {"Lato|2147483647|clRed|b", "Lato|1024|clRed|b"},
        {"Lato|-2147483648|clRed|", "Lato|10|clRed|"},
        {"Lato|0|clRed|", "Lato|10|clRed|"},
        {"Lato|1024|clRed|", "Lato|1024|clRed|"},
    };
    // The size is cut to 1024 at the top, and 1024 itself passes unchanged. The name, colour and
    // style must come through untouched.
    for (const auto &[text, expected] : fonts) {
        TThemeValues v;
        ReadThemeText(QByteArray(">>>>\rtxtfnt=") + text + '\r', v);
        EXPECT_EQ(v.txtfnt, QString::fromLatin1(expected));
    }

    // Values set in code meet the same limits when they are applied.
    TThemeValues direct;
    // Analog, because the digital clock ignores the canvas values and would not show the limits.
    direct.clocktype = false;
    direct.canvaswidth = 20000;
    direct.canvasheight = 3;
    TTavrelGrfxClock clock;
    clock.timer().stop();
    ApplyThemeValues(direct, clock);
    EXPECT_EQ(QSize(clock.Width(), clock.Height()), QSize(M, kMinCanvasSize));
}

TEST(ThemeFile, ATextLargerThanAThemeIsRefusedAndSaysSo)
{
    test::TempDir dir;
    // A few kilobytes that expand past the limit: the codes of a run of k blanks in strings
    // of 1 to k blanks (k even, so the writer keeps every code), then the code of the longest
    // string over and over. Codes are 12 bits, two in three bytes, most significant first.
    constexpr int k = 600;
    // Strings of 1, 2, 3 up to 600 blanks add up to 180300, so the packed form is 600 codes, the
    // last of which stands for the 600 blanks.
    QByteArray packed = TTavrelCompressor().compressBytes(QByteArray(k * (k + 1) / 2, ' '));
    // The last code fills the final byte and the low four bits of the byte before it.
    const int longest = (quint8(packed.at(packed.size() - 2)) & 15) << 8 | quint8(packed.back());
    // The same code twice in three bytes: for 0x357 they would be 35, 73 and 57.
    const char twice[] = {char(longest >> 4), char((longest & 15) << 4 | longest >> 8), char(longest)};
    // Three bytes more in the file stand for 1200 more blanks in the text, so some 20 KB of them
    // are enough to pass 8 MB.
    for (qsizetype expanded = k * (k + 1) / 2; expanded <= kMaxThemeTextSize; expanded += 2 * k)
        packed.append(twice, 3);
    ASSERT_LT(packed.size(), 64 * 1024);
    dir.write(QStringLiteral("big.ztth"), packed);

    TThemeValues v;
    const QString problem = LoadThemeFile(dir.file(QStringLiteral("big.ztth")), v);
    EXPECT_TRUE(v == TThemeValues());
    // The colon is part of the name passed to file(), which gives the full path followed by the
    // start of the message.
    EXPECT_TRUE(problem.startsWith(dir.file(QStringLiteral("big.ztth: ")))) << qPrintable(problem);
    EXPECT_TRUE(problem.contains(QLatin1String("8 MB"))) << qPrintable(problem);
}

TEST(ThemeFile, CurrentThemeComesFromTheSettings)
{
    test::TempDir dir;
    TOptions &o = Options();
    // A copy and not a reference, so that the settings can be put back at the end.
    const TOptions saved = o;
    o.FolderThemes = dir.file(QStringLiteral("themes"));
    o.Theme = QStringLiteral("night");
    o.ThemeExtension = QStringLiteral(".ztth");
    // The name is put together from folder, theme and extension, and the extension carries its own
    // dot.
    EXPECT_EQ(ThemeFileName(o.Theme), dir.file(QStringLiteral("themes/night.ztth")));

    ThemeValues() = changedValues();
    EXPECT_TRUE(SaveTheme().saved);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("themes/night.ztth"))));
    // Back to the defaults between save and load, so the values checked next can only come from
    // the file.
    ThemeValues() = TThemeValues();
    LoadTheme();
    EXPECT_TRUE(ThemeValues() == changedValues());
    ThemeValues() = TThemeValues();
    o = saved;
}

// ThemeTextSize works out the length that ThemeText then really has. The widths 1, 2, 7, 33 and
// 640 need one, two, three, one and no bytes of padding a row, which covers every possible
// padding; the empty size stands for no picture.
TEST(ThemeFile, TheComputedTextSizeIsTheTextsSize)
{
    TThemeValues v = changedValues();
    for (const QSize size :
        {QSize(), QSize(1, 1), QSize(2, 3), QSize(7, 5), QSize(33, 17), QSize(640, 481)}) {
        v.Picture = size.isEmpty() ? QImage() : samplePicture(size.width(), size.height());
        EXPECT_EQ(ThemeTextSize(v), ThemeText(v).size()) << size.width() << "x" << size.height();
    }
}

namespace {

// The program's settings with their themes folder in `dir`, put back afterwards.
struct ThemeSettings {
    // The saved copy below is a member, so it is made before this body changes the settings.
    explicit ThemeSettings(const test::TempDir &dir, const char *folder = "themes")
    {
        TOptions &o = Options();
        o.FolderThemes = dir.file(QString::fromLatin1(folder));
        o.ThemeExtension = QStringLiteral(".ztth");
        ResetSaveBackups();
    }
    ~ThemeSettings()
    {
        Options() = saved;
        ThemeValues() = TThemeValues();
    }
    const TOptions saved = Options();
};

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A save writes only what its loading reads back: a picture too large for a theme is scaled
// down, keeping its aspect, with a word for the user; what no scaling makes fit is refused and
// the old file stays.
TEST(ThemeFile, ASaveWritesOnlyWhatItsLoadingReadsBack)
{
    test::TempDir dir;
    ThemeSettings settings(dir);
    Options().Theme = QStringLiteral("pic");
    // Two hex digits a byte and three bytes a pixel give 1.44 million characters for 600 x 400,
    // well below the limit, and 18 million for 2000 x 1500, well above it. Length alone does no
    // harm: 4096 x 20 needs less than half a million.
    const struct {
        const char *what;
        QSize picture;
        bool hugeFont;
        bool scaled, saved;
    } cases[] = {
        {"a picture that fits stays", {600, 400}, false, false, true},
        {"a long narrow one too", {4096, 20}, false, false, true},
        {"2000 x 1500 is scaled down", {2000, 1500}, false, true, true},
        {"the largest picture is scaled down", {4096, 4096}, false, true, true},
        {"a font text longer than a theme is refused", {8, 8}, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Puts a sound theme in place before each case, so that a refused save has an old file to
        // keep.
        ASSERT_TRUE(SaveThemeFile(ThemeFileName(QStringLiteral("pic")), TThemeValues()));
        const QByteArray before = fileBytes(ThemeFileName(QStringLiteral("pic")));
        TThemeValues v = changedValues();
        v.Picture = samplePicture(c.picture.width(), c.picture.height());
        // The font's name alone is as long as a whole theme may be, so shrinking the picture
        // cannot make the text fit.
        if (c.hugeFont)
            v.txtfnt = QString(kMaxThemeTextSize, QLatin1Char('A')) + QStringLiteral("|10|clRed|");
        ThemeValues() = v;

        // With no shipped places the theme counts as the user's own, so no copy is made and the
        // current name stays.
        const TThemeSaveResult result = SaveTheme(ShippedPlaces {});
        ASSERT_EQ(result.saved, c.saved) << qPrintable(result.error);
        EXPECT_EQ(result.file, ThemeFileName(QStringLiteral("pic")));
        EXPECT_EQ(Options().Theme, QStringLiteral("pic"));
        if (!c.saved) {
            EXPECT_TRUE(result.error.contains(QLatin1String("8 MB"))) << qPrintable(result.error);
            EXPECT_EQ(fileBytes(result.file), before);
            continue;
        }
        TThemeValues loaded;
        EXPECT_EQ(LoadThemeFile(result.file, loaded), QString());
        // Taken after the save, which leaves the picture it really wrote in ThemeValues(); v still
        // holds the one from before.
        const QSize saved = ThemeValues().Picture.size();
        EXPECT_EQ(loaded.Picture.size(), saved);
        EXPECT_EQ(loaded.canvaswidth, v.canvaswidth);
        EXPECT_EQ(!result.notes.isEmpty(), c.scaled) << qPrintable(result.notes);
        if (!c.scaled) {
            EXPECT_EQ(saved, c.picture);
            continue;
        }
        // The note must give both sizes, the one before and the one the picture has now.
        EXPECT_TRUE(result.notes.contains(QStringLiteral("from %1 x %2 to %3 x %4")
                                              .arg(c.picture.width())
                                              .arg(c.picture.height())
                                              .arg(saved.width())
                                              .arg(saved.height())))
            << qPrintable(result.notes);
        // As large as still fits, in the picture's own proportions.
        EXPECT_GT(ThemeText(ThemeValues()).size(), kMaxThemeTextSize * 97 / 100);
        // Width and height are whole pixels, so the proportion can only be met to within a small
        // error.
        EXPECT_NEAR(
            double(saved.width()) / saved.height(), double(c.picture.width()) / c.picture.height(), 0.01);
    }
}

// The program's own themes are never written over, and a save keeps what the file held as
// NAME.bak. Where the user's folder is the shipped one (a portable copy), an edit of a shipped
// theme is saved as a copy under a new name, which becomes the current theme.
TEST(ThemeFile, ShippedThemesAreNeverWrittenOverAndSavesKeepABackup)
{
    test::TempDir dir;
    // The same two places for all cases; what changes is whether the user's folder is one of them.
    const ShippedPlaces places {dir.file(QStringLiteral("bin")), dir.file(QStringLiteral("share"))};
    const QString shipped = dir.file(QStringLiteral("bin/themes/default.ztth"));
    TThemeValues original;
    original.bkgtype = 2;
    ASSERT_TRUE(SaveThemeFile(shipped, original));
    const QByteArray shippedBytes = fileBytes(shipped);
    // Names are compared with their case here: "Default" in the shipped folder is not the shipped
    // "default", so it is saved under its own name and no copy is made.
    const struct {
        const char *what;
        const char *folder;
        const char *theme;
        const char *savedAs;
    } cases[] = {
        {"an install: the user's folder is elsewhere", "user", "default", "default"},
        {"a portable copy: the user's folder is the shipped one", "bin/themes", "default", "default (copy)"},
        {"a portable copy's theme of the user's own", "bin/themes", "Default", "Default"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew in each round, so its destructor puts the settings back before the next case.
        ThemeSettings settings(dir, c.folder);
        Options().Theme = QString::fromLatin1(c.theme);
        // Needs the folder set just above, since ThemeFileName builds the path from the current
        // settings.
        const QString file = ThemeFileName(QString::fromLatin1(c.savedAs));
        ThemeValues() = changedValues();
        const TThemeSaveResult first = SaveTheme(places);
        ASSERT_TRUE(first.saved) << qPrintable(first.error);
        EXPECT_EQ(first.file, file);
        EXPECT_EQ(Options().Theme, QString::fromLatin1(c.savedAs));
        // A save under another name is a copy, and only then may the note about a shipped theme
        // appear.
        const bool copied = qstrcmp(c.theme, c.savedAs) != 0;
        EXPECT_EQ(first.notes.contains(QLatin1String("comes with the program")), copied)
            << qPrintable(first.notes);
        EXPECT_EQ(fileBytes(shipped), shippedBytes);

        // The next save goes to the same file and keeps the first one's as .bak.
        ThemeValues().bkgtype = 5;
        const TThemeSaveResult second = SaveTheme(places);
        ASSERT_TRUE(second.saved);
        EXPECT_EQ(second.file, file);
        // After the first save the current theme is the copy, which belongs to the user, so the
        // second has nothing to tell.
        EXPECT_TRUE(second.notes.isEmpty());
        TThemeValues loaded, backup;
        EXPECT_EQ(LoadThemeFile(file, loaded), QString());
        EXPECT_EQ(loaded.bkgtype, 5);
        EXPECT_EQ(LoadThemeFile(file + QStringLiteral(".bak"), backup), QString());
        // The backup holds what the first save wrote, before bkgtype became 5.
        EXPECT_TRUE(backup == changedValues());
        EXPECT_EQ(fileBytes(shipped), shippedBytes);
        QFile::remove(file + QStringLiteral(".bak"));
    }
    // Another edit of the shipped theme takes the next free name.
    ThemeSettings settings(dir, "bin/themes");
    // The file "default (copy)" is still there from the second case, so this save has to go on to
    // "default (copy 2)".
    Options().Theme = QStringLiteral("default");
    ASSERT_TRUE(SaveTheme(places).saved);
    EXPECT_EQ(Options().Theme, QStringLiteral("default (copy 2)"));
    EXPECT_EQ(fileBytes(shipped), shippedBytes);
}

TEST(ThemeFile, TheCurrentThemesTroubleIsToldOnceARun)
{
    test::TempDir dir;
    TOptions &o = Options();
    const TOptions saved = o;
    o.FolderThemes = dir.path();
    test::ErrorCapture errors;
    // The order matters: "gone" comes back after "broken" has been told, so remembering only the
    // last message would report it again. Five loads must give two messages.
    for (const char *name : {"gone", "gone", "broken", "gone", "broken"}) {
        o.Theme = QLatin1String(name);
        dir.write(QStringLiteral("broken.ztth"), QByteArray());
        LoadTheme();
    }
    ASSERT_EQ(errors.texts.size(), 2);
    EXPECT_EQ(errors.texts[0], dir.file(QStringLiteral("gone.ztth: no such theme file")));
    EXPECT_TRUE(errors.texts[1].startsWith(dir.file(QStringLiteral("broken.ztth: the theme file is empty"))));
    // None of the failed loads may change the current values.
    EXPECT_TRUE(ThemeValues() == TThemeValues());
    o = saved;
}

class ApplyThemeTest : public ::testing::Test {
protected:
    // A stopped timer leaves painting to the tests, so rebuildPending() is not cleared behind
    // their back.
    ApplyThemeTest() { clock.timer().stop(); }
    TTavrelGrfxClock clock;
    TThemeValues v;
};

TEST_F(ApplyThemeTest, BackgroundTable)
{
    struct Case {
        int bkgtype;
        TBackgroundKind kind;
        GradientDirection direction;
    };
    // Type 1, the solid colour, is a gradient as well for the clock. Numbers outside the table,
    // such as 9 and -1, end as an image.
    const Case cases[] = {
        {0, TBackgroundKind::None, gdCircle},
        {1, TBackgroundKind::Gradient, gdCircle},
        {2, TBackgroundKind::Gradient, gdLeftRight},
        {3, TBackgroundKind::Gradient, gdTopBottom},
        {4, TBackgroundKind::Gradient, gdSquare},
        {5, TBackgroundKind::Gradient, gdCircle},
        {6, TBackgroundKind::Gradient, gdHorizontal},
        {7, TBackgroundKind::Gradient, gdVertical},
        {8, TBackgroundKind::Image, gdCircle},
        {9, TBackgroundKind::Image, gdCircle},
        {-1, TBackgroundKind::Image, gdCircle},
    };
    for (const Case &c : cases) {
        // Kind and direction get a known start in each round, so what the row before left cannot
        // decide the result.
        clock.Background().Kind = TBackgroundKind::Image;
        clock.Background().Direction = gdCircle;
        v.bkgtype = c.bkgtype;
        ApplyThemeValues(v, clock);
        EXPECT_EQ(clock.Background().Kind, c.kind) << c.bkgtype;
        EXPECT_EQ(clock.Background().Direction, c.direction) << c.bkgtype;
    }
}

TEST_F(ApplyThemeTest, BorderTable)
{
    struct Case {
        int brdtype;
        bool round;
        TBorderKind kind;
        TBorderShape shape;
    };
    // The round flag chooses between Rectangle and Round and leaves the shape as it is, as the two
    // rows of type 1 show. For type 0 it has no effect: there is no border at all.
    const Case cases[] = {
        {0, true, TBorderKind::None, TBorderShape::Single},
        {1, false, TBorderKind::Rectangle, TBorderShape::Single},
        {1, true, TBorderKind::Round, TBorderShape::Single},
        {2, false, TBorderKind::Rectangle, TBorderShape::Top},
        {3, false, TBorderKind::Rectangle, TBorderShape::Bottom},
        {4, false, TBorderKind::Rectangle, TBorderShape::Left},
        {5, false, TBorderKind::Rectangle, TBorderShape::Right},
        {6, false, TBorderKind::Rectangle, TBorderShape::HorizontalParallel},
        {7, true, TBorderKind::Round, TBorderShape::FrameBevel},
        {8, false, TBorderKind::Rectangle, TBorderShape::Bevel},
    };
    for (const Case &c : cases) {
        // Starting from Bevel, the rows that expect Single show that the shape is really set and
        // not just left alone.
        clock.Border().Shape = TBorderShape::Bevel;
        v.brdtype = c.brdtype;
        v.brdround = c.round;
        ApplyThemeValues(v, clock);
        EXPECT_EQ(clock.Border().Kind, c.kind) << c.brdtype;
        EXPECT_EQ(clock.Border().Shape, c.shape) << c.brdtype;
    }
}

TEST_F(ApplyThemeTest, PictureModeTableKeepsTheModeForOtherValues)
{
    // The rows depend on their order: 3 is no known mode and keeps the Tile that the row before it
    // set.
    const std::pair<int, TPictureMode> cases[] = {{0, TPictureMode::Center}, {1, TPictureMode::Stretch},
        {2, TPictureMode::Tile}, {3, TPictureMode::Tile}};
    for (const auto &[value, mode] : cases) {
        v.PictureMode = value;
        ApplyThemeValues(v, clock);
        EXPECT_EQ(clock.PictureMode(), mode) << value;
    }
}

TEST_F(ApplyThemeTest, SolidColourUsesTheLightColourTwice)
{
    v.bkgtype = 1;
    v.bkgwhite = clRed;
    // Blue must not appear anywhere, since a solid background takes the light colour for both
    // ends.
    v.bkgblack = clBlue;
    v.clocktype = false;
    v.canvaswidth = 150;
    v.canvasheight = 150;
    // Numbers are off, and at midnight the hands point straight up, so nothing is drawn over the
    // two pixels checked near opposite corners.
    v.AClockShowNumbers = false;
    ApplyThemeValues(v, clock);
    clock.paintAt(QDateTime(QDate(2010, 6, 7), QTime(0, 0, 0)));
    EXPECT_EQ(clock.face().size(), QSize(150, 150));
    EXPECT_EQ(clock.face().pixel(120, 20), qRgb(255, 0, 0));
    EXPECT_EQ(clock.face().pixel(10, 140), qRgb(255, 0, 0));
}

TEST_F(ApplyThemeTest, FieldsAndTheRebuildFlag)
{
    v = changedValues();
    // changedValues has turned the clock analog; the check of the width below needs the digital
    // one.
    v.clocktype = true;
    v.txtfnt = QStringLiteral("Lato|16|clLime|i");
    v.AClockHrsLength = 0x150; // low eight bits
    // Painting first clears the flag, so that a rebuild pending afterwards can only come from
    // ApplyThemeValues.
    clock.paintAt(QDateTime(QDate(2010, 6, 7), QTime(0, 0, 0)));
    ASSERT_FALSE(clock.rebuildPending());
    const int width = clock.Width();
    ApplyThemeValues(v, clock);
    EXPECT_TRUE(clock.rebuildPending());
    EXPECT_EQ(clock.Font().name, QStringLiteral("Lato"));
    EXPECT_EQ(clock.Font().color, clLime);
    EXPECT_TRUE(clock.Font().italic);
    EXPECT_EQ(clock.Appearance(), TClockAppearance::Digital);
    EXPECT_EQ(clock.Width(), width); // the digital face sizes itself
    // 0x150 is 336; without its ninth bit 0x50, or 80, is left.
    EXPECT_EQ(clock.AnalogClock().HrsLength, 0x50);
    EXPECT_EQ(clock.AnalogClock().DotType, dtRect);
    EXPECT_EQ(clock.AnalogClock().NumberType, TNumberType::Roman);
    EXPECT_EQ(clock.AnalogClock().DialOffsetX, v.AClockDialOffsetX);
    EXPECT_EQ(clock.Text().ShadowColor, v.txtshadowwhite);
    EXPECT_EQ(clock.Text().OffsetX, v.txtoffX);
    EXPECT_EQ(clock.Border().XRound, v.brdX);
    EXPECT_EQ(clock.Picture(), v.Picture);
}

} // namespace
