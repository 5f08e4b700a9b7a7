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

namespace {

struct PurgeTarget {
    QString folder; // absolute, ending in a separator
    QString mask;
};

// The folder and mask of a path, with the reason to refuse it when there is one.
PurgeTarget splitTarget(const QString &pathWithMask, QString *refusal)
{
    const qsizetype cut = pathWithMask.lastIndexOf(u'/') + 1;
    PurgeTarget t {pathWithMask.left(cut), pathWithMask.mid(cut)};
    if (t.mask.isEmpty())
        t.mask = QStringLiteral("*.*");
    if (t.folder.isEmpty() || QDir::isRelativePath(t.folder))
        *refusal = QStringLiteral("a relative path");
    else if (pathWithMask.split(u'/').contains(QLatin1String("..")))
        *refusal = QStringLiteral("\"..\" leads out of the folder");
    else if (!QFileInfo(t.folder).isDir())
        *refusal = QStringLiteral("no such folder");
    // Emptying the whole file system is never what an event means.
    else if (QDir(QFileInfo(t.folder).canonicalFilePath()).isRoot())
        *refusal = QStringLiteral("the root folder");
    return t;
}

} // namespace

QString PurgeRefusal(const QString &pathWithMask)
{
    QString refusal;
    splitTarget(pathWithMask, &refusal);
    return refusal;
}

bool PurgeFolder(const QString &pathWithMask, bool reset, bool stop, bool removeFolder)
{
    QString refusal;
    const PurgeTarget t = splitTarget(pathWithMask, &refusal);
    if (!refusal.isEmpty())
        return false;
    return purge(QDir::cleanPath(t.folder), t.mask, reset, stop, removeFolder);
}

} // namespace zt
