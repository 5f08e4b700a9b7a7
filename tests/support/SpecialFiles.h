#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace zt::test {

// Runs `work` in a child process that is killed after `seconds`: a call that would block for
// ever (on a FIFO, say) or read without end fails the test instead of hanging it or filling
// the memory. True when `work` returned true in time. `work` tells what went wrong on
// stderr; the child ends without running any destructor.
bool ReturnsPromptly(const std::function<bool()> &work, unsigned seconds = 10);

// Makes a FIFO (owner-only); false when it cannot.
bool MakeFifo(const QString &path);

// The reading end of a FIFO, open from the start: a writer's open does not wait, and what it
// writes (up to the pipe's size) is kept until bytes() takes it.
class FifoReader {
public:
    explicit FifoReader(const QString &path);
    ~FifoReader();
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;
    QByteArray bytes();

private:
    int m_fd = -1;
};

} // namespace zt::test
