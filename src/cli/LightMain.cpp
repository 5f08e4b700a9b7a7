// zentick-tool as it is started. It holds only the commands that need no more than QtCore and
// hands every other one, --help included, to ZT_TOOL_FULL beside it, which holds them all: a short
// command then loads neither Qt Gui nor D-Bus, the network or the crypto libraries.
#include "cli/Command.h"
#include "core/Version.h"
#include "platform/FileSave.h"

#include <QCoreApplication>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Replaces this process by the full tool with the same arguments; returns only when that failed.
int handOver(char **argv)
{
    std::string path = ZT_TOOL_FULL;
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string folder(self, size_t(n));
        path = folder.substr(0, folder.rfind('/') + 1) + path;
    }
    argv[0] = path.data();
    // Without /proc the full tool is looked for on the PATH.
    if (n > 0)
        ::execv(path.c_str(), argv);
    else
        ::execvp(path.c_str(), argv);
    const int error = errno;
    return zt::cli::fail(
        QStringLiteral("cannot run %1: %2")
            .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

int main(int argc, char **argv)
{
    using namespace zt::cli;
    const bool version = argc > 1 && std::strcmp(argv[1], "--version") == 0;
    const Command *command = argc > 1 ? findCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
    if (!version && !command)
        return handOver(argv);
    qInstallMessageHandler(quietMessages);
    zt::IgnoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    if (version) {
        out(QStringLiteral("zentick-tool ") + zt::ProgramVersion());
        return 0;
    }
    return command->run(QCoreApplication::arguments().mid(2));
}
