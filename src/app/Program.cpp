#include "Program.h"

#include "Application.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/ui/RemoteCommands.h"
#include "platform/FileSave.h"
#include "platform/QtPlatform.h"
#include "platform/SingleInstance.h"
#include "platform/Termination.h"

#include <QApplication>
#include <cstdio>

namespace zt {

namespace {

// Said on stderr and in the log, before the settings are read: only where the log goes is.
void tellBeforeStart(const QString &text)
{
    std::fprintf(stderr, "zentick: %s\n", qPrintable(text));
    TOptions &o = Options();
    o.setProgramFolder(DataFolder());
    o.setDefaults();
    ReadSettingsFrom(o, IniFile(o.SettingsFile), QString::fromLatin1(kSettingsSection), nullptr);
    WriteLog(text);
}

} // namespace

int RunProgram(int argc, char **argv)
{
    // --help, --version and a wrong window are answered before anything needs a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const StartArguments early = ParseStartArguments(arguments, false);
        early.action != StartArguments::Run)
        return AnswerStartArguments(early);

    InstallTerminationSignals();
    IgnoreFileSizeSignal();
    ChooseQtPlatform();
    QApplication qapp(argc, argv);
    KeepQtChoicesToThisProcess();
    qapp.setQuitOnLastWindowClosed(false);
    // What Qt has not taken as its own option must be ours.
    const StartArguments args = ParseStartArguments(QCoreApplication::arguments().mid(1), true);
    if (args.action != StartArguments::Run)
        return AnswerStartArguments(args);

    SingleInstance instance(QStringLiteral("zentick-MyOwnMutex"), QString(), DataFolder());
    if (!instance.acquire()) {
        // Without the lock a second copy could start beside this one, both writing the files.
        if (!instance.error().isEmpty()) {
            tellBeforeStart(QStringLiteral("cannot start: %1").arg(instance.error()));
            return 1;
        }
        // Another copy runs: hand it the request, or say so and leave.
        if (!args.open.isEmpty())
            return AskRunningCopy(args.open);
        tellBeforeStart(instance.heldText());
        return 0;
    }

    TApplication app;
    if (!args.open.isEmpty())
        app.openWindow(args.open);
    return app.exec();
}

} // namespace zt
