/*
 * Checks the contact list without any window: how it is written to and read from the contacts
 * file, and what is calculated from a birthday. The file tests save or write a file in a temporary
 * folder, load it into a second list and compare, also with damaged content and other locales. The
 * birthday tests pass the current moment in as an argument and go through tables of dates around
 * month ends, year ends and 29 February. Age, days left and the next birthday are tested on their
 * own first, and then as parts of the reminder text and the birthday list. Expected texts with
 * dates or month names depend on the default locale, so a test that changes it must put it back.
 */
#include "organiser/Contacts.h"
#include "core/IniFile.h"
#include "organiser/Categories.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// Derives the other two names from the last name, "Last" giving "LastF" and "LastS", so an
// expected line shows the order in which the names are joined. The returned reference is to the
// item inside the list, and callers change it after adding.
TMyContactItem &addContact(
    TMyContact &contacts, const QString &last, QDate born, bool birthday = true, bool remind = true)
{
    TMyContactItem &c = contacts.Add();
    c.LastName = last;
    c.FirstName = last + QStringLiteral("F");
    c.SecName = last + QStringLiteral("S");
    c.Birthday = birthday;
    c.BirthdayDate = EncodeDateTime(born);
    c.BirthdayRemindADay = remind;
    return c;
}

// Puts the default locale back when the test changes it.
class LocaleGuard {
public:
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale takes the default in force at that moment, so the guard must
    // be created before the test calls setDefault.
    QLocale m_saved;
};

using TextField = QString TMyContactItem::*;

// Every text field with the key it is written under, in file order.
const std::vector<std::pair<const char *, TextField>> kTextFields = {
    {"LastName", &TMyContactItem::LastName},
    {"FirstName", &TMyContactItem::FirstName},
    {"SecName", &TMyContactItem::SecName},
    {"Company", &TMyContactItem::Company},
    {"Profession", &TMyContactItem::Profession},
    {"JobTitle", &TMyContactItem::JobTitle},
    {"Country", &TMyContactItem::Country},
    {"State", &TMyContactItem::State},
    {"City", &TMyContactItem::City},
    {"Street", &TMyContactItem::Street},
    {"Building", &TMyContactItem::Building},
    {"Flat", &TMyContactItem::Flat},
    {"Zip", &TMyContactItem::Zip},
    {"WebPage", &TMyContactItem::WebPage},
    {"Email", &TMyContactItem::Email},
    {"ICQ", &TMyContactItem::ICQ},
    {"WorkTel", &TMyContactItem::WorkTel},
    {"HomeTel", &TMyContactItem::HomeTel},
    {"Mobile", &TMyContactItem::Mobile},
    {"Fax", &TMyContactItem::Fax},
    {"Pager", &TMyContactItem::Pager},
    {"Notes", &TMyContactItem::Notes},
    {"Photo", &TMyContactItem::Photo},
    {"NickName", &TMyContactItem::NickName},
    {"Salutation", &TMyContactItem::Salutation},
    {"Suffix", &TMyContactItem::Suffix},
    {"HusbandWife", &TMyContactItem::HusbandWife},
    {"Office", &TMyContactItem::Office},
    {"Chief", &TMyContactItem::Chief},
    {"Assistent", &TMyContactItem::Assistent},
    {"BCountry", &TMyContactItem::BCountry},
    {"BState", &TMyContactItem::BState},
    {"BCity", &TMyContactItem::BCity},
    {"BStreet", &TMyContactItem::BStreet},
    {"BBuilding", &TMyContactItem::BBuilding},
    {"BFlat", &TMyContactItem::BFlat},
    {"BZip", &TMyContactItem::BZip},
    {"Gender", &TMyContactItem::Gender},
    {"Children", &TMyContactItem::Children},
};

} // namespace

