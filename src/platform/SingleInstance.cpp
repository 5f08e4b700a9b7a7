#include "platform/SingleInstance.h"

#include <QDir>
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

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a lock whose process has died is stale; a long-running holder never is.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

} // namespace zt
