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
};

// The routine every file of the program is written through. The bytes go to a temporary
// file beside the target ("NAME.XXXXXX"), every write, the sync and the close are checked,
// and only then is the temporary renamed over the target: a full disk, a file-size limit, a
// failing device or a kill at any moment leaves the old file whole. An existing file keeps
// its mode. A symbolic link is written through only when the user running the program owns
// it. On failure, returns false with the reason in `errorText` (without the path).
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
// user. `why` says what is wrong.
bool MayWriteThrough(const QString &path, QString *why = nullptr);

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