TEST(ContactFile, EveryFieldRoundTripsInKeyOrder)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("contacts.ini"));
    TMyContact contacts;
    TMyContactItem &c = contacts.Add();
    c.RootID = 9;
    c.ParentID = 3;
    // The value contains the key and the index, which makes each one unique and exposes swapped
    // fields. The brackets, semicolon, hash sign and line breaks are characters that could upset
    // an INI file, and they must come back unchanged.
    for (size_t i = 0; i < kTextFields.size(); ++i)
        c.*kTextFields[i].second
            = QStringLiteral("%1 <a>;#@\r\nsecond line\n|%2").arg(QLatin1String(kTextFields[i].first)).arg(i);
    c.Birthday = true;
    c.BirthdayDate = EncodeDateTime(QDate(1970, 2, 28));
    c.BirthdayRemindADay = true;
    c.BirthdayRemindAWeek = true;
    c.Anniversary = EncodeDateTime(QDate(2001, 9, 8), QTime(17, 45, 30));
    // The second contact is left almost empty, to show that nothing of the first leaks into it
    // when loading.
    contacts.Add().Gender = QStringLiteral("second");
    contacts.SaveToFile(path);

    IniFile ini(path);
    const QStringList keys = ini.keys(QStringLiteral("Contact0"));
    // Some keys differ from the member names: Root, Parent, RemindDay and RemindWeek stand for
    // RootID, ParentID, BirthdayRemindADay and BirthdayRemindAWeek. Renaming a key would cut off
    // files already written.
    const QStringList expected = {"Root", "Parent", "Deleted", "LastName", "FirstName", "SecName", "Company",
        "Profession", "JobTitle", "Country", "State", "City", "Street", "Building", "Flat", "Zip", "WebPage",
        "Email", "ICQ", "WorkTel", "HomeTel", "Mobile", "Fax", "Pager", "Birthday", "BirthdayDate",
        "RemindDay", "RemindWeek", "Notes", "Photo", "NickName", "Salutation", "Suffix", "HusbandWife",
        "Anniversary", "Office", "Chief", "Assistent", "BCountry", "BState", "BCity", "BStreet", "BBuilding",
        "BFlat", "BZip", "Gender", "Children"};
    // Joined into one string, so that a difference in order, a missing key and an extra key are
    // all caught by one comparison.
    EXPECT_EQ(keys.join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    EXPECT_EQ(ini.readString(QStringLiteral("Contact0"), QStringLiteral("BirthdayDate")),
        QStringLiteral("2/28/1970"));
    // A value with a time of day is written with it, down to the second, whereas the birthday at
    // midnight is written as a bare date.
    EXPECT_EQ(ini.readString(QStringLiteral("Contact0"), QStringLiteral("Anniversary")),
        QStringLiteral("9/8/2001 5:45:30 PM"));

    TMyContact back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 2);
    const TMyContactItem &b = back.Items(0);
    for (const auto &[key, field] : kTextFields)
        EXPECT_EQ(b.*field, c.*field) << key;
    EXPECT_EQ(b.RootID, 9);
    EXPECT_EQ(b.ParentID, 3);
    EXPECT_FALSE(b.Deleted);
    EXPECT_TRUE(b.Birthday);
    EXPECT_TRUE(b.BirthdayRemindADay);
    EXPECT_TRUE(b.BirthdayRemindAWeek);
    // The encoded values are compared directly, so the time of the anniversary must survive to the
    // second as well.
    EXPECT_EQ(b.BirthdayDate, c.BirthdayDate);
    EXPECT_EQ(b.Anniversary, c.Anniversary);
    EXPECT_EQ(back.Items(1).Gender, QStringLiteral("second"));
    EXPECT_FALSE(back.Items(1).Birthday);
}

TEST(ContactFile, DeletingTheFirstOfThree)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("contacts.ini"));
    TMyContact contacts;
    for (const char *name : {"a", "b", "c"})
        contacts.Add().LastName = QString::fromLatin1(name);
    // The first save puts all three sections into the file. The second then has to remove the
    // section of the deleted contact, not merely skip writing it.
    contacts.SaveToFile(path);
    contacts.Items(0).Deleted = true;
    contacts.SaveToFile(path);

    IniFile ini(path);
    // The count stays 3 although two contacts remain, because the sections keep their numbers and
    // 1 and 2 must still be reached. It is a bound for the section numbers, not the number of
    // contacts, and loading passes over the gap at 0.
    EXPECT_EQ(ini.readInteger(QStringLiteral("ContactConfig"), QStringLiteral("count"), -1), 3);
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Contact0")));
    TMyContact back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(0).LastName, QStringLiteral("b"));
    EXPECT_EQ(back.Items(1).LastName, QStringLiteral("c"));
}

