/*
 * Keeps the address book in memory and on disk, and works out ages, coming birthdays, reminder
 * lines and zodiac signs from it. Loading and saving run through the same key tables, so a text
 * field is read and written under one key. Contacts share their file with the categories, so a
 * save opens what is there and touches only its own sections. The birthday functions take the
 * current moment as a parameter and keep no state. Reading the reminder text is split from
 * reporting its errors, so the reading half can run on another thread.
 */
#include "organiser/Contacts.h"

#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Log.h"
#include "organiser/Categories.h"
#include "organiser/OrganiserFile.h"
#include "platform/Clock.h"
#include "platform/Error.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace zt {

namespace {

// The last entry is the key ReadCollection hands to the reader to name a contact in its messages
// about unreadable values.
const CollectionFile kContactFile {"ContactConfig", "Contact", "Deleted", "LastName"};

using TextField = QString TMyContactItem::*;

// A contact's name parts in the given order, one space between them; a part left empty (a contact
// without a middle name) leaves no gap.
QString joinedName(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        // A part of nothing but spaces counts as empty too: "Ann", " " and "Lee" give "Ann Lee".
        if (!part.trimmed().isEmpty())
            kept.append(part.trimmed());
    }
    return kept.join(QLatin1Char(' '));
}

// Ties a file key to the member that holds its value, so that one row serves both readTexts and
// writeTexts.
struct TextKey {
    const char *key;
    TextField field;
};

// The text keys in file order, in the runs between the other keys.
constexpr TextKey kNameToPager[] = {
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
};

// The tables are split where other types of key stand: the birthday flags and date come before
// this run and the Anniversary date after it. Joining the tables would change the order in which
// save writes the keys.
constexpr TextKey kNotesToSpouse[] = {
    {"Notes", &TMyContactItem::Notes},
    {"Photo", &TMyContactItem::Photo},
    {"NickName", &TMyContactItem::NickName},
    {"Salutation", &TMyContactItem::Salutation},
    {"Suffix", &TMyContactItem::Suffix},
    {"HusbandWife", &TMyContactItem::HusbandWife},
};

constexpr TextKey kOfficeToChildren[] = {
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

// N is deduced from the table, so rows can be added without a count to keep in step. A missing key
// leaves the field empty.
template<size_t N> void readTexts(const SectionReader &r, const TextKey (&keys)[N], TMyContactItem &c)
{
    for (const TextKey &k : keys)
        c.*k.field = r.escaped(k.key, QString());
}

template<size_t N> void writeTexts(SectionWriter &w, const TextKey (&keys)[N], const TMyContactItem &c)
{
    for (const TextKey &k : keys)
        w.escaped(k.key, c.*k.field);
}

} // namespace

void TMyContact::LoadFromFile(const QString &path)
{
    LoadErrors errors;
    LoadFromFile(path, clock().now(), &errors);
    // Reported only after the load is complete, so contacts with an unreadable value are already
    // in the collection, holding their fallback values.
    errors.report();
}

void TMyContact::LoadFromFile(const QString &path, const QDateTime &moment, LoadErrors *errors)
{
    const IniFile ini = OpenCollectionFile(path);
    const TDateTimeText dates;
    // Converted once, so that every date falling back in this load gets the same moment.
    const TDateTime now = DateTimeFromQ(moment);
    // The contacts are gathered aside and swapped in by Replace at the end; an exception on the
    // way therefore leaves the old collection whole.
    std::vector<std::unique_ptr<TMyContactItem>> items;
    ReadCollection(ini, kContactFile, dates, errors, [&](const SectionReader &r) {
        auto c = std::make_unique<TMyContactItem>();
        c->RootID = r.integer("Root", 0);
        c->ParentID = r.integer("Parent", 0);
        // ReadCollection has already skipped the sections where this key reads true or is missing,
        // so the contacts that get here are not deleted.
        c->Deleted = r.boolean("Deleted", true);
        readTexts(r, kNameToPager, *c);
        c->Birthday = r.boolean("Birthday", false);
        c->BirthdayDate = r.date("BirthdayDate", now);
        c->BirthdayRemindADay = r.boolean("RemindDay", false);
        c->BirthdayRemindAWeek = r.boolean("RemindWeek", false);
        readTexts(r, kNotesToSpouse, *c);
        c->Anniversary = r.date("Anniversary", now);
        readTexts(r, kOfficeToChildren, *c);
        items.push_back(std::move(c));
    });
    Replace(std::move(items));
}

