/*
 * Sets the system clock from a time server picked out of a text list of hosts, and reads and
 * writes that list. SynchronizeTime takes the line at the TimeHost index, keeps it in the string
 * behind TimeServerName and then asks the server twice through one TimeClient: the first answer is
 * for the notice, the second sets the clock. A bad index leaves by exception before the try block,
 * while network errors end as a notice.
 */
#include "timesync/TimeSync.h"

#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "platform/Error.h"
#include "platform/FileSave.h"
#include "timesync/TimeClient.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace zt {

namespace {

constexpr int kNoticeSeconds = 4;

// Qt's long time format carries the zone name; the notices show only the clock time.
QString withoutTimeZone(QString format)
{
    // The spaces around the zone letters go with them, so "HH:mm:ss tttt" becomes "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    return format.remove(zone).trimmed();
}

} // namespace

QString ServerListFile()
{
    return Options().ProgramFolder + QStringLiteral("servers.dat");
}

QStringList LoadServerList(const QString &path)
{
    // A list of host names: a few kilobytes.
    constexpr qint64 kMaxListBytes = 1024 * 1024;
    QByteArray bytes;
    if (!ReadDataFile(path, kMaxListBytes, &bytes))
        return {};
    QString text = QString::fromLocal8Bit(bytes);
    // CR LF must be folded before the lone CR, or each CR LF would turn into two line ends and add
    // an empty entry.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Splitting an empty text would give one empty host instead of no hosts.
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool SaveServerList(const QString &path, const QStringList &servers)
{
    QByteArray bytes;
    // The last line gets its CR LF too; LoadServerList takes one line end off again, so a saved
    // list loads with the same number of entries.
    for (const QString &line : servers)
        bytes += line.toLocal8Bit() + "\r\n";
    return SaveFile(path, bytes, nullptr, {.backup = true});
}

QString &TimeServerName()
{
    static QString name;
    return name;
}

QString NoticeDateTime(const QDateTime &moment)
{
    const QLocale locale = QLocale::system();
    const QDateTime local = moment.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + local.time().toString(withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

void SynchronizeTime()
{
    QString &host = TimeServerName();
    host.clear();
    const QString path = ServerListFile();
    if (!QFileInfo::exists(path)) {
        WriteLog(QStringLiteral("File servers.dat not found!"));
        return;
    }
    const QStringList servers = LoadServerList(path);
    const int index = Options().TimeHost;
    // A file that is present but empty or unreadable gives an empty list, so even index 0 throws
    // here.
    if (index < 0 || index >= servers.size())
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
    host = servers.at(index);
    if (host.isEmpty())
        return;

    const QString title = Lang("options", "Synchronize Time");
    try {
        TimeClient client;
        client.Host = host;
        ShowNotification(title, host, kNoticeSeconds);
        // TimeTOut is in seconds: 5 becomes 5000 ms. With 0 or less the client uses its default.
        client.Timeout = Options().TimeTOut * 1000;
        client.ReadTimeout = client.Timeout;
        client.Port = Options().TimePort;
        // A failed connection throws here and skips SyncTime, so the clock is not touched.
        const QDateTime first = client.DateTime();
        if (client.SyncTime()) {
            // The notice shows the first answer; when only the second came there is none.
            ShowNotification(title,
                host + QStringLiteral(" : Ok! ") + (first.isValid() ? NoticeDateTime(first) : QString()),
                kNoticeSeconds);
        } else {
            ShowNotification(title, host + QStringLiteral(" : Error ") + client.lastError(), kNoticeSeconds);
        }
        client.Disconnect();
    } catch (const Error &e) {
        ShowNotification(QStringLiteral("Error"), e.message(), kNoticeSeconds);
    }
}

} // namespace zt
