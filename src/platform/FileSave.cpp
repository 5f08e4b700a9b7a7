#include "platform/FileSave.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace zt {

ssize_t FileOps::write(int fd, const void *data, size_t size)
{
    return ::write(fd, data, size);
}

int FileOps::fsync(int fd)
{
    return ::fsync(fd);
}

int FileOps::close(int fd)
{
    return ::close(fd);
}

int FileOps::rename(const char *from, const char *to)
{
    return ::rename(from, to);
}

namespace {

FileOps g_realOps;
FileOps *g_ops = &g_realOps;

QMutex g_backupMutex;
QSet<QByteArray> g_backedUp;

// Symbolic links followed at the most, as the kernel's own limit for one path.
constexpr int kMaxLinks = 40;

bool fail(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
    return false;
}

bool failErrno(QString *errorText, int err)
{
    return fail(errorText, QString::fromLocal8Bit(std::strerror(err)));
}

QString notRegular(mode_t mode)
{
    const char *kind = S_ISDIR(mode) ? "a folder"
        : S_ISFIFO(mode)             ? "a FIFO"
        : S_ISCHR(mode)              ? "a character device"
        : S_ISBLK(mode)              ? "a block device"
        : S_ISSOCK(mode)             ? "a socket"
                                     : "a special file";
    return QStringLiteral("not a regular file but %1").arg(QLatin1String(kind));
}

QString tooLarge(qint64 limit)
{
    constexpr qint64 kKiB = 1024, kMiB = 1024 * 1024;
    const QString size = limit >= kMiB ? QStringLiteral("%1 MB").arg(limit / kMiB)
        : limit >= kKiB                ? QStringLiteral("%1 KB").arg(limit / kKiB)
                                       : QStringLiteral("%1 bytes").arg(limit);
    return QStringLiteral("larger than the limit of %1").arg(size);
}

// A rename replaces whatever stands at its target: only a regular file (or nothing) may.
// Looked at again right before the rename, so a FIFO or a device node put there meanwhile
// stays.
bool mayRenameOver(const QByteArray &path, QString *errorText)
{
    struct stat st { };
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT || failErrno(errorText, errno);
    return S_ISREG(st.st_mode) || fail(errorText, notRegular(st.st_mode));
}

int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.constData(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

mode_t umaskNow()
{
    // Read, not set: umask() would change it for every thread while it is read.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    return 022;
}

struct Target {
    QByteArray path; // the file the bytes go to, links followed
    bool exists = false;
    mode_t mode = 0; // its type and permissions
};

// Follows symbolic links owned by this user; a link of anyone else's is refused, so a link
// planted in the data folder cannot point the program's writes elsewhere.
bool resolveTarget(const QString &path, Target &target, QString *errorText, bool *foreignLink = nullptr)
{
    QByteArray p = QFile::encodeName(path);
    for (int depth = 0; depth <= kMaxLinks; ++depth) {
        struct stat st { };
        if (::lstat(p.constData(), &st) != 0) {
            if (errno != ENOENT)
                return failErrno(errorText, errno);
            target.path = p;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = {p, true, st.st_mode};
            return true;
        }
        if (st.st_uid != ::geteuid()) {
            if (foreignLink)
                *foreignLink = true;
            return fail(errorText, QStringLiteral("a symbolic link owned by another user"));
        }
        QByteArray link(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(p.constData(), link.data(), size_t(link.size()));
        if (n < 0 || n >= link.size())
            return failErrno(errorText, n < 0 ? errno : ENAMETOOLONG);
        link.truncate(n);
        p = link.startsWith('/') ? link : folderOf(p) + '/' + link;
    }
    return failErrno(errorText, ELOOP);
}

QByteArray randomSuffix()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray s(6, '0');
    for (char &c : s)
        c = kChars[QRandomGenerator::global()->bounded(62)];
    return s;
}

bool writeAll(int fd, QByteArrayView bytes, QString *errorText)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = g_ops->write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failErrno(errorText, n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    return true;
}

// Writes what `produce` makes into a temporary file beside `target` and renames it over;
// `beforeRename` runs once the new bytes are safely on disk.
bool produceAndRename(const QByteArray &target,
    const std::function<bool(const SaveWrite &, QString *)> &produce, mode_t mode, QString *errorText,
    const std::function<void()> &beforeRename)
{
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return failErrno(errorText, errno);
    ::fchmod(fd, mode); // on failure it stays 0600, which is never less safe
    QString error;
    bool ok = false;
    try {
        ok = produce([&](QByteArrayView piece) { return writeAll(fd, piece, &error); }, &error);
    } catch (...) {
        // Whatever went wrong in the maker, no half-written temporary stays behind.
        ::close(fd);
        ::unlink(temp.constData());
        throw;
    }
    // Sync before the rename, or a crash right after it may show the new name with no data.
    if (ok && g_ops->fsync(fd) != 0 && errno != EINVAL)
        ok = failErrno(&error, errno);
    if (g_ops->close(fd) != 0 && ok)
        ok = failErrno(&error, errno);
    if (ok && beforeRename)
        beforeRename();
    if (ok && !mayRenameOver(target, &error))
        ok = false;
    if (ok && g_ops->rename(temp.constData(), target.constData()) != 0)
        ok = failErrno(&error, errno);
    if (!ok) {
        ::unlink(temp.constData());
        return fail(errorText, error);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// A device or a FIFO takes the bytes as they come: there is no old file to keep whole.
bool writeInPlace(const QByteArray &target, const std::function<bool(const SaveWrite &, QString *)> &produce,
    QString *errorText)
{
    const int fd = openRetrying(target, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failErrno(errorText, errno);
    struct stat st { };
    QString error;
    bool ok = true;
    if (::fstat(fd, &st) != 0)
        ok = failErrno(&error, errno);
    else if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) // swapped since the look
        ok = fail(&error, QStringLiteral("the file changed while it was written"));
    try {
        ok = ok && produce([&](QByteArrayView piece) { return writeAll(fd, piece, &error); }, &error);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (g_ops->close(fd) != 0 && ok)
        ok = failErrno(&error, errno);
    return ok || fail(errorText, error);
}

bool writeAndRename(const QByteArray &target, QByteArrayView bytes, mode_t mode, QString *errorText,
    const std::function<void()> &beforeRename)
{
    return produceAndRename(
        target, [&](const SaveWrite &write, QString *) { return write(bytes); }, mode, errorText,
        beforeRename);
}

// Keeps the file as it is now as "NAME.bak": a hard link costs no space (a full disk still
// gets its backup), a copy where the file system has no links.
void makeBackup(const Target &target, mode_t mode)
{
    const QByteArray bak = target.path + ".bak";
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray temp = target.path + '.' + randomSuffix();
        if (::link(target.path.constData(), temp.constData()) == 0) {
            if (!mayRenameOver(bak, nullptr) || ::rename(temp.constData(), bak.constData()) != 0)
                ::unlink(temp.constData());
            else
                ::chmod(bak.constData(), mode);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    QFile old(QFile::decodeName(target.path));
    if (old.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = old.readAll();
        if (old.error() == QFileDevice::NoError)
            writeAndRename(bak, bytes, mode, nullptr, {});
    }
}

} // namespace

FileOps &fileOps()
{
    return *g_ops;
}

void setFileOps(FileOps *ops)
{
    g_ops = ops ? ops : &g_realOps;
}

void ResetSaveBackups()
{
    const QMutexLocker lock(&g_backupMutex);
    g_backedUp.clear();
}

bool MakeFolder(const QString &path, QString *errorText)
{
    const QByteArray full = QFile::encodeName(QDir::cleanPath(QDir(path).absolutePath()));
    qsizetype from = 1;
    while (from <= full.size()) {
        qsizetype slash = full.indexOf('/', from);
        if (slash < 0)
            slash = full.size();
        const QByteArray part = full.left(slash);
        from = slash + 1;
        if (::mkdir(part.constData(), 0700) == 0 || errno == EEXIST) {
            struct stat st { };
            if (::stat(part.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
            return fail(errorText, QStringLiteral("%1 is not a folder").arg(QFile::decodeName(part)));
        }
        return fail(errorText,
            QStringLiteral("cannot create folder %1: %2")
                .arg(QFile::decodeName(part), QString::fromLocal8Bit(std::strerror(errno))));
    }
    return true;
}

bool MayWriteThrough(const QString &path, QString *why)
{
    Target target;
    bool foreign = false;
    QString error;
    return resolveTarget(path, target, &error, &foreign) || !foreign || fail(why, error);
}

bool AppendToFile(const QString &path, QByteArrayView bytes, QString *errorText)
{
    Target target;
    if (!resolveTarget(path, target, errorText))
        return false;
    // Refused before it is opened: even a non-blocking open of a device may do something.
    if (target.exists && !S_ISREG(target.mode))
        return fail(errorText, notRegular(target.mode));
    const int fd = openRetrying(
        target.path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return failErrno(errorText, errno);
    struct stat st { };
    QString error;
    bool ok = true;
    if (::fstat(fd, &st) != 0)
        ok = failErrno(&error, errno);
    else if (!S_ISREG(st.st_mode)) // put there since the look
        ok = fail(&error, notRegular(st.st_mode));
    ok = ok && writeAll(fd, bytes, &error);
    if (::close(fd) != 0 && ok)
        ok = failErrno(&error, errno);
    return ok || fail(errorText, error);
}

int OpenDataFile(const QString &path, qint64 maxBytes, QString *errorText, bool *missing)
{
    if (missing)
        *missing = false;
    const QByteArray p = QFile::encodeName(path);
    const auto failed = [&](int err) {
        // A path through something that is no folder leads nowhere either.
        if (missing && (err == ENOENT || err == ENOTDIR))
            *missing = true;
        failErrno(errorText, err);
        return -1;
    };
    // Looked at before it is opened: opening a device may already do something (a modem's
    // line drops, a tape rewinds), and a FIFO is never read.
    struct stat st { };
    if (::stat(p.constData(), &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode))
        return fail(errorText, notRegular(st.st_mode)), -1;
    const int fd = openRetrying(p, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    QString error;
    if (::fstat(fd, &st) != 0)
        failErrno(&error, errno);
    else if (!S_ISREG(st.st_mode)) // swapped since the look
        error = notRegular(st.st_mode);
    else if (maxBytes >= 0 && st.st_size > maxBytes)
        error = tooLarge(maxBytes);
    if (error.isEmpty())
        return fd;
    ::close(fd);
    return fail(errorText, error), -1;
}

bool ReadDataFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *errorText, bool *missing)
{
    bytes->clear();
    maxBytes = std::max<qint64>(maxBytes, 0);
    const int fd = OpenDataFile(path, maxBytes, errorText, missing);
    if (fd < 0)
        return false;
    struct stat st { };
    ::fstat(fd, &st);
    // One byte past the size (or the limit) tells the end, or a file that grew beyond the limit.
    QByteArray buffer(
        qsizetype(std::min<qint64>(std::max<qint64>(st.st_size, 0), maxBytes) + 1), Qt::Uninitialized);
    qsizetype have = 0;
    QString error;
    for (;;) {
        if (have == buffer.size()) {
            if (have > maxBytes) {
                error = tooLarge(maxBytes);
                break;
            }
            buffer.resize(qsizetype(std::min<qint64>(qint64(have) * 2, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, buffer.data() + have, size_t(buffer.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failErrno(&error, errno);
            break;
        }
        if (n == 0)
            break;
        have += n;
    }
    ::close(fd);
    if (!error.isEmpty())
        return fail(errorText, error);
    buffer.truncate(have);
    *bytes = std::move(buffer);
    return true;
}

bool SaveFile(const QString &path, QByteArrayView bytes, QString *errorText, const SaveOptions &options)
{
    return SaveFileInPieces(
        path, [&](const SaveWrite &write, QString *) { return write(bytes); }, errorText, options);
}

bool SaveFileInPieces(const QString &path,
    const std::function<bool(const SaveWrite &write, QString *errorText)> &produce, QString *errorText,
    const SaveOptions &options)
{
    Target target;
    if (!resolveTarget(path, target, errorText))
        return false;
    if (target.exists && !S_ISREG(target.mode)) {
        if (options.inPlaceForSpecial && (S_ISCHR(target.mode) || S_ISFIFO(target.mode)))
            return writeInPlace(target.path, produce, errorText);
        return fail(errorText, notRegular(target.mode));
    }
    if (options.makeFolder && !MakeFolder(QFile::decodeName(folderOf(target.path)), errorText))
        return false;
    mode_t mode = target.exists ? target.mode & 07777 : (options.privateFile ? 0600 : (0666 & ~umaskNow()));
    if (options.secret)
        mode &= ~mode_t(077);

    bool backup = false;
    if (options.backup && target.exists) {
        const QMutexLocker lock(&g_backupMutex);
        backup = !g_backedUp.contains(target.path);
    }
    const auto keepOld = [&] {
        if (!backup)
            return;
        makeBackup(target, mode);
        const QMutexLocker lock(&g_backupMutex);
        g_backedUp.insert(target.path);
    };
    return produceAndRename(target.path, produce, mode, errorText, keepOld);
}

int RemoveSaveLeftovers(const QString &folder, const QStringList &fileNames)
{
    const auto isSuffix = [](QStringView s) {
        for (const QChar c : s)
            if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter())))
                return false;
        return s.size() == 6;
    };
    int removed = 0;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        for (const QString &name : fileNames) {
            if (entry.size() != name.size() + 7 || !entry.startsWith(name + QLatin1Char('.'))
                || !isSuffix(QStringView(entry).mid(name.size() + 1)))
                continue;
            const QByteArray p = QFile::encodeName(folder + QLatin1Char('/') + entry);
            struct stat st { };
            if (::lstat(p.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                && ::unlink(p.constData()) == 0)
                ++removed;
        }
    }
    return removed;
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace zt