TEST(ContactFile, ContactsAndCategoriesShareTheFile)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("contacts.ini"));
    TMyCategory categories;
    categories.AddCategory(QStringLiteral("Friends"));
    categories.SaveToFile(path);
    TMyContact contacts;
    contacts.Add().LastName = QStringLiteral("Doe");
    contacts.SaveToFile(path);
    categories.AddCategory(QStringLiteral("Work"));
    // Categories are saved before and after the contacts, so each kind of save has to leave the
    // other's sections alone. If saving replaced the whole file, the contact would be gone here.
    categories.SaveToFile(path);

    TMyContact contactsBack;
    contactsBack.LoadFromFile(path);
    TMyCategory categoriesBack;
    categoriesBack.LoadFromFile(path);
    ASSERT_EQ(contactsBack.Count(), 1);
    EXPECT_EQ(contactsBack.Items(0).LastName, QStringLiteral("Doe"));
    ASSERT_EQ(categoriesBack.Count(), 2);
    EXPECT_EQ(categoriesBack.Items(1).Name, QStringLiteral("Work"));
}

TEST(ContactFile, FixedDateFormsReadUnderAnyLocale)
{
    LocaleGuard guard;
    test::TempDir dir;
    // The year-first form is independent of the locale. With 4 March, reading day and month the
    // wrong way round would give 3 April, a valid date that the comparison still catches.
    dir.write(QStringLiteral("contacts.ini"),
        "[ContactConfig]\r\ncount=1\r\n[Contact0]\r\nDeleted=0\r\nBirthdayDate=1985-03-04\r\n"
        "Anniversary=2010-05-01 14:30:15\r\n");
    // One locale puts the day first and the other the month, so the same file is read under both
    // habits.
    for (const QLocale &locale :
        {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        TMyContact contacts;
        contacts.LoadFromFile(dir.file(QStringLiteral("contacts.ini")));
        ASSERT_EQ(contacts.Count(), 1);
        EXPECT_EQ(DateOfValue(contacts.Items(0).BirthdayDate), QDate(1985, 3, 4))
            << locale.name().toStdString();
        EXPECT_EQ(
            DateTimeToQ(contacts.Items(0).Anniversary), QDateTime(QDate(2010, 5, 1), QTime(14, 30, 15)));
    }
}

TEST(ContactFile, DatesRoundTripUnderAnotherLocale)
{
    LocaleGuard guard;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("contacts.ini"));
    TMyContact contacts;
    TMyContactItem &c = addContact(contacts, QStringLiteral("x"), QDate(1999, 12, 31));
    // 2 January is also a valid date with day and month exchanged, so only a correct reading
    // brings back the same value.
    c.Anniversary = EncodeDateTime(QDate(2005, 1, 2), QTime(8, 9, 10));
    contacts.SaveToFile(path);
    // Dates are written in the form of the locale in force at the save. The load below reads them
    // back under the same one.
    EXPECT_TRUE(dir.read(QStringLiteral("contacts.ini")).contains("BirthdayDate=31.12.1999\r\n"));
    TMyContact back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0).BirthdayDate, c.BirthdayDate);
    EXPECT_EQ(back.Items(0).Anniversary, c.Anniversary);
}

