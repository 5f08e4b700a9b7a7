#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zt {

SingleInstance::SingleInstance(const QString &name, const QString &lockDir)
{
    QString dir = lockDir;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString file = name + QStringLiteral(".lock");
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
        file = name + QStringLiteral("-%1.lock").arg(getuid());
    }
    m_path = QDir(dir).filePath(file);
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SingleInstance::acquire()
{
    if (m_fd >= 0)
        return true;
    // An advisory lock on the file, not the file's existence: the system drops it with the
    // process, so a crash leaves nothing stale, and nothing needs to reach the disk (a synced
    // lock file cost the start a disk flush).
    const QByteArray path = QFile::encodeName(m_path);
    int fd;
    do
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked < 0 && errno == EINTR);
    if (locked < 0) {
        ::close(fd);
        return false;
    }
    // The holder's id, for whoever looks; only informative, the lock itself holds.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.constData(), size_t(pid.size()));
    }
    m_fd = fd;
    return true;
}

} // namespace zt
