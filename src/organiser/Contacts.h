#pragma once

#include "core/Collection.h"
#include "core/DateTimeValue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zt {

class LoadErrors;
class TMyCategory;

// An address-book record. Fields are in the order their keys are written.
struct TMyContactItem {
    int RootID = 0; // stored only
    int ParentID = 0; // ID of the category
    bool Deleted = false;
    QString LastName, FirstName, SecName, Company, Profession, JobTitle;
    QString Country, State, City, Street, Building, Flat, Zip; // home address
    QString WebPage, Email, ICQ, WorkTel, HomeTel, Mobile, Fax, Pager;
    bool Birthday = false; // the birthday is known
    TDateTime BirthdayDate = 0;
    bool BirthdayRemindADay = false;
    bool BirthdayRemindAWeek = false; // stored only
    QString Notes, Photo, NickName, Salutation, Suffix, HusbandWife;
    TDateTime Anniversary = 0;
    QString Office, Chief, Assistent;
    QString BCountry, BState, BCity, BStreet, BBuilding, BFlat, BZip; // business address
    QString Gender, Children;
};

// The contacts of contacts.ini (sections "ContactConfig" and "Contact<p>"). The category
// sections of the same file are left as they are.
class TMyContact : public TCollection<TMyContactItem> {
public:
    // Replaces the collection with the file's contacts (a missing file gives none). Dates
    // that cannot be read load as the current moment. An unreadable file throws zt::Error
    // and leaves the collection as it was.
    void LoadFromFile(const QString &path);
    // The same, safe on any thread: dates that cannot be read load as `now`, and the values
    // that cannot be read are added to `errors` instead of being reported.
    void LoadFromFile(const QString &path, const QDateTime &now, LoadErrors *errors);
    // Writes every contact, atomically; throws zt::Error "Unable to write to <path>".
    void SaveToFile(const QString &path) const;
    // The same, with each contact's category written as the place that category has in the
    // categories: that is the ID it gets when the file is read again, also after a category
    // before it was removed. A category no longer there leaves the number as it was.
    void SaveToFile(const QString &path, const TMyCategory &categories) const;

    // The RootID of a contact made now: two more than the largest in use (at least 1).
    int NextRootID() const;
    // Marks deleted every contact of the category; the next save drops them.
    void DeleteCategoryContacts(int categoryId);

private:
    void save(const QString &path, const std::function<int(int)> &parentInFile) const;
};

// Writes the contacts, then the categories, into the one file they share (contacts.ini), the
// contacts' categories by their places; throws zt::Error "Unable to write to <path>".
void SaveContactsFile(const QString &path, const TMyContact &contacts, const TMyCategory &categories);

// The age: the years completed by the calendar between the birthday and the moment's day. A
// birthday on 29 February completes on 1 March in common years. A birthday after the moment
// counts the completed years the other way.
int ContactAge(TDateTime birthday, const QDateTime &now);

// The next birthday: this year's when it is today or later, else next year's. 29 February
// falls on 1 March in common years, the day a 29 February birthday completes a year.
QDate NextBirthday(const QDate &birthday, const QDate &today);
// The whole calendar days from today to the next birthday, 0 on the birthday itself. The
// contact editor, the Birthdays list and the tool all count with this one rule, whatever the
// time of day.
int DaysToNextBirthday(const QDate &birthday, const QDate &today);
// A day count as shown: "today" for 0, else the number.
QString BirthdayDaysText(int days);

// A contact's anniversary that was never given holds this value; the file writes it as the
// date it stands for (30 December 1899), so the file keeps its form.
inline constexpr TDateTime kNoAnniversary = 0;
bool HasAnniversary(TDateTime anniversary);

// A zodiac sign: its place (also its picture), the range shown for it and its name's key in the
// language section "zodiac".
struct TZodiacSign {
    int picture;
    int fromDay, fromMonth, toDay, toMonth;
    const char *key;
};
// The sign of a birthday's day and month (29 February is Pisces).
const TZodiacSign &ZodiacSign(const QDate &birthday);
// "Name (d mmm - d mmm) " with the locale's short month names.
QString ZodiacText(const TZodiacSign &sign);

// Whether a contact's birthday is announced on that day: the day before it, the last day of
// the month before for a birthday on the 1st, and 28 February for 29 February every year.
bool BirthdayIsTomorrow(const QDate &birthday, const QDate &today);

// The start-up summary's birthday lines for contacts announced today (see BirthdayIsTomorrow)
// with a known birthday and the day-before reminder on, each
// "dd mmm (age) : First Sec Last " and a carriage return. Empty when nobody is announced or
// the file is missing; an unreadable file is reported as a notice and gives no text.
QString BirthdayText(const QString &contactsPath, const QDateTime &now);
QString BirthdayText(const TMyContact &contacts, const QDateTime &now);

// The same text read without a word to the user, so that a large file can be read on a thread
// of its own: what would be reported is kept for ReportBirthdayReading, on the user
// interface's thread, to tell.
struct BirthdayReading {
    QString text;
    QStringList errors; // the values that cannot be read
    QString failure; // why the file cannot be read at all
};
BirthdayReading ReadBirthdayText(const QString &contactsPath, const QDateTime &now);
// Tells what the reading met as BirthdayText does; the text (none when the file failed).
QString ReportBirthdayReading(const BirthdayReading &reading);

// What the Birthdays list window shows for a day.
struct TBirthdayRow {
    QString caption; // "Last Sec First (age) <short date>"
    int days; // from today to the next occurrence (DaysToNextBirthday)
    int day, month; // marked on both calendars
};
struct TBirthdayList {
    std::vector<TBirthdayRow> rows;
    QString header, footer;
    QString contactColumn, daysColumn;
    int clientHeight = 0;
};

// The height of the list window's calendar row: a calendar of nine 22-pixel rows with its
// frame, as the list window shows it.
inline constexpr int kBirthdayCalendarPanelHeight = 9 * 22 + 6;

// Contacts with a known birthday later this month (today included) or any day next month
// (January when it is December), in collection order, each with its DaysToNextBirthday.
TBirthdayList BuildBirthdayList(
    const TMyContact &contacts, const QDateTime &now, int calendarPanelHeight = kBirthdayCalendarPanelHeight);

} // namespace zt