TEST(ContactFile, DamagedValuesLoadWithDefaults)
{
    test::ErrorCapture errors; // the damage is told; here only the defaults matter
    const QDateTime now(QDate(2024, 6, 14), QTime(10, 20, 30));
    // Dates that cannot be read become the current moment, so the clock is held still to make that
    // default comparable.
    test::FakeClock clock(now);
    test::TempDir dir;
    // Four sections are announced and one contact results. Number 0 is absent, 2 is marked as
    // deleted and 3 has no Deleted key, which also keeps it out. Number 1 is loaded with its
    // damaged values replaced.
    dir.write(QStringLiteral("contacts.ini"),
        "[ContactConfig]\r\ncount=4\r\n[Contact1]\r\nDeleted=0\r\nRoot=x\r\nBirthday=yes\r\n"
        "BirthdayDate=31/31/31\r\nAnniversary=\r\n[Contact2]\r\nDeleted=1\r\n[Contact3]\r\nLastName=no "
        "deleted key\r\n");
    TMyContact contacts;
    contacts.LoadFromFile(dir.file(QStringLiteral("contacts.ini")));
    ASSERT_EQ(contacts.Count(), 1);
    const TMyContactItem &c = contacts.Items(0);
    // "x" is no number and gives 0, and "yes" does not count as a set flag, so Birthday is false.
    EXPECT_EQ(c.RootID, 0);
    EXPECT_FALSE(c.Birthday);
    EXPECT_EQ(c.LastName, QString());
    EXPECT_EQ(DateTimeToQ(c.BirthdayDate), now);
    // An empty anniversary value also becomes the current moment, the same as the unreadable
    // birthday date.
    EXPECT_EQ(DateTimeToQ(c.Anniversary), now);
}

TEST(ContactFile, RandomBytesAndMissingFileGiveNoContacts)
{
    test::ErrorCapture errors; // the damage is told; here only the defaults matter
    test::TempDir dir;
    TMyContact contacts;
    contacts.LoadFromFile(dir.file(QStringLiteral("none.ini")));
    EXPECT_EQ(contacts.Count(), 0);
    for (unsigned seed : {1u, 7u, 1234u}) {
        QByteArray noise;
        unsigned x = seed;
        for (int i = 0; i < 8192; ++i) {
            // A simple generator with fixed seeds: the bytes look random but are the same on every
            // run, so a failure can be repeated. Unsigned arithmetic wraps around by definition,
            // which the multiplication depends on.
            x = x * 1103515245u + 12345u;
            // Takes bits 16 to 23, because the lowest bits of such a generator repeat after very
            // few steps.
            noise += char(x >> 16);
        }
        // Some damage that still looks like the file's own sections.
        noise += "\r\n[ContactConfig]\r\ncount=9\r\n[Contact5]\r\nDeleted=0\r\nBirthdayDate=\xff\xfe\r\n";
        dir.write(QStringLiteral("contacts.ini"), noise);
        EXPECT_NO_THROW(contacts.LoadFromFile(dir.file(QStringLiteral("contacts.ini"))));
        // The same list is loaded again for each seed and still holds one contact, so loading
        // replaces the earlier contents and does not add to them.
        EXPECT_EQ(contacts.Count(), 1);
    }
}

TEST(ContactAge, CompletedCalendarYears)
{
    struct Case {
        QDate born;
        QDateTime now;
        int age;
    };
    // The age is the difference of the years, less one while this year's birthday is still to
    // come: on 14 June 2024 someone born on 15 June 1990 is 34 - 1 = 33. For a birth date ahead
    // the two dates change places: from 31 December 2024 to 1 January 2030 five years are
    // complete.
    const Case cases[] = {
        // An average year of 365.25 days would make this one 34 at noon the day before.
        {{1990, 6, 15}, {{2024, 6, 14}, {12, 0}}, 33},
        {{1990, 6, 15}, {{2024, 6, 14}, {23, 59, 59}}, 33},
        {{1990, 6, 15}, {{2024, 6, 15}, {0, 0}}, 34},
        {{2000, 6, 15}, {{2024, 6, 14}, {12, 0}}, 23},
        {{2000, 6, 15}, {{2024, 6, 15}, {0, 0}}, 24},
        {{2000, 6, 15}, {{2000, 6, 15}, {0, 0}}, 0},
        {{1999, 12, 31}, {{2000, 1, 1}, {0, 0}}, 0},
        // 29 February completes on 1 March in common years, on the day in leap years.
        {{1992, 2, 29}, {{2023, 2, 28}, {12, 0}}, 30},
        {{1992, 2, 29}, {{2023, 3, 1}, {0, 0}}, 31},
        {{1992, 2, 29}, {{2024, 2, 28}, {12, 0}}, 31},
        {{1992, 2, 29}, {{2024, 2, 29}, {0, 0}}, 32},
        // A birthday in the future counts the distance, too.
        {{2030, 1, 1}, {{2024, 12, 31}, {0, 0}}, 5},
    };
    for (const Case &k : cases)
        EXPECT_EQ(ContactAge(EncodeDateTime(k.born), k.now), k.age)
            << k.born.toString(Qt::ISODate).toStdString() << " at "
            << k.now.toString(Qt::ISODate).toStdString();
}

