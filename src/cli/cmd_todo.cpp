// The to-do command: todo list.
#include "cli/Command.h"
#include "core/DataFolder.h"
#include "organiser/ToDo.h"
#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>

namespace zt::cli {
namespace {

const char kUsage[] = "usage: todo list [--dir DIR]";

// RemindMe decides first: without it the item has no alarm, whatever its RemindId says.
QString alarmOf(const TMyToDoItem &item)
{
    if (!item.RemindMe)
        return QStringLiteral("no alarm");
    // In milliseconds, with 0 for an alarm that does not repeat; 300000 / 60000 prints as 5 min,
    // and a remainder is dropped.
    const quint32 interval = RemindInterval(item.RemindId);
    return interval ? QStringLiteral("alarm, again every %1 min").arg(interval / 60000)
                    : QStringLiteral("alarm");
}

int todoList(QStringList args)
{
    QString dir;
    if (args.value(0) != QLatin1String("list"))
        return fail(QString::fromLatin1(kUsage));
    args.removeFirst();
    if (!takeOption(args, QStringLiteral("--dir"), &dir))
        dir = DataFolder();
    if (!args.isEmpty())
        return fail(QString::fromLatin1(kUsage));
    if (!QFileInfo(dir).isDir())
        return fail(QStringLiteral("no such folder: %1").arg(dir));
    // The loop is inside the try as well, so an Error from loading or from reading an item ends in
    // the same message.
    try {
        TMyToDoItems items;
        items.LoadFromFile(QDir(dir).filePath(QStringLiteral("todolist.ini"))); // missing: none
        // The index is printed as the position, counted from 0; done entries are listed too, so
        // positions have no gaps.
        for (int i = 0; i < items.Count(); ++i) {
            // The five texts go into a single arg call, which fills its markers in one pass: a
            // "%3" typed in a to-do text is printed as it stands.
            const TMyToDoItem &item = items.Items(i);
            out(QStringLiteral("%1\t%2 %3\t%4\t%5\t%6")
                    .arg(i)
                    .arg(item.day().toString(QStringLiteral("yyyy-MM-dd")),
                        item.alarmTime().toString(QStringLiteral("HH:mm:ss")), alarmOf(item),
                        item.Done ? QStringLiteral("done") : QStringLiteral("open"), oneLine(item.Text)));
        }
    } catch (const Error &e) {
        return fail(e.message());
    }
    return 0;
}

// printHelp splits this text at its spaces and wraps it anew, so the literals may break anywhere
// that keeps the space.
Registration todoCmd({"todo", "todo list [--dir DIR]", todoList,
    "One \"position<TAB>yyyy-mm-dd hh:nn:ss<TAB>alarm<TAB>done|open<TAB>text\" line per entry of "
    "todolist.ini; alarm is \"no alarm\", \"alarm\" or \"alarm, again every N min\"."});

} // namespace
} // namespace zt::cli
