/*
 * Writes and reads whole files in the temporary folder by name; a file that cannot be opened reads
 * as empty bytes.
 */
#include "support/TempDir.h"

#include <QFile>

namespace zt::test {

void TempDir::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray TempDir::read(const QString &name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace zt::test