// Whole calendar days from today's date, 0 on the birthday itself, whatever the time of day.
TEST(ContactAge, DaysToTheNextBirthday)
{
    struct Case {
        QDate born, today, next;
        int days;
    };
    // On the day after a birthday the count goes to the next year: from 11 May 2025 to 10 May 2026
    // is 364 days. For a birth on 29 February the target depends on the year: from 2 March 2023 it
    // is 29 February 2024, from 1 March 2024 it is 1 March 2025.
    const Case cases[] = {
        {{1990, 12, 20}, {2024, 12, 18}, {2024, 12, 20}, 2},
        {{1990, 5, 10}, {2025, 5, 9}, {2025, 5, 10}, 1},
        {{1990, 5, 10}, {2025, 5, 10}, {2025, 5, 10}, 0}, // on the day: today, not a year ahead
        {{1990, 5, 10}, {2025, 5, 11}, {2026, 5, 10}, 364},
        // Year ends.
        {{1990, 1, 1}, {2024, 12, 31}, {2025, 1, 1}, 1},
        {{1990, 12, 31}, {2024, 12, 31}, {2024, 12, 31}, 0},
        {{1990, 12, 31}, {2025, 1, 1}, {2025, 12, 31}, 364},
        {{1990, 12, 31}, {2024, 1, 1}, {2024, 12, 31}, 365}, // a leap year
        // 29 February: on 1 March in common years, the day it completes a year.
        {{1992, 2, 29}, {2023, 2, 1}, {2023, 3, 1}, 28},
        {{1992, 2, 29}, {2023, 2, 28}, {2023, 3, 1}, 1},
        {{1992, 2, 29}, {2023, 3, 1}, {2023, 3, 1}, 0},
        {{1992, 2, 29}, {2023, 3, 2}, {2024, 2, 29}, 364},
        {{1992, 2, 29}, {2024, 2, 28}, {2024, 2, 29}, 1},
        {{1992, 2, 29}, {2024, 2, 29}, {2024, 2, 29}, 0},
        {{1992, 2, 29}, {2024, 3, 1}, {2025, 3, 1}, 365},
    };
    for (const Case &k : cases) {
        const std::string at = k.born.toString(Qt::ISODate).toStdString() + " on "
            + k.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(NextBirthday(k.born, k.today), k.next) << at;
        EXPECT_EQ(DaysToNextBirthday(k.born, k.today), k.days) << at;
    }
    // Zero is the one count shown here as a word; other counts are plain numbers without a unit.
    EXPECT_EQ(BirthdayDaysText(0), QStringLiteral("today"));
    EXPECT_EQ(BirthdayDaysText(364), QStringLiteral("364"));
}

TEST(Zodiac, SignsAtTheirBorders)
{
    struct Case {
        QDate day;
        const char *name;
    };
    // Neighbouring days on both sides of a border are listed because the ranges share their end
    // days. Capricornus covers the last days of December and the first of January, so it needs
    // checks on both sides of the year's end.
    const Case cases[] = {
        {{2000, 3, 19}, "Pisces"},
        {{2000, 3, 20}, "Aries"},
        {{2000, 4, 20}, "Aries"}, // on two rows' border: the earlier row
        {{2000, 4, 21}, "Taurus"},
        {{2000, 5, 21}, "Gemini"},
        {{2000, 7, 21}, "Cancer"},
        {{2000, 8, 22}, "Leo"},
        {{2000, 8, 23}, "Virgo       "},
        {{2000, 9, 23}, "Libra"},
        {{2000, 10, 23}, "Scorpius"},
        {{2000, 11, 22}, "Sagittarius"},
        {{2000, 12, 20}, "Sagittarius"},
        {{2000, 12, 21}, "Capricornus"},
        {{2000, 1, 1}, "Capricornus"},
        {{2000, 1, 19}, "Capricornus"},
        {{2000, 1, 20}, "Aquarius"},
        {{2000, 2, 19}, "Pisces"},
        {{2000, 2, 29}, "Pisces"},
    };
    for (const Case &k : cases)
        EXPECT_STREQ(ZodiacSign(k.day).key, k.name) << k.day.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(ZodiacSign(QDate(1990, 1, 1)).picture, 9);
    EXPECT_EQ(ZodiacText(ZodiacSign(QDate(1990, 1, 1))), QStringLiteral("Capricornus (21 Dec - 20 Jan) "));
    // The blanks that pad the key are carried into the text, followed by the one before the
    // bracket, so "Virgo" is followed by eight blanks.
    EXPECT_EQ(ZodiacText(ZodiacSign(QDate(1990, 9, 1))), QStringLiteral("Virgo        (23 Aug - 23 Sep) "));
}

