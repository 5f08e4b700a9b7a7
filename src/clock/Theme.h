#pragma once

#include "core/Color.h"
#include "core/DataFolder.h"
#include "platform/FileSave.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace zt {

class TTavrelGrfxClock;

// The complete look of the desktop clock: 64 named values and a picture. Fields are named
// as the keys of the theme file and declared in file order.
struct TThemeValues {
    qint32 bkgtype = 4;
    TColor bkgwhite = 0x0000FFFF;
    TColor bkgblack = 0x000000FF;
    qint32 brdtype = 0;
    TColor brdwhite = 0x00FF0000;
    TColor brdblack = 0x000000FF;
    qint32 brdwidth = 1;
    bool brdround = false;
    qint32 brdX = 0;
    qint32 brdY = 0;
    bool txtout = false;
    qint32 txtoutoff = 1;
    TColor txtoutwhite = 0x00FFFFFF;
    bool txtshadow = true;
    TColor txtshadowwhite = 0;
    qint32 txtshadowX = 2;
    qint32 txtshadowY = 2;
    qint32 txtoffX = 6;
    qint32 txtoffY = 2;
    QString txtfnt = QStringLiteral("Tahoma|10|clWhite|b");
    bool clocktype = true;
    qint32 canvaswidth = 100;
    qint32 canvasheight = 100;
    bool AClockUse3D = true;
    bool AClockRaised = false;
    qint32 AClockDotType = 0;
    qint32 AClockDotSize = 2;
    qint32 AClockDotOffset = 8;
    qint32 AClockNubmerOffset = 4;
    TColor AClockDotColor = clSystemBase | 0x10;
    TColor AClockLight = 0x00FFFFFF;
    TColor AClockShadow = 0;
    qint32 AClockNumberType = 0;
    bool AClockOnly4Numbers = false;
    bool AClockShowDots = false;
    bool AClockShowNumbers = true;
    bool AClockShowSeconds = false;
    qint32 AClockHrsLength = 1;
    TColor AClockHrsBorderColor = clSystemBase | 0x10;
    TColor AClockHrsFillColor = clSystemBase | 0x10;
    bool AClockHrsTail = false;
    qint32 AClockHrsTailWidth = 1;
    qint32 AClockHrsTailPlace = 1;
    qint32 AClockHrsBrdWidth = 1;
    bool AClockHrsBkg = false;
    qint32 AClockMinLength = 1;
    TColor AClockMinBorderColor = clSystemBase | 0x10;
    TColor AClockMinFillColor = clSystemBase | 0x10;
    bool AClockMinTail = false;
    qint32 AClockMinTailWidth = 1;
    qint32 AClockMinTailPlace = 1;
    qint32 AClockMinBrdWidth = 1;
    bool AClockMinBkg = false;
    qint32 AClockSecLength = 1;
    TColor AClockSecBorderColor = clSystemBase | 0x10;
    TColor AClockSecFillColor = clSystemBase | 0x10;
    bool AClockSecTail = false;
    qint32 AClockSecTailWidth = 1;
    qint32 AClockSecTailPlace = 1;
    qint32 AClockSecBrdWidth = 1;
    bool AClockSecBkg = false;
    qint32 AClockDialOffsetX = 0;
    qint32 AClockDialOffsetY = 0;
    qint32 PictureMode = 0;

    // Not one of the 64 values: the theme's 24-bit picture, empty at start-up.
    QImage Picture;

    // Values only; the picture is compared by its pixels.
    bool operator==(const TThemeValues &other) const;
};

// One key of the theme file: its name and the field that holds it.
struct TThemeKey {
    enum Type { Integer, Color, Boolean, Text };
    const char *name;
    std::variant<qint32 TThemeValues::*, TColor TThemeValues::*, bool TThemeValues::*,
        QString TThemeValues::*>
        field;
    Type type() const { return Type(field.index()); }
};

// The 64 keys in file order.
const std::vector<TThemeKey> &ThemeKeys();

// A value as the theme file writes it, and the reading with the current value as fallback.
QString ThemeValueText(const TThemeValues &values, const TThemeKey &key);
void SetThemeValueText(TThemeValues &values, const TThemeKey &key, const QString &text);

// Names the theme editor shows for the values of the listed keys.
QStringList BackgroundTypeNames(); // "bkgtype" 0..8
QStringList BorderTypeNames(); // "brdtype" 0..7
QStringList DotTypeNames(); // "AClockDotType"
QStringList NumberTypeNames(); // "AClockNumberType"
QStringList PictureModeNames(); // "PictureMode"

