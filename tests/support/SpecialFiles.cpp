/*
 * Runs work that might block or exhaust memory in a limited child process, and makes and drains
 * named pipes for tests.
 */
#include "support/SpecialFiles.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zt::test {

bool ReturnsPromptly(const std::function<bool()> &work, unsigned seconds)
{
    // fork copies unwritten stdio buffers, which both processes would then print.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::alarm(seconds);
#if !defined(__SANITIZE_ADDRESS__)
        // Reading /dev/zero without end would take all the machine's memory before the alarm.
        // (The address sanitiser reserves far more address space than this; the alarm alone
        // bounds it there.)
        rlimit memory {};
        // 4 << 30 bytes is 4 GiB; the cast comes first because the shift would overflow a 32-bit
        // int.
        memory.rlim_cur = memory.rlim_max = rlim_t(4) << 30;
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        const bool ok = work();
        // _exit skips the exit handlers inherited from the parent but also stdio's own flush, so
        // output is flushed by hand.
        std::fflush(nullptr);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (WIFSIGNALED(status))
        std::fprintf(stderr, "the work was ended by signal %d (SIGALRM: it did not return in %u s)\n",
            WTERMSIG(status), seconds);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MakeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Opening a pipe for reading normally waits for a writer; O_NONBLOCK makes it return at once.
FifoReader::FifoReader(const QString &path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
}

FifoReader::~FifoReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray FifoReader::bytes()
{
    QByteArray bytes;
    char buffer[4096];
    // Ends on 0, when no writer is left, or on -1, when the pipe is empty for now, so it never
    // waits for more.
    for (ssize_t n; m_fd >= 0 && (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    return bytes;
}

} // namespace zt::test
