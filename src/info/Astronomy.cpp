/*
 * Computes where the Sun and the Moon stand at a given moment and when the Moon's phases fall,
 * from polynomials in time plus tables of periodic terms. A date-time value becomes centuries from
 * the year 2000 for the two position functions, whose pair of results then yields age, phase angle
 * and lit fraction. Phase instants take another path: a lunation number is picked near the moment,
 * corrected by the series of that phase, and a search steps from lunation to lunation until it
 * passes the moment. ComputeMoonInfo joins both paths. No state is kept between calls.
 */
#include "info/Astronomy.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace zt {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kDeg = 180.0 / kPi;
constexpr double kJulianDayOfEpoch = 2415018.5; // 1899-12-30 00:00
constexpr double kLastJulianCalendarDay = -115859.0; // 1582-10-14 00:00 as a date-time
constexpr double kFirstGregorianJulianDay = 2299160.5; // 1582-10-15 00:00
constexpr double kYear2000 = 36526.0; // 2000-01-01 00:00 as a date-time
constexpr double kSynodicMonth = 29.530589;
constexpr double kAU = 149597869.0;

// The angle is reduced before the conversion to radians: the arguments grow by hundreds of
// thousands of degrees per century, and the rounding error of the product would grow with them.
double sinDeg(double x)
{
    return std::sin(ReduceAngle(x) * kRad);
}
double cosDeg(double x)
{
    return std::cos(ReduceAngle(x) * kRad);
}

// Zero at noon of 1 January 2000: 36526.5 + 2415018.5 = 2451545.0. For the early dates where
// JulianDayOf gives 0 the result is the constant -67.12, so they all share one position.
double centuriesOf(TDateTime t)
{
    return (JulianDayOf(t) - 2451545.0) / 36525.0;
}

// Rounds half to even, as the platform's default rounding does.
double roundEven(double x)
{
    return std::nearbyint(x);
}

// The first five fields multiply D, M, M', F and Omega. The amplitude s is in 0.0001 arcsecond,
// and s10 is its change per century in tenths of that unit.
struct NutationTerm {
    std::int8_t d, m, mp, f, om;
    std::int32_t s, s10;
};

// clang-format off
constexpr NutationTerm kNutation[31] = {
    {0, 0, 0, 0, 1, -171996, -1742}, {-2, 0, 0, 2, 2, -13187, -16}, {0, 0, 0, 2, 2, -2274, -2},
    {0, 0, 0, 0, 2, 2062, 2}, {0, 1, 0, 0, 0, 1426, -34}, {0, 0, 1, 0, 0, 712, 1},
    {-2, 1, 0, 2, 2, -517, 12}, {0, 0, 0, 2, 1, -386, -4}, {0, 0, 1, 2, 2, -301, 0},
    {-2, -1, 0, 2, 2, 217, -5}, {-2, 0, 1, 0, 0, -158, 0}, {-2, 0, 0, 2, 1, 129, 1},
    {0, 0, -1, 2, 2, 123, 0}, {2, 0, 0, 0, 0, 63, 0}, {0, 0, 1, 0, 1, 63, 1},
    {2, 0, -1, 2, 2, -59, 0}, {0, 0, -1, 0, 1, -58, -1}, {0, 0, 1, 2, 1, -51, 0},
    {-2, 0, 2, 0, 0, 48, 0}, {0, 0, -2, 2, 1, 46, 0}, {2, 0, 0, 2, 2, -38, 0},
    {0, 0, 2, 2, 2, -31, 0}, {0, 0, 2, 0, 0, 29, 0}, {-2, 0, 1, 2, 2, 29, 0},
    {0, 0, 0, 2, 0, 26, 0}, {-2, 0, 0, 2, 0, -22, 0}, {0, 0, -1, 2, 1, 21, 0},
    {0, 2, 0, 0, 0, 17, -1}, {2, 0, -1, 0, 1, 16, 0}, {-2, 2, 0, 2, 2, -16, 1},
    {0, 1, 0, 0, 1, -15, 0},
};

