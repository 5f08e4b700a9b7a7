// Every theme the program ships (themes/, written by `zentick-tool theme-gen`) loads and paints
// a face a desktop can show.
#include "clock/ClockRenderer.h"
#include "clock/FormatString.h"
#include "clock/Theme.h"
#include "clock/ThemeList.h"
#include "core/Options.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <exception>
#include <gtest/gtest.h>

using namespace zt;

namespace {

const QString kThemes = QStringLiteral(ZT_SOURCE_DIR "/themes");

struct Shipped {
    const char *name;
    TClockAppearance appearance;
};

const Shipped kShipped[] = {
    {"default", TClockAppearance::Digital},
    {"midnight", TClockAppearance::Digital},
    {"glacier", TClockAppearance::Digital},
    {"floating", TClockAppearance::Digital},
    {"sunset", TClockAppearance::Digital},
    {"classic", TClockAppearance::Analog},
    {"roman", TClockAppearance::Analog},
    {"brass", TClockAppearance::Analog},
};

TThemeValues shippedValues(const char *name)
{
    TThemeValues values;
    ReadThemeText(
        ExpandThemeFile(kThemes + u'/' + QString::fromLatin1(name) + QStringLiteral(".ztth")), values);
    return values;
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(QRgb c)
{
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(ShippedThemes, TheFolderHoldsExactlyTheThemesOfTheTable)
{
    QSet<QString> files, names;
    for (const QString &f : QDir(kThemes).entryList({QStringLiteral("*.ztth")}, QDir::Files))
        files << f.chopped(5);
    for (const Shipped &t : kShipped)
        names << QString::fromLatin1(t.name);
    EXPECT_EQ(files, names);
    // The program knows them, so that it never writes over them.
    const QStringList known = ShippedThemeNames();
    EXPECT_EQ(QSet<QString>(known.begin(), known.end()), files);
}

TEST(ShippedThemes, EachLoadsAndPaintsAFaceOfSaneSize)
{
    for (const Shipped &t : kShipped) {
        SCOPED_TRACE(t.name);
        QByteArray text;
        try {
            text = ExpandThemeFile(kThemes + u'/' + QString::fromLatin1(t.name) + QStringLiteral(".ztth"));
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_TRUE(text.contains(">>>>"));
        TThemeValues values;
        ReadThemeText(text, values);

        TTavrelGrfxClock clock;
        clock.timer().stop();
        ApplyThemeValues(values, clock);
        clock.setCInfo(RemoveLineSeparators(QString::fromLatin1(kDefaultFormatString)));
        clock.paintAt(QDateTime(QDate(2020, 2, 29), QTime(10, 8, 37)));
        EXPECT_EQ(clock.Appearance(), t.appearance);

        const QImage face = clock.faceWithAlpha();
        EXPECT_GE(face.width(), 15);
        EXPECT_GE(face.height(), 15);
        EXPECT_LE(face.width(), 600);
        EXPECT_LE(face.height(), 600);
        if (t.appearance == TClockAppearance::Analog)
            EXPECT_EQ(face.width(), face.height());
        else
            EXPECT_GT(face.width(), face.height());

        // Not blank: a fair part of the face is drawn, in more than one colour.
        qsizetype drawn = 0;
        QSet<QRgb> colours;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const QRgb p = face.pixel(x, y);
                if (qAlpha(p) == 255) {
                    ++drawn;
                    colours << p;
                }
            }
        EXPECT_GT(drawn, qsizetype(face.width()) * face.height() / 20);
        EXPECT_GE(colours.size(), 2);
    }
}

// The first face a user sees: every text colour of the default format stands out at least
// 4.5:1 against each pixel of the ground behind the text, measured without the shadow.
TEST(ShippedThemes, DefaultTextIsLegibleOnItsGround)
{
    TThemeValues values = shippedValues("default");
    const QString format = RemoveLineSeparators(QString::fromLatin1(kDefaultFormatString));
    const QDateTime at(QDate(2020, 2, 29), QTime(10, 8, 37));
    TTavrelGrfxClock clock;
    clock.timer().stop();

    // The text itself, in the key colour, leaves the ground around it untouched.
    values.txtshadow = values.txtout = false;
    ApplyThemeValues(values, clock);
    clock.setCInfo(QString(format).replace(
        QRegularExpression(QStringLiteral("#[0-9A-Fa-f]{6}")), QStringLiteral("#101010")));
    clock.paintAt(at);
    const QImage ground = clock.face();
    const QFont font = clock.Font().toQFont();
    const QSize text(TextWidth(font, &ground, clock.joinedText()), TextHeight(font, &ground));
    const QRect box(QPoint((ground.width() - text.width()) / 2, (ground.height() - text.height()) / 2), text);

    QSet<QRgb> inks;
    for (const FormatSegment &s : ParseFormat(format, clock.Font().color, at, QLocale::c()))
        inks << ToQColor(ColorFromHex(s.color)).rgb();

    const auto keyNear = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (ground.valid(x + dx, y + dy) && ground.pixel(x + dx, y + dy) == kClockKeyColor)
                    return true;
        return false;
    };
    double worst = 21;
    int measured = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (!keyNear(x, y)) {
                ++measured;
                for (const QRgb ink : inks)
                    worst = std::min(worst, contrast(ink, ground.pixel(x, y)));
            }
    EXPECT_GT(measured, box.width() * box.height() / 2);
    EXPECT_GE(worst, 4.5);
}

// A clock with a shipped theme that paints only when told.
void setUpStill(TTavrelGrfxClock &clock, const TThemeValues &values, bool smooth)
{
    clock.timer().stop();
    ApplyThemeValues(values, clock);
    clock.setAntialiased(smooth);
    clock.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The digital face keeps the last paint and draws again only the columns of the segments whose
// text changed: at every moment it matches a face drawn whole and one drawn by a new clock, and
// it changed only within the rectangle it reports.
TEST(ShippedThemes, DigitalFaceRepaintedInPartMatchesAWholeRedraw)
{
    const QDateTime times[] = {{{2020, 2, 29}, {10, 8, 37}}, {{2020, 2, 29}, {10, 8, 38}},
        {{2020, 2, 29}, {10, 8, 38}}, {{2020, 2, 29}, {10, 9, 0}}, {{2020, 2, 29}, {23, 59, 59}},
        {{2020, 3, 1}, {0, 0, 0}}, {{2020, 3, 1}, {0, 0, 1}}};
    for (const Shipped &t : kShipped) {
        if (t.appearance != TClockAppearance::Digital)
            continue;
        for (const bool smooth : {false, true}) {
            SCOPED_TRACE(testing::Message() << t.name << (smooth ? " smooth" : " stepped"));
            const TThemeValues values = shippedValues(t.name);
            TTavrelGrfxClock kept, whole;
            for (TTavrelGrfxClock *c : {&kept, &whole})
                setUpStill(*c, values, smooth);
            // `whole` paints in full every time: a change of an effect colour it does not use
            // keeps it from building on its last paint, and keeps its size history that of `kept`.
            TTavrelGrfxClockText &look = whole.Text();
            TColor &unused = look.ShadowType != 1 ? look.ShadowColor : look.LineColor;
            ASSERT_TRUE(look.ShadowType != 1 || look.LineType != 1);
            QImage previous;
            int againstFresh = 0;
            for (const QDateTime &at : times) {
                SCOPED_TRACE(at.toString(Qt::ISODate).toStdString());
                kept.paintAt(at);
                unused ^= 1;
                whole.paintAt(at);
                ASSERT_EQ(whole.changedRect(), whole.face().rect());
                ASSERT_EQ(kept.face(), whole.face());
                // And a clock that never painted shapes every text: the ones set from an earlier
                // second's glyphs look the same (where its face has not grown since).
                TTavrelGrfxClock fresh;
                setUpStill(fresh, values, smooth);
                fresh.paintAt(at);
                if (fresh.face().size() == kept.face().size()) {
                    ++againstFresh;
                    ASSERT_EQ(kept.face(), fresh.face());
                }
                if (previous.size() == kept.face().size()) {
                    for (int y = 0; y < previous.height(); ++y)
                        for (int x = 0; x < previous.width(); ++x) {
                            if (previous.pixel(x, y) != kept.face().pixel(x, y)) {
                                ASSERT_TRUE(kept.changedRect().contains(x, y)) << x << "," << y;
                            }
                        }
                    if (previous == kept.face()) {
                        EXPECT_TRUE(kept.changedRect().isEmpty()) << "the same second painted twice";
                    }
                }
                previous = kept.face();
            }
            EXPECT_GE(againstFresh, 5);
            // Only the seconds moved on: where the date follows them, a part of the face.
            kept.paintAt(QDateTime({2020, 3, 1}, {0, 0, 2}));
            if (kept.segments().size() > 2) {
                EXPECT_LT(kept.changedRect().width(), kept.face().width());
            }
            // A look changed in place is seen at the next paint.
            whole.Text() = kept.Text();
            kept.Text().ShadowType = whole.Text().ShadowType = 1 - kept.Text().ShadowType;
            kept.paintAt(QDateTime({2020, 3, 1}, {0, 0, 3}));
            whole.paintAt(QDateTime({2020, 3, 1}, {0, 0, 2}));
            whole.paintAt(QDateTime({2020, 3, 1}, {0, 0, 3}));
            EXPECT_EQ(kept.face(), whole.face());
            EXPECT_EQ(kept.changedRect(), kept.face().rect());
        }
    }
}

// The analog face keeps its dial between ticks and draws only the hands over it: at every moment
// it matches a face drawn whole, and the face changed only within the rectangle it reports.
TEST(ShippedThemes, AnalogFaceOverItsKeptDialMatchesAWholeRedraw)
{
    const QTime times[]
        = {{10, 8, 37}, {10, 8, 38}, {10, 9, 0}, {3, 45, 15}, {12, 0, 0}, {6, 30, 59}, {6, 31, 0}};
    for (const Shipped &t : kShipped) {
        if (t.appearance != TClockAppearance::Analog)
            continue;
        for (const bool smooth : {false, true}) {
            SCOPED_TRACE(testing::Message() << t.name << (smooth ? " smooth" : " stepped"));
            const TThemeValues values = shippedValues(t.name);
            TTavrelGrfxClock kept, whole;
            for (TTavrelGrfxClock *c : {&kept, &whole})
                setUpStill(*c, values, smooth);
            QImage previous;
            for (const QTime &time : times) {
                SCOPED_TRACE(time.toString().toStdString());
                const QDateTime at(QDate(2020, 2, 29), time);
                kept.paintAt(at);
                whole.setRebuild();
                whole.paintAt(at);
                ASSERT_EQ(kept.face(), whole.face());
                if (previous.isNull()) {
                    EXPECT_EQ(kept.changedRect(), kept.face().rect());
                } else {
                    EXPECT_LT(kept.changedRect().width() * kept.changedRect().height(),
                        kept.face().width() * kept.face().height());
                    for (int y = 0; y < previous.height(); ++y)
                        for (int x = 0; x < previous.width(); ++x) {
                            if (previous.pixel(x, y) != kept.face().pixel(x, y)) {
                                ASSERT_TRUE(kept.changedRect().contains(x, y)) << x << "," << y;
                            }
                        }
                }
                previous = kept.face();
            }
            // A dial setting changed in place is seen at the next paint.
            kept.AnalogClock().DotColor = whole.AnalogClock().DotColor = 0x00FF00;
            kept.AnalogClock().ShowNumbers = whole.AnalogClock().ShowNumbers
                = !kept.AnalogClock().ShowNumbers;
            const QDateTime at(QDate(2020, 2, 29), QTime(8, 20, 40));
            kept.paintAt(at);
            whole.setRebuild();
            whole.paintAt(at);
            if (kept.face() != whole.face()) {
                ADD_FAILURE() << kept.face().width() << "x" << kept.face().height() << " vs "
                              << whole.face().width() << "x" << whole.face().height();
                for (int y = 0; y < kept.face().height(); ++y)
                    for (int x = 0; x < kept.face().width(); ++x)
                        if (kept.face().pixel(x, y) != whole.face().pixel(x, y)) {
                            ADD_FAILURE() << "first diff " << x << "," << y << " " << std::hex
                                          << kept.face().pixel(x, y) << " " << whole.face().pixel(x, y);
                            y = 10000;
                            break;
                        }
            }
            EXPECT_EQ(kept.face(), whole.face());
            EXPECT_EQ(kept.changedRect(), kept.face().rect());
        }
    }
}
