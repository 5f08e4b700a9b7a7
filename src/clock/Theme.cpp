/*
 * Holds a clock theme as named values and one picture, reads and writes it as compressed text, and
 * carries it into the renderer. The table of ThemeKeys drives comparing, writing and reading, so
 * the three stay in step. Loading goes through ExpandThemeFile, ReadThemeText and
 * LimitThemeValues; saving checks the size, builds the text with ThemeText and compresses it.
 * LoadTheme, SaveTheme and ApplyTheme share the one instance behind ThemeValues, so values have to
 * be loaded or set there before ApplyTheme can show them.
 */
#include "clock/Theme.h"

#include "clock/ClockRenderer.h"
#include "clock/ThemeList.h"
#include "compress/TavrelCompressor.h"
#include "core/DataFolder.h"
#include "core/Encodings.h"
#include "core/ErrorReport.h"
#include "core/Log.h"
#include "core/Options.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <optional>

namespace zt {

namespace {

// The field's name, spelling included, becomes the key in the file, so renaming a field of
// TThemeValues changes the file format. The type of the member pointer decides how the value is
// written and read.
#define ZT_THEME_KEY(field)                                                                                  \
    TThemeKey                                                                                                \
    {                                                                                                        \
#field, &TThemeValues::field                                                                         \
    }

const QLatin1String kObjectClass("TBitmapTavrelMedia");
const QLatin1String kDataProperty("Bitmap.Data");
// Stands between the picture object and the keys; ReadThemeText starts looking for keys here.
const QByteArray kKeyMarker = QByteArrayLiteral(">>>>");

std::optional<qint32> readInteger(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1Char('$'))) {
        // Hex is read unsigned so that all 32 bits fit: "$FFFFFFFF" becomes -1. The same number in
        // decimal, 4294967295, is out of range and gives nullopt.
        const quint32 v = t.mid(1).toUInt(&ok, 16);
        return ok ? std::optional<qint32>(qint32(v)) : std::nullopt;
    }
    const qint32 v = t.toInt(&ok, 10);
    return ok ? std::optional<qint32>(v) : std::nullopt;
}

