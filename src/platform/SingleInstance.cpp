/*
 * Keeps a second copy from running by holding an flock() on a file. The constructor only chooses
 * the path, going through the candidate folders until one passes IsOwnFolder(); acquire() opens
 * and locks the file and writes the process id into it. The open descriptor is the lock, so it
 * stays in m_fd until the destructor. A copy that fails to get the lock can read the id back
 * through holder() and heldText().
 */
#include "platform/SingleInstance.h"

#include "platform/FileSave.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zt {

namespace {

QString lockFolder(const QString &fallbackDir, QString *error)
{
    QStringList refused;
    const auto usable = [&](const QString &folder, bool make) {
        // An unset or relative folder is passed over without a reason in the error text.
        if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
            return false;
        QString why;
        // Ownership is checked after making the folder, so one that existed already has to pass as
        // well.
        if ((!make || MakeFolder(folder, &why)) && IsOwnFolder(folder, &why))
            return true;
        refused << QStringLiteral("%1: %2").arg(folder, why);
        return false;
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (usable(runtime, false))
        return runtime;
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // An unset variable gives an empty string, which is not absolute either, so it also ends up at
    // ~/.cache.
    if (!QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    if (const QString own = cache + QStringLiteral("/zentick"); usable(own, true))
        return own;
    if (usable(fallbackDir, true))
        return fallbackDir;
    *error = QStringLiteral("no folder of this user's for the lock (%1)")
                 .arg(refused.join(QStringLiteral("; ")));
    return {};
}

} // namespace

bool IsOwnFolder(const QString &folder, QString *why)
{
    struct stat st { };
    const auto failed = [&](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    // stat() follows symbolic links, so the checks below judge the folder a link points to.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode))
        return failed(QStringLiteral("not a folder"));
    if (st.st_uid != ::geteuid())
        return failed(QStringLiteral("owned by another user"));
    // Mode 0755 passes, since others may only read; 0775 is refused for its group write bit.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return failed(QStringLiteral("others may write to it"));
    return true;
}

SingleInstance::SingleInstance(const QString &name, const QString &lockDir, const QString &fallbackDir)
{
    const QString dir = lockDir.isEmpty() ? lockFolder(fallbackDir, &m_error) : lockDir;
    if (!dir.isEmpty())
        m_path = QDir(dir).filePath(name + QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SingleInstance::acquire()
{
    // A second open would get its own lock state, and its flock() would conflict with the one
    // already held here.
    if (m_fd >= 0)
        return true;
    if (m_path.isEmpty())
        return false; // m_error tells why
    // Cleared only after the path check, so the constructor's reason for finding no folder
    // survives.
    m_error.clear();
    // An advisory lock on the file, not the file's existence: the system drops it with the
    // process, so a crash leaves nothing stale, and nothing needs to reach the disk (a synced
    // lock file cost the start a disk flush).
    const QByteArray path = QFile::encodeName(m_path);
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock after this process ends.
    int fd;
    do
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_error = QStringLiteral("cannot open the lock %1: %2")
                      .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked < 0 && errno == EINTR);
    if (locked < 0) {
        // EWOULDBLOCK means another holder; error() then stays empty, which tells this case from a
        // real failure.
        if (errno != EWOULDBLOCK)
            m_error = QStringLiteral("cannot lock %1: %2")
                          .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return false;
    }
    // The holder's id, for whoever looks; only informative, the lock itself holds.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    // Emptied only once the lock is held, so a copy that loses does not wipe the holder's id.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.constData(), size_t(pid.size()));
    }
    m_fd = fd;
    return true;
}

qint64 SingleInstance::holder() const
{
    QByteArray text;
    if (m_path.isEmpty() || !ReadDataFile(m_path, 32, &text))
        return 0;
    bool ok = false;
    const qint64 pid = text.trimmed().toLongLong(&ok);
    // "4321" and a newline give 4321; text that is no number, zero or a negative gives 0.
    return ok && pid > 0 ? pid : 0;
}

QString SingleInstance::heldText() const
{
    const qint64 pid = holder();
    return pid > 0 ? QStringLiteral("another copy runs already (process %1, lock %2)").arg(pid).arg(m_path)
                   : QStringLiteral("another copy runs already (lock %1)").arg(m_path);
}

} // namespace zt
