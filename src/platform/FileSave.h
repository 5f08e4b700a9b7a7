#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

namespace zt {

struct SaveOptions {
    // Before the first save of the file in this run, keep what it held as "NAME.bak".
    bool backup = false;
    // The file holds secrets: a group- or world-readable one is made owner-only.
    bool secret = false;
    // A new file is private to its owner (0600); otherwise it takes 0666 less the umask,
    // as files a user asks a command to write usually do.
    bool privateFile = true;
    // Missing folders on the way are created (owner-only); otherwise their absence fails the save.
    bool makeFolder = false;
    // For an output a user names on the command line: a character device or a FIFO there
    // (/dev/stdout, a pipe) takes the bytes in place, as other tools write to them. Without
    // it a target that is not a regular file fails the save. Nothing but a regular file is
    // ever renamed over.
    bool inPlaceForSpecial = false;
};

// The routine every file of the program is written through. The bytes go to a temporary
// file beside the target ("NAME.XXXXXX"), every write, the sync and the close are checked,
// and only then is the temporary renamed over the target: a full disk, a file-size limit, a
// failing device or a kill at any moment leaves the old file whole. An existing file keeps
// its mode. A symbolic link is written through only when the user running the program owns
// it, and every link of a chain of them. A target that is not a regular file is refused (see
// SaveOptions::inPlaceForSpecial). On failure, returns false with the reason in `errorText`
// (without the path).
bool SaveFile(
    const QString &path, QByteArrayView bytes, QString *errorText = nullptr, const SaveOptions &options = {});

// Like SaveFile, for bytes made a piece at a time, too many to hold in memory at once:
// `produce` hands each piece to `write`, which returns false once writing has failed (then
// `produce` should stop and return false). `produce` returns whether it made all the bytes,
// and sets its `errorText` when it gives up for a reason of its own; the old file stays.
using SaveWrite = std::function<bool(QByteArrayView piece)>;
bool SaveFileInPieces(const QString &path,
    const std::function<bool(const SaveWrite &write, QString *errorText)> &produce,
    QString *errorText = nullptr, const SaveOptions &options = {});

// Creates a folder and its missing parents, the ones it creates owner-only (0700).
bool MakeFolder(const QString &path, QString *errorText = nullptr);

// Whether the program may write to `path`: anything but a symbolic link owned by another
// user, or a chain of links with one such link in it. `why` says what is wrong.
bool MayWriteThrough(const QString &path, QString *why = nullptr);

// Appends `bytes` to a log-like file, made owner-only when new. Links are followed as a save
// follows them; anything but a regular file at the end is refused, and nothing waits (a FIFO
// with no reader would hold the program). False with the reason (without the path) on failure.
bool AppendToFile(const QString &path, QByteArrayView bytes, QString *errorText = nullptr);

// Reading a file the program is handed (its data files, a command's input). A FIFO there
// would hold the reader until someone writes to it, a device such as /dev/zero would feed it
// without end: only regular files are read, opened without waiting, and never beyond a limit
// set for each kind of file. The reason for a failure comes without the path, a size over the
// limit naming the limit ("larger than the limit of 32 MB"); `missing` tells a file that is
// not there from one that cannot be read.
//
// Opens a regular file (links followed) of at most `maxBytes` (any size when negative) for
// reading; returns its descriptor (close-on-exec), or -1.
int OpenDataFile(const QString &path, qint64 maxBytes, QString *errorText = nullptr, bool *missing = nullptr);
// Reads all of a regular file of at most `maxBytes` into `bytes` (empty on failure). A file
// that grows past the limit while it is read fails as a larger one does.
bool ReadDataFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *errorText = nullptr,
    bool *missing = nullptr);

// Removes what interrupted saves left beside the named files of a folder ("NAME.XXXXXX",
// regular files of this user). Returns how many went.
int RemoveSaveLeftovers(const QString &folder, const QStringList &fileNames);

// A file that grows past the process's file-size limit makes the write fail instead of
// killing the program with SIGXFSZ.
void IgnoreFileSizeSignal();

// The system calls of a save, so tests can make each one fail as a full disk or a failing
// device would.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual ssize_t write(int fd, const void *data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char *from, const char *to);
};

// The operations saves use (not owned; nullptr restores the real ones).
FileOps &fileOps();
void setFileOps(FileOps *ops);

// Forgets which files were backed up in this run (tests start each case afresh).
void ResetSaveBackups();

} // namespace zt
