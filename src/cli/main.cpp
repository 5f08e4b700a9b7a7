#include "cli/Command.h"
#include "core/ErrorReport.h"
#include "platform/FileSave.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <map>

namespace zt::cli {

namespace {
std::map<QString, Command> &registry()
{
    static std::map<QString, Command> commands;
    return commands;
}
} // namespace

Registration::Registration(Command command)
{
    registry().emplace(QString::fromLatin1(command.name), std::move(command));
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
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

bool takeOption(QStringList &args, const QString &name, QString *value)
{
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

namespace {
// What a load could not read goes to stderr, beside the output: a tool has no desktop notices.
class StderrErrors final : public zt::ErrorSink {
public:
    void report(const QString &, const QString &text, int) override { zt::cli::warn(text); }
};

// The offscreen platform warns about a missing runtime folder; that is noise for scripts.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtDebugMsg && !msg.startsWith(QLatin1String("QStandardPaths:")))
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}
} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietMessages);
    zt::IgnoreFileSizeSignal();
    // Fonts, palettes and images need a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    static StderrErrors errors;
    zt::setErrorSink(&errors);
    QStringList args = app.arguments().mid(1);
    using namespace zt::cli;
    if (args.isEmpty() || args.first() == QLatin1String("--help")) {
        out(QStringLiteral("usage: zentick-tool --version | COMMAND ARGS..."));
        for (const auto &[name, cmd] : registry())
            out(QStringLiteral("  ") + QString::fromLatin1(cmd.usage));
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out(QStringLiteral("zentick-tool " ZT_VERSION));
        return 0;
    }
    const auto it = registry().find(args.first());
    if (it == registry().end())
        return fail(QStringLiteral("unknown command '%1' (see --help)").arg(args.first()));
    return it->second.run(args.mid(1));
}
