// zentick-tool-full: every subcommand, and --help. zentick-tool (LightMain.cpp) runs the few that
// need QtCore only itself and hands the rest here, with its arguments unchanged.
#include "cli/Command.h"
#include "core/ErrorReport.h"
#include "core/Version.h"
#include "platform/FileSave.h"

#include <QGuiApplication>
#include <memory>

namespace {

// Stands in for a manual page, so it says everything a user of the tool needs.
const char kHelpHead[] = R"(usage: zentick-tool COMMAND [ARGUMENTS...]
       zentick-tool --version | --help

Reads the settings and data files of Zentick, the desktop clock and reminder,
and runs its scheduler, clock and calendar code from the command line. It never
changes a data file, never sets the clock and needs no display.

Commands:)";

const char kHelpTail[] = R"(
Moments are local times written "yyyy-mm-dd hh:nn:ss" ("2026-12-24 18:00:00").
Output is UTF-8 text, one record a line, fields separated by a tab.

Data folder:
  Commands with --dir read their file (config.ini, events.ini, todolist.ini,
  contacts.ini, the themes folder) from the folder DIR; a missing file counts
  as empty. Without --dir they read the data folder of the program: the
  folder of zentick-tool when it is writable (a portable copy), otherwise
  $XDG_DATA_HOME/zentick (~/.local/share/zentick). The shipped themes are
  looked for in themes/ beside zentick-tool and in the installed share
  folder.

Exit status:
  0  done
  1  passlist check found a damaged file
  2  an error: wrong arguments, a missing or unreadable file or folder, a time
     server that did not answer; the message goes to stderr as
     "zentick-tool: MESSAGE"

Environment:
  XDG_DATA_HOME    where the data folder is (see above)
  TZ               the time zone of every moment read and printed
  LC_ALL, LC_TIME, LANG
                   the locale: day and month names, the first day of the week
  QT_QPA_PLATFORM  the Qt platform of format, render and theme-gen; "offscreen"
                   unless set
  DBUS_SESSION_BUS_ADDRESS
                   the session bus, where settings asks the desktop keyring for
                   the mail password)";

// Descriptions are wrapped to fit a terminal of 80 columns.
constexpr qsizetype kHelpWidth = 79;

void printHelp()
{
    using namespace zt::cli;
    out(QString::fromLatin1(kHelpHead));
    for (const auto &[name, cmd] : commands()) {
        out(QStringLiteral("  ") + QString::fromLatin1(cmd.usage));
        QString line;
        for (const QString &word : QString::fromLatin1(cmd.help).split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > kHelpWidth) {
                out(line);
                line.clear();
            }
            line += (line.isEmpty() ? QStringLiteral("      ") : QStringLiteral(" ")) + word;
        }
        if (!line.isEmpty())
            out(line);
    }
    out(QString::fromLatin1(kHelpTail));
}
// What a load could not read goes to stderr, beside the output: a tool has no desktop notices.
class StderrErrors final : public zt::ErrorSink {
public:
    void report(const QString &, const QString &text, int) override { zt::cli::warn(text); }
};
} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(zt::cli::quietMessages);
    zt::IgnoreFileSizeSignal();
    using namespace zt::cli;
    // The command is known before any application exists, so only one that needs it pays for
    // a GUI application.
    const Command *command = argc > 1 ? findCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
    std::unique_ptr<QCoreApplication> app;
    if (command && command->needs == Needs::Gui) {
        // Fonts, palettes and images need a GUI application, but never a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    static StderrErrors errors;
    zt::setErrorSink(&errors);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp();
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out(QStringLiteral("zentick-tool ") + zt::ProgramVersion());
        return 0;
    }
    if (!command)
        return fail(QStringLiteral("unknown command '%1' (see --help)").arg(args.first()));
    return command->run(args.mid(1));
}
