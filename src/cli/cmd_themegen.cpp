// zentick-tool theme-gen: writes the themes shipped with the program from their values, so
// the theme files are never edited by hand.
#include "cli/Command.h"
#include "clock/Theme.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace zt;

// Hand shapes: a filled kite (side points a quarter of the way out) or a plain line.
void kiteHand(qint32 &length, TColor &border, TColor &fill, bool &tail, qint32 &tailWidth, qint32 &tailPlace,
    qint32 &borderWidth, bool &filled, int len, TColor color, TColor edge, int width)
{
    length = len, border = edge, fill = color, tail = true, tailWidth = width, tailPlace = 4, borderWidth = 1,
    filled = true;
}

void lineHand(qint32 &length, TColor &border, qint32 &tailPlace, qint32 &borderWidth, bool &filled, int len,
    TColor color, int width)
{
    length = len, border = color, tailPlace = 0, borderWidth = width, filled = false;
}

#define ZT_KITE(v, Hand, len, color, edge, width)                                                            \
    kiteHand(v.AClock##Hand##Length, v.AClock##Hand##BorderColor, v.AClock##Hand##FillColor,                 \
        v.AClock##Hand##Tail, v.AClock##Hand##TailWidth, v.AClock##Hand##TailPlace,                          \
        v.AClock##Hand##BrdWidth, v.AClock##Hand##Bkg, len, color, edge, width)
#define ZT_LINE(v, Hand, len, color, width)                                                                  \
    lineHand(v.AClock##Hand##Length, v.AClock##Hand##BorderColor, v.AClock##Hand##TailPlace,                 \
        v.AClock##Hand##BrdWidth, v.AClock##Hand##Bkg, len, color, width)

// The program's start-up look: the light text colours of the default format on a dark slate
// ground, which every one of them stands out against, in a softly rounded frame.
TThemeValues defaultTheme()
{
    TThemeValues v;
    v.bkgtype = 3; // top to bottom
    v.bkgwhite = RGBColor(54, 60, 72);
    v.bkgblack = RGBColor(16, 18, 23);
    v.brdtype = 1;
    v.brdround = true;
    v.brdX = v.brdY = 16;
    v.brdwidth = 1;
    v.brdwhite = RGBColor(104, 114, 136);
    v.txtshadow = true;
    v.txtshadowwhite = RGBColor(0, 0, 0);
    v.txtshadowX = v.txtshadowY = 1;
    v.txtoffX = 18;
    v.txtoffY = 12;
    v.txtfnt = QStringLiteral("Lato|15|clWhite|b");
    return v;
}

// Digital: deep blue night sky in a rounded frame.
TThemeValues midnight()
{
    TThemeValues v;
    v.bkgtype = 3; // top to bottom
    v.bkgwhite = RGBColor(40, 60, 110);
    v.bkgblack = RGBColor(8, 12, 30);
    v.brdtype = 1;
    v.brdround = true;
    v.brdX = v.brdY = 18;
    v.brdwidth = 2;
    v.brdwhite = RGBColor(110, 140, 200);
    v.txtshadowwhite = RGBColor(0, 0, 0);
    v.txtshadowX = v.txtshadowY = 1;
    v.txtoffX = 14;
    v.txtoffY = 10;
    v.txtfnt = QStringLiteral("DejaVu Sans|13|clWhite|b");
    return v;
}

// Digital: cool glass bar, light across the middle, in a bevelled frame.
TThemeValues glacier()
{
    TThemeValues v;
    v.bkgtype = 6; // reflected horizontal: dark middle row, light edges
    v.bkgwhite = RGBColor(150, 205, 230);
    v.bkgblack = RGBColor(20, 85, 125);
    v.brdtype = 7;
    v.brdwidth = 2;
    v.brdwhite = RGBColor(220, 240, 250);
    v.brdblack = RGBColor(10, 50, 80);
    v.txtshadowwhite = RGBColor(5, 30, 50);
    v.txtoffX = 16;
    v.txtoffY = 12;
    v.txtfnt = QStringLiteral("Lato|13|clWhite|b");
    return v;
}

// Digital: no background at all, outlined digits floating on the desktop.
TThemeValues floating()
{
    TThemeValues v;
    v.bkgtype = 0;
    v.brdtype = 0;
    v.txtout = true;
    v.txtoutoff = 1;
    v.txtoutwhite = RGBColor(0, 0, 0);
    v.txtshadow = false;
    v.txtoffX = 6;
    v.txtoffY = 4;
    v.txtfnt = QStringLiteral("DejaVu Sans|16|clWhite|b");
    return v;
}

// Digital: warm evening sky from left to right with a line under it.
TThemeValues sunset()
{
    TThemeValues v;
    v.bkgtype = 2; // left to right
    v.bkgwhite = RGBColor(120, 30, 80);
    v.bkgblack = RGBColor(240, 120, 40);
    v.brdtype = 3;
    v.brdwidth = 3;
    v.brdwhite = RGBColor(255, 200, 80);
    v.txtshadowwhite = RGBColor(60, 10, 30);
    v.txtoffX = 14;
    v.txtoffY = 8;
    v.txtfnt = QStringLiteral("Lato|13|clWhite|b");
    return v;
}

// Analog: a white wall clock with a radial glow, round frame, Arabic numbers.
TThemeValues classic()
{
    TThemeValues v;
    v.clocktype = false;
    v.canvaswidth = v.canvasheight = 160;
    v.bkgtype = 5; // radial
    v.bkgwhite = RGBColor(200, 205, 215);
    v.bkgblack = RGBColor(255, 255, 255);
    v.brdtype = 1;
    v.brdround = true;
    v.brdX = v.brdY = 160;
    v.brdwidth = 4;
    v.brdwhite = RGBColor(60, 64, 72);
    v.txtshadow = true;
    v.txtshadowwhite = RGBColor(170, 175, 185);
    v.txtshadowX = v.txtshadowY = 2;
    v.txtfnt = QStringLiteral("DejaVu Sans|10|$00483C30|b");
    v.AClockUse3D = false;
    v.AClockShowDots = true;
    v.AClockDotType = 0;
    v.AClockDotSize = 3;
    v.AClockDotOffset = 6;
    v.AClockDotColor = RGBColor(48, 60, 72);
    v.AClockShowNumbers = true;
    v.AClockNubmerOffset = 16;
    v.AClockShowSeconds = true;
    ZT_KITE(v, Hrs, 52, RGBColor(40, 44, 52), RGBColor(40, 44, 52), 3);
    ZT_KITE(v, Min, 78, RGBColor(40, 44, 52), RGBColor(40, 44, 52), 2);
    ZT_LINE(v, Sec, 84, RGBColor(200, 30, 30), 1);
    return v;
}

// Analog: a dark dial with Roman numbers at the quarters, square marks and a diamond glow.
TThemeValues roman()
{
    TThemeValues v;
    v.clocktype = false;
    v.canvaswidth = v.canvasheight = 170;
    v.bkgtype = 4; // diamond
    v.bkgwhite = RGBColor(30, 34, 46);
    v.bkgblack = RGBColor(80, 90, 115);
    v.brdtype = 7;
    v.brdwidth = 2;
    v.brdwhite = RGBColor(150, 160, 185);
    v.brdblack = RGBColor(10, 12, 18);
    v.txtshadow = true;
    v.txtshadowwhite = RGBColor(12, 14, 20);
    v.txtshadowX = v.txtshadowY = 2;
    v.txtfnt = QStringLiteral("C059|15|$0060D0F0|b");
    v.AClockUse3D = false;
    v.AClockNumberType = 1;
    v.AClockOnly4Numbers = true;
    v.AClockNubmerOffset = 14;
    v.AClockShowDots = true;
    v.AClockDotType = 1;
    v.AClockDotSize = 2;
    v.AClockDotOffset = 9;
    v.AClockDotColor = RGBColor(240, 208, 96);
    v.AClockShowSeconds = true;
    ZT_KITE(v, Hrs, 50, RGBColor(240, 208, 96), RGBColor(160, 130, 40), 3);
    ZT_KITE(v, Min, 76, RGBColor(240, 208, 96), RGBColor(160, 130, 40), 2);
    ZT_LINE(v, Sec, 82, RGBColor(230, 230, 240), 1);
    return v;
}

// The dial of the picture theme: a navy sunburst in a brass ring on a magenta ground. The
// ground is the picture's top-left colour and so becomes see-through; the outer edge is
// drawn without smoothing so that no half-magenta pixels are left round it.
QImage sunburstDial(int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 255));
    QPainter p(&img);
    const QPointF c(size / 2.0, size / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 110, 40));
    p.drawEllipse(QRect(0, 0, size, size));

    // Smoothed shapes from here on stay well inside the hard edge.
    const double r = size / 2.0 - 2.5;
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient brass(c, r);
    brass.setColorAt(0.85, QColor(250, 220, 130));
    brass.setColorAt(1.0, QColor(150, 110, 40));
    p.setBrush(brass);
    p.drawEllipse(c, r, r);

    QRadialGradient dial(c - QPointF(r / 4, r / 4), r * 1.1);
    dial.setColorAt(0, QColor(45, 70, 130));
    dial.setColorAt(1, QColor(8, 16, 40));
    p.setBrush(dial);
    const double inner = r - 6;
    p.drawEllipse(c, inner, inner);

    // Rays between the hours.
    for (int i = 0; i < 24; ++i) {
        const double a = i * M_PI / 12, w = M_PI / 48;
        QPainterPath ray;
        ray.moveTo(c);
        ray.lineTo(c + QPointF(std::cos(a - w), std::sin(a - w)) * inner * 0.9);
        ray.lineTo(c + QPointF(std::cos(a + w), std::sin(a + w)) * inner * 0.9);
        ray.closeSubpath();
        p.setBrush(QColor(255, 255, 255, i % 2 ? 10 : 18));
        p.drawPath(ray);
    }
    // Hour ticks, long at the quarters.
    p.setPen(QPen(QColor(250, 220, 130), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6, from = inner - (i % 3 ? 7 : 13), to = inner - 3;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(c + dir * from, c + dir * to);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 130));
    p.drawEllipse(c, 4.5, 4.5);
    return img;
}

