#pragma once

#include "core/ui/RemoteCommands.h"
#include "core/ui/WindowHub.h"
#include "organiser/Contacts.h"
#include "platform/Launcher.h"
#include "platform/WindowManager.h"

#include <QThread>
#include <memory>

namespace zt {

class ErrorGathering;
class TOnDemandTelephony;
class SecretStore;
class TActionExecutor;
class TDM;
class TfrmMain;
class TScheduler;
class TToDoAlarms;
class TReminderWindows;
struct TOptionsHooks;

// The program's composition root: owns the platform services, the clock window, the data
// module with its timers and menu, the window hub, the scheduler and the to-do alarms, and
// hands each part what it needs. The collections and the settings stay program-wide.
class TApplication {
public:
    // The start-up after the single-instance check: settings, leftovers of saves, clock
    // window, data module, theme, language, interface, the events, stickers and to-do loads,
    // "Program started" and the timers, in this order. Needs the QApplication. The errors of
    // the start-up, up to the start actions, are shown in one notice.
    TApplication();
    // The records' windows go first, while the application still runs.
    ~TApplication();

    // Shows the clock and runs the message loop; the exit code.
    int exec();

    // Opens the named window once the start actions are done (at once when they are).
    void openWindow(const QString &name) { m_remoteWindows.request(name); }

    TWindowHub &windows() { return m_windows; }
    TDM &dataModule() { return *m_dm; }
    TfrmMain &clockWindow() { return *m_clock; }

private:
    void readSettings();
    void createShell();
    void addWindows();
    TOptionsHooks optionsHooks();
    void loadData();
    void createTelephoneLine();
    void readBirthdays();
    void finishStartActions();
    void listenForRequests();
    void watchSleep();

    std::unique_ptr<ErrorGathering> m_startupErrors;
    std::unique_ptr<SecretStore> m_secrets;
    SystemLauncher m_launcher;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<TfrmMain> m_clock;
    std::unique_ptr<TDM> m_dm;
    TWindowHub m_windows;
    TRemoteWindows m_remoteWindows {m_windows};
    // The later starts' requests to open a window, from the start actions on.
    std::unique_ptr<RemoteControl> m_remote;
    std::unique_ptr<TReminderWindows> m_reminders;
    std::unique_ptr<TActionExecutor> m_executor;
    std::unique_ptr<TScheduler> m_scheduler;
    std::unique_ptr<TToDoAlarms> m_toDoAlarms;
    // The telephone line the dial-up action and the event editor use, made on their first use.
    std::unique_ptr<TOnDemandTelephony> m_telephony;
    // The start-up's reading of the contacts file, beside the clock.
    std::unique_ptr<QThread> m_birthdayReader;
    BirthdayReading m_birthdays;
};

} // namespace zt
