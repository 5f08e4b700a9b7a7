#pragma once

#include <QString>

namespace zt {

// One running copy per user session. A lock file stands for the named mutex: held for the
// life of the process, released by the system if it dies.
class SingleInstance {
public:
    // The lock lives in lockDir as it is. Without one it lives in a folder that only this user
    // owns and may write to, so no one else can take it first: $XDG_RUNTIME_DIR, else
    // $XDG_CACHE_HOME/zentick (~/.cache/zentick, made when missing), else fallbackDir.
    explicit SingleInstance(
        const QString &name, const QString &lockDir = QString(), const QString &fallbackDir = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock; false when another copy holds it, or when
    // the lock could not be made (then error() says why).
    bool acquire();
    QString lockPath() const { return m_path; }
    QString error() const { return m_error; }
    // The process id the copy holding the lock wrote into it; 0 when unknown.
    qint64 holder() const;
    // What to tell when another copy holds the lock.
    QString heldText() const;

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

// Whether `folder` is a folder owned by this user that no one else may write to; `why` says
// what is wrong.
bool IsOwnFolder(const QString &folder, QString *why = nullptr);

} // namespace zt
