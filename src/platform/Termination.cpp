/*
 * Turns termination signals into a close on the main thread, with a detached watchdog that ends
 * the process if that takes too long. The signal handler writes one byte to each of two channels:
 * one wakes the message loop, the other the watchdog. g_closing tells the watchdog that the loop
 * has answered.
 */
#include "platform/Termination.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zt {

namespace {

using namespace std::chrono_literals;

// How long the main thread has to begin the close, and then to finish it.
constexpr auto kAnswerTime = 1000ms;
constexpr auto kCloseTime = 5000ms;

int g_loopPipe[2] = {-1, -1}; // read by the message loop
int g_watchPipe[2] = {-1, -1}; // read by the watchdog
std::atomic<bool> g_closing {false};

void onSignal(int)
{
    // The handler may interrupt code about to read errno, so write() must not leave its own value
    // there. Only async-signal-safe calls belong here.
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_loopPipe[1], &c, 1);
    n = ::write(g_watchPipe[1], &c, 1);
    errno = saved;
}

void watch()
{
    char c;
    while (::read(g_watchPipe[0], &c, 1) < 0 && errno == EINTR) { }
    // Both limits count from the signal: without an answer the end comes at about 1000 ms, with
    // one at about 6000 ms (1000 + 5000).
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        std::this_thread::sleep_for(50ms);
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= kAnswerTime + kCloseTime || (!g_closing && waited >= kAnswerTime))
            break;
    }
    static const char kText[] = "zentick: ended by a termination signal while busy\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kText, sizeof kText - 1);
    ::_exit(0);
}

} // namespace

void InstallTerminationSignals()
{
    if (g_loopPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_loopPipe) != 0
        || ::pipe2(g_watchPipe, O_CLOEXEC) != 0)
        return;
    // The channels and the watchdog are ready before the handlers go in, so the first signal
    // already finds both.
    std::thread(watch).detach();
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

void OnTerminationSignal(QObject *context, std::function<void()> close)
{
    if (g_loopPipe[0] < 0)
        return;
    auto *notifier = new QSocketNotifier(g_loopPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [close = std::move(close)] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_loopPipe[0], &c, 1);
        // Set before close() runs, so that the watchdog grants the longer time.
        g_closing = true;
        if (close)
            close();
    });
}

} // namespace zt
