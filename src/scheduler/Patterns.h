#pragma once

#include "core/DateTimeValue.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace zt {

// One component pattern ("*", "*/N", a number) in the form the due test evaluates quickly.
struct TCompiledPattern {
    enum Kind : std::uint8_t { Never, Any, Multiple, Exact };
    Kind kind = Never;
    int n = 0;

    static TCompiledPattern compile(QStringView pattern);
    bool matches(int value) const
    {
        switch (kind) {
        case Any:
            return true;
        case Multiple:
            return value % n == 0;
        case Exact:
            return value == n;
        case Never:
            break;
        }
        return false;
    }
    // Whether some value of lo..hi matches.
    bool matchesSomeIn(int lo, int hi) const;
};

// The day-of-week pattern as a set of ISO days (bit d for day d).
struct TCompiledDays {
    std::uint8_t mask = 0;
    static TCompiledDays compile(QStringView pattern);
    bool matches(int isoDay) const { return (mask >> isoDay) & 1; }
};

// All eight patterns of an event, compiled.
struct TCompiledSchedule {
    TCompiledPattern year, month, week, day, hour, minute, second;
    TCompiledDays days;
    // False when no moment can ever match: a component that allows no value of its range
    // (second 60, month 13, day "*/32", no weekday) or a day no month has (30 February).
    bool possible = false;

    // Sets `possible` from the patterns.
    void findPossible();
};

// The components of one moment that the patterns are tested against.
struct TMomentParts {
    int year, month, week, day, hour, minute, second, dayOfWeek;
    static TMomentParts of(const QDateTime &moment);
};

// The component pattern language: "*" every value, text with "/" every multiple of the
// whole number after the first "/", a whole decimal number exactly that value; anything
// else, the empty text included, never.
bool PatternMatches(QStringView pattern, int value);
// The day-of-week pattern: "*" (exactly) every day, else every day whose digit 1..7 occurs
// in the text.
bool DaysMatch(QStringView pattern, int isoDayOfWeek);

// Reads a time of day back from the hour, minute and second patterns ("*" or empty is 0).
// A part that is no valid number in range gives the current date and time instead.
TDateTime PatternTime(const QString &hour, const QString &minute, const QString &second);
// Reads a date back from the year, month and day patterns ("*" or empty is today's part).
// A part that is no number, or an invalid date, gives the current date and time instead.
TDateTime PatternDate(const QString &year, const QString &month, const QString &day);

} // namespace zt
