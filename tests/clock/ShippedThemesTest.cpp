// Every theme the program ships (themes/, written by `zentick-tool theme-gen`) loads and paints
// a face a desktop can show.
#include "clock/ClockRenderer.h"
#include "clock/FormatString.h"
#include "clock/Theme.h"
#include "core/Options.h"

#include <QDir>
#include <QSet>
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

} // namespace

TEST(ShippedThemes, TheFolderHoldsExactlyTheThemesOfTheTable)
{
    QSet<QString> files, names;
    for (const QString &f : QDir(kThemes).entryList({QStringLiteral("*.ztth")}, QDir::Files))
        files << f.chopped(5);
    for (const Shipped &t : kShipped)
        names << QString::fromLatin1(t.name);
    EXPECT_EQ(files, names);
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