TEST(BirthdayText, AnnouncedTheDayBefore)
{
    struct Case {
        QDate born, today;
        bool announced;
    };
    // A birthday is announced when exactly one day is left, not on the day itself. For 1 March
    // that is 28 February in 2023 but 29 February in 2024. A birth on 29 February is announced on
    // 28 February in both kinds of year, since it is kept on 1 March in 2023.
    const Case cases[] = {
        {{2000, 6, 15}, {2024, 6, 14}, true},
        {{2000, 6, 15}, {2024, 6, 15}, false},
        {{2000, 6, 15}, {2024, 6, 13}, false},
        {{1990, 6, 1}, {2024, 5, 31}, true},
        {{1990, 1, 1}, {2024, 12, 31}, true},
        {{1990, 1, 1}, {2024, 12, 30}, false},
        {{1990, 3, 1}, {2023, 2, 28}, true},
        {{1990, 3, 1}, {2024, 2, 28}, false},
        {{1990, 3, 1}, {2024, 2, 29}, true},
        {{1992, 2, 29}, {2023, 2, 28}, true},
        {{1992, 2, 29}, {2024, 2, 28}, true},
        {{1992, 2, 29}, {2024, 2, 29}, false},
        {{1990, 7, 1}, {2024, 6, 29}, false},
    };
    for (const Case &k : cases) {
        TMyContact contacts;
        addContact(contacts, QStringLiteral("Doe"), k.born);
        const QString text = BirthdayText(contacts, QDateTime(k.today, QTime(12, 0)));
        EXPECT_EQ(!text.isEmpty(), k.announced)
            << k.born.toString().toStdString() << " on " << k.today.toString().toStdString();
    }
}

TEST(BirthdayText, LineFormatAndFlags)
{
    TMyContact contacts;
    addContact(contacts, QStringLiteral("Last"), QDate(2000, 6, 15));
    // Both flags are needed for an announcement: this contact has a birthday without a reminder,
    // the next one a reminder without a known birthday, and neither may appear in the text.
    addContact(contacts, QStringLiteral("NoRemind"), QDate(2000, 6, 15), true, false);
    addContact(contacts, QStringLiteral("Unknown"), QDate(2000, 6, 15), false, true);
    TMyContactItem &second = addContact(contacts, QStringLiteral("Second"), QDate(1950, 6, 15));
    // With an empty middle name the line must read "SecondF Second" with a single blank between
    // the names.
    second.SecName.clear();
    const QString shortJune = QLocale().monthName(6, QLocale::ShortFormat);
    // The line gives the age on the day of the announcement, not the one about to be reached: 23
    // on 14 June 2024 for a birth on 15 June 2000. Each entry ends with a blank and a carriage
    // return, and the entries follow the order of the list.
    EXPECT_EQ(BirthdayText(contacts, QDateTime(QDate(2024, 6, 14), QTime(12, 0))),
        QStringLiteral("15 %1 (23) : LastF LastS Last \r15 %1 (73) : SecondF Second \r").arg(shortJune));
    EXPECT_EQ(BirthdayText(contacts, QDateTime(QDate(2024, 6, 15), QTime(12, 0))), QString());

    // The age is the years completed by the calendar, whatever the birth year.
    TMyContact older;
    addContact(older, QStringLiteral("Older"), QDate(1990, 6, 15));
    EXPECT_TRUE(
        BirthdayText(older, QDateTime(QDate(2024, 6, 14), QTime(12, 0))).contains(QStringLiteral("(33)")));
    // The list joins the names in another order than the reminder line: last, middle, first here,
    // but first, middle, last there.
    EXPECT_EQ(BuildBirthdayList(older, QDateTime(QDate(2024, 6, 14), QTime(12, 0))).rows.at(0).caption,
        QStringLiteral("Older OlderS OlderF (33) 6/15/1990"));
}

