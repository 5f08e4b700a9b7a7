/*
 * Compares the sun and moon calculations with fixed reference values and with each other. Moments
 * are TDateTime numbers counted in days, so tolerances on them are fractions of a day, and at()
 * builds them from calendar fields. The tests go from angles and Julian days over positions and
 * phase instants to the searches for the phase before or after a moment, and to the set of values
 * ComputeMoonInfo gathers from them.
 */
#include "info/Astronomy.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace zt;

namespace {

} // namespace

// GoogleTest finds PrintTo by the namespace of the argument's type, so the overload has to be in
// Qt's, which these macros open if Qt was built with one. Failures then print readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace {

TDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return ToDateTimeValue(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
}

TEST(Astronomy, ReduceAngle)
{
    const struct {
        double in, out;
    } cases[] = {{-30, 330}, {540, 180}, {180, 180}, {-180, 180}, {900, 180}, {720, 0}, {359.5, 359.5},
        {-720.25, 359.75}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ReduceAngle(c.in), c.out) << c.in;
}

TEST(Astronomy, JulianDayConversions)
{
    // Julian days begin at noon, so midnights end in .5. Noon on 1 January 2000 is day 36526.5,
    // and 36526.5 + 2415018.5 = 2451545. The Gregorian calendar starts on 15 October 1582;
    // anything earlier gives 0 in both directions.
    EXPECT_DOUBLE_EQ(JulianDayOf(0), 2415018.5);
    EXPECT_DOUBLE_EQ(JulianDayOf(at(2000, 1, 1, 12)), 2451545.0);
    EXPECT_DOUBLE_EQ(JulianDayOf(at(1582, 10, 15)), 2299160.5);
    EXPECT_DOUBLE_EQ(JulianDayOf(at(1582, 10, 14)), 0.0);
    EXPECT_DOUBLE_EQ(DateTimeOfJulianDay(2299160.5), at(1582, 10, 15));
    EXPECT_DOUBLE_EQ(DateTimeOfJulianDay(2299160.4), 0.0);
    EXPECT_DOUBLE_EQ(DateTimeOfJulianDay(2451545.0), at(2000, 1, 1, 12));
}

TEST(Astronomy, MoonPositionReference)
{
    const TEclipticPosition p = MoonPosition(at(1992, 4, 12));
    // The tolerances are half a unit of the last digit written, so the results must round to these
    // figures.
    EXPECT_NEAR(p.Longitude, 133.1673, 0.00005);
    EXPECT_NEAR(p.Latitude, -3.2291, 0.00005);
    EXPECT_NEAR(p.Distance, 368409.7, 0.05);
}

TEST(Astronomy, SunPositionStaysInRange)
{
    // Meeus' example (1992-10-13 0h TD): apparent longitude 199.9060, R 0.99766 AU.
    const TEclipticPosition p = SunPosition(at(1992, 10, 13));
    EXPECT_NEAR(p.Longitude, 199.906, 0.002);
    // Distance is in kilometres; dividing by the length of the astronomical unit gives the figure
    // to compare.
    EXPECT_NEAR(p.Distance / 149597869.0, 0.99766, 0.00002);
    EXPECT_EQ(p.Latitude, 0.0);
}