// Multipliers of D, M, M' and F. The l column goes with the sine and r with the cosine of the same
// angle: the first longitude row swings by up to 6.288774 degrees and 20905.355 km.
struct LunarTerm {
    std::int8_t d, m, mp, f;
    std::int32_t l, r; // l: 0.000001 degree (or latitude), r: 0.001 km
};

// Periodic terms for the longitude and distance of the Moon.
constexpr LunarTerm kMoonLR[60] = {
    {0, 0, 1, 0, 6288774, -20905355}, {2, 0, -1, 0, 1274027, -3699111}, {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925}, {0, 1, 0, 0, -185116, 48888}, {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158}, {2, -1, -1, 0, 57066, -152138}, {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586}, {0, 1, -1, 0, -40923, -129620}, {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755}, {2, 0, 0, -2, 15327, 10321}, {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661}, {4, 0, -1, 0, 10675, -34782}, {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636}, {2, 1, -1, 0, -7888, 24208}, {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379}, {1, 1, 0, 0, 4987, -16675}, {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445}, {4, 0, 0, 0, 3861, -11650}, {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003}, {2, 0, -1, 2, -2602, 0}, {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322}, {2, -2, 0, 0, 2236, -9884}, {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0}, {2, -2, -1, 0, 2048, -4950}, {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0}, {4, -1, -1, 0, 1215, -3958}, {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258}, {2, 1, 1, 0, -810, 2616}, {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117}, {2, 2, -1, 0, -700, 2354}, {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0}, {4, 0, 1, 0, 549, -1423}, {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571}, {1, 0, -2, 0, -487, -1739}, {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421}, {1, 1, 1, 0, 351, 0}, {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0}, {2, -1, 2, 0, 327, 0}, {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0}, {2, 0, 3, 0, 294, 0}, {2, 0, -1, -2, 0, 8752},
};

// Periodic terms for the latitude of the Moon (r unused).
constexpr LunarTerm kMoonB[60] = {
    {0, 0, 0, 1, 5128122, 0}, {0, 0, 1, 1, 280602, 0}, {0, 0, 1, -1, 277693, 0}, {2, 0, 0, -1, 173237, 0},
    {2, 0, -1, 1, 55413, 0}, {2, 0, -1, -1, 46271, 0}, {2, 0, 0, 1, 32573, 0}, {0, 0, 2, 1, 17198, 0},
    {2, 0, 1, -1, 9266, 0}, {0, 0, 2, -1, 8822, 0}, {2, -1, 0, -1, 8216, 0}, {2, 0, -2, -1, 4324, 0},
    {2, 0, 1, 1, 4200, 0}, {2, 1, 0, -1, -3359, 0}, {2, -1, -1, 1, 2463, 0}, {2, -1, 0, 1, 2211, 0},
    {2, -1, -1, -1, 2065, 0}, {0, 1, -1, -1, -1870, 0}, {4, 0, -1, -1, 1828, 0}, {0, 1, 0, 1, -1794, 0},
    {0, 0, 0, 3, -1749, 0}, {0, 1, -1, 1, -1565, 0}, {1, 0, 0, 1, -1491, 0}, {0, 1, 1, 1, -1475, 0},
    {0, 1, 1, -1, -1410, 0}, {0, 1, 0, -1, -1344, 0}, {1, 0, 0, -1, -1335, 0}, {0, 0, 3, 1, 1107, 0},
    {4, 0, 0, -1, 1021, 0}, {4, 0, -1, 1, 833, 0}, {0, 0, 1, -3, 777, 0}, {4, 0, -2, 1, 671, 0},
    {2, 0, 0, -3, 607, 0}, {2, 0, 2, -1, 596, 0}, {2, -1, 1, -1, 491, 0}, {2, 0, -2, 1, -451, 0},
    {0, 0, 3, -1, 439, 0}, {2, 0, 2, 1, 422, 0}, {2, 0, -3, -1, 421, 0}, {2, 1, -1, 1, -366, 0},
    {2, 1, 0, 1, -351, 0}, {4, 0, 0, 1, 331, 0}, {2, -1, 1, 1, 315, 0}, {2, -2, 0, -1, 302, 0},
    {0, 0, 1, 3, -283, 0}, {2, 1, 1, -1, -229, 0}, {1, 1, 0, -1, 223, 0}, {1, 1, 0, 1, 223, 0},
    {0, 1, -2, -1, -220, 0}, {2, 1, -1, -1, -220, 0}, {1, 0, 1, 1, -185, 0}, {2, -1, -2, -1, 181, 0},
    {0, 1, 2, 1, -177, 0}, {4, 0, -2, -1, 176, 0}, {4, -1, -1, -1, 166, 0}, {1, 0, 1, -1, -164, 0},
    {4, 0, 1, -1, 132, 0}, {1, 0, -1, -1, -119, 0}, {4, -1, 0, -1, 115, 0}, {2, -2, 0, 1, 107, 0},
};

