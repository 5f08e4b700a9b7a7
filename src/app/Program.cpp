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
#include "platform/FileSave.h"
#include "platform/SecretStore.h"
#include "platform/SingleInstance.h"
#include "platform/Termination.h"
#include "scheduler/MyEvents.h"
#include "scheduler/ReminderSlots.h"
#include "scheduler/Scheduler.h"
#include "scheduler/ui/ActionExecutor.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QSysInfo>

namespace zt {

namespace {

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

// A kill between writing a save's temporary file and renaming it leaves the temporary.
void RemoveLeftoversOfSaves(const TOptions &o)
{
    const QString files[] = {o.SettingsFile, o.EventsFile, o.StickersFile, o.NotesFile, o.ToDoFile,
        o.ContactsFile, o.PassFile, o.FormatFile, o.ProgramFolder + QStringLiteral("servers.dat")};
    for (const QString &file : files) {
        const QFileInfo info(file);
        if (!file.isEmpty())
            RemoveSaveLeftovers(info.absolutePath(), {info.fileName()});
    }
}

} // namespace

int RunProgram(int argc, char **argv)
{
    InstallTerminationSignals();
    IgnoreFileSizeSignal();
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
    RemoveLeftoversOfSaves(o);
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
        // exit(), not quit(): quit() first asks every window to close, and a to-do alarm
        // window refuses (it is kept for its next repeat), which would cancel the quit.
        OnTerminationSignal(&dm, [] { QCoreApplication::exit(0); });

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
