/*
 * Holds the table of subcommands and the helpers they share for reading arguments and printing.
 * Registration objects fill the table before main() runs, and findCommand() looks names up in it.
 * The take functions remove what they recognise from the argument list, so a command can treat
 * whatever is left over as a usage error.
 */
#include "cli/Command.h"

#include <cstdio>

namespace zt::cli {

namespace {
std::map<QString, Command> &registry()
{
    // Made on first use, because Registration objects in other source files may run before this
    // file's own statics would be ready.
    static std::map<QString, Command> commands;
    return commands;
}
} // namespace

Registration::Registration(Command command)
{
    // emplace() keeps the first command of a name; a later duplicate is dropped.
    registry().emplace(QString::fromLatin1(command.name), std::move(command));
}

const std::map<QString, Command> &commands()
{
    return registry();
}

const Command *findCommand(const QString &name)
{
    const auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtDebugMsg && !msg.startsWith(QLatin1String("QStandardPaths:")))
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

void warn(const QString &message)
{
    std::fprintf(stderr, "zentick-tool: %s\n", message.toLocal8Bit().constData());
}

int fail(const QString &message)
{
    warn(message);
    return 2;
}

void out(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

QString oneLine(QString text)
{
    // The pair goes first, so that "a\r\nb" becomes "a b" with one blank and not two.
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

bool takeOption(QStringList &args, const QString &name, QString *value)
{
    // Takes the first occurrence. A name at the very end has no value and stays in args, where the
    // caller's check for leftovers finds it.
    const qsizetype i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return false;
    *value = args.at(i + 1);
    args.remove(i, 2);
    return true;
}

bool takeFlag(QStringList &args, const QString &name)
{
    return args.removeOne(name);
}

bool parseMoment(const QString &text, QDateTime *moment)
{
    *moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return moment->isValid();
}

QString momentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool takeMoment(QStringList &args, QDateTime *moment, QString *error)
{
    QString at;
    if (!takeOption(args, QStringLiteral("--at"), &at))
        return true;
    QDateTime parsed;
    if (!parseMoment(at, &parsed)) {
        *error = QStringLiteral("--at wants \"yyyy-mm-dd hh:nn:ss\", not \"%1\"").arg(at);
        return false;
    }
    *moment = parsed;
    return true;
}

} // namespace zt::cli
