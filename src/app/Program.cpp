#include "Program.h"

#include "clock/Theme.h"
#include "clock/ui/MainWindow.h"
#include "core/DataFolder.h"
#include "core/Language.h"
#include "core/LoadLanguage.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/ui/DataModule.h"
#include "core/ui/MenuCommands.h"
#include "info/CalendarInfo.h"
#include "info/ui/TavrelTooltip.h"
#include "organiser/Contacts.h"
#include "organiser/Stickers.h"
#include "organiser/ToDo.h"
#include "organiser/ui/Birthdays.h"
#include "organiser/ui/StickerWindow.h"
#include "organiser/ui/ToDoAlarms.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "platform/SingleInstance.h"
#include "scheduler/MyEvents.h"
#include "scheduler/ReminderSlots.h"
#include "scheduler/Scheduler.h"
#include "scheduler/ui/ActionExecutor.h"

#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QSysInfo>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zt {

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM (log-out, `kill`) and SIGINT end the message loop like "Close program", so the
// program still writes its closing line.
void quitOnTerminationSignals(QObject *parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        // exit(), not quit(): quit() first asks every window to close, and a to-do alarm
        // window refuses (it is kept for its next repeat), which would cancel the quit.
        QCoreApplication::exit(0);
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

void setBuiltInDefaults(TOptions &o)
{
    const QStringList version = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    o.OSMajor = version.value(0).toInt();
    o.OSMinor = version.value(1).toInt();
    o.TranslucentAvailable = true;
    o.setProgramFolder(DataFolder());
    o.setDefaults();
    o.ApplicationTitle = QStringLiteral("Zentick");
    o.StartMoment = clock().now();
    o.FirstTick = true;
}

} // namespace

int RunProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    SingleInstance instance(QStringLiteral("zentick-MyOwnMutex"));
    if (!instance.acquire())
        return 0; // another copy runs: leave silently

    TOptions &o = Options();
    setBuiltInDefaults(o);
    LibsecretStore secrets(o.ProgramFolder);
    SetSecretStore(&secrets);
    ReadSettings();
    QGuiApplication::setApplicationDisplayName(o.ApplicationTitle);

    int code = 0;
    {
        // The clock window first, then the data module; the window writes "Program closed"
        // when it goes.
        TfrmMain frmMain;
        TDM dm;
        frmMain.setDataModule(&dm);
        setNotifier(&dm.tray());
        if (QScreen *screen = QGuiApplication::primaryScreen())
            ReminderSlots().reset(screen->size());
        ConnectMenuCommands(dm);
        QObject::connect(dm.mnuBirthdays, &QAction::triggered, &dm, [] { ShowBirthdays(); });
        dm.mnuBirthdays->setEnabled(true);
        frmMain.tooltipFactory = [&dm](QWidget *) {
            auto *tip = new TfrmTavrelTooltip;
            // A click on the tooltip puts away the start-up summary window.
            QObject::connect(tip, &TfrmTavrelTooltip::clicked, &dm, [&dm] { dm.tmFreeInfoForm.start(); });
            return tip;
        };
        frmMain.tooltipPrepare = [](QWidget *w) {
            auto *tip = static_cast<TfrmTavrelTooltip *>(w);
            tip->info().setFootText(BuildFootText(TipsFilePath()));
            tip->prepare();
        };
        LoadTheme();
        LoadLanguage();
        ApplyTheme(frmMain.renderer());
        frmMain.ApplyInterfaceSettings();
        quitOnTerminationSignals(&dm);

        RunReported([&] { MyEvents().LoadFromFile(o.EventsFile); });
        TActionExecutor executor;
        TScheduler scheduler(MyEvents(), executor);
        dm.onEventsTick = [&] { scheduler.EventsTick(); };
        InstallStickerWindows();
        RunReported([&] { MyStickers().LoadFromFile(o.StickersFile); });
        RunReported([&] { MyToDoItems().LoadFromFile(o.ToDoFile); });
        TToDoAlarms toDoAlarms(MyToDoItems());
        toDoAlarms.fileName = o.ToDoFile;
        toDoAlarms.showTrayAlert = [&dm] { dm.ShowTrayAlert(); };
        dm.onToDoTick = [&] { toDoAlarms.Tick(); };
        dm.onStartActions = [&] {
            RunReported([&] { MyStickers().ShowAllStickers(); });
            RunReported([&] { toDoAlarms.ShowSummary(BirthdayText(o.ContactsFile, clock().now())); });
            scheduler.RunStartEvents();
        };

        WriteLog(Lang("strings", "Program started"));
        dm.StartTimers();
        frmMain.show();
        code = app.exec();
        // The records' windows go while the application still runs.
        MyStickers().Clear();
        MyToDoItems().Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setNotifier(nullptr);
    }
    SetSecretStore(nullptr);
    return code;
}

} // namespace zt
