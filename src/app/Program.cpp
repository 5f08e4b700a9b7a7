#include "Program.h"

#include "Application.h"
#include "core/ui/RemoteCommands.h"
#include "platform/FileSave.h"
#include "platform/QtPlatform.h"
#include "platform/SingleInstance.h"
#include "platform/Termination.h"

#include <QApplication>

namespace zt {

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

    SingleInstance instance(QStringLiteral("zentick-MyOwnMutex"));
    if (!instance.acquire()) // another copy runs: leave silently, or hand it the request
        return args.open.isEmpty() ? 0 : AskRunningCopy(args.open);

    TApplication app;
    if (!args.open.isEmpty())
        app.openWindow(args.open);
    return app.exec();
}

} // namespace zt
