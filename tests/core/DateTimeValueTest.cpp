/*
 * Checks the date and time value, a floating-point count of days, and its conversion to and from
 * Qt types and text. TDateTimeText is bound to one locale and both writes and reads that locale's
 * form, besides fixed forms that do not depend on it. Most tests are tables that go there and
 * back, since a value written by format() has to be read by parse() without loss. Where the
 * current year matters, a fake clock holds it still.
 */
#include "core/DateTimeValue.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

using namespace zt;

TEST(DateTimeValue, CountsDaysFrom30December1899)
{
    EXPECT_EQ(EncodeDateTime(QDate(1899, 12, 30)), 0);
    // 6 May 2024 is 45418 days after the zero day, and noon adds half a day.
    EXPECT_EQ(EncodeDateTime(QDate(2024, 5, 6), QTime(12, 0)), 45418.5);
    // Before the zero day the fraction still counts forward from midnight: the whole part -1 is 29
    // December, and .25 is 6 o'clock on that day. Plain arithmetic would give -0.75 instead, so
    // such values cannot simply be added or subtracted.
    EXPECT_EQ(EncodeDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    EXPECT_EQ(DateTimeToQ(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    const QDateTime m(QDate(2031, 12, 31), QTime(23, 59, 59, 999));
    // The last millisecond of a day must survive the trip through a double and not be rounded into
    // the next day.
    EXPECT_EQ(DateTimeToQ(DateTimeFromQ(m)), m);
    EXPECT_EQ(DateOf(45418.99), 45418);
    // A value that is not a number gives the zero day rather than an invalid date.
    EXPECT_EQ(DateOfValue(std::numeric_limits<double>::quiet_NaN()), QDate(1899, 12, 30));
}

TEST(DateTimeValue, LocaleFormsWithFullYearsAndNoTimeZone)
{
    test::FakeClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    struct Case {
        QLocale locale;
        QDateTime moment;
        const char *text;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // At exactly midnight the time is left out, and a text without a time reads back as midnight,
    // so nothing is lost. One second later it is written, with hour 0 as 12 AM in the American
    // form. The zero value is an ordinary date here, not an empty text.
    const Case cases[] = {
        {us, QDateTime(QDate(2024, 5, 6), QTime(10, 4, 5)), "5/6/2024 10:04:05 AM"},
        {us, QDateTime(QDate(2024, 5, 6), QTime(13, 0, 0)), "5/6/2024 1:00:00 PM"},
        {us, QDateTime(QDate(2024, 5, 6), QTime(0, 0, 1)), "5/6/2024 12:00:01 AM"},
        {us, QDateTime(QDate(2024, 5, 6), QTime(0, 0, 0)), "5/6/2024"},
        {us, QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)), "12/30/1899"},
        {de, QDateTime(QDate(2024, 5, 6), QTime(10, 4, 5)), "06.05.2024 10:04:05"},
        {QLocale::c(), QDateTime(QDate(2024, 6, 5), QTime(10, 4, 5)), "5 Jun 2024 10:04:05"},
    };
    for (const Case &c : cases) {
        const TDateTimeText text(c.locale);
        const TDateTime value = DateTimeFromQ(c.moment);
        EXPECT_EQ(text.format(value), QString::fromUtf8(c.text));
        // Starts at -1, which no case expects; 0 would not do, as it is the right value for 30
        // December 1899 and would hide a parse that stored nothing.
        TDateTime back = -1;
        EXPECT_TRUE(text.parse(QString::fromUtf8(c.text), &back)) << c.text;
        EXPECT_EQ(back, value) << c.text;
    }
}

TEST(DateTimeValue, EveryLocaleReadsBackWhatItWrites)
{
    test::FakeClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    const QDateTime moments[] = {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)),
        QDateTime(QDate(2005, 3, 5), QTime(12, 30, 0)), QDateTime(QDate(1999, 1, 2), QTime(0, 0, 0))};
    // The written form is not fixed here, only that it can be read again, which takes in other
    // orders of day and month, other day-half marks and other digits. The moments hold whole
    // seconds because the text carries no milliseconds.
    for (const char *name : {"C", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "ko_KR", "ru_RU", "ar_EG"}) {
        const TDateTimeText text {QLocale(QString::fromLatin1(name))};
        for (const QDateTime &m : moments) {
            TDateTime back = -1;
            const QString written = text.format(DateTimeFromQ(m));
            EXPECT_TRUE(text.parse(written, &back)) << name << ": " << written.toStdString();
            EXPECT_EQ(DateTimeToQ(back), m) << name << ": " << written.toStdString();
        }
    }
}

TEST(DateTimeValue, DateAndTimeApart)
{
    const TDateTimeText us(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.formatDate(QDate(2024, 6, 5)), QStringLiteral("6/5/2024"));
    // Unlike format(), which drops midnight, formatTime() always has to write it, as the time is
    // all there is to show.
    EXPECT_EQ(us.formatTime(QTime(0, 0, 0)), QStringLiteral("12:00:00 AM"));
    const struct {
        const char *text;
        QTime time; // invalid: not read
    } cases[] = {
        {"10:04:05 PM", QTime(22, 4, 5)},
        {" 12:00:00 AM ", QTime(0, 0, 0)},
        {"22:04:05", QTime(22, 4, 5)}, // the fixed form
        {"25:00:00", QTime()},
        {"noon", QTime()},
        {"", QTime()},
    };
    for (const auto &c : cases) {
        QTime t;
        // The return value tells whether the text was read; the time is compared only then, so
        // nothing is demanded of the output after a failure.
        EXPECT_EQ(us.parseTime(QString::fromLatin1(c.text), &t), c.time.isValid()) << c.text;
        if (c.time.isValid()) {
            EXPECT_EQ(t, c.time) << c.text;
        }
    }
}

TEST(DateTimeValue, ReadsFixedFormsAndTwoDigitYears)
{
    // Two-digit years are placed by the current year, so without a fixed clock the expectations
    // for 73 and 74 would shift with time.
    test::FakeClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    const TDateTimeText text(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char *text;
        QDateTime expected; // invalid: unreadable
    };
    // With 2024 as the current year, two digits fall within 1974 to 2073: 74 is fifty years back,
    // 73 is forty-nine ahead. The German order is refused under an American locale instead of
    // being guessed, and so are a day that does not exist, hour 13 with PM and any text left over
    // after the time.
    const Case cases[] = {
        {"2024-05-06 10:04:05", QDateTime(QDate(2024, 5, 6), QTime(10, 4, 5))},
        {" 2024-05-06 ", QDateTime(QDate(2024, 5, 6), QTime(0, 0))},
        {"5/6/24 10:04:05 AM", QDateTime(QDate(2024, 5, 6), QTime(10, 4, 5))},
        {"5/6/74", QDateTime(QDate(1974, 5, 6), QTime(0, 0))},
        {"5/6/73", QDateTime(QDate(2073, 5, 6), QTime(0, 0))},
        {"5/6/2024 10:04:05 pm", QDateTime(QDate(2024, 5, 6), QTime(22, 4, 5))},
        {"06.05.2024 10:04:05", {}},
        {"2/30/2024", {}},
        {"5/6/2024 13:00:00 PM", {}},
        {"5/6/2024 10:04:05 AM junk", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        TDateTime v = -1;
        const bool ok = text.parse(QString::fromLatin1(c.text), &v);
        EXPECT_EQ(ok, c.expected.isValid()) << c.text;
        if (ok) {
            EXPECT_EQ(DateTimeToQ(v), c.expected) << c.text;
        }
    }
}
