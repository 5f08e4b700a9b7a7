/*
 * Carries out the action of an event the scheduler has found due. An active event raises the tray
 * alert, writes its log line, plays its own sounds and then goes through a switch on its action
 * index to one helper, which reads the event's numbered parameters by its own rules. Helpers
 * either log a failure and return or throw, and a throw ends in one handler that shows a notice,
 * so the scheduler's tick carries on. A started program that is waited for and a mail being sent
 * outlast the call: their callbacks hold a copy of the run mark, which keeps the event counted as
 * running.
 */
#include "scheduler/ui/ActionExecutor.h"

#include "core/Log.h"
#include "core/ReminderDisplay.h"
#include "platform/Error.h"
#include "platform/Launcher.h"
#include "platform/ProgramRunner.h"
#include "platform/SessionControl.h"
#include "platform/SoundPlayer.h"
#include "platform/Telephony.h"
#include "platform/WindowManager.h"
#include "scheduler/ActionParams.h"
#include "scheduler/MailAction.h"
#include "scheduler/MyEvent.h"
#include "scheduler/PurgeFolder.h"
#include "timesync/TimeSync.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace zt {

namespace {

// The values are matched against an event's EventActIndex, so their order matters: an entry put in
// the middle would give every later index another action.
enum Action {
    RunProgram = 0,
    EndProgram,
    ShowMessage,
    PlaySound,
    DialUp,
    ShutdownPC,
    PurgeDirectory,
    SendMail,
    OpenLink,
    SyncTime
};
static_assert(ShowMessage == kShowMessageAction);

// The lowest tone the PC speaker could sound.
constexpr int kLowestBeep = 19;

void noSoundOutput(const QString &what)
{
    WriteLog(QStringLiteral("No sound output: ") + what);
}

} // namespace

TActionExecutor::TActionExecutor(ReminderDisplay &display)
    : sendMail(&StartEventMail)
    , synchronizeTime(&SynchronizeTime)
    , m_display(display)
{
}

// Passes an empty run mark, so nobody is told when an action that outlasts the call has ended.
void TActionExecutor::ExecuteEvent(TMyEvent &event)
{
    StartEvent(event, ActionRun());
}

void TActionExecutor::StartEvent(TMyEvent &event, const ActionRun &run)
{
    // The scheduler clears Active on an event that is done after this run only once this call has
    // returned; clearing it earlier would make the run stop here.
    if (!event.Active)
        return;
    m_display.showTrayAlert();
    WriteLog(EventLogText(event));
    // Sounds and action share one try block, so an exception from a sound also skips the action.
    try {
        playSounds(event);
        runAction(event, run);
    } catch (const Error &e) {
        ShowNotification(QStringLiteral("Error"), e.message(), 4);
    } catch (const std::exception &e) {
        ShowNotification(QStringLiteral("Error"), QString::fromLocal8Bit(e.what()), 4);
    }
}

void TActionExecutor::playSounds(const TMyEvent &e)
{
    // The player is reached only when the tone and duration are in range; a frequency of 18 or a
    // duration of 0 is passed over without a log line.
    if (e.SpeakerBeep && e.SpeakerBeepFreq >= kLowestBeep && e.SpeakerBeepDur > 0
        && !soundPlayer().beep(e.SpeakerBeepFreq, e.SpeakerBeepDur))
        noSoundOutput(QStringLiteral("beep"));
    if (e.WindowsBeep && !soundPlayer().systemSound(e.WindowsBeepType))
        noSoundOutput(QStringLiteral("system sound %1").arg(e.WindowsBeepType));
    if (e.WindowsFile)
        playSoundFile(e.WindowsFilePath, true);
}

void TActionExecutor::playSoundFile(const QString &path, bool wait)
{
    const QString file = path.trimmed();
    // A missing file is logged rather than thrown, so an event whose own sound is gone still
    // performs its action.
    if (!QFileInfo(file).isFile()) {
        WriteLog(QStringLiteral("File %1 not found.").arg(file));
        return;
    }
    if (!soundPlayer().playFile(file, wait))
        noSoundOutput(file);
}

void TActionExecutor::runAction(TMyEvent &e, const ActionRun &run)
{
    switch (e.EventActIndex) {
    case RunProgram:
        runProgram(e, run);
        break;
    case EndProgram:
        endProgram(e.Param1);
        break;
    case ShowMessage:
        showMessage(e);
        break;
    case PlaySound:
        if (!e.Param1.isEmpty())
            playSoundFile(e.Param1, ParamInt(e.Param2, 0) != 0);
        break;
    case DialUp:
        telephony().dialUp(ParamInt(e.Param1, -1), e.Param2, ParamInt(e.Param3, 0) != 0);
        break;
    case ShutdownPC:
        shutDown(e);
        break;
    case PurgeDirectory:
        purge(e.Param1);
        break;
    case SendMail:
        // The event stays running until the send is over.
        sendMail(e, [run](const QString &error) {
            if (!error.isEmpty())
                ShowNotification(QStringLiteral("Error"), error, 4);
        });
        break;
    case OpenLink:
        openLink(e.Param1);
        break;
    case SyncTime:
        synchronizeTime();
        break;
    default:
        break;
    }
}

