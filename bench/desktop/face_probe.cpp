// Starts a program under an X server and measures it from outside: how long from exec until a
// window of more than one pixel is mapped, then its CPU time, context switches and threads
// while it sits idle. Prints one line of key=value pairs.
//   face_probe WARM_S IDLE_S -- PROGRAM ARGS...
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Running totals since each thread began, so a rate needs the difference between two readings.
// threads is the exception: it is the count at the moment of reading.
struct Usage {
    double runNs = 0;
    long switches = 0;
    long voluntary = 0;
    int threads = 0;
};

// Summed over the process's threads.
Usage usage(pid_t pid)
{
    Usage u;
    const std::string base = "/proc/" + std::to_string(pid) + "/task";
    // Linux lists one directory per thread here. If it cannot be opened, the result stays all
    // zeros.
    DIR *dir = opendir(base.c_str());
    if (!dir)
        return u;
    while (dirent *e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = base + '/' + e->d_name;
        std::ifstream sched(task + "/schedstat");
        double run = 0;
        // The first field of schedstat is the time spent on a CPU, in nanoseconds.
        if (sched >> run)
            u.runNs += run;
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line)) {
            long n = 0;
            // The pattern must match from the start of the line, so a "nonvoluntary" line fails
            // here and reaches the second test. The space in the format also matches the tab that
            // follows the colon in this file.
            if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %ld", &n) == 1) {
                u.switches += n;
                u.voluntary += n;
            } else if (std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %ld", &n) == 1) {
                u.switches += n;
            }
        }
        ++u.threads;
    }
    closedir(dir);
    return u;
}

bool bigAndMapped(xcb_connection_t *c, xcb_window_t w)
{
    // A window can vanish between its event and this query; the reply is then null, which is why
    // both are tested before use. The caller owns replies and must free them, and free accepts
    // null.
    auto *attr = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    auto *geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    // Viewable means that the window and all its ancestors are mapped. The size test leaves out
    // 1x1 helper windows.
    const bool ok
        = attr && geo && attr->map_state == XCB_MAP_STATE_VIEWABLE && geo->width > 1 && geo->height > 1;
    std::free(attr);
    std::free(geo);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: face_probe WARM_S IDLE_S -- PROGRAM ARGS...\n");
        return 2;
    }
    const double warm = std::atof(argv[1]), idle = std::atof(argv[2]);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "face_probe: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Asks for map and configure events of the root's direct children. It is selected and flushed
    // before the fork, so that the program's first window is not missed.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    // Taken before the fork, so the start time includes creating the process and loading the
    // program.
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[4], argv + 4);
        // Reached only if exec failed. _exit skips the exit handlers and stdio buffers copied from
        // the parent; 127 is the shell's code for a command not found.
        _exit(127);
    }
    // Stays -1 when no suitable window appears within 20 seconds, and is then printed as
    // start_ms=-1.0.
    double startMs = -1;
    std::set<xcb_window_t> mapped;
    pollfd pfd {xcb_get_file_descriptor(c), POLLIN, 0};
    while (startMs < 0 && Clock::now() - t0 < std::chrono::seconds(20)) {
        // Waits at most 50 ms, so the deadline is checked even when no events come.
        poll(&pfd, 1, 50);
        // Drains until nothing is left, because the replies awaited in bigAndMapped can pull
        // events into xcb's own queue, where poll on the socket would not see them.
        while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) {
            xcb_window_t w = 0;
            // The top bit only marks events sent by another client; clearing it lets them compare
            // equal to the plain type.
            const int type = ev->response_type & ~0x80;
            // Configure events count too: a window mapped at 1x1 and enlarged later qualifies only
            // at its resize.
            if (type == XCB_MAP_NOTIFY)
                w = reinterpret_cast<xcb_map_notify_event_t *>(ev)->window;
            else if (type == XCB_CONFIGURE_NOTIFY)
                w = reinterpret_cast<xcb_configure_notify_event_t *>(ev)->window;
            std::free(ev);
            if (w && startMs < 0 && bigAndMapped(c, w))
                startMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        }
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(warm));
    const Usage a = usage(pid);
    const auto ta = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idle));
    const Usage b = usage(pid);
    // The measured interval, not the requested one, since a sleep can overrun and would distort
    // the rates.
    const double s = std::chrono::duration<double>(Clock::now() - ta).count();
    // CPU time is summed over threads, so it can exceed 100%. For example, 5,000,000 ns over 10 s
    // is 0.005 / 10 * 100 = 0.05%. Wakeups are the voluntary switches, where a thread gave up the
    // CPU to wait.
    std::printf("start_ms=%.1f cpu_pct=%.4f cs_per_s=%.2f wakeups_per_s=%.2f threads=%d\n", startMs,
        (b.runNs - a.runNs) / 1e9 / s * 100, double(b.switches - a.switches) / s,
        double(b.voluntary - a.voluntary) / s, b.threads);
    kill(pid, SIGTERM);
    int status = 0;
    // Blocks until the program has ended, and reaps it so that no zombie is left.
    waitpid(pid, &status, 0);
    xcb_disconnect(c);
    return 0;
}