std::optional<bool> readBoolean(const QString &text)
{
    const QString t = text.trimmed();
    // Numbers are tried first because ThemeValueText writes "-1" and "0"; any other number but
    // zero is true as well. Text that is neither a number nor a truth word gives nullopt, and
    // SetThemeValueText then keeps the old value.
    if (const auto n = readInteger(t))
        return *n != 0;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Gives an empty array when the writer fails, which BitmapToString treats like a missing picture.
QByteArray encodeBmp(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // Without an alpha channel the writer keeps three bytes a pixel.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return {};
    return bytes;
}

// Reads the object text the way the toolkit's object reader does for the one property the
// theme picture has: "object Class", "Bitmap.Data = {hex}" at most once, "end".
class ObjectTextReader {
public:
    explicit ObjectTextReader(const QString &text)
        : m_text(text)
    {
    }

    // nullopt when the text is no picture object; an empty array for an empty picture.
    std::optional<QByteArray> read()
    {
        if (word().compare(QLatin1String("object"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        QString cls = word();
        skipBlanks();
        if (peek() == QLatin1Char(':')) { // "Name: Class"
            ++m_pos;
            cls = word();
        }
        // Any class name will do as long as there is one; it is not compared with kObjectClass.
        if (cls.isEmpty())
            return std::nullopt;
        QByteArray data;
        // Runs until "end". At the end of the text word() gives an empty string, which matches
        // neither name, so a text without "end" fails instead of looping. An object without the
        // property returns the empty array.
        for (;;) {
            const QString name = word();
            if (name.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0)
                return data;
            if (name.compare(kDataProperty, Qt::CaseInsensitive) != 0 || !expect(QLatin1Char('='))
                || !expect(QLatin1Char('{')))
                return std::nullopt;
            const qsizetype close = m_text.indexOf(QLatin1Char('}'), m_pos);
            if (close < 0)
                return std::nullopt;
            QString hex = m_text.mid(m_pos, close - m_pos);
            // BitmapToString breaks the digits into indented lines, so blanks and line ends are
            // taken out before the digits are checked and counted.
            hex.remove(QLatin1Char(' ')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            // fromHex skips characters that are no hex digits, which would shift the bytes after
            // them, so they are refused here. A character outside ASCII is replaced by "x", which
            // fails the test and keeps the argument of isxdigit in its allowed range.
            for (QChar c : hex)
                if (!std::isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x'))
                    return std::nullopt;
            if (hex.size() % 2 != 0)
                return std::nullopt;
            data = QByteArray::fromHex(hex.toLatin1());
            m_pos = close + 1;
        }
    }

private:
    // Past the end this is a null character, so expect() fails there without a check of its own.
    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    // The dot counts as part of a word, so "Bitmap.Data" comes back whole. When something else
    // follows the blanks, such as "{", the word is empty and m_pos stays on that character.
    QString word()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()
            && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')
                || m_text.at(m_pos) == QLatin1Char('.')))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }
    bool expect(QChar c)
    {
        skipBlanks();
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // A reference, not a copy: the text has to outlive the reader.
    const QString &m_text;
    qsizetype m_pos = 0;
};

// The sizes the renderer takes from a theme and their ranges (see LimitThemeValues).
struct IntegerRange {
    // A member pointer, so that LimitThemeValues can clamp fields of different names in one loop.
    // Both ends of the range are allowed values.
    qint32 TThemeValues::*field;
    qint32 low, high;
};

// An integer field that is in neither this table nor kByteFields, such as bkgtype, keeps the value
// it was read with; ApplyThemeValues has to cope with any number there.
const IntegerRange kIntegerRanges[] = {
    {&TThemeValues::canvaswidth, kMinCanvasSize, kMaxCanvasSize},
    {&TThemeValues::canvasheight, kMinCanvasSize, kMaxCanvasSize},
    {&TThemeValues::brdwidth, 0, kMaxCanvasSize / 2},
    {&TThemeValues::brdX, 0, kMaxCanvasSize},
    {&TThemeValues::brdY, 0, kMaxCanvasSize},
    {&TThemeValues::txtoutoff, -kMaxCanvasSize, kMaxCanvasSize},
    {&TThemeValues::txtshadowX, -kMaxCanvasSize, kMaxCanvasSize},
    {&TThemeValues::txtshadowY, -kMaxCanvasSize, kMaxCanvasSize},
    {&TThemeValues::txtoffX, -kMaxCanvasSize, kMaxCanvasSize},
    {&TThemeValues::txtoffY, -kMaxCanvasSize, kMaxCanvasSize},
    {&TThemeValues::AClockDotSize, 0, kMaxCanvasSize},
    {&TThemeValues::AClockDotOffset, -kMaxCanvasSize, kMaxCanvasSize},
    {&TThemeValues::AClockNubmerOffset, -kMaxCanvasSize, kMaxCanvasSize},
    {&TThemeValues::AClockHrsBrdWidth, 0, kMaxCanvasSize},
    {&TThemeValues::AClockMinBrdWidth, 0, kMaxCanvasSize},
    {&TThemeValues::AClockSecBrdWidth, 0, kMaxCanvasSize},
    {&TThemeValues::AClockDialOffsetX, -kMaxCanvasSize, kMaxCanvasSize},
    {&TThemeValues::AClockDialOffsetY, -kMaxCanvasSize, kMaxCanvasSize},
};

// Bytes in the renderer; their low eight bits are what an older theme file always meant.
qint32 TThemeValues::*const kByteFields[] = {
    &TThemeValues::AClockHrsLength,
    &TThemeValues::AClockHrsTailWidth,
    &TThemeValues::AClockHrsTailPlace,
    &TThemeValues::AClockMinLength,
    &TThemeValues::AClockMinTailWidth,
    &TThemeValues::AClockMinTailPlace,
    &TThemeValues::AClockSecLength,
    &TThemeValues::AClockSecTailWidth,
    &TThemeValues::AClockSecTailPlace,
};

// Takes four bytes of size, lowest byte first, and then the bitmap. There are three outcomes:
// nullopt for damaged data, a null image for "no picture", and otherwise the picture.
// StringToBitmap relies on the difference, since a null image replaces the old picture and nullopt
// does not.
std::optional<QImage> decodePictureData(const QByteArray &data)
{
    if (data.isEmpty())
        return QImage();
    if (data.size() < 4)
        return std::nullopt;
    const quint32 n = qFromLittleEndian<quint32>(data.constData());
    if (n == 0)
        return QImage();
    // The size was checked to be at least 4 above, so the subtraction cannot wrap around. With 62
    // bytes of data n may be at most 58; bytes beyond n are ignored.
    if (n > quint32(data.size() - 4))
        return std::nullopt;
    QByteArray bmp = data.mid(4, qsizetype(n));
    if (!bmp.startsWith("BM"))
        return std::nullopt;
    // The buffer reads straight from `bmp`, which therefore has to stay alive and unchanged until
    // the picture is read.
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // The header tells the size before any pixel is decoded: a picture larger than the
    // largest canvas is refused before it costs memory. A negative height is a picture
    // stored top row first.
    const QSize size = reader.size();
    const int w = qAbs(size.width()), h = qAbs(size.height());
    if (w == 0 || h == 0 || w > kMaxCanvasSize || h > kMaxCanvasSize)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image))
        return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

bool TThemeValues::operator==(const TThemeValues &other) const
{
    // Values are compared as the text they would be saved as, so two themes are equal when their
    // files would say the same. The pictures are compared without alpha for the same reason:
    // encodeBmp drops it.
    for (const TThemeKey &key : ThemeKeys())
        if (ThemeValueText(*this, key) != ThemeValueText(other, key))
            return false;
    return Picture.convertToFormat(QImage::Format_RGB32)
        == other.Picture.convertToFormat(QImage::Format_RGB32);
}

const std::vector<TThemeKey> &ThemeKeys()
{
    // Built once, at the first call. The order is the order in the file. Reading finds keys by
    // name, but it goes through this list too, so a damaged value leaves the keys listed after it
    // unread. A new field has to be added here to be saved, loaded and compared.
    static const std::vector<TThemeKey> keys = {
        ZT_THEME_KEY(bkgtype),
        ZT_THEME_KEY(bkgwhite),
        ZT_THEME_KEY(bkgblack),
        ZT_THEME_KEY(brdtype),
        ZT_THEME_KEY(brdwhite),
        ZT_THEME_KEY(brdblack),
        ZT_THEME_KEY(brdwidth),
        ZT_THEME_KEY(brdround),
        ZT_THEME_KEY(brdX),
        ZT_THEME_KEY(brdY),
        ZT_THEME_KEY(txtout),
        ZT_THEME_KEY(txtoutoff),
        ZT_THEME_KEY(txtoutwhite),
        ZT_THEME_KEY(txtshadow),
        ZT_THEME_KEY(txtshadowwhite),
        ZT_THEME_KEY(txtshadowX),
        ZT_THEME_KEY(txtshadowY),
        ZT_THEME_KEY(txtoffX),
        ZT_THEME_KEY(txtoffY),
        ZT_THEME_KEY(txtfnt),
        ZT_THEME_KEY(clocktype),
        ZT_THEME_KEY(canvaswidth),
        ZT_THEME_KEY(canvasheight),
        ZT_THEME_KEY(AClockUse3D),
        ZT_THEME_KEY(AClockRaised),
        ZT_THEME_KEY(AClockDotType),
        ZT_THEME_KEY(AClockDotSize),
        ZT_THEME_KEY(AClockDotOffset),
        ZT_THEME_KEY(AClockNubmerOffset),
        ZT_THEME_KEY(AClockDotColor),
        ZT_THEME_KEY(AClockLight),
        ZT_THEME_KEY(AClockShadow),
        ZT_THEME_KEY(AClockNumberType),
        ZT_THEME_KEY(AClockOnly4Numbers),
        ZT_THEME_KEY(AClockShowDots),
        ZT_THEME_KEY(AClockShowNumbers),
        ZT_THEME_KEY(AClockShowSeconds),
        ZT_THEME_KEY(AClockHrsLength),
        ZT_THEME_KEY(AClockHrsBorderColor),
        ZT_THEME_KEY(AClockHrsFillColor),
        ZT_THEME_KEY(AClockHrsTail),
        ZT_THEME_KEY(AClockHrsTailWidth),
        ZT_THEME_KEY(AClockHrsTailPlace),
        ZT_THEME_KEY(AClockHrsBrdWidth),
        ZT_THEME_KEY(AClockHrsBkg),
        ZT_THEME_KEY(AClockMinLength),
        ZT_THEME_KEY(AClockMinBorderColor),
        ZT_THEME_KEY(AClockMinFillColor),
        ZT_THEME_KEY(AClockMinTail),
        ZT_THEME_KEY(AClockMinTailWidth),
        ZT_THEME_KEY(AClockMinTailPlace),
        ZT_THEME_KEY(AClockMinBrdWidth),
        ZT_THEME_KEY(AClockMinBkg),
        ZT_THEME_KEY(AClockSecLength),
        ZT_THEME_KEY(AClockSecBorderColor),
        ZT_THEME_KEY(AClockSecFillColor),
        ZT_THEME_KEY(AClockSecTail),
        ZT_THEME_KEY(AClockSecTailWidth),
        ZT_THEME_KEY(AClockSecTailPlace),
        ZT_THEME_KEY(AClockSecBrdWidth),
        ZT_THEME_KEY(AClockSecBkg),
        ZT_THEME_KEY(AClockDialOffsetX),
        ZT_THEME_KEY(AClockDialOffsetY),
        ZT_THEME_KEY(PictureMode),
    };
    return keys;
}

QString ThemeValueText(const TThemeValues &values, const TThemeKey &key)
{
    // std::get picks the member pointer by position, so the values of the key types have to follow
    // the order of the variant's alternatives; a mismatch would throw.
    switch (key.type()) {
    case TThemeKey::Integer:
        return QString::number(values.*std::get<TThemeKey::Integer>(key.field));
    case TThemeKey::Color:
        return ColorToString(values.*std::get<TThemeKey::Color>(key.field));
    case TThemeKey::Boolean:
        return values.*std::get<TThemeKey::Boolean>(key.field) ? QStringLiteral("-1") : QStringLiteral("0");
    case TThemeKey::Text:
        return values.*std::get<TThemeKey::Text>(key.field);
    }
    return {};
}

void SetThemeValueText(TThemeValues &values, const TThemeKey &key, const QString &text)
{
    switch (key.type()) {
    case TThemeKey::Integer:
        if (const auto v = readInteger(text))
            values.*std::get<TThemeKey::Integer>(key.field) = *v;
        break;
    case TThemeKey::Color: {
        // An unreadable colour falls back to the present one, just as an unreadable number or
        // truth value leaves its field alone.
        TColor &c = values.*std::get<TThemeKey::Color>(key.field);
        c = TextToColorOr(text, c);
        break;
    }
    case TThemeKey::Boolean:
        if (const auto v = readBoolean(text))
            values.*std::get<TThemeKey::Boolean>(key.field) = *v;
        break;
    case TThemeKey::Text:
        // Only "txtfnt": decoded and encoded again, so the stored text is always well formed.
        values.*std::get<TThemeKey::Text>(key.field) = FontToText(TextToFont(text));
        break;
    }
}

QStringList BackgroundTypeNames()
{
    // The names stand in the order of the bkgtype values that ApplyThemeValues switches on, from 0
    // for "Transparent" to 8 for "Image"; the two have to change together.
    return {QStringLiteral("Transparent"), QStringLiteral("Solid Color"),
        QStringLiteral("Linear Horizontal Gradient"), QStringLiteral("Linear Vertical Grdient"),
        QStringLiteral("Diamond Grdient"), QStringLiteral("Radial Grdient"),
        QStringLiteral("Reflected horizontal gradient"), QStringLiteral("Reflected vertical grdient"),
        QStringLiteral("Image")};
}

QStringList BorderTypeNames()
{
    // In the order of the brdtype values 0 to 7, which index kShapes in ApplyThemeValues.
    return {QStringLiteral("No border"), QStringLiteral("Rectangular"), QStringLiteral("Top Line"),
        QStringLiteral("Bottom Line"), QStringLiteral("Left Line"), QStringLiteral("Right Line"),
        QStringLiteral("Parallel"), QStringLiteral("Beveled rectangle")};
}

QStringList DotTypeNames()
{
    // AClockDotType 0 is the circle; ApplyThemeValues draws any other value as the square.
    return {QStringLiteral("Circle"), QStringLiteral("Square")};
}
QStringList NumberTypeNames()
{
    return {QStringLiteral("Nubmer"), QStringLiteral("Roman")};
}
QStringList PictureModeNames()
{
    // PictureMode 0, 1 and 2, which ApplyThemeValues turns into centred, stretched and tiled.
    return {QStringLiteral("Normal"), QStringLiteral("Stretch"), QStringLiteral("Title")};
}

TThemeValues &ThemeValues()
{
    // Created with the default values at the first call. Callers get a reference, so what they
    // change is changed for every later user of the theme.
    static TThemeValues values;
    return values;
}

QString BitmapToString(const QImage &picture)
{
    QString text = QStringLiteral("object ") + kObjectClass + QStringLiteral("\r\n");
    const QByteArray bmp = picture.isNull() ? QByteArray() : encodeBmp(picture);
    if (!bmp.isEmpty()) {
        // The bitmap's length goes in front of it, lowest byte first, as decodePictureData
        // expects: a bitmap of 58 bytes starts with 3A 00 00 00.
        QByteArray data(4, '\0');
        qToLittleEndian<quint32>(quint32(bmp.size()), data.data());
        data += bmp;
        text += QStringLiteral("  ") + kDataProperty + QStringLiteral(" = {");
        const QByteArray hex = data.toHex().toUpper();
        // A bitmap header alone takes 54 bytes, so a picture goes the second way, and
        // ThemeTextSize counts on that.
        if (data.size() < 32) {
            text += QString::fromLatin1(hex);
        } else {
            // 64 digits are 32 bytes: 62 bytes of data make 124 digits, one line of 64 and one of
            // 60.
            for (qsizetype i = 0; i < hex.size(); i += 64)
                text += QStringLiteral("\r\n    ") + QString::fromLatin1(hex.mid(i, 64));
        }
        text += QStringLiteral("}\r\n");
    }
    return text + QStringLiteral("end\r\n");
}

bool StringToBitmap(const QString &text, QImage &picture)
{
    try {
        const auto data = ObjectTextReader(text).read();
        if (!data)
            return false;
        const auto image = decodePictureData(*data);
        if (!image)
            return false;
        // Assigned just on success, so a damaged text leaves the caller's picture alone. A sound
        // object without data does succeed and clears it.
        picture = *image;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QByteArray ThemeText(const TThemeValues &values)
{
    QByteArray text = BitmapToString(values.Picture).toLatin1() + kKeyMarker;
    // Every key is led by a carriage return and the last value is closed by one, giving ">>>>",
    // then "\rbkgtype=1", "\rbkgwhite=" and so on. ReadThemeText needs the leading one to tell a
    // key from the same word inside a value.
    for (const TThemeKey &key : ThemeKeys())
        text += '\r' + QByteArray(key.name) + '=' + ThemeValueText(values, key).toUtf8();
    return text + '\r';
}

void LimitThemeValues(TThemeValues &values)
{
    // Runs both after reading and again in ApplyThemeValues, since values can also be changed in
    // memory without passing through a file.
    for (const IntegerRange &r : kIntegerRanges)
        values.*r.field = std::clamp(values.*r.field, r.low, r.high);
    // Keeps the low eight bits instead of clamping: 300 becomes 44 and -1 becomes 255.
    for (qint32 TThemeValues::*field : kByteFields)
        values.*field = quint8(values.*field);
    try {
        TFontSpec font = TextToFont(values.txtfnt);
        // Zero and below draw at 10 points anyway.
        const int size = font.size < 1 ? 10 : std::min(font.size, kMaxFontSize);
        // The text is written anew only when the size had to change; otherwise it stays exactly as
        // it was read.
        if (size != font.size) {
            font.size = size;
            values.txtfnt = FontToText(font);
        }
    } catch (const std::exception &) {
        // An unreadable font text is never applied (ApplyThemeValues keeps the renderer's).
    }
}

QString ReadThemeText(const QByteArray &bytes, TThemeValues &values)
{
    // Leaves `values` alone and reports no problem; LoadThemeFile has its own messages for an
    // empty text.
    if (bytes.isEmpty() || bytes.size() > kMaxThemeTextSize)
        return {};
    const QString text = QString::fromUtf8(bytes);
    // The result is not needed: without a readable picture object the present picture stays and
    // the keys are still read.
    StringToBitmap(text, values.Picture);
    const qsizetype marker = text.indexOf(QLatin1String(kKeyMarker));
    // Starting at the marker keeps anything in the picture object from being taken for a key. A
    // text without the marker is searched from its beginning.
    const QString section = marker >= 0 ? text.mid(marker) : text;
    QString problem;
    bool anyKey = false;
    for (const TThemeKey &key : ThemeKeys()) {
        const QString name = QLatin1String(key.name);
        // The key where the writer puts it, at the start of a line, so that a key name inside
        // another value (a font text is free text) is not taken for the key and what was
        // written reads back the same; else the first occurrence of the name, as older
        // readers took it, with the character after it skipped.
        const QString line = QLatin1Char('\r') + name + QLatin1Char('=');
        // In "\rbrdX=12\r" the line is found at 0, the value starts at 6 and ends before the
        // return at 8, giving "12". The "=" in the search also keeps txtout from matching
        // txtoutoff.
        qsizetype at = section.indexOf(line);
        qsizetype start = at + line.size();
        if (at < 0) {
            at = section.indexOf(name);
            start = at + name.size() + 1;
        }
        // A key that does not occur keeps its value; for every type but the font an
        // empty text would do the same, and a file without the font key should not
        // reset the font to the reader's default.
        if (at < 0)
            continue;
        // Finding the name is enough, even if its value turns out to be empty or unreadable.
        anyKey = true;
        qsizetype end = section.indexOf(QLatin1Char('\r'), start);
        if (end < 0)
            end = section.size();
        try {
            // After a bare name at the very end of the text, `start` lies beyond `end`; the value
            // is then empty.
            SetThemeValueText(values, key, start < end ? section.mid(start, end - start) : QString());
        } catch (const std::exception &e) {
            // A damaged value ends the reading; the keys read so far keep their new values.
            problem = name + QStringLiteral(": ") + QString::fromUtf8(e.what());
            break;
        }
    }
    // Also runs after a damaged value ended the loop, so the keys read up to then are within their
    // ranges too.
    LimitThemeValues(values);
    return anyKey ? problem : QStringLiteral("it holds no theme values");
}

QString ThemeFileName(const QString &themeName)
{
    const TOptions &o = Options();
    // The program folder is joined without a slash, so it has to end with one.
    const QString folder
        = o.FolderThemes.isEmpty() ? o.ProgramFolder + QStringLiteral("themes") : o.FolderThemes;
    const QString ext = o.ThemeExtension.isEmpty() ? QStringLiteral(".ztth") : o.ThemeExtension;
    // The theme name comes without its extension: with the defaults "Blue" becomes "Blue.ztth" in
    // the themes folder.
    return QDir(folder).filePath(themeName + ext);
}

QByteArray ExpandThemeFile(const QString &fileName, bool *whole)
{
    TTavrelCompressor lzw;
    // Has to be set before expanding, so that a small file which unpacks to a huge text is stopped
    // on the way. LoadThemeFile turns the resulting EExpandedSizeError into a message.
    lzw.setMaxExpandedSize(kMaxThemeTextSize);
    return lzw.ExpandFile(fileName, whole);
}

QString LoadThemeFile(const QString &fileName, TThemeValues &values)
{
    // Each message starts with the file name; an empty result means the theme was loaded without
    // trouble.
    const auto failed = [&](const QString &why) { return fileName + QStringLiteral(": ") + why; };
    if (!QFileInfo::exists(fileName))
        return failed(QStringLiteral("no such theme file"));
    QByteArray text;
    bool whole = true;
    try {
        text = ExpandThemeFile(fileName, &whole);
    } catch (const EExpandedSizeError &e) {
        return failed(QStringLiteral("the theme is not loaded: ") + QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        return failed(QStringLiteral("the theme file is damaged: ") + QString::fromUtf8(e.what()));
    }
    // Two cases end up here: a file of no bytes, and one that expands to nothing. An empty text
    // from a file cut short goes on to the message for that further down.
    if (text.isEmpty() && whole)
        return failed(QFileInfo(fileName).size() == 0 ? QStringLiteral("the theme file is empty")
                                                      : QStringLiteral("it holds no theme values"));
    // `values` may be partly changed even when a message comes back. A caller that wants all or
    // nothing has to pass a copy.
    const QString problem = ReadThemeText(text, values);
    // The keys of a file cut short are read as far as they go.
    if (!whole)
        return failed(QStringLiteral("the theme file is cut short"));
    return problem.isEmpty() ? QString() : failed(problem);
}

qsizetype ThemeTextSize(const TThemeValues &values)
{
    // A copy without its picture gives the exact size of everything else; the picture's share is
    // then worked out from its width and height, without encoding it.
    TThemeValues bare = values;
    bare.Picture = QImage();
    const qsizetype rest = ThemeText(bare).size();
    if (values.Picture.isNull())
        return rest;
    // The writer keeps three bytes a pixel, each row padded to whole words, after a 54-byte
    // header; the object holds the bitmap's size and the bitmap, two hex digits a byte, broken
    // into lines of 64 digits, each line led by "\r\n    ".
    const qsizetype w = values.Picture.width(), h = values.Picture.height();
    // For 10 x 2 pixels a row of 30 bytes is padded to 32, so data is 4 + 54 + 64 = 122 bytes, or
    // 244 digits in 4 lines. With 20 characters around them and 6 in front of each line the
    // picture adds 288. This has to follow any change to the layout in BitmapToString.
    const qsizetype data = 4 + 54 + h * ((3 * w + 3) / 4 * 4);
    const qsizetype digits = 2 * data;
    const qsizetype lines = (digits + 63) / 64;
    return rest + qsizetype(sizeof("  Bitmap.Data = {}\r\n") - 1) + digits + 6 * lines;
}

QString FitThemePicture(TThemeValues &values)
{
    // An empty result means the picture was left as it is; otherwise the text tells the user about
    // the new size.
    if (values.Picture.isNull() || ThemeTextFits(ThemeTextSize(values)))
        return {};
    const QSize original = values.Picture.size();
    TThemeValues trial = values;
    // One pixel is the smallest picture there is. If even that does not fit, scaling cannot help;
    // if it does, the loop below is sure to find a size that fits.
    trial.Picture = QImage(1, 1, QImage::Format_RGB32);
    if (!ThemeTextFits(ThemeTextSize(trial)))
        return {}; // no picture makes it fit: the save refuses it
    // The text grows with the pixels: a first guess from the share they may take, then smaller
    // steps until the computed size fits.
    const double share = double(kMaxThemeTextSize - 2 - ThemeTextSize(trial))
        / double(ThemeTextSize(values) - ThemeTextSize(trial));
    // Pixels grow with the square of the side, hence the root: a quarter of the room means half
    // the width and half the height.
    double scale = std::sqrt(std::clamp(share, 0.0, 1.0));
    QSize size;
    for (;;) {
        size = QSize(std::max(1, int(original.width() * scale)), std::max(1, int(original.height() * scale)));
        // The trial picture has the size but no meaningful pixels, because ThemeTextSize looks
        // just at width and height.
        trial.Picture = QImage(size, QImage::Format_RGB32);
        if (ThemeTextFits(ThemeTextSize(trial)) || size == QSize(1, 1))
            break;
        // Rounding and row padding can leave the first guess slightly too large; each step takes
        // one percent off both sides.
        scale *= 0.99;
    }
    // The real picture is scaled once, from the original, after the size is settled, so the steps
    // cost no sharpness. `size` already keeps the proportions, up to rounding and the minimum of
    // one pixel.
    values.Picture = values.Picture.convertToFormat(QImage::Format_RGB32)
                         .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return QStringLiteral("The picture was scaled down from %1 x %2 to %3 x %4 pixels: a theme holds at most "
                          "%5 MB, and a larger one could not be read back.")
        .arg(original.width())
        .arg(original.height())
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxThemeTextSize / (1024 * 1024));
}

bool SaveThemeFile(
    const QString &fileName, const TThemeValues &values, QString *errorText, const SaveOptions &options)
{
    const auto tooLarge = [&] {
        if (errorText)
            *errorText = QStringLiteral("the theme is larger than %1 MB and could not be read back")
                             .arg(kMaxThemeTextSize / (1024 * 1024));
        return false;
    };
    // Known before the text is made: a picture too large for the theme never costs its text.
    if (!ThemeTextFits(ThemeTextSize(values)))
        return tooLarge();
    const QByteArray text = ThemeText(values);
    // The first check rests on a computed size; the finished text is measured as well before
    // anything is written.
    if (!ThemeTextFits(text.size()))
        return tooLarge();
    return TTavrelCompressor().CompressToFile(text, fileName, options, errorText);
}

void ApplyThemeValues(const TThemeValues &values, TTavrelGrfxClock &clock)
{
    // Limits a copy, so the renderer gets values within their ranges while the caller's theme
    // stays as it is.
    TThemeValues v = values;
    LimitThemeValues(v);
    TTavrelGrfxClockBackground &bg = clock.Background();
    // Both colours are set before the switch on bkgtype, which overwrites the second one for a
    // solid background.
    bg.ColorLight = v.bkgwhite;
    bg.ColorShadow = v.bkgblack;

    TTavrelGrfxClockBorder &brd = clock.Border();
    brd.ColorLight = v.brdwhite;
    brd.ColorShadow = v.brdblack;
    brd.Width = v.brdwidth;
    // Settles just round or rectangular corners; a brdtype of 0 replaces this with None further
    // down, so that step has to come later.
    brd.Kind = v.brdround ? TBorderKind::Round : TBorderKind::Rectangle;
    brd.XRound = v.brdX;
    brd.YRound = v.brdY;

    TTavrelGrfxClockText &txt = clock.Text();
    txt.LineType = v.txtout ? 1 : 0;
    txt.LineDistance = v.txtoutoff;
    txt.LineColor = v.txtoutwhite;
    txt.ShadowType = v.txtshadow ? 1 : 0;
    txt.ShadowColor = v.txtshadowwhite;
    txt.ShadowXDistance = v.txtshadowX;
    txt.ShadowYDistance = v.txtshadowY;
    txt.OffsetX = v.txtoffX;
    txt.OffsetY = v.txtoffY;

    try {
        clock.setFont(TextToFont(v.txtfnt));
    } catch (const std::exception &) {
        // A font text with an unreadable colour keeps the renderer's font.
    }
    // Has to come before the canvas size at the end, which is applied or skipped depending on this
    // choice.
    clock.setAppearance(v.clocktype ? TClockAppearance::Digital : TClockAppearance::Analog);

    TTavrelGrfxClockAnalog &a = clock.AnalogClock();
    a.Use3D = v.AClockUse3D;
    a.Raised = v.AClockRaised;
    a.DotType = v.AClockDotType != 0 ? dtRect : dtRound;
    a.DotSize = v.AClockDotSize;
    a.DotOffset = v.AClockDotOffset;
    a.NubmerOffset = v.AClockNubmerOffset;
    a.DotColor = v.AClockDotColor;
    a.Light = v.AClockLight;
    a.Shadow = v.AClockShadow;
    a.NumberType = v.AClockNumberType != 0 ? TNumberType::Roman : TNumberType::Arabic;
    a.Only4Numbers = v.AClockOnly4Numbers;
    a.ShowDots = v.AClockShowDots;
    a.ShowNumbers = v.AClockShowNumbers;
    a.ShowSeconds = v.AClockShowSeconds;
    // LimitThemeValues has already cut these to a byte, so the casts here and below narrow the
    // type without changing the number.
    a.HrsLength = quint8(v.AClockHrsLength);
    a.HrsBorderColor = v.AClockHrsBorderColor;
    a.HrsFillColor = v.AClockHrsFillColor;
    a.HrsTail = v.AClockHrsTail;
    a.HrsTailWidth = quint8(v.AClockHrsTailWidth);
    a.HrsTailPlace = quint8(v.AClockHrsTailPlace);
    a.HrsBrdWidth = v.AClockHrsBrdWidth;
    a.HrsBkg = v.AClockHrsBkg;
    a.MinLength = quint8(v.AClockMinLength);
    a.MinBorderColor = v.AClockMinBorderColor;
    a.MinFillColor = v.AClockMinFillColor;
    a.MinTail = v.AClockMinTail;
    a.MinTailWidth = quint8(v.AClockMinTailWidth);
    a.MinTailPlace = quint8(v.AClockMinTailPlace);
    a.MinBrdWidth = v.AClockMinBrdWidth;
    a.MinBkg = v.AClockMinBkg;
    a.SecLength = quint8(v.AClockSecLength);
    a.SecBorderColor = v.AClockSecBorderColor;
    a.SecFillColor = v.AClockSecFillColor;
    a.SecTail = v.AClockSecTail;
    a.SecTailWidth = quint8(v.AClockSecTailWidth);
    a.SecTailPlace = quint8(v.AClockSecTailPlace);
    a.SecBrdWidth = v.AClockSecBrdWidth;
    a.SecBkg = v.AClockSecBkg;

    clock.setPicture(v.Picture);
    a.DialOffsetX = v.AClockDialOffsetX;
    a.DialOffsetY = v.AClockDialOffsetY;

    // A number outside 0 to 8 keeps the kind of background the renderer already has.
    switch (v.bkgtype) {
    case 0:
        bg.Kind = TBackgroundKind::None;
        break;
    case 1: // one colour: the gradient runs from the light colour to itself
        bg.Kind = TBackgroundKind::Gradient;
        // The direction is left as it was, which makes no difference between two equal colours.
        bg.ColorShadow = v.bkgwhite;
        break;
    case 2:
        bg.Kind = TBackgroundKind::Gradient, bg.Direction = gdLeftRight;
        break;
    case 3:
        bg.Kind = TBackgroundKind::Gradient, bg.Direction = gdTopBottom;
        break;
    case 4:
        bg.Kind = TBackgroundKind::Gradient, bg.Direction = gdSquare;
        break;
    case 5:
        bg.Kind = TBackgroundKind::Gradient, bg.Direction = gdCircle;
        break;
    // 6 and 7 are the reflected gradients in BackgroundTypeNames, unlike the plain ones of 2 and
    // 3.
    case 6:
        bg.Kind = TBackgroundKind::Gradient, bg.Direction = gdHorizontal;
        break;
    case 7:
        bg.Kind = TBackgroundKind::Gradient, bg.Direction = gdVertical;
        break;
    case 8:
        bg.Kind = TBackgroundKind::Image;
        break;
    default:
        break;
    }

    // Indexed by brdtype in the order of BorderTypeNames. The first entry is a filler, since 0
    // also switches the border off.
    static constexpr TBorderShape kShapes[] = {TBorderShape::Single, TBorderShape::Single, TBorderShape::Top,
        TBorderShape::Bottom, TBorderShape::Left, TBorderShape::Right, TBorderShape::HorizontalParallel,
        TBorderShape::FrameBevel};
    // The check keeps the index inside the eight shapes; any other number leaves the renderer's
    // shape alone.
    if (v.brdtype >= 0 && v.brdtype <= 7) {
        brd.Shape = kShapes[v.brdtype];
        if (v.brdtype == 0)
            brd.Kind = TBorderKind::None;
    }

    // Any other number keeps the present mode.
    if (v.PictureMode == 0)
        clock.setPictureMode(TPictureMode::Center);
    else if (v.PictureMode == 1)
        clock.setPictureMode(TPictureMode::Stretch);
    else if (v.PictureMode == 2)
        clock.setPictureMode(TPictureMode::Tile);

    // The canvas size of the theme applies to the analog clock alone; for a digital one no size is
    // set here.
    if (clock.Appearance() == TClockAppearance::Analog) {
        clock.setWidth(v.canvaswidth);
        clock.setHeight(v.canvasheight);
    }
    // Comes last, when all the values of the theme are in place.
    clock.setRebuild();
}

QString FindThemeFile(const QString &themeName)
{
    // Built by ThemeFileName, so looking a theme up follows the same folder and extension as
    // saving it.
    const QString own = ThemeFileName(themeName);
    return FindShippedFile(QFileInfo(own).path(), QStringLiteral("themes"), QFileInfo(own).fileName());
}

void LoadTheme()
{
    // Reads over the values already there: what the file does not give, or gives unreadably, stays
    // from the theme before.
    const QString problem = LoadThemeFile(FindThemeFile(Options().Theme), ThemeValues());
    // A theme is loaded again on every change of the settings: its trouble is told once a run.
    static QSet<QString> told;
    // The whole message is remembered, file name included, so the same file with a different
    // trouble, or another file with the same one, is still reported.
    if (!problem.isEmpty() && !told.contains(problem)) {
        told.insert(problem);
        ReportError(problem);
    }
}

TThemeSaveResult SaveTheme(const ShippedPlaces &places)
{
    TOptions &o = Options();
    TThemeSaveResult result;
    QStringList notes;
    // Scales the picture in the shared values themselves, so the running clock gets the smaller
    // one too, even if the save then fails.
    const QString fitted = FitThemePicture(ThemeValues());
    if (!fitted.isEmpty())
        notes << fitted;
    QString name = o.Theme;
    result.file = ThemeFileName(name);
    const QString folder = QFileInfo(result.file).path();
    if (IsShippedThemeFile(result.file, folder, places)) {
        // suffix() comes without its dot, so the dot is put back: "Blue.ztth" gives ".ztth".
        name = ThemeCopyName(o.Theme, folder, QLatin1Char('.') + QFileInfo(result.file).suffix(), places);
        result.file = ThemeFileName(name);
    }
    result.saved
        = SaveThemeFile(result.file, ThemeValues(), &result.error, {.backup = true, .makeFolder = true});
    // The setting moves to the copy only once the copy is written; otherwise it would name a theme
    // that may not exist.
    if (result.saved && name != o.Theme) {
        notes << QStringLiteral("The theme \"%1\" comes with the program and is kept as it is: your changes "
                                "are saved as the theme \"%2\".")
                     .arg(o.Theme, name);
        o.Theme = name;
    }
    // Filled in whether or not the save worked, as the picture may have been scaled in either
    // case.
    result.notes = notes.join(QStringLiteral("\n\n"));
    return result;
}

void ApplyTheme(TTavrelGrfxClock &clock)
{
    // Shows whatever the shared values hold; if nothing was loaded or set yet, these are the
    // defaults.
    ApplyThemeValues(ThemeValues(), clock);
}

} // namespace zt
