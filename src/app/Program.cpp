#include "Program.h"

#include "Application.h"
#include "platform/FileSave.h"
#include "platform/QtPlatform.h"
#include "platform/SingleInstance.h"
#include "platform/Termination.h"

#include <QApplication>

namespace zt {

int RunProgram(int argc, char **argv)
{
    InstallTerminationSignals();
    IgnoreFileSizeSignal();
    ChooseQtPlatform();
    QApplication qapp(argc, argv);
    KeepQtChoicesToThisProcess();
    qapp.setQuitOnLastWindowClosed(false);

    SingleInstance instance(QStringLiteral("zentick-MyOwnMutex"));
    if (!instance.acquire())
        return 0; // another copy runs: leave silently

    TApplication app;
    return app.exec();
}

} // namespace zt
