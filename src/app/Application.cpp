#include "Application.h"

#include "app/ui/BirthdaysWindow.h"
#include "app/ui/EventsFrame.h"
#include "app/ui/TaskWindow.h"
#include "clock/Theme.h"
#include "clock/ui/MainWindow.h"
#include "core/DataFolder.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/LoadLanguage.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/Version.h"
#include "core/ui/DataModule.h"
#include "core/ui/MenuCommands.h"
#include "info/CalendarInfo.h"
#include "info/ui/TavrelTooltip.h"
#include "options/ui/OptionsWindow.h"
#include "organiser/Contacts.h"
#include "organiser/Stickers.h"
#include "organiser/ToDo.h"
#include "organiser/ui/StickerDetails.h"
#include "organiser/ui/StickerWindow.h"
#include "organiser/ui/ToDoAlarms.h"
#include "organiser/ui/ToDoCalendarWindow.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileSave.h"
#include "platform/SecretStore.h"
#include "platform/SleepWatch.h"
#include "platform/Telephony.h"
#include "platform/Termination.h"
#include "platform/WindowManager.h"
#include "scheduler/MyEvents.h"
#include "scheduler/ReminderSlots.h"
#include "scheduler/Scheduler.h"
#include "scheduler/ui/ActionExecutor.h"
#include "scheduler/ui/EventDetails.h"
#include "scheduler/ui/ListWindow.h"
#include "scheduler/ui/ReminderWindows.h"
#include "telephony/ui/OnDemandTelephony.h"
#include "timesync/TimeSync.h"
#include "tools/ui/DatesDiffWindow.h"
#include "tools/ui/StopWatchWindow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QPointer>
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
    o.ApplicationTitle = QString::fromLatin1(kProgramName);
    o.StartMoment = clock().now();
    o.FirstTick = true;
}

// The user's data files, each in the data folder.
QStringList DataFiles(const TOptions &o)
{
    return {o.SettingsFile, o.EventsFile, o.StickersFile, o.NotesFile, o.ToDoFile, o.ContactsFile, o.PassFile,
        o.FormatFile, ServerListFile()};
}

// A kill between writing a save's temporary file and renaming it leaves the temporary.
void RemoveLeftoversOfSaves(const TOptions &o)
{
    for (const QString &file : DataFiles(o)) {
        const QFileInfo info(file);
        if (!file.isEmpty())
            RemoveSaveLeftovers(info.absolutePath(), {info.fileName()});
    }
}

// The data folder exists before the first log line, and holds what a copy of the program
// left beside itself before the data moved.
DataFolderReport PrepareData(const TOptions &o)
{
    QStringList names;
    for (const QString &file : DataFiles(o))
        names << QFileInfo(file).fileName();
    return PrepareDataFolder(o.ProgramFolder, QCoreApplication::applicationDirPath(), names);
}

} // namespace

TApplication::TApplication()
    : m_startupErrors(std::make_unique<ErrorGathering>())
{
    readSettings();
    createShell();
    LoadTheme();
    LoadLanguage();
    ApplyTheme(m_clock->renderer());
    m_clock->ApplyInterfaceSettings();
    // exit(), not quit(): quit() first asks every window to close, and a to-do alarm
    // window refuses (it is kept for its next repeat), which would cancel the quit.
    OnTerminationSignal(m_dm.get(), [] { QCoreApplication::exit(0); });
    createTelephoneLine();
    loadData();
    WriteLog(Lang("strings", "Program started"));
    m_dm->StartTimers();
}

TApplication::~TApplication()
{
    m_remote.reset();
    // The windows of the menu save what they save on closing while all they use is there.
    m_windows.closeAll();
    if (m_birthdayReader)
        m_birthdayReader->wait();
    // The records' windows go while the application still runs.
    MyStickers().Clear();
    MyToDoItems().Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setNotifier(nullptr);
    m_toDoAlarms.reset();
    setTelephony(nullptr);
    m_telephony.reset();
    m_scheduler.reset();
    SaveLastTick(); // so the next start knows from when reminders may have been missed
    m_executor.reset();
    m_reminders.reset();
    m_dm.reset();
    // The clock window writes "Program closed" when it goes.
    m_clock.reset();
    setWindowManager(nullptr);
    setLauncher(nullptr);
    SetSecretStore(nullptr);
}

