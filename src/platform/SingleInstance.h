#pragma once

#include <QString>

namespace zt {

// One running copy per user session. A lock file in the runtime folder stands for the
// named mutex: held for the life of the process, released by the system if it dies.
class SingleInstance {
public:
    // The lock lives in lockDir; empty means $XDG_RUNTIME_DIR, else the temporary folder.
    explicit SingleInstance(const QString &name, const QString &lockDir = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock; false when another copy holds it.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace zt