TEST(BirthdayText, ReadsTheFile)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("contacts.ini"));
    // Called before the file exists: a missing file gives an empty text.
    EXPECT_EQ(BirthdayText(path, QDateTime(QDate(2024, 5, 31), QTime(9, 0))), QString());
    TMyContact contacts;
    addContact(contacts, QStringLiteral("Jones"), QDate(2001, 6, 1));
    contacts.SaveToFile(path);
    // The day is padded to two digits, "01". The birthday is in the month after the current one,
    // so the comparison has to cross the end of May.
    EXPECT_EQ(BirthdayText(path, QDateTime(QDate(2024, 5, 31), QTime(9, 0))),
        QStringLiteral("01 %1 (22) : JonesF JonesS Jones \r")
            .arg(QLocale().monthName(6, QLocale::ShortFormat)));
}

TEST(BirthdayText, ReadAsideAndToldLater)
{
    // Read on a thread of its own, the file's damage waits for the reading to be reported.
    test::ErrorCapture told;
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("contacts.ini"));
    // Just the Root value is damaged; the birthday, its date and the reminder flag are readable,
    // so the text is still complete. Without a first and a middle name it ends in ": Jones".
    dir.write(QStringLiteral("contacts.ini"),
        "[ContactConfig]\r\ncount=1\r\n[Contact0]\r\nDeleted=0\r\nRoot=x\r\nLastName=Jones\r\n"
        "Birthday=1\r\nBirthdayDate=2001-06-01\r\nRemindDay=1\r\n");
    const QDateTime now(QDate(2024, 5, 31), QTime(9, 0));
    const BirthdayReading reading = ReadBirthdayText(path, now);
    // Reading alone reports nothing: the message travels in the result until ReportBirthdayReading
    // passes it on.
    EXPECT_TRUE(told.texts.isEmpty());
    ASSERT_EQ(reading.errors.size(), 1);
    EXPECT_TRUE(reading.errors[0].contains(QStringLiteral("Root"))) << reading.errors[0].toStdString();
    EXPECT_EQ(ReportBirthdayReading(reading), BirthdayText(path, now));
    // One message comes from reporting the held reading, the other from BirthdayText, which reads
    // the file again and reports at once.
    EXPECT_EQ(told.texts.size(), 2);
    EXPECT_TRUE(reading.text.endsWith(QStringLiteral(": Jones \r"))) << reading.text.toStdString();
}

