#pragma once

#include "platform/RemoteControl.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace zt {

class TWindowHub;

// The windows that `zentick --open WINDOW` may name, in the order the help lists them.
QStringList RemoteWindowNames();

// What the program's command line asks for.
struct StartArguments {
    enum Action { Run, Help, Version, Error };
    Action action = Run;
    QString open; // the window to open, one of RemoteWindowNames(); empty for none
    QString error; // for Error: what is wrong, for stderr
};

// Reads the arguments that follow the program's name. Before Qt has taken its own options
// (-display, -platform, ...) read them with strict false, which passes over what it does not
// know; afterwards with strict true, which refuses every argument left over.
StartArguments ParseStartArguments(const QStringList &arguments, bool strict);

// The texts of --help and --version, for stdout.
QString StartHelpText();
QString StartVersionText();

// Prints the help, the version or the error of the arguments; the exit code (0, or 2 for an
// error).
int AnswerStartArguments(const StartArguments &arguments);

// What a start that found the program running tells its caller.
struct RemoteOutcome {
    int exitCode = 0;
    QString message; // for stderr; empty when there is nothing to say
};

// Asks the running copy to open the window. While nothing takes requests yet (the running copy
// is still starting), calls pause() and asks again, attempts times in all.
RemoteOutcome SendOpenRequest(
    RemoteControl &remote, const QString &window, int attempts, const std::function<void()> &pause);

// Asks the copy that runs in this session, over the session bus, to open the window, and tells
// on stderr what went wrong; the exit code of RemoteOutcome.
int AskRunningCopy(const QString &window);

// Opens the windows that the command line or a later start asks for in the running copy.
// Until the start-up is done, requests wait; after it they open from the message loop, never
// inside the request itself (the asker waits for its answer). Requests for a window that come
// before the loop opens it are one request; the hub raises a window that is open. A name the
// hub has no window for yet is answered, and told in a notice. A name longer than
// kMaxWindowNameLength is refused without being repeated back.
class TRemoteWindows final : public QObject {
    Q_OBJECT
public:
    // The notices name a window by its menu item while the data module exists, else by its name.
    explicit TRemoteWindows(TWindowHub &hub, QObject *parent = nullptr);

    RemoteReply request(const QString &window);
    // Opens what waited, and from now on what comes.
    void startupDone();
    bool isReady() const { return m_ready; }

private:
    void openSoon(const QString &window);
    QString notAvailableText(const QString &window) const;

    TWindowHub &m_hub;
    bool m_ready = false;
    QStringList m_waiting;
    // The windows whose opening waits for the message loop; at most one each.
    QStringList m_queued;
};

} // namespace zt