// Analog: a picture dial that leaves the clock round, with brass hands.
TThemeValues brass()
{
    TThemeValues v;
    v.clocktype = false;
    v.canvaswidth = v.canvasheight = 180;
    v.bkgtype = 8;
    v.PictureMode = 0;
    v.Picture = sunburstDial(180);
    // A thin ring in the dial's own brass makes the face round to the renderer, which can
    // then smooth its edge where a compositor runs.
    v.brdtype = 1;
    v.brdround = true;
    v.brdX = v.brdY = 180;
    v.brdwidth = 1;
    v.brdwhite = RGBColor(150, 110, 40);
    v.txtshadow = true;
    v.txtshadowwhite = RGBColor(4, 8, 20);
    v.txtshadowX = v.txtshadowY = 2;
    v.AClockShowDots = false;
    v.AClockShowNumbers = false;
    v.AClockShowSeconds = true;
    ZT_KITE(v, Hrs, 50, RGBColor(250, 220, 130), RGBColor(150, 110, 40), 3);
    ZT_KITE(v, Min, 74, RGBColor(250, 220, 130), RGBColor(150, 110, 40), 2);
    ZT_LINE(v, Sec, 80, RGBColor(240, 80, 60), 1);
    return v;
}

struct Shipped {
    const char *name;
    std::function<TThemeValues()> make;
};