// The theme values of the running program, starting at the defaults.
TThemeValues &ThemeValues();

// The picture as object text ("object TBitmapTavrelMedia" ... "end") and back. A text that
// does not hold a readable picture returns false and leaves `picture` alone; whatever follows
// the object's "end" is ignored.
QString BitmapToString(const QImage &picture);
bool StringToBitmap(const QString &text, QImage &picture);

// Brings every size into the range the renderer draws: the canvas 15..4096, border width
// 0..2048, corner ellipses, dot sizes and hand border widths 0..4096, offsets and distances
// -4096..4096, hand lengths, tail widths and tail places to their low eight bits (they are
// bytes in the renderer) and the font size to at most 1024 points. The picture is kept as it
// is: pictures larger than the largest canvas are refused when they are read.
void LimitThemeValues(TThemeValues &values);

// A theme's text is a few hundred kilobytes at most; larger texts are refused.
constexpr qsizetype kMaxThemeTextSize = 8 * 1024 * 1024;
// Whether a theme text of `size` bytes is read back: the file expands to the text and its two
// closing zero bytes, and the expansion stops at kMaxThemeTextSize.
constexpr bool ThemeTextFits(qsizetype size)
{
    return size >= 0 && size <= kMaxThemeTextSize - 2;
}

// The whole text of a theme file before compression, and its reading into `values`, which
// ends with LimitThemeValues. A text larger than kMaxThemeTextSize changes nothing.
// The reading returns what spoiled it ("txtfnt: 'zzz' is not a valid integer value", or that
// the text holds no theme values at all); empty when it read well.
QByteArray ThemeText(const TThemeValues &values);
QString ReadThemeText(const QByteArray &text, TThemeValues &values);

// The text of a theme file. Empty when the file does not exist; throws ECompressorError for
// an unreadable or corrupt file and for one that expands beyond kMaxThemeTextSize (the
// expanding stops there). `whole` is false for a file cut short.
QByteArray ExpandThemeFile(const QString &fileName, bool *whole = nullptr);

// The file of a theme name: the themes folder of the settings, the name and ".ztth".
QString ThemeFileName(const QString &themeName);
// The file a theme is read from: ThemeFileName when the user has it, else a shipped one.
QString FindThemeFile(const QString &themeName);

// Reads a theme file into `values` and returns what was wrong with it, naming the file; empty
// when it read well. A missing, empty, undecodable or oversized file changes nothing; one cut
// short or with a damaged value keeps the values read before the damage.
QString LoadThemeFile(const QString &fileName, TThemeValues &values);
// The size of ThemeText(values), computed without making the text.
qsizetype ThemeTextSize(const TThemeValues &values);
// Scales the picture down, keeping its aspect, until the theme's text fits (ThemeTextFits).
// Returns the words that tell the user so; empty when the picture was left as it was.
QString FitThemePicture(TThemeValues &values);
// Writes a theme file through the save routine, replacing it atomically; creates the folder
// when missing, and keeps the old file as NAME.bak when `options` say so. A theme that its
// loading would refuse is not written: false, with the reason in `errorText`.
bool SaveThemeFile(const QString &fileName, const TThemeValues &values, QString *errorText = nullptr,
    const SaveOptions &options = {.makeFolder = true});
// Copies the values (through LimitThemeValues) and picture into the renderer and forces a
// full redraw at its next paint.
void ApplyThemeValues(const TThemeValues &values, TTavrelGrfxClock &clock);

// What a save of the current theme did.
struct TThemeSaveResult {
    bool saved = false;
    QString file; // the file written, or the one that could not be
    QString error; // why it could not be written
    // Words for the user: the picture was scaled down, or a shipped theme was saved as a copy.
    QString notes;
};

// The same for the current theme (settings "Theme") and the program's theme values; it is
// read through FindThemeFile. What was wrong with the file is reported, once a run for each
// trouble; the look stays as it was.
void LoadTheme();
// Saves into ThemeFileName, keeping what the file held as NAME.bak at its first save of the
// run. The picture is fitted first (FitThemePicture, the theme values take the smaller one).
// A theme the program ships is never written over: where the user's themes folder is the
// shipped one (a portable copy), a shipped theme is saved as a copy under a new name
// (ThemeCopyName), which becomes the current theme.
TThemeSaveResult SaveTheme(const ShippedPlaces &places = DefaultShippedPlaces());
void ApplyTheme(TTavrelGrfxClock &clock);

} // namespace zt
