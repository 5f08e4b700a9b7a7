#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zt {

// One program start: the program, its arguments as they are (no shell) and the folder to
// start in (empty: the program's own current folder).
struct ProgramStart {
    QString program;
    QStringList arguments;
    QString directory;
};

// Starts programs for the event actions.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Starts the program on its own. When `finished` is given it is called once, from the
    // event loop, after the started process has ended. The process ID goes to *pid when
    // known (-1 otherwise). False when the program could not be started.
    virtual bool start(const ProgramStart &start, std::function<void()> finished, qint64 *pid) = 0;
};

// Through QProcess. A watched program that is still running when this program ends keeps
// running.
class SystemProgramRunner final : public ProgramRunner {
public:
    bool start(const ProgramStart &start, std::function<void()> finished, qint64 *pid) override;
};

// The runner the program uses (not owned; nullptr restores the system one).
ProgramRunner &programRunner();
void setProgramRunner(ProgramRunner *runner);

} // namespace zt