const std::vector<Shipped> &shippedThemes()
{
    static const std::vector<Shipped> themes = {
        {"default", defaultTheme},
        {"midnight", midnight},
        {"glacier", glacier},
        {"floating", floating},
        {"sunset", sunset},
        {"classic", classic},
        {"roman", roman},
        {"brass", brass},
    };
    return themes;
}

int themeGen(const QStringList &args)
{
    if (args.size() != 1)
        return cli::fail(QStringLiteral("usage: theme-gen OUTDIR"));
    const QDir dir(args.first());
    if (!QDir().mkpath(dir.path()))
        return cli::fail(QStringLiteral("theme-gen: cannot create '%1'").arg(dir.path()));
    for (const Shipped &t : shippedThemes()) {
        const QString file = dir.filePath(QString::fromLatin1(t.name) + QStringLiteral(".ztth"));
        if (!SaveThemeFile(file, t.make()))
            return cli::fail(QStringLiteral("theme-gen: cannot write '%1'").arg(file));
        cli::out(file);
    }
    return 0;
}

const cli::Registration reg({"theme-gen", "theme-gen OUTDIR", themeGen,
    "Writes the shipped theme files into OUTDIR (made when missing), printing the name of each file "
    "written.",
    cli::Needs::Gui});

} // namespace
