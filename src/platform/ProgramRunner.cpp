#include "platform/ProgramRunner.h"

#include <QList>
#include <QProcess>

namespace zt {

namespace {

// The processes being watched. They are never destroyed while they run: destroying a
// QProcess kills its process, and the user's program must outlive ours.
QList<QProcess *> &watched()
{
    static QList<QProcess *> list;
    return list;
}

} // namespace

bool SystemProgramRunner::start(const ProgramStart &start, std::function<void()> finished, qint64 *pid)
{
    if (pid)
        *pid = -1;
    if (!finished) {
        qint64 id = -1;
        const bool ok = QProcess::startDetached(start.program, start.arguments, start.directory, &id);
        if (pid && ok)
            *pid = id;
        return ok;
    }
    auto *process = new QProcess;
    process->setProgram(start.program);
    process->setArguments(start.arguments);
    process->setWorkingDirectory(start.directory);
    // The program's output is not ours to read; it goes where ours goes.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (pid)
        *pid = process->processId();
    watched() << process;
    QObject::connect(process, &QProcess::finished, process, [process, finished = std::move(finished)] {
        watched().removeOne(process);
        process->deleteLater();
        finished();
    });
    return true;
}

namespace {
SystemProgramRunner g_systemRunner;
ProgramRunner *g_runner = &g_systemRunner;
} // namespace

ProgramRunner &programRunner()
{
    return *g_runner;
}

void setProgramRunner(ProgramRunner *runner)
{
    g_runner = runner ? runner : &g_systemRunner;
}

} // namespace zt