// One term of a phase correction series: coefficient, power of E, multipliers of M, M', F, Omega.
struct PhaseTerm {
    // In days, so the sum of a series can be added straight to a Julian Day.
    double c;
    std::int8_t e, m, mp, f, om;
};

// The leading term alone moves the new moon by up to 0.4072 day, nearly ten hours. The length 25
// is part of phaseSeries's parameter type, so a table of another declared length does not compile.
constexpr PhaseTerm kNewMoon[25] = {
    {-0.40720, 0, 0, 1, 0, 0}, {0.17241, 1, 1, 0, 0, 0}, {0.01608, 0, 0, 2, 0, 0}, {0.01039, 0, 0, 0, 2, 0},
    {0.00739, 1, -1, 1, 0, 0}, {-0.00514, 1, 1, 1, 0, 0}, {0.00208, 2, 2, 0, 0, 0}, {-0.00111, 0, 0, 1, -2, 0},
    {-0.00057, 0, 0, 1, 2, 0}, {0.00056, 1, 1, 2, 0, 0}, {-0.00042, 0, 0, 3, 0, 0}, {0.00042, 1, 1, 0, 2, 0},
    {0.00038, 1, 1, 0, -2, 0}, {-0.00024, 1, -1, 2, 0, 0}, {-0.00017, 0, 0, 0, 0, 1}, {-0.00007, 0, 2, 1, 0, 0},
    {0.00004, 0, 0, 2, -2, 0}, {0.00004, 0, 3, 0, 0, 0}, {0.00003, 0, 1, 1, -2, 0}, {0.00003, 0, 0, 2, 2, 0},
    {-0.00003, 0, 1, 1, 2, 0}, {0.00003, 0, -1, 1, 2, 0}, {-0.00002, 0, -1, 1, -2, 0}, {-0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0, 0, 4, 0, 0},
};

// Same angles in the same order as kNewMoon; just the first seven coefficients differ.
constexpr PhaseTerm kFullMoon[25] = {
    {-0.40614, 0, 0, 1, 0, 0}, {0.17302, 1, 1, 0, 0, 0}, {0.01614, 0, 0, 2, 0, 0}, {0.01043, 0, 0, 0, 2, 0},
    {0.00734, 1, -1, 1, 0, 0}, {-0.00515, 1, 1, 1, 0, 0}, {0.00209, 2, 2, 0, 0, 0}, {-0.00111, 0, 0, 1, -2, 0},
    {-0.00057, 0, 0, 1, 2, 0}, {0.00056, 1, 1, 2, 0, 0}, {-0.00042, 0, 0, 3, 0, 0}, {0.00042, 1, 1, 0, 2, 0},
    {0.00038, 1, 1, 0, -2, 0}, {-0.00024, 1, -1, 2, 0, 0}, {-0.00017, 0, 0, 0, 0, 1}, {-0.00007, 0, 2, 1, 0, 0},
    {0.00004, 0, 0, 2, -2, 0}, {0.00004, 0, 3, 0, 0, 0}, {0.00003, 0, 1, 1, -2, 0}, {0.00003, 0, 0, 2, 2, 0},
    {-0.00003, 0, 1, 1, 2, 0}, {0.00003, 0, -1, 1, 2, 0}, {-0.00002, 0, -1, 1, -2, 0}, {-0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0, 0, 4, 0, 0},
};