TEST(BirthdayList, RowsOfTheDay)
{
    struct Case {
        const char *name;
        QDate today;
        QList<QPair<QDate, int>> listed; // birthday, days; others are not listed
        QList<QDate> notListed;
    };
    // The list covers the rest of the current month, today included, and the whole of the next
    // one. From 20 December, 31 January is 11 + 31 = 42 days away and is still listed, while 1
    // February is not.
    const Case cases[] = {
        {"december shows the rest of december and all january", {2024, 12, 20},
            {{{1980, 12, 20}, 0}, {{1980, 12, 31}, 11}, {{1980, 1, 1}, 12}, {{1980, 1, 31}, 42}},
            {{1980, 12, 19}, {1980, 2, 1}, {1980, 11, 30}}},
        {"earlier this month is not listed, today is", {2024, 6, 14},
            {{{2000, 6, 14}, 0}, {{2000, 6, 15}, 1}, {{2000, 7, 31}, 47}},
            {{2000, 6, 13}, {2000, 8, 1}, {2000, 5, 20}}},
        {"29 February in a common year counts to 1 March", {2023, 2, 10},
            {{{1992, 2, 29}, 19}, {{1992, 3, 1}, 19}}, {}},
        {"29 February in a leap year", {2024, 1, 31}, {{{1992, 2, 29}, 29}}, {}},
    };
    for (const Case &k : cases) {
        TMyContact contacts;
        // The birth date is used as the last name. The caption starts with it, which identifies
        // the contact behind each row.
        for (const auto &[born, days] : k.listed)
            addContact(contacts, born.toString(Qt::ISODate), born);
        for (const QDate &born : k.notListed)
            addContact(contacts, born.toString(Qt::ISODate), born);
        // The date is today's and would be listed at once, but the Birthday flag is off, so the
        // contact must not add a row.
        addContact(contacts, QStringLiteral("unknown"), k.today, false);
        const TBirthdayList list = BuildBirthdayList(contacts, QDateTime(k.today, QTime(12, 0)));
        ASSERT_EQ(list.rows.size(), size_t(k.listed.size())) << k.name;
        for (int i = 0; i < k.listed.size(); ++i) {
            const QDate born = k.listed[i].first;
            EXPECT_TRUE(list.rows[size_t(i)].caption.startsWith(born.toString(Qt::ISODate))) << k.name;
            EXPECT_EQ(list.rows[size_t(i)].days, k.listed[i].second) << k.name << " " << i;
            // The row keeps the day and month of birth. For 29 February that stays 29 and 2 even
            // in a common year, where the days are counted to 1 March.
            EXPECT_EQ(list.rows[size_t(i)].day, born.day());
            EXPECT_EQ(list.rows[size_t(i)].month, born.month());
        }
    }
}

TEST(BirthdayList, TextsAndHeight)
{
    TMyContact contacts;
    TMyContactItem &c = addContact(contacts, QStringLiteral("Doe"), QDate(2000, 1, 15));
    c.FirstName = QStringLiteral("John");
    c.SecName = QStringLiteral("Q");
    const TBirthdayList list = BuildBirthdayList(contacts, QDateTime(QDate(2024, 12, 14), QTime(12, 0)), 200);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].caption, QStringLiteral("Doe Q John (24) 1/15/2000"));
    // 17 days remain in December after the 14th, and 15 more in January make 32.
    EXPECT_EQ(list.rows[0].days, 32);
    EXPECT_EQ(list.header, QStringLiteral(" Birthdays : december - january"));
    EXPECT_EQ(list.footer, QStringLiteral(" Total : 1  "));
    EXPECT_EQ(list.contactColumn, QStringLiteral("Contact info"));
    EXPECT_EQ(list.daysColumn, QStringLiteral("Days"));
    EXPECT_EQ(list.clientHeight, 16 + 200 + 60);
    // `c` still refers to the contact inside the list, so the next build sees the change. A middle
    // name of one blank is treated like an empty one and leaves no extra blanks in the caption.
    c.SecName = QStringLiteral(" ");
    EXPECT_EQ(BuildBirthdayList(contacts, QDateTime(QDate(2024, 12, 14), QTime(12, 0)), 200).rows[0].caption,
        QStringLiteral("Doe John (24) 1/15/2000"));

    TMyContact many;
    for (int i = 0; i < 20; ++i)
        addContact(many, QStringLiteral("x"), QDate(2000, 1, 1 + i));
    // Twenty rows at 16 each, with the same 200 and 60, would come to 580; the expected height
    // stops at 400. All twenty birthdays fall in January, the month after the given date, so none
    // is left out.
    EXPECT_EQ(BuildBirthdayList(many, QDateTime(QDate(2024, 12, 14), QTime(12, 0)), 200).clientHeight, 400);
    // Without contacts the list still has its header and footer, and the months in the header come
    // from the given date alone.
    const TBirthdayList empty
        = BuildBirthdayList(TMyContact(), QDateTime(QDate(2024, 6, 1), QTime(0, 0)), 200);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_EQ(empty.footer, QStringLiteral(" Total : 0  "));
    EXPECT_EQ(empty.header, QStringLiteral(" Birthdays : june - july"));
}
