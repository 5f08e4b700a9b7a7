#pragma once

#include "core/ErrorReport.h"
#include "platform/FileSave.h"

namespace zt::fuzz {

// Unreadable values are reported; here they only need to be taken, not shown.
class QuietErrors final : public ErrorSink {
public:
    QuietErrors() { setErrorSink(this); }
    void report(const QString &, const QString &, int) override { }
};

// The saves need not reach the disk: syncing each one would slow the runs a hundredfold.
class NoSync final : public FileOps {
public:
    NoSync() { setFileOps(this); }
    int fsync(int) override { return 0; }
};

} // namespace zt::fuzz
