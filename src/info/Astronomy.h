#pragma once

#include <QDateTime>
#include <QString>

namespace zt {

// Days since 30 December 1899 00:00 local time, the fraction being the time of day.
using TDateTime = double;

// Conversions between the program's date-time value and Qt's local date-time, to the
// millisecond (the value's fraction is rounded to whole milliseconds, as the program's clock
// texts always did).
TDateTime ToDateTimeValue(const QDateTime &moment);
QDateTime FromDateTimeValue(TDateTime value);

// Low-precision positions of the Sun and the Moon and the instants of the Moon's phases, after
// Meeus, "Astronomical Algorithms" (first edition). Every function is pure; the argument is
// used as it is, without time zone or Delta T corrections.

struct TEclipticPosition {
    double Longitude = 0; // apparent geocentric ecliptic longitude, degrees in [0, 360)
    double Latitude = 0; // degrees
    double Distance = 0; // kilometres (Earth-Sun or Earth-Moon, centre to centre)
};

enum TMoonPhase { mpNew = 0, mpFirstQuarter = 1, mpFull = 2, mpLastQuarter = 3 };

// Julian Day of a date-time; 0 for 14 October 1582 and earlier.
double JulianDayOf(TDateTime t);
// Date-time of a Julian Day; 0 (30 December 1899) before 15 October 1582.
TDateTime DateTimeOfJulianDay(double jd);

// The same angle in [0, 360).
double ReduceAngle(double degrees);

// Nutation in longitude (31 terms of the IAU 1980 series), degrees; T in Julian centuries
// from J2000.0.
double NutationInLongitude(double T);

TEclipticPosition SunPosition(TDateTime t);
TEclipticPosition MoonPosition(TDateTime t);

double MoonDistance(TDateTime t); // km
double MoonAge(TDateTime t); // days since conjunction, [0, 29.530589)
double MoonPhaseAngle(TDateTime t); // degrees, negative while waning
double MoonIlluminatedFraction(TDateTime t); // 0 new to 1 full

// The phase's instant in the lunation nearest to t (dynamical time, shown as UTC).
TDateTime PhaseInstant(TMoonPhase phase, TDateTime t);
// The latest instant of the phase at or before t, and the earliest at or after t.
TDateTime LastPhase(TMoonPhase phase, TDateTime t);
TDateTime NextPhase(TMoonPhase phase, TDateTime t);

// "hh:nn UTC d mmmm yyyy" (minutes truncated; month names of the default locale).
QString PhaseInstantText(TDateTime t);

// "yyyy-mm-dd hh:nn:ss", rounded to the nearest second.
QString DateTimeValueText(TDateTime t);

// Everything the moon block of the tooltip shows for one moment.
struct TMoonInfo {
    double distance = 0; // km
    double age = 0; // days
    double illuminated = 0; // fraction
    // Phase instants.
    TDateTime lastNew = 0, firstQuarter = 0, full = 0, lastQuarter = 0, nextNew = 0;
};

// The tooltip's way: the quarters and the full moon counted from the last new moon, the next
// new moon from the moment itself.
TMoonInfo ComputeMoonInfo(TDateTime t);
// The same, taking the phase instants from `previous` while t stays in its lunation: the phase
// searches are the dear part, and the tooltip asks every second.
TMoonInfo ComputeMoonInfo(TDateTime t, const TMoonInfo &previous);

} // namespace zt