int TApplication::exec()
{
    m_clock->show();
    return QApplication::exec();
}

void TApplication::readSettings()
{
    TOptions &o = Options();
    setBuiltInDefaults(o);
    const DataFolderReport data = PrepareData(o);
    m_secrets = std::make_unique<LibsecretStore>(o.ProgramFolder);
    SetSecretStore(m_secrets.get());
    ReadSettings(QString::fromLatin1(kSettingsSection), KeyringLookup::Later);
    RemoveLeftoversOfSaves(o);
    if (!data.ok)
        ShowNotification(QStringLiteral("Error write file :"), data.lines.join(QLatin1Char(' ')), 10);
    else
        for (const QString &line : data.lines)
            WriteLog(line);
    QGuiApplication::setApplicationDisplayName(o.ApplicationTitle);
}

// The clock window first, then the data module with the menu and the tray.
void TApplication::createShell()
{
    m_clock = std::make_unique<TfrmMain>();
    m_dm = std::make_unique<TDM>();
    m_clock->setDataModule(m_dm.get());
    setNotifier(&m_dm->tray());
    // The session bus behind the tray icon can take a while to answer: the face comes first.
    m_dm->tray().setDeferred(true);
    QObject::connect(
        m_clock.get(), &TfrmMain::faceShown, m_dm.get(), [this] { m_dm->tray().setDeferred(false); });
    setLauncher(&m_launcher);
    m_windowManager = CreateX11WindowManager();
    setWindowManager(m_windowManager.get());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        ReminderSlots().reset(screen->size());
    // Before the windows: the Birthdays list shows through the reminders' list window.
    m_reminders = std::make_unique<TReminderWindows>();
    addWindows();
    ConnectMenuCommands(*m_dm, m_windows, m_launcher, *m_windowManager);

    TDM *dm = m_dm.get();
    m_clock->tooltipFactory = [dm](QWidget *) {
        auto *tip = new TfrmTavrelTooltip;
        // A click on the tooltip puts away the start-up summary window.
        QObject::connect(tip, &TfrmTavrelTooltip::clicked, dm, [dm] { dm->tmFreeInfoForm.start(); });
        return tip;
    };
    m_clock->tooltipPrepare = [](QWidget *w) {
        auto *tip = static_cast<TfrmTavrelTooltip *>(w);
        tip->info().setFootText(BuildFootText(TipsFilePath()));
        tip->prepare();
    };
}

// The one table of single-instance windows; the menu enables the items found here.
void TApplication::addWindows()
{
    m_windows.add(QString::fromLatin1(WindowName::About), [] { return CreateAboutWindow(); });
    AddEventsManager(m_windows, [](TfrmTask &manager) { manager.frame1->editEvent = RunEventEditor; });
    AddBirthdaysWindow(m_windows, *m_reminders);
    // The to-do calendar; what an alarm window changes ("Done", "Snooze") shows in its list at once.
    m_windows.add(QString::fromLatin1(WindowName::Calendar), [this] {
        auto *window = new TfrmTavrelCalendar;
        if (m_toDoAlarms)
            QObject::connect(
                m_toDoAlarms.get(), &TToDoAlarms::toDoChanged, window->frame5, &TfrmFrame5::RefreshToDoList);
        return window;
    });
    // The tools: each opening is a new window.
    m_windows.add(QString::fromLatin1(WindowName::Stopwatch), [] { return new TfrmTavrelStopWatch; });
    m_windows.add(QString::fromLatin1(WindowName::DatesDifference), [] { return new TfrmTavrelDatesDiff; });
    m_windows.add(
        QString::fromLatin1(WindowName::Options), [this] { return new TfrmOptions(optionsHooks()); });
}

// The options window changes the running clock only through these.
TOptionsHooks TApplication::optionsHooks()
{
    TfrmMain *clock = m_clock.get();
    TOptionsHooks hooks;
    hooks.applySettings = [clock] {
        LoadTheme();
        ApplyTheme(clock->renderer());
        clock->ApplyInterfaceSettings();
    };
    hooks.keepClockOnDesktop = [clock] { TfrmMain::KeepInScreen(clock); };
    hooks.reloadLanguage = [] { LoadLanguage(); };
    hooks.applyTheme = [clock] { ApplyTheme(clock->renderer()); };
    return hooks;
}

