#include "scheduler/PurgeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zt {

namespace {

bool matchFrom(QStringView mask, QStringView name)
{
    // Iterative wildcard match: on a mismatch after a '*', let that '*' take one more
    // character and try again.
    qsizetype m = 0, n = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starM = m++;
            starN = n;
        } else if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (starM >= 0) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;

// The folder's entries, hidden ones and broken links included, and never "." or "..".
QFileInfoList entriesOf(const QString &folder)
{
    QDir dir(folder);
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return dir.entryInfoList();
}

bool purge(const QString &folder, const QString &mask, bool reset, bool stop, bool removeFolder)
{
    bool outcome = true;
    for (const QFileInfo &entry : entriesOf(folder)) {
        if (!MaskMatches(mask, entry.fileName()))
            continue;
        const QString path = entry.absoluteFilePath();
        bool ok;
        if (entry.isDir() && !entry.isSymLink()) {
            // Changing a folder's permissions adds to the owner's, so it can be listed and
            // emptied even when it was read-only.
            if (reset)
                QFile::setPermissions(path, QFile::permissions(path) | kOwnerFolder);
            ok = purge(path, QStringLiteral("*"), reset, stop, true);
        } else {
            // Permissions of a link are those of its target: a link is only unlinked.
            if (reset && !entry.isSymLink())
                QFile::setPermissions(path, QFile::permissions(path) | kOwnerFile);
            ok = QFile::remove(path);
        }
        outcome = outcome && ok;
        if (!ok && stop)
            return false;
    }
    if (outcome && removeFolder)
        outcome = QDir().rmdir(folder);
    return outcome;
}

} // namespace

bool MaskMatches(const QString &mask, const QString &name)
{
    if (matchFrom(mask, name))
        return true;
    return mask.endsWith(QLatin1String(".*")) && !name.contains(u'.') && matchFrom(mask.chopped(2), name);
}

bool PurgeFolder(const QString &pathWithMask, bool reset, bool stop, bool removeFolder)
{
    const qsizetype cut = pathWithMask.lastIndexOf(u'/') + 1;
    QString mask = pathWithMask.mid(cut);
    if (mask.isEmpty())
        mask = QStringLiteral("*.*");
    const QString folder = pathWithMask.left(cut);
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return false;
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    // Emptying the whole file system is never what an event means.
    if (QDir(info.canonicalFilePath()).isRoot())
        return false;
    return purge(QDir::cleanPath(folder), mask, reset, stop, removeFolder);
}

} // namespace zt