// Serves the first and the last quarter alike; PhaseInstant tells them apart by adding or
// subtracting W.
constexpr PhaseTerm kQuarter[25] = {
    {-0.62801, 0, 0, 1, 0, 0}, {0.17172, 1, 1, 0, 0, 0}, {-0.01183, 1, 1, 1, 0, 0}, {0.00862, 0, 0, 2, 0, 0},
    {0.00804, 0, 0, 0, 2, 0}, {0.00454, 1, -1, 1, 0, 0}, {0.00204, 2, 2, 0, 0, 0}, {-0.00180, 0, 0, 1, -2, 0},
    {-0.00070, 0, 0, 1, 2, 0}, {-0.00040, 0, 0, 3, 0, 0}, {-0.00034, 1, -1, 2, 0, 0}, {0.00032, 1, 1, 0, 2, 0},
    {0.00032, 1, 1, 0, -2, 0}, {-0.00028, 2, 2, 1, 0, 0}, {0.00027, 1, 1, 2, 0, 0}, {-0.00017, 0, 0, 0, 0, 1},
    {-0.00005, 0, -1, 1, -2, 0}, {0.00004, 0, 0, 2, 2, 0}, {-0.00004, 0, 1, 1, 2, 0}, {0.00004, 0, -2, 1, 0, 0},
    {0.00003, 0, 1, 1, -2, 0}, {0.00003, 0, 3, 0, 0, 0}, {0.00002, 0, 0, 2, -2, 0}, {0.00002, 0, -1, 1, 2, 0},
    {-0.00002, 0, 1, 3, 0, 0},
};