void TMyContact::SaveToFile(const QString &path) const
{
    save(path, [](int parent) { return parent; });
}

void TMyContact::SaveToFile(const QString &path, const TMyCategory &categories) const
{
    // Translates only the number that goes into the file: a category with ID 5 now at position 3
    // is written as 3, while the contact in memory keeps 5. WriteCollection may write a record
    // twice, and because nothing is stored back, the second pass gives the same number.
    save(path, [&](int parent) {
        const int position = categories.IndexOfID(parent);
        return position < 0 ? parent : position;
    });
}

int TMyContact::NextRootID() const
{
    // Starting from 1 makes the first contact of an empty collection 3; with a largest RootID of 7
    // the next is 9. Contacts marked deleted still count while they are in the collection.
    int largest = 1;
    for (int p = 0; p < Count(); ++p)
        largest = std::max(largest, Items(p).RootID);
    return largest + 2;
}

void TMyContact::DeleteCategoryContacts(int categoryId)
{
    for (int p = 0; p < Count(); ++p)
        if (Items(p).ParentID == categoryId)
            Items(p).Deleted = true;
}

void TMyContact::save(const QString &path, const std::function<int(int)> &parentInFile) const
{
    // Opened with its present contents, not started empty, because the category sections in the
    // same file have to survive the save.
    IniFile ini = OpenCollectionFile(path);
    const TDateTimeText dates;
    // The count includes deleted contacts, whose sections are erased but whose numbers are not
    // reused. The gaps do no harm, since a missing section counts as deleted on loading.
    WriteCollection(
        ini, kContactFile, Count(), dates, [&](int p) { return Items(p).Deleted; },
        [&](int p, SectionWriter &w) {
            const TMyContactItem &c = Items(p);
            w.integer("Root", c.RootID);
            w.integer("Parent", parentInFile(c.ParentID));
            // Must be written although it is the same for each contact: ReadCollection takes a
            // missing key as deleted and would skip the contact at the next load.
            w.boolean("Deleted", false);
            writeTexts(w, kNameToPager, c);
            w.boolean("Birthday", c.Birthday);
            w.date("BirthdayDate", c.BirthdayDate);
            w.boolean("RemindDay", c.BirthdayRemindADay);
            w.boolean("RemindWeek", c.BirthdayRemindAWeek);
            writeTexts(w, kNotesToSpouse, c);
            w.dateTime("Anniversary", c.Anniversary);
            writeTexts(w, kOfficeToChildren, c);
        });
    SaveCollectionFile(ini);
}

// Two saves of one file in turn, each opening it afresh. When the contacts cannot be written, the
// exception leaves before the categories are touched.
void SaveContactsFile(const QString &path, const TMyContact &contacts, const TMyCategory &categories)
{
    contacts.SaveToFile(path, categories);
    categories.SaveToFile(path);
}

int ContactAge(TDateTime birthday, const QDateTime &now)
{
    QDate from = DateOfValue(birthday), to = now.date();
    if (!from.isValid() || !to.isValid())
        return 0;
    // Swapping keeps the count from going negative when the birthday lies after the given day.
    if (to < from)
        std::swap(from, to);
    // Comparing day and month, not counting days: an average year of 365.25 days makes some
    // people a year older on the day before their birthday.
    const bool completed
        = to.month() > from.month() || (to.month() == from.month() && to.day() >= from.day());
    // Born on 15 June 1990, a contact is 2020 - 1990 - 1 = 29 on 14 June 2020 and 30 a day later.
    return to.year() - from.year() - (completed ? 0 : 1);
}

