/*
 * Reads the start arguments, answers them on the console or passes a window request to the copy
 * that already runs, and opens the windows asked for inside that copy. ParseStartArguments()
 * yields a StartArguments value, whose help, version or error AnswerStartArguments() prints, while
 * AskRunningCopy() sends a window name through SendOpenRequest(). In the running copy
 * TRemoteWindows checks the name again, holds it until startupDone() and then opens it through the
 * hub from the message loop. One table of windows feeds the help, the argument check and the
 * request check, so the three accept the same names.
 */
#include "core/ui/RemoteCommands.h"

#include "core/ErrorReport.h"
#include "core/Version.h"
#include "core/ui/DataModule.h"
#include "core/ui/MenuCommands.h"
#include "core/ui/WindowHub.h"

#include <QAction>
#include <QDBusConnection>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace zt {

namespace {

const char kUsage[] = R"(usage: zentick [--open WINDOW]
       zentick --version | --help

Zentick, the desktop clock and reminder. Without arguments it starts the clock;
when the clock runs already, a second start ends at once and changes nothing.

  --open WINDOW  opens a window of the running clock. When the clock does not
                 run yet, it starts and opens the window once its start-up is
                 done. WINDOW is one of:)";

const char kTail[] = R"(  --version      prints the version
  --help         prints this text

Qt's own options (-display, -platform, -style, ...) are taken as well.

The running clock takes the requests on the session bus: the service
io.github.zentick.Zentick, object /io/github/zentick/Zentick, method Open(s).

Exit status:
  0  the clock ran and was closed, or the running clock opens the window
  1  the running clock cannot open that window, or it could not be reached;
     the reason goes to stderr
  2  wrong arguments; the message goes to stderr)";

struct WindowHelp {
    const char *name;
    const char *what;
};

// A row here makes a name valid for --open and lists it in the help, in this order. Whether the
// window can open is decided apart from that, by the hub having an entry of the same name.
const WindowHelp kWindows[] = {
    {WindowName::Events, "the events manager"},
    {WindowName::Calendar, "the to-do calendar"},
    {WindowName::Options, "the options window"},
    {WindowName::Stopwatch, "the stop watch"},
    {WindowName::DatesDifference, "the dates difference calculator"},
    {WindowName::Birthdays, "this month's and next month's birthdays"},
    {WindowName::About, "the program's name and version"},
};

QString namesText()
{
    return RemoteWindowNames().join(QStringLiteral(", "));
}

// A name from outside is repeated back only when it is short: a long one would be copied into
// every answer and message it appears in.
QString unknownWindowText(const QString &window)
{
    if (window.size() > kMaxWindowNameLength)
        return QStringLiteral("%1; the windows are: %2")
            .arg(QString::fromLatin1(kWindowNameTooLong), namesText());
    // Both values go into one arg() call, so a "%2" inside the name typed stays as typed and is
    // not replaced by the list.
    return QStringLiteral("there is no window \"%1\" to open; the windows are: %2").arg(window, namesText());
}

// Starts from a fresh value, so a window read earlier is dropped and an error never carries one.
StartArguments failure(const QString &error)
{
    StartArguments a;
    a.action = StartArguments::Error;
    a.error = error;
    return a;
}

// Checks the value of --open.
StartArguments withWindow(StartArguments a, const QString &window)
{
    // An empty name is refused below, so a filled one proves that --open came before, even with
    // the same window.
    if (!a.open.isEmpty())
        return failure(QStringLiteral("--open is given more than once"));
    if (window.isEmpty())
        return failure(QStringLiteral("--open wants a window, one of: %1").arg(namesText()));
    if (!RemoteWindowNames().contains(window))
        return failure(unknownWindowText(window));
    a.open = window;
    return a;
}

} // namespace

QStringList RemoteWindowNames()
{
    QStringList names;
    for (const WindowHelp &w : kWindows)
        names << QString::fromLatin1(w.name);
    return names;
}

// The first --help or --version ends the reading and what follows is not checked, but a wrong
// --open before it is reported instead. No arguments at all give Run with no window.
StartArguments ParseStartArguments(const QStringList &arguments, bool strict)
{
    const QString open = QStringLiteral("--open");
    const QString openIs = QStringLiteral("--open=");
    StartArguments a;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            a.action = StartArguments::Help;
            return a;
        }
        if (arg == QLatin1String("--version")) {
            a.action = StartArguments::Version;
            return a;
        }
        if (arg == open || arg.startsWith(openIs)) {
            // The separate form steps over its value, so "--open --help" takes "--help" as the
            // window name and refuses it. As the last argument it has no value: value() then gives
            // an empty string, which withWindow() refuses. In the joined form the seven characters
            // of "--open=" are cut off.
            const QString window = arg == open ? arguments.value(++i) : arg.mid(openIs.size());
            a = withWindow(a, window);
            if (a.action == StartArguments::Error)
                return a;
            continue;
        }
        if (strict && arg.size() > kMaxWindowNameLength)
            return failure(QStringLiteral("an unknown argument, too long to show (see --help)"));
        if (strict)
            return failure(QStringLiteral("unknown argument \"%1\" (see --help)").arg(arg));
    }
    return a;
}

QString StartHelpText()
{
    // The raw texts end without a line break, so it is added here and after the tail.
    QString text = QString::fromLatin1(kUsage) + QLatin1Char('\n');
    // Names are padded to ten characters to line up the descriptions; a longer name is not cut.
    for (const WindowHelp &w : kWindows)
        text += QStringLiteral("                   %1 %2\n")
                    .arg(QString::fromLatin1(w.name).leftJustified(10), QString::fromLatin1(w.what));
    return text + QString::fromLatin1(kTail) + QLatin1Char('\n');
}

