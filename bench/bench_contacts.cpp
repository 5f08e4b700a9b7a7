// The contacts file at the size of a large address book: loading and saving 10,000 contacts,
// and the birthday text and list built from them.
#include "organiser/Contacts.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Sets the size of the sample and also the item count reported by the load and save benchmarks, so
// the rates stay right when it changes.
constexpr int kContacts = 10000;

// Contacts with the fields an address book usually holds, some with line breaks and marks.
void fill(zt::TMyContact &contacts)
{
    using namespace zt;
    for (int i = 0; i < kContacts; ++i) {
        TMyContactItem &c = contacts.Add();
        // RootID runs from 2 to 10001 without repeats, while ParentID cycles through 0 to 6; 0 and
        // 1 match no RootID made here.
        c.RootID = i + 2;
        c.ParentID = i % 7;
        c.LastName = QStringLiteral("Lastname%1").arg(i);
        c.FirstName = QStringLiteral("First");
        c.SecName = QStringLiteral("Second");
        c.Company = QStringLiteral("Company & Sons <Ltd>");
        c.City = QStringLiteral("Springfield");
        c.Street = QStringLiteral("Main Street");
        c.Building = QString::number(i % 300);
        c.Zip = QStringLiteral("12345");
        c.Email = QStringLiteral("person%1@example.org").arg(i);
        // Padded with zeros to four digits: contact 42 gets "+1 555 0042".
        c.Mobile = QStringLiteral("+1 555 %1").arg(i, 4, 10, QLatin1Char('0'));
        c.Birthday = i % 3 != 0;
        // The day stops at 28 so that the date is valid in each month, February included. Contact
        // 59 gets 4 December 1959: 59 % 50 = 9, 59 % 12 = 11, 59 % 28 = 3.
        c.BirthdayDate = EncodeDateTime(QDate(1950 + i % 50, 1 + i % 12, 1 + i % 28));
        c.BirthdayRemindADay = i % 2 == 0;
        c.Notes = QStringLiteral("Met at the conference; likes tea\r\nCall before #5 @ noon");
        c.Anniversary = EncodeDateTime(QDate(2000 + i % 20, 6, 1), QTime(15, 30, 0));
    }
}

// A saved sample file in a temporary directory. The directory is deleted with this object, so it
// must live as long as its path is used. dir has to stay declared before path, because members are
// initialised in that order and path is built from dir.
struct File {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("contacts.ini"));
    File()
    {
        zt::TMyContact contacts;
        fill(contacts);
        contacts.SaveToFile(path);
    }
};

void BM_ContactsLoad(benchmark::State &state)
{
    File file;
    for (auto _ : state) {
        // A new container per pass, so each load starts empty; building and destroying it is part
        // of the measured time.
        zt::TMyContact contacts;
        contacts.LoadFromFile(file.path);
        benchmark::DoNotOptimize(contacts.Count());
    }
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_ContactsLoad)->Unit(benchmark::kMillisecond);

void BM_ContactsSave(benchmark::State &state)
{
    // Creates the file beforehand, so each timed save replaces an existing one.
    File file;
    zt::TMyContact contacts;
    fill(contacts);
    for (auto _ : state)
        contacts.SaveToFile(file.path);
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_ContactsSave)->Unit(benchmark::kMillisecond);

void BM_BirthdayTextFromFile(benchmark::State &state)
{
    File file;
    // A fixed moment keeps the set of matching birthdays the same whenever the benchmark runs.
    // Being the last of May, it puts the next day in another month.
    const QDateTime now(QDate(2024, 5, 31), QTime(9, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(zt::BirthdayText(file.path, now));
}
BENCHMARK(BM_BirthdayTextFromFile)->Unit(benchmark::kMillisecond);

// What the start-up leaves on the user interface's thread once the file has been read beside it.
void BM_BirthdayReadingReported(benchmark::State &state)
{
    File file;
    const QDateTime now(QDate(2024, 5, 31), QTime(9, 0));
    // Read once, outside the loop: only the reporting is timed, again and again on the same
    // reading.
    const zt::BirthdayReading reading = zt::ReadBirthdayText(file.path, now);
    for (auto _ : state)
        benchmark::DoNotOptimize(zt::ReportBirthdayReading(reading));
}
BENCHMARK(BM_BirthdayReadingReported)->Unit(benchmark::kMicrosecond);

void BM_BirthdayList(benchmark::State &state)
{
    zt::TMyContact contacts;
    fill(contacts);
    // Late December, so birthdays early in January are near ones that fall in the following year.
    const QDateTime now(QDate(2024, 12, 20), QTime(9, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(zt::BuildBirthdayList(contacts, now).rows.size());
}
BENCHMARK(BM_BirthdayList)->Unit(benchmark::kMillisecond);

} // namespace