// Expects valid dates, which DaysToNextBirthday checks first. For a 10 January birthday seen on 20
// December, this year's date has passed, so next year's is taken, 21 days ahead.
QDate NextBirthday(const QDate &birthday, const QDate &today)
{
    const auto inYear = [&](int year) {
        const QDate day(year, birthday.month(), birthday.day());
        // The date can fail only for 29 February in a common year, given a valid birthday.
        return day.isValid() ? day : QDate(year, 3, 1);
    };
    const QDate thisYear = inYear(today.year());
    return thisYear >= today ? thisYear : inYear(today.year() + 1);
}

int DaysToNextBirthday(const QDate &birthday, const QDate &today)
{
    if (!birthday.isValid() || !today.isValid())
        return 0;
    return int(today.daysTo(NextBirthday(birthday, today)));
}

QString BirthdayDaysText(int days)
{
    return days == 0 ? Lang("datetime", "Today").toLower() : QString::number(days);
}

bool HasAnniversary(TDateTime anniversary)
{
    return DateOf(anniversary) != DateOf(kNoAnniversary);
}

namespace {

// The test ranges, inclusive; the first row that holds the day wins. Capricornus wraps round
// the new year, so it is tested in two pieces.
struct ZodiacRange {
    int from, to; // month * 100 + day
    int sign;
};
// Some rows share an end day, so their order decides: 20 April is 420, which fits the first two
// rows and goes to the first, Aries.
constexpr ZodiacRange kZodiacRanges[] = {
    {320, 420, 0},
    {420, 520, 1},
    {521, 620, 2},
    {621, 721, 3},
    {721, 822, 4},
    {822, 922, 5},
    {923, 1022, 6},
    {1023, 1121, 7},
    {1122, 1220, 8},
    {1221, 1231, 9},
    {101, 119, 9},
    {120, 218, 10},
    {219, 319, 11},
};

// Indexed by the sign number in kZodiacRanges, so the rows must keep their places. The dates here
// are only for display; ZodiacSign does not test against them.
constexpr TZodiacSign kZodiacSigns[] = {
    {0, 20, 3, 20, 4, "Aries"},
    {1, 20, 4, 20, 5, "Taurus"},
    {2, 21, 5, 21, 6, "Gemini"},
    {3, 21, 6, 22, 7, "Cancer"},
    {4, 22, 7, 23, 8, "Leo"},
    {5, 23, 8, 23, 9, "Virgo       "},
    {6, 23, 9, 23, 10, "Libra"},
    {7, 23, 10, 22, 11, "Scorpius"},
    {8, 22, 11, 21, 12, "Sagittarius"},
    {9, 21, 12, 20, 1, "Capricornus"},
    {10, 20, 1, 19, 2, "Aquarius"},
    {11, 19, 2, 20, 3, "Pisces"},
};

} // namespace

const TZodiacSign &ZodiacSign(const QDate &birthday)
{
    const int day = birthday.month() * 100 + birthday.day();
    for (const ZodiacRange &r : kZodiacRanges)
        if (day >= r.from && day <= r.to)
            return kZodiacSigns[r.sign];
    return kZodiacSigns[9]; // only an invalid date gets here
}

QString ZodiacText(const TZodiacSign &sign)
{
    const QLocale locale;
    return Lang("zodiac", sign.key)
        + QStringLiteral(" (%1 %2 - %3 %4) ")
              .arg(sign.fromDay)
              .arg(locale.monthName(sign.fromMonth, QLocale::ShortFormat))
              .arg(sign.toDay)
              .arg(locale.monthName(sign.toMonth, QLocale::ShortFormat));
}

bool BirthdayIsTomorrow(const QDate &birthday, const QDate &today)
{
    if (!birthday.isValid() || !today.isValid())
        return false;
    if (today.month() == birthday.month() && today.day() == birthday.day() - 1)
        return true;
    // The last day is taken from today's own month and year, so a 1 March birthday is announced on
    // 28 February in 2023 and on 29 February in 2024.
    if (birthday.day() == 1) {
        const int monthBefore = birthday.month() == 1 ? 12 : birthday.month() - 1;
        return today.month() == monthBefore && today.day() == today.daysInMonth();
    }
    return birthday.month() == 2 && birthday.day() == 29 && today.month() == 2 && today.day() == 28;
}