// The additional corrections for all phases: A = a + b k (+ c T^2 for the first), coefficient.
struct PlanetaryTerm {
    // a is in degrees, b in degrees per lunation, the coefficient in days.
    double a, b, coefficient;
};
// The first row has to stay first, because PhaseInstant gives its T^2 term to index 0.
constexpr PlanetaryTerm kPlanetary[14] = {
    {299.77, 0.107408, 0.000325}, {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
    {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
    {207.14, 2.453732, 0.000060}, {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
    {207.19, 0.121824, 0.000042}, {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
};
// clang-format on

double eccentricityFactor(int m, double E)
{
    // Terms that contain the Sun's anomaly M scale with the eccentricity of the Earth's orbit: E
    // for M or -M, E squared for 2M or -2M, and no scaling without M.
    const int a = m < 0 ? -m : m;
    return a == 1 ? E : a == 2 ? E * E : 1.0;
}

double phaseSeries(const PhaseTerm (&terms)[25], double E, double M, double Mp, double F, double Om)
{
    double sum = 0;
    for (const PhaseTerm &p : terms) {
        // Here the power of E comes from the table's own column and not from the multiplier of M:
        // some rows with M carry power 0 and are left unscaled.
        const double factor = p.e == 1 ? E : p.e == 2 ? E * E : 1.0;
        sum += p.c * factor * sinDeg(p.m * M + p.mp * Mp + p.f * F + p.om * Om);
    }
    return sum;
}

} // namespace

// Takes the date and time fields as they stand, whatever the time zone of the moment. Qt numbers
// whole days, 30 December 1899 being 2415019, so noon of 1 January 2000 gives 2451545 - 2415019 +
// 0.5 = 36526.5.
TDateTime ToDateTimeValue(const QDateTime &moment)
{
    const double days = double(moment.date().toJulianDay() - 2415019);
    return days + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime FromDateTimeValue(TDateTime value)
{
    // floor, not truncation, keeps the fraction a time of day counted forward before the epoch
    // too: -1.25 is day -2 plus 0.75, that is 18:00 on 28 December 1899.
    double day = std::floor(value);
    qint64 ms = std::llround((value - day) * 86400000.0);
    // Rounding can reach a full day when the value lies less than half a millisecond before
    // midnight. That count is no valid QTime, so it becomes 00:00 of the next day.
    if (ms >= 86400000) {
        day += 1;
        ms -= 86400000;
    }
    const QDate date = QDate::fromJulianDay(qint64(day) + 2415019);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Shifts the value by the epoch, so 36526.0 becomes 2451544.5: Julian Days begin at noon, and a
// midnight therefore ends in .5. The comparison is strict, so the limit itself already gives 0.
double JulianDayOf(TDateTime t)
{
    return t > kLastJulianCalendarDay ? t + kJulianDayOfEpoch : 0.0;
}

// Inverse of JulianDayOf from the reform on. The 0 returned before it is also an ordinary date, so
// a caller cannot tell the two apart by the value.
TDateTime DateTimeOfJulianDay(double jd)
{
    return jd >= kFirstGregorianJulianDay ? jd - kJulianDayOfEpoch : 0.0;
}

// Takes off the nearest whole number of turns, which leaves about -180 to 180, and lifts a
// negative rest by a turn: 725 loses two turns and gives 5, while 350 loses one, becomes -10 and
// comes back as 350.
double ReduceAngle(double degrees)
{
    // Hands NaN and infinity on to the caller; the size test below would turn them into a
    // plausible 0.
    if (!std::isfinite(degrees))
        return degrees;
    const double turns = roundEven(degrees / 360.0);
    // Beyond 2^53 turns no fraction is left anyway; keep the conversion defined.
    double r = std::fabs(turns) < 9.0e15 ? degrees - 360.0 * double(std::int64_t(turns)) : 0.0;
    while (r < 0)
        r += 360.0;
    return r;
}

// The polynomials give the five fundamental angles in degrees, and each table row combines them
// into the argument of one sine.
double NutationInLongitude(double T)
{
    const double T2 = T * T, T3 = T2 * T;
    const double D = 297.85036 + 445267.11148 * T - 0.0019142 * T2 + T3 / 189474.0;
    const double M = 357.52772 + 35999.05034 * T - 0.0001603 * T2 - T3 / 300000.0;
    const double Mp = 134.96298 + 477198.867398 * T + 0.0086972 * T2 + T3 / 56250.0;
    const double F = 93.27191 + 483202.017538 * T - 0.0036825 * T2 + T3 / 327270.0;
    const double Om = 125.04452 - 1934.136261 * T + 0.0020708 * T2 + T3 / 450000.0;
    double sum = 0;
    for (const NutationTerm &n : kNutation) {
        const double arg = n.d * D + n.m * M + n.mp * Mp + n.f * F + n.om * Om;
        // For the first row the amplitude is -171996 - 174.2 T, about -17.2 arcseconds or -0.0048
        // degree at T = 0.
        sum += (n.s + n.s10 * T / 10.0) * sinDeg(arg);
    }
    // From units of 0.0001 arcsecond to degrees.
    return sum * 0.0001 / 3600.0;
}

TEclipticPosition SunPosition(TDateTime t)
{
    const double T = centuriesOf(t);
    const double T2 = T * T;
    const double M = 357.5291 + 35999.0503 * T - 0.0001559 * T2 - 0.00000048 * T2 * T;
    // Equation of the centre: what the elliptical orbit adds to the mean longitude L0 and to the
    // mean anomaly M, at most about 1.9 degrees.
    const double C = (1.9146 - 0.004817 * T - 0.000014 * T2) * sinDeg(M)
        + (0.019993 - 0.000101 * T) * sinDeg(2 * M) + 0.00029 * sinDeg(3 * M);
    const double L0 = 280.46645 + 36000.76983 * T + 0.0003032 * T2;
    const double theta = ReduceAngle(L0 + C);
    const double nu = M + C;
    const double e = 0.016708617 - 0.000042037 * T - 0.0000001236 * T2;
    // The ellipse's distance for the true anomaly nu, in kilometres: about 147.1 million at nu = 0
    // and 152.1 million at nu = 180 for the eccentricity of the year 2000.
    const double R = kAU * 1.000001018 * (1 - e * e) / (1 + e * cosDeg(nu));
    const double Om = 125.04452 - 1934.136261 * T + 0.0020708 * T2 + T2 * T / 450000.0;

    TEclipticPosition p;
    p.Longitude = ReduceAngle(theta - 0.00569 - 0.00478 * sinDeg(Om) - (20.4898 / 3600.0) / (R / kAU));
    p.Longitude = ReduceAngle(p.Longitude + NutationInLongitude(T));
    p.Latitude = 0;
    p.Distance = R;
    return p;
}

// Starts from the mean longitude and the mean distance and adds the sums of the periodic terms. D
// is the mean elongation from the Sun, M and Mp are the anomalies of Sun and Moon, and F is the
// argument of latitude.
TEclipticPosition MoonPosition(TDateTime t)
{
    const double T = centuriesOf(t);
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    const double Lp = 218.3164591 + 481267.88134236 * T - 0.0013268 * T2 + T3 / 538841.0 - T4 / 65194000.0;
    const double D = 297.8502042 + 445267.1115168 * T - 0.00163 * T2 + T3 / 545868.0 - T4 / 113065000.0;
    const double M = 357.5291092 + 35999.0502909 * T - 0.0001536 * T2 + T3 / 24490000.0;
    const double Mp = 134.9634114 + 477198.8676313 * T + 0.008997 * T2 + T3 / 69699.0 - T4 / 14712000.0;
    const double F = 93.2720993 + 483202.0175273 * T - 0.0034029 * T2 - T3 / 3526000.0 + T4 / 863310000.0;
    const double A1 = 119.75 + 131.849 * T;
    const double A2 = 53.09 + 479264.29 * T;
    const double A3 = 313.45 + 481266.484 * T;
    const double E = 1 - 0.002516 * T - 0.0000074 * T2;

    // The sums stay in the units of the tables, millionths of a degree and thousandths of a
    // kilometre, until the result is filled in.
    double sl = 0, sr = 0, sb = 0;
    for (const LunarTerm &row : kMoonLR) {
        // One reduced angle serves both the sine and the cosine, so it is converted to radians
        // here instead of calling sinDeg and cosDeg.
        const double arg = ReduceAngle(row.d * D + row.m * M + row.mp * Mp + row.f * F) * kRad;
        const double factor = eccentricityFactor(row.m, E);
        sl += row.l * std::sin(arg) * factor;
        sr += row.r * std::cos(arg) * factor;
    }
    for (const LunarTerm &row : kMoonB) {
        const double arg = row.d * D + row.m * M + row.mp * Mp + row.f * F;
        sb += row.l * sinDeg(arg) * eccentricityFactor(row.m, E);
    }
    // Small terms outside the tables, in the same millionths of a degree: 3958 stands for 0.003958
    // degree.
    sl += 3958 * sinDeg(A1) + 1962 * sinDeg(Lp - F) + 318 * sinDeg(A2);
    sb += -2235 * sinDeg(Lp) + 382 * sinDeg(A3) + 175 * sinDeg(A1 - F) + 175 * sinDeg(A1 + F)
        + 127 * sinDeg(Lp - Mp) - 115 * sinDeg(Lp + Mp);

    TEclipticPosition p;
    p.Longitude = ReduceAngle(Lp + sl / 1000000.0 + NutationInLongitude(T));
    p.Latitude = sb / 1000000.0;
    // The first row alone carries the distance from about 364095 to 405906 km around this mean.
    p.Distance = 385000.56 + sr / 1000.0;
    return p;
}

double MoonDistance(TDateTime t)
{
    return MoonPosition(t).Distance;
}

namespace {

// Turns the elongation into days at the mean rate: 90 degrees give 7.38 days. It is therefore not
// the exact time since lastNew, as the Moon's real speed varies.
double ageFrom(const TEclipticPosition &sun, const TEclipticPosition &moon)
{
    return ReduceAngle(moon.Longitude - sun.Longitude) / 360.0 * kSynodicMonth;
}

// Angle at the Moon between the Sun and the Earth: near 0 at full moon and near 180 at new moon.
// psi is the angle between Sun and Moon as seen from the Earth.
double phaseAngleFrom(const TEclipticPosition &sun, const TEclipticPosition &moon)
{
    const double x = cosDeg(moon.Latitude) * cosDeg(moon.Longitude - sun.Longitude);
    // Rounding could push the cosine just past 1, for which acos returns NaN.
    const double psi = std::acos(std::clamp(x, -1.0, 1.0));
    const double R = sun.Distance, delta = moon.Distance;
    // atan covers -90 to 90 only, and the denominator is negative while the Moon is on the Sun's
    // side. With psi = 10 degrees it gives about -10.03, which the added half turn makes 169.97.
    double i = std::atan(R * std::sin(psi) / (delta - R * std::cos(psi))) * kDeg;
    if (i < 0)
        i += 180.0;
    // More than half a turn ahead of the Sun means waning. The sign does not alter the lit
    // fraction, because the cosine is even.
    if (ReduceAngle(moon.Longitude - sun.Longitude) > 180.0)
        i = -i;
    return i;
}

double illuminatedFrom(const TEclipticPosition &sun, const TEclipticPosition &moon)
{
    // 169.97 degrees gives (1 - 0.985) / 2, under one percent lit; 90 degrees gives one half.
    return (1 + cosDeg(phaseAngleFrom(sun, moon))) / 2;
}

// Distance, age and lit fraction from one position of each body: the tooltip asks every second.
void fillMoonAt(TMoonInfo &info, TDateTime t)
{
    // Writes three fields and leaves the phase instants in info untouched, on which the
    // ComputeMoonInfo that takes an earlier result relies.
    const TEclipticPosition sun = SunPosition(t);
    const TEclipticPosition moon = MoonPosition(t);
    info.distance = moon.Distance;
    info.age = ageFrom(sun, moon);
    info.illuminated = illuminatedFrom(sun, moon);
}

} // namespace

double MoonAge(TDateTime t)
{
    return ageFrom(SunPosition(t), MoonPosition(t));
}

double MoonPhaseAngle(TDateTime t)
{
    return phaseAngleFrom(SunPosition(t), MoonPosition(t));
}

double MoonIlluminatedFraction(TDateTime t)
{
    return illuminatedFrom(SunPosition(t), MoonPosition(t));
}

TDateTime PhaseInstant(TMoonPhase phase, TDateTime t)
{
    const double Y = (t - kYear2000) / 36525.0;
    // Y * 1236.85 counts lunations since the start of 2000, rounded to a whole new moon; the phase
    // adds 0, 0.25, 0.5 or 0.75, so the enum's values are part of the formula. For t = 36526, a
    // new moon has k = 0 and a full moon k = 0.5.
    const double k = roundEven(Y * 1236.85) + int(phase) / 4.0;
    const double T = k / 1236.85;
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    // Mean instant of the phase: k = 0 gives 2451550.09765, the afternoon of 6 January 2000,
    // before the corrections in days are added.
    const double jde
        = 2451550.09765 + 29.530588853 * k + 0.0001337 * T2 - 0.00000015 * T3 + 0.00000000073 * T4;
    const double M = 2.5534 + 29.10535669 * k - 0.0000218 * T2 - 0.00000011 * T3;
    const double Mp = 201.5643 + 385.81693528 * k + 0.1017438 * T2 + 0.00001239 * T3 - 0.000000058 * T4;
    const double F = 160.7108 + 390.67050274 * k - 0.0016341 * T2 - 0.00000227 * T3 + 0.000000011 * T4;
    const double Om = 124.7746 - 1.5637558 * k + 0.0020691 * T2 + 0.00000215 * T3;
    const double E = 1 - 0.002516 * Y - 0.0000074 * Y * Y;

    double correction = 0;
    switch (phase) {
    case mpNew:
        correction = phaseSeries(kNewMoon, E, M, Mp, F, Om);
        break;
    case mpFull:
        correction = phaseSeries(kFullMoon, E, M, Mp, F, Om);
        break;
    case mpFirstQuarter:
    case mpLastQuarter: {
        // Extra shift of the quarters, about 0.003 day, added for the first quarter and subtracted
        // for the last.
        const double W = 0.00306 - 0.00038 * E * cosDeg(M) + 0.00026 * cosDeg(Mp) - 0.00002 * cosDeg(Mp - M)
            + 0.00002 * cosDeg(Mp + M) + 0.00002 * cosDeg(2 * F);
        correction = phaseSeries(kQuarter, E, M, Mp, F, Om) + (phase == mpFirstQuarter ? W : -W);
        break;
    }
    }

    double additional = 0;
    for (int i = 0; i < 14; ++i) {
        const PlanetaryTerm &p = kPlanetary[i];
        const double A = p.a + p.b * k - (i == 0 ? 0.009173 * T2 : 0.0);
        additional += p.coefficient * sinDeg(A);
    }
    return DateTimeOfJulianDay(jde + correction + additional);
}

// Before the calendar reform every instant maps to day 0, which lies after any such t: the
// loop would never end there, so it stops after far more steps than a sane date needs.
constexpr int kMaxSearchSteps = 64;
// The same phase computed from two nearby arguments differs in the last bits (E is taken from
// the argument, by up to a tenth of a second), so an instant within a second of t counts as t
// itself; otherwise a moment lying on a phase could skip to the lunation before or after.
constexpr double kSameInstant = 1.0 / 86400.0;

TDateTime LastPhase(TMoonPhase phase, TDateTime t)
{
    // Starts beyond t so that the loop runs at least once. The step of 28 days is shorter than a
    // lunation of 29.53, so the rounding in PhaseInstant may repeat a lunation but cannot skip
    // one, and the first hit is the latest.
    double s = t + 28;
    double r = s;
    for (int i = 0; r > t + kSameInstant && i < kMaxSearchSteps; ++i) {
        r = PhaseInstant(phase, s);
        s -= 28;
    }
    return r;
}

TDateTime NextPhase(TMoonPhase phase, TDateTime t)
{
    // Mirror image of LastPhase, walking forward. For a t before the calendar reform the first
    // step already ends it, since the returned 0 lies after t.
    double s = t - 28;
    double r = s;
    for (int i = 0; r < t - kSameInstant && i < kMaxSearchSteps; ++i) {
        r = PhaseInstant(phase, s);
        s += 28;
    }
    return r;
}

QString PhaseInstantText(TDateTime t)
{
    const QDateTime m = FromDateTimeValue(t);
    const QLocale locale;
    return m.time().toString(QStringLiteral("hh:mm")) + QStringLiteral(" UTC ")
        + QString::number(m.date().day()) + QLatin1Char(' ')
        + locale.monthName(m.date().month(), QLocale::LongFormat) + QLatin1Char(' ')
        + QString::number(m.date().year()).rightJustified(4, QLatin1Char('0'));
}

QString DateTimeValueText(TDateTime t)
{
    // The text pattern drops milliseconds, so rounding comes first: 12:00:00.999 is written as
    // 12:00:01.
    const double seconds = std::nearbyint(t * 86400.0);
    return FromDateTimeValue(seconds / 86400.0).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

TMoonInfo ComputeMoonInfo(TDateTime t)
{
    TMoonInfo info;
    fillMoonAt(info, t);
    info.lastNew = LastPhase(mpNew, t);
    // Counting from lastNew and not from t keeps all three in the current lunation, so they may
    // already be past.
    info.firstQuarter = NextPhase(mpFirstQuarter, info.lastNew);
    info.full = NextPhase(mpFull, info.lastNew);
    info.lastQuarter = NextPhase(mpLastQuarter, info.lastNew);
    // Counted from t, because a search from lastNew would find lastNew itself. Within a second of
    // a new moon both fields can hold that same moon.
    info.nextNew = NextPhase(mpNew, t);
    return info;
}

// A default-constructed previous has lastNew and nextNew both 0, an empty range, so the first call
// computes everything.
TMoonInfo ComputeMoonInfo(TDateTime t, const TMoonInfo &previous)
{
    // No new moon lies between the previous last and next one, so both stay the same for t.
    if (!(previous.lastNew <= t && t < previous.nextNew))
        return ComputeMoonInfo(t);
    TMoonInfo info = previous;
    fillMoonAt(info, t);
    return info;
}

} // namespace zt