QString StartVersionText()
{
    return QStringLiteral("zentick %1\n").arg(ProgramVersion());
}

RemoteOutcome SendOpenRequest(
    RemoteControl &remote, const QString &window, int attempts, const std::function<void()> &pause)
{
    // With no attempts allowed the loop is skipped and this value gives the answer that nobody
    // listens.
    RemoteReply reply {RemoteReply::NoListener, {}};
    for (int i = 0; i < attempts; ++i) {
        // The pause lies between two attempts, never before the first or after the last.
        if (i > 0)
            pause();
        reply = remote.open(window);
        // Only a missing listener is worth another try; every other status, Failed included, is
        // final.
        if (reply.status != RemoteReply::NoListener)
            break;
    }
    switch (reply.status) {
    case RemoteReply::Done:
        return {0, {}};
    case RemoteReply::NotAvailable:
        return {1, reply.text};
    // A name the running copy does not know counts as a wrong argument, hence 2 and not 1.
    case RemoteReply::Unknown:
        return {2, reply.text};
    case RemoteReply::NoListener:
        return {1,
            QStringLiteral("Zentick runs, but does not take requests on the session bus (%1); "
                           "it may have been started in another session")
                .arg(reply.text)};
    case RemoteReply::Failed:
        break;
    }
    return {1, QStringLiteral("cannot reach the running Zentick: %1").arg(reply.text)};
}

int AnswerStartArguments(const StartArguments &arguments)
{
    QString text;
    switch (arguments.action) {
    // Run prints nothing and gives 0 just as help does, so the caller has to look at the action to
    // tell them apart.
    case StartArguments::Run:
        return 0;
    case StartArguments::Help:
        text = StartHelpText();
        break;
    case StartArguments::Version:
        text = StartVersionText();
        break;
    case StartArguments::Error:
        std::fprintf(stderr, "zentick: %s\n", arguments.error.toLocal8Bit().constData());
        return 2;
    }
    // Standard output gets UTF-8, while the messages on stderr use the local encoding.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return 0;
}

int AskRunningCopy(const QString &window)
{
    // The running copy takes requests from its start actions on, about a second after it
    // started; a copy started just before this one is given a few seconds for that.
    constexpr int kAttempts = 25;
    // 25 attempts have 24 pauses between them, so the waiting adds up to 4.8 seconds at most,
    // besides the calls themselves.
    constexpr int kPauseMs = 200;
    DBusRemoteControl remote(QDBusConnection::sessionBus());
    const RemoteOutcome outcome
        = SendOpenRequest(remote, window, kAttempts, [] { QThread::msleep(kPauseMs); });
    if (!outcome.message.isEmpty())
        std::fprintf(stderr, "zentick: %s\n", outcome.message.toLocal8Bit().constData());
    return outcome.exitCode;
}

// The hub is kept by reference and must outlive this object.
TRemoteWindows::TRemoteWindows(TWindowHub &hub, QObject *parent)
    : QObject(parent)
    , m_hub(hub)
{
}

RemoteReply TRemoteWindows::request(const QString &window)
{
    if (!RemoteWindowNames().contains(window))
        return {RemoteReply::Unknown, unknownWindowText(window)};
    const bool available = m_hub.has(window);
    // Before the start-up is done even a window the hub lacks is kept, because startupDone() looks
    // again and the hub may have it by then. The answer below still tells how things stand now.
    if (!m_ready) {
        if (!m_waiting.contains(window))
            m_waiting << window;
    } else if (available) {
        openSoon(window);
    } else {
        ReportError(notAvailableText(window));
    }
    if (!available)
        return {RemoteReply::NotAvailable, notAvailableText(window)};
    return {RemoteReply::Done, {}};
}

void TRemoteWindows::startupDone()
{
    // Set before the loop, so a request arriving from here on is not put into the list already
    // taken. Emptying that list means a second call opens nothing twice.
    m_ready = true;
    const QStringList waiting = std::exchange(m_waiting, {});
    for (const QString &window : waiting) {
        if (m_hub.has(window))
            openSoon(window);
        else
            ReportError(notAvailableText(window));
    }
}

void TRemoteWindows::openSoon(const QString &window)
{
    // A flood of requests before the message loop comes round opens the window once.
    if (m_queued.contains(window))
        return;
    m_queued << window;
    // Bound to this object, so the call is dropped if the object goes first.
    QTimer::singleShot(0, this, [this, window] {
        // Taken off before the opening, so a request that comes while the window is being made is
        // queued anew and not swallowed.
        m_queued.removeOne(window);
        m_hub.open(window);
    });
}

QString TRemoteWindows::notAvailableText(const QString &window) const
{
    // The plain name stays when there is no data module or no menu item for it. The "&" that marks
    // a shortcut letter is removed from a copy of the item's text, so "&Options" reads "Options"
    // and the menu keeps its own.
    QString caption = window;
    if (const TDM *dm = DM()) {
        for (const auto &[action, name] : MenuWindows(*dm)) {
            if (window == QLatin1String(name))
                caption = action->text().remove(QLatin1Char('&'));
        }
    }
    return QStringLiteral("\"%1\" is not in this version of %2 yet.")
        .arg(caption, QString::fromLatin1(kProgramName));
}

} // namespace zt