QString BirthdayText(const TMyContact &contacts, const QDateTime &now)
{
    const QLocale locale;
    const QDate today = now.date();
    QString text;
    for (int p = 0; p < contacts.Count(); ++p) {
        const TMyContactItem &c = contacts.Items(p);
        if (!c.Birthday || !c.BirthdayRemindADay)
            continue;
        const QDate born = DateOfValue(c.BirthdayDate);
        if (!BirthdayIsTomorrow(born, today))
            continue;
        // The age is that of the day of the notice, so someone turning 30 tomorrow is shown with
        // 29. The name is filled in last, so a "%1" inside it is not taken for a place marker.
        text += QStringLiteral("%1 %2 (%3) : %4 \r")
                    .arg(born.day(), 2, 10, QLatin1Char('0'))
                    .arg(locale.monthName(born.month(), QLocale::ShortFormat))
                    .arg(ContactAge(c.BirthdayDate, now))
                    .arg(joinedName({c.FirstName, c.SecName, c.LastName}));
    }
    return text;
}

QString BirthdayText(const QString &contactsPath, const QDateTime &now)
{
    return ReportBirthdayReading(ReadBirthdayText(contactsPath, now));
}

BirthdayReading ReadBirthdayText(const QString &contactsPath, const QDateTime &now)
{
    BirthdayReading reading;
    // When loading throws, text and errors stay empty and only failure is set; that is how
    // ReportBirthdayReading tells the two outcomes apart.
    try {
        TMyContact contacts;
        LoadErrors errors;
        contacts.LoadFromFile(contactsPath, now, &errors);
        reading.errors = errors.lines();
        reading.text = BirthdayText(contacts, now);
    } catch (const Error &e) {
        reading.failure = e.message();
    }
    return reading;
}

QString ReportBirthdayReading(const BirthdayReading &reading)
{
    if (!reading.failure.isEmpty()) {
        ShowNotification(QStringLiteral("Error"), reading.failure, 4);
        return QString();
    }
    ReportErrors(reading.errors);
    return reading.text;
}

TBirthdayList BuildBirthdayList(const TMyContact &contacts, const QDateTime &now, int calendarPanelHeight)
{
    const QLocale locale;
    const TDateTimeText dates(locale);
    const QDate today = now.date();
    const int month = today.month();
    const int nextMonth = month == 12 ? 1 : month + 1;

    TBirthdayList list;
    for (int p = 0; p < contacts.Count(); ++p) {
        const TMyContactItem &c = contacts.Items(p);
        if (!c.Birthday)
            continue;
        const QDate born = DateOfValue(c.BirthdayDate);
        if (!born.isValid())
            continue;
        // On 20 December this takes birthdays from the 20th to the 31st and the whole of January,
        // and leaves out 10 December.
        const bool listed = born.month() == nextMonth || (born.month() == month && born.day() >= today.day());
        if (!listed)
            continue;
        const QString caption = joinedName({c.LastName, c.SecName, c.FirstName}) + QStringLiteral(" (")
            + QString::number(ContactAge(c.BirthdayDate, now)) + QStringLiteral(") ")
            + dates.formatDate(born);
        list.rows.push_back({caption, DaysToNextBirthday(born, today), born.day(), born.month()});
    }

    const int rows = int(list.rows.size());
    list.footer = QStringLiteral(" %1 : %2  ").arg(Lang("state", "Total")).arg(rows);
    // Grows by 16 for each row up to a limit of 400. With the default panel height of 204, three
    // rows give 48 + 204 + 60 = 312, and from nine rows on the limit applies.
    list.clientHeight = std::min(rows * 16 + calendarPanelHeight + 60, 400);
    list.contactColumn = Lang("contacts", "Contact info");
    list.daysColumn = Lang("datetime", "Days");
    list.header = QLatin1Char(' ') + Lang("contacts", "Birthdays") + QStringLiteral(" : ")
        + locale.monthName(month, QLocale::LongFormat).toLower() + QStringLiteral(" - ")
        + locale.monthName(nextMonth, QLocale::LongFormat).toLower();
    return list;
}

} // namespace zt
