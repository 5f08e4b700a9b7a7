#include "core/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zt {

QString DataFolderFor(const QString &executableFolder)
{
    const QFileInfo exe(executableFolder);
    if (!executableFolder.isEmpty() && exe.isDir() && exe.isWritable())
        return QDir::cleanPath(exe.absoluteFilePath());
    return QDir::cleanPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zentick"));
}

QString DataFolder()
{
    return DataFolderFor(QCoreApplication::applicationDirPath());
}

} // namespace zt