void TActionExecutor::runProgram(const TMyEvent &e, const ActionRun &run)
{
    const bool wait = ParamInt(e.Param5, 0) == 1;
    if (e.Param1.trimmed().isEmpty())
        return;

    const ProgramStart start = RunCommandFor(e.Param1, e.Param2, e.Param3);
    qint64 pid = -1;
    // Without waiting, the run mark is not kept by any callback, so the program may still be open
    // when the event falls due again.
    if (!wait) {
        if (!programRunner().start(start, {}, &pid))
            WriteLog(QStringLiteral("Cannot start ") + e.Param1);
        else
            applyOpenAs(pid, int(ParseOpenAs(e.Param4)));
        return;
    }

    // The scheduler stops until the program ends, but this returns at once: the program's end
    // starts the scheduler again and ends the event's run.
    const std::function<void(bool)> pause = pauseEvents;
    // Paused before the start, because a program that ends very quickly could otherwise resume the
    // scheduler first and leave it paused for good.
    if (pause)
        pause(true);
    bool handedOver = false;
    // The scheduler runs again however the start fails, an exception included.
    const auto restart = qScopeGuard([&] {
        if (!handedOver && pause)
            pause(false);
    });
    // Stays false if the start throws or fails, and the guard above then resumes the scheduler;
    // once true, resuming is left to the end callback alone.
    handedOver = programRunner().start(
        start,
        [pause, run] {
            if (pause)
                pause(false);
        },
        &pid);
    if (!handedOver) {
        WriteLog(QStringLiteral("Cannot start ") + e.Param1);
        return;
    }
    applyOpenAs(pid, int(ParseOpenAs(e.Param4)));
}

void TActionExecutor::applyOpenAs(qint64 pid, int openAs)
{
    const auto how = OpenAs(openAs);
    // A pid of 0 or less means no process is known to search for, such as the -1 the caller begins
    // with.
    if (pid <= 0 || (how != OpenAs::Minimized && how != OpenAs::Hidden))
        return;
    // The program's windows appear some time after its start: look for them a while.
    auto *poll = new QTimer(qApp);
    poll->setInterval(250);
    // With the default of 10000 ms and a look every 250 ms this gives 40 looks; a search time
    // under 250 ms still gives one.
    const int rounds = std::max(1, openAsSearchMs / poll->interval());
    auto left = std::make_shared<int>(rounds);
    // The timer belongs to the application and the lambda holds no pointer to this executor, so
    // the search can outlive it. The counter is shared to keep its value between looks.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, pid, left] {
        bool found = false;
        WindowManager &manager = windowManager();
        for (const TopLevelWindow &w : manager.topLevelWindows()) {
            if (w.pid == pid && !w.minimised) {
                manager.iconify(w.id);
                found = true;
            }
        }
        // The first look that finds a window ends the search, after iconifying all windows of the
        // process seen in that look; ones opened later are left as they are.
        if (found || --*left <= 0)
            poll->deleteLater();
    });
    poll->start();
}

void TActionExecutor::endProgram(const QString &title)
{
    if (title.trimmed().isEmpty())
        return;
    WindowManager &manager = windowManager();
    const QList<TopLevelWindow> found = FindWindowsByTitle(manager, title);
    // No matching window is not an error: the program may simply not be running. With several
    // matches only the first is closed.
    if (found.isEmpty())
        return;
    if (!manager.closeWindow(found.first().id))
        throw Error(QStringLiteral("Cannot close the window \"%1\"").arg(title));
}

void TActionExecutor::showMessage(const TMyEvent &e)
{
    try {
        m_display.showMessage({.eventId = e.ID(),
            .text = e.Param1,
            .closesItself = e.Param2 == QLatin1String("1"),
            .closeSeconds = MessageCloseSeconds(e.Param3),
            .font = e.Param4,
            .panelStyle = e.Param5});
    } catch (const Error &) {
        // The window names no event; say which one and which of its values.
        if (const auto error = MessageLookError(e.Param4, e.Param5))
            throw Error(QStringLiteral("\"%1\" %2: %3").arg(e.Name, QLatin1String(error->key), error->what));
        // The look values are not to blame, so the original error goes on unchanged.
        throw;
    }
}

void TActionExecutor::shutDown(const TMyEvent &e)
{
    static const char *const kKindNames[] = {"Lock computer", "Log off", "Reboot", "Shutdown"};
    const int kind = ParamInt(e.Param1, -1);
    // Also protects the name table below, which has entries for 0 to 3 only; a missing parameter
    // gives -1 and ends here.
    if (kind < 0 || kind > 3)
        return;
    if (!m_display.confirmShutdown(QString::fromLatin1(kKindNames[kind])))
        return;
    SessionControl &session = sessionControl();
    switch (kind) {
    case 0:
        session.lock();
        break;
    case 1:
        session.logOff();
        break;
    case 2:
        session.reboot();
        break;
    // Only kind 3 gets here, as the range check has turned away everything else.
    default:
        session.powerOff();
        break;
    }
}

void TActionExecutor::purge(const QString &param1)
{
    const QString path = param1.trimmed();
    // "0" and "*" count as no folder given, so nothing is deleted or logged for them.
    if (path.isEmpty() || path == QLatin1String("0") || path == QLatin1String("*"))
        return;
    // Asked before anything is deleted; a non-empty answer is the reason, which goes to the log
    // and not to a notice.
    const QString refusal = PurgeRefusal(path);
    if (!refusal.isEmpty())
        WriteLog(QStringLiteral("Purge refused: %1: %2").arg(path, refusal));
    else if (!PurgeFolder(path, true, false, false))
        WriteLog(QStringLiteral("Purge directory: not everything could be deleted in ") + path);
}

void TActionExecutor::openLink(const QString &param1)
{
    const QString address = param1.trimmed();
    if (address.isEmpty())
        return;
    // Accepts text as a user would type it, so an address without a scheme is completed before it
    // is opened.
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid() || !launcher().openUrl(url))
        throw Error(QStringLiteral("Cannot open %1").arg(address));
}

} // namespace zt
