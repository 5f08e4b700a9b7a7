// The birthdays command: the start-up summary's birthday text and the Birthdays list of a day.
#include "cli/Command.h"
#include "core/DataFolder.h"
#include "organiser/Contacts.h"
#include "platform/Clock.h"
#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>

namespace zt::cli {
namespace {

const char kUsage[] = "birthdays [--dir DIR] [--today yyyy-mm-dd]";

int birthdays(QStringList args)
{
    QString dir, todayText;
    if (!takeOption(args, QStringLiteral("--dir"), &dir))
        dir = DataFolder();
    // The day stands for "now" at noon, so ages are the completed years of that day.
    QDateTime now = clock().now();
    if (takeOption(args, QStringLiteral("--today"), &todayText)) {
        const QDate day = QDate::fromString(todayText, QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid())
            return fail(QStringLiteral("not a date of the form yyyy-mm-dd: %1").arg(todayText));
        now = QDateTime(day, QTime(12, 0));
    }
    if (!args.isEmpty())
        return fail(QStringLiteral("usage: %1").arg(QLatin1String(kUsage)));
    if (!QFileInfo(dir).isDir())
        return fail(QStringLiteral("no such folder: %1").arg(dir));

    TMyContact contacts;
    contacts.LoadFromFile(QDir(dir).filePath(QStringLiteral("contacts.ini"))); // missing: none
    // Every line of the text ends in a carriage return; the last piece of the split is empty.
    QStringList lines = BirthdayText(contacts, now).split(QLatin1Char('\r'));
    lines.removeLast();
    for (const QString &line : lines)
        out(line);
    out(QStringLiteral("--"));
    for (const TBirthdayRow &row : BuildBirthdayList(contacts, now).rows)
        out(row.caption + QLatin1Char('\t') + QString::number(row.days));
    return 0;
}

int guardedBirthdays(const QStringList &args)
{
    try {
        return birthdays(args);
    } catch (const Error &e) {
        return fail(e.message());
    }
}

Registration birthdaysCmd({"birthdays", kUsage, guardedBirthdays,
    "The birthday lines of the start-up summary for the day (today when --today is not given), a line "
    "\"--\", then one \"caption<TAB>days\" line per entry of the Birthdays list: this month's and next "
    "month's birthdays and the days until each. Reads contacts.ini; without it there are none."});

} // namespace
} // namespace zt::cli