void TApplication::loadData()
{
    TOptions &o = Options();
    RunReported([&] { MyEvents().LoadFromFile(o.EventsFile); });
    TDM *dm = m_dm.get();
    m_reminders->trayAlert = [dm] { dm->ShowTrayAlert(); };
    m_reminders->trayIcon = [dm] {
        const TrayIcon &tray = dm->tray();
        const bool known = tray.iconIndex() >= 0 && tray.iconIndex() < tray.iconList().size();
        return known ? tray.iconList().at(tray.iconIndex()).pixmap(32, 32) : QPixmap();
    };
    m_reminders->summaryFreeTimer = &dm->tmFreeInfoForm;
    m_executor = std::make_unique<TActionExecutor>(*m_reminders);
    // Kept by a run that waits for its program, which may end after the data module is gone.
    m_executor->pauseEvents = [dm = QPointer<TDM>(dm)](bool paused) {
        if (dm)
            paused ? dm->tmEvents.stop() : dm->tmEvents.start();
    };
    m_scheduler = std::make_unique<TScheduler>(MyEvents(), *m_executor);
    m_dm->onEventsTick = [this] { m_scheduler->EventsTick(); };
    m_scheduler->setKeepLastTick([](const QDateTime &) { SaveLastTick(); });
    m_scheduler->setOpenEvents([this] { m_windows.open(QString::fromLatin1(WindowName::Events)); });
    InstallStickerWindows();
    InstallStickerEditor();
    RunReported([&] { MyStickers().LoadFromFile(o.StickersFile); });
    RunReported([&] { MyToDoItems().LoadFromFile(o.ToDoFile); });
    m_toDoAlarms = std::make_unique<TToDoAlarms>(MyToDoItems(), *m_reminders);
    m_toDoAlarms->fileName = o.ToDoFile;
    m_dm->onToDoTick = [this] { m_toDoAlarms->Tick(); };
    m_dm->onStartActions = [this] {
        RunReported([&] { MyStickers().ShowAllStickers(); });
        listenForRequests();
        watchSleep();
        readBirthdays();
    };
}

void TApplication::createTelephoneLine()
{
    m_telephony = std::make_unique<TOnDemandTelephony>(Options().SettingsFile);
    setTelephony(m_telephony.get());
}

void TApplication::readBirthdays()
{
    // A large address book takes a while to read: it is read beside the clock, which keeps
    // ticking, and the summary, the start-up's errors and the start events follow once it is.
    const QString path = Options().ContactsFile;
    const QDateTime now = clock().now();
    if (m_birthdayReader)
        m_birthdayReader->wait();
    m_birthdayReader.reset(QThread::create([this, path, now] { m_birthdays = ReadBirthdayText(path, now); }));
    QObject::connect(
        m_birthdayReader.get(), &QThread::finished, m_dm.get(), [this] { finishStartActions(); });
    m_birthdayReader->start();
}

void TApplication::finishStartActions()
{
    RunReported([&] { m_toDoAlarms->ShowSummary(ReportBirthdayReading(m_birthdays)); });
    m_startupErrors->finish();
    m_scheduler->RunStartEvents();
    m_remoteWindows.startupDone();
}

// After the face is shown, as the other bus connections: the tick looks at what fell due
// during a sleep as soon as the computer is awake, not up to a second later.
void TApplication::watchSleep()
{
    SleepWatcher &watcher = sleepWatcher();
    QObject::connect(&watcher, &SleepWatcher::sleeping, m_dm.get(), [this] { m_scheduler->noteSleep(); });
    QObject::connect(&watcher, &SleepWatcher::resumed, m_dm.get(), [this] {
        if (m_dm->tmEvents.isActive()) // not while an action holds the tick back
            m_dm->tmEvents.start(0);
    });
}

// After the face is shown: connecting to the session bus takes a while.
void TApplication::listenForRequests()
{
    if (m_remote)
        return;
    m_remote = std::make_unique<DBusRemoteControl>(QDBusConnection::sessionBus());
    QString why;
    if (!m_remote->listen([this](const QString &window) { return m_remoteWindows.request(window); }, &why))
        WriteLog(QStringLiteral("zentick --open cannot reach this copy: %1").arg(why));
}

} // namespace zt
