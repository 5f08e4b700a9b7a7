#pragma once

#include "core/Color.h"

#include <QFont>
#include <QRect>
#include <QString>

namespace zt {

// A font as the data files keep it: face, size in points, colour and style.
struct TFontSpec {
    QString name = QStringLiteral("Arial");
    int size = 10;
    TColor color = clBlack;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    QFont toQFont() const;
    bool operator==(const TFontSpec &) const = default;
};

// "Face|size|colour|styles", e.g. "Tahoma|10|clWhite|b".
QString FontToText(const TFontSpec &font);
// Reads the font text form; an unreadable colour name throws zt::Error.
TFontSpec TextToFont(const QString &text);

// The look of a message window's panel: "fill|colour1|colour2|border|width|borderColour".
struct TPanelStyle {
    int fillType = 0;
    TColor color1 = 0xFFFFFF;
    TColor color2 = 0xFF0000;
    bool borderShown = true;
    int borderWidth = 2;
    TColor borderColor = 0xFF0000;
    bool operator==(const TPanelStyle &) const = default;
};

QString PanelStyleToText(const TPanelStyle &style);
// An unreadable colour name throws zt::Error.
TPanelStyle TextToPanelStyle(const QString &text);
// The panel's gradient direction for a fill type; -1 for the plain fill, -2 for types the
// panel ignores.
int PanelDirectionForFillType(int fillType);

// The seven replacements that keep multi-line texts on one INI line.
QString EscapeIniText(const QString &text);
QString UnescapeIniText(const QString &text);

// Every CR LF pair replaced by one blank (list cells).
QString OneLineText(const QString &text);
// The text itself when it has n characters or fewer, else its first n and "...".
QString ShortenText(const QString &text, int n);

// Where a window of this rectangle must go to lie inside a desktop of this size.
QRect KeepOnDesktop(const QRect &window, const QSize &desktop);

} // namespace zt