TEST(Astronomy, PhaseInstantOfFebruary1977)
{
    const TDateTime t = PhaseInstant(mpNew, at(1977, 2, 15));
    // 0.6512 of a day after noon is about 15 h 37 min, hence 03:37 on the next date. The tolerance
    // is about four seconds.
    EXPECT_NEAR(JulianDayOf(t), 2443192.6512, 0.00005);
    EXPECT_EQ(DateTimeValueText(t), QStringLiteral("1977-02-18 03:37:42"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Seconds are dropped, not rounded: 03:37:42 stays 03:37.
    EXPECT_EQ(PhaseInstantText(t), QStringLiteral("03:37 UTC 18 February 1977"));
}

TEST(Astronomy, NearestLunationAndSearches)
{
    // Rounding picks the February lunation; the searches correct for it.
    const TDateTime t = at(2044, 1, 20);
    // PhaseInstant alone can be a lunation off: asked from 20 January it answers 20 February.
    // LastPhase and NextPhase have to enclose the moment instead, about one mean lunation of 29.53
    // days apart.
    EXPECT_EQ(FromDateTimeValue(PhaseInstant(mpLastQuarter, t)).date(), QDate(2044, 2, 20));
    const TDateTime last = LastPhase(mpLastQuarter, t);
    const TDateTime next = NextPhase(mpLastQuarter, t);
    EXPECT_LE(last, t);
    EXPECT_GE(next, t);
    EXPECT_NEAR(next - last, 29.53, 0.5);
}

TEST(Astronomy, TooltipValuesOnNewYear2024)
{
    const TMoonInfo m = ComputeMoonInfo(at(2024, 1, 1, 12));
    EXPECT_EQ(DateTimeValueText(m.lastNew), QStringLiteral("2023-12-12 23:33:07"));
    EXPECT_EQ(DateTimeValueText(m.firstQuarter), QStringLiteral("2023-12-19 18:40:20"));
    EXPECT_EQ(DateTimeValueText(m.full), QStringLiteral("2023-12-27 00:34:21"));
    EXPECT_EQ(DateTimeValueText(m.lastQuarter), QStringLiteral("2024-01-04 03:31:38"));
    EXPECT_EQ(DateTimeValueText(m.nextNew), QStringLiteral("2024-01-11 11:58:29"));
    // The age is not the plain time since lastNew, which would be 19.519 days here.
    EXPECT_NEAR(m.age, 19.798, 0.0005);
    EXPECT_NEAR(m.illuminated, 0.7404, 0.00005);
    EXPECT_NEAR(m.distance, 404899.4, 0.05);
}

// Carried from hour to hour, across a new moon, the values are those computed afresh (the
// searches land on the same instants to within their last bits).
TEST(Astronomy, MoonInfoFromThePreviousMomentMatchesAFreshOne)
{
    const double second = 1.0 / 86400;
    TMoonInfo carried = ComputeMoonInfo(at(2024, 1, 10));
    const TDateTime newMoon = carried.nextNew;
    for (TDateTime t = at(2024, 1, 10); t < at(2024, 1, 13); t += 1.0 / 24) {
        // Each result feeds the next step. The new moon of 11 January at 11:58 falls inside the
        // range, so the carried phases have to move on there. Instants may differ by up to a
        // second, but age and distance must be equal to the last bit.
        carried = ComputeMoonInfo(t, carried);
        const TMoonInfo fresh = ComputeMoonInfo(t);
        EXPECT_NEAR(carried.lastNew, fresh.lastNew, second);
        EXPECT_NEAR(carried.firstQuarter, fresh.firstQuarter, second);
        EXPECT_NEAR(carried.full, fresh.full, second);
        EXPECT_NEAR(carried.lastQuarter, fresh.lastQuarter, second);
        EXPECT_NEAR(carried.nextNew, fresh.nextNew, second);
        EXPECT_EQ(carried.age, fresh.age);
        EXPECT_EQ(carried.distance, fresh.distance);
    }
    EXPECT_NEAR(carried.lastNew, newMoon, second); // the lunation did turn
}

TEST(Astronomy, MomentOnAPhaseEndsBothSearches)
{
    // Recomputed from another argument the instant differs in the last bits; the searches must
    // still stop on it instead of skipping a lunation.
    for (TMoonPhase phase : {mpNew, mpFirstQuarter, mpFull, mpLastQuarter}) {
        const TDateTime instant = NextPhase(phase, at(2024, 1, 1, 12));
        EXPECT_NEAR(LastPhase(phase, instant), instant, 1.0 / 86400) << phase;
        EXPECT_NEAR(NextPhase(phase, instant), instant, 1.0 / 86400) << phase;
    }
}

TEST(Astronomy, SearchesEndBeforeTheCalendarReform)
{
    const TDateTime t = at(1500, 1, 1);
    // These dates have Julian day 0, so no particular instant is expected, just that the search
    // ends with a finite number.
    EXPECT_TRUE(std::isfinite(LastPhase(mpNew, t)));
    EXPECT_TRUE(std::isfinite(NextPhase(mpNew, t)));
}

TEST(Astronomy, PhaseAngleSignFollowsWaxing)
{
    // Negative means waning and positive waxing; 20 December lies between the new moon of the 12th
    // and the full moon of the 27th.
    EXPECT_LT(MoonPhaseAngle(at(2024, 1, 1, 12)), 0); // waning after the full moon of 27 December
    EXPECT_GT(MoonPhaseAngle(at(2023, 12, 20)), 0);
}

} // namespace
