#include "cli/Command.h"
#include "compress/TavrelCompressor.h"
#include "platform/FileSave.h"

#include <QFile>

namespace {

using namespace zt::cli;

// Both directions stream from IN to OUT a block at a time, so a file of any size needs
// little memory; OUT is replaced only when all went well.
int transform(const QString &in, const QString &out, bool compress)
{
    // A missing file would read as empty; here that is a mistake in the arguments. A FIFO or
    // a device as IN is refused: it would hold the command or feed it without end.
    QString why;
    bool missing = false;
    const int fd = zt::OpenDataFile(in, -1, &why, &missing);
    if (fd < 0)
        return fail(
            QStringLiteral("cannot read %1: %2").arg(in, missing ? QStringLiteral("no such file") : why));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return fail(QStringLiteral("cannot read %1: %2").arg(in, file.errorString()));
    zt::TTavrelCompressor lzw;
    bool inputFailed = false;
    const auto produce = [&](const zt::SaveWrite &write, QString *why) {
        try {
            return compress ? lzw.compressTextFrom(file, write) : lzw.expandTextFrom(file, write);
        } catch (const zt::ETextZeroByteError &e) {
            // Expanding would end the text there and lose the rest without a word.
            *why
                = QStringLiteral("lzw: %1 holds a NUL byte at offset %2; the compressed form keeps text only")
                      .arg(in)
                      .arg(e.offset());
        } catch (const zt::ECompressorError &e) {
            *why = compress ? QString::fromUtf8(e.what())
                            : QStringLiteral("%1: %2").arg(in, QString::fromUtf8(e.what()));
        }
        inputFailed = true;
        return false;
    };
    // A file the user names takes the usual mode of new files, not the data files' private
    // one; a device or a FIFO named takes the bytes in place.
    QString error;
    if (!zt::SaveFileInPieces(out, produce, &error, {.privateFile = false, .inPlaceForSpecial = true}))
        return fail(inputFailed ? error : QStringLiteral("cannot write %1: %2").arg(out, error));
    return 0;
}

int run(const QStringList &args)
{
    if (args.size() != 3)
        return fail(QStringLiteral("usage: lzw compress|expand IN OUT"));
    if (args.at(0) == QLatin1String("compress"))
        return transform(args.at(1), args.at(2), true);
    if (args.at(0) == QLatin1String("expand"))
        return transform(args.at(1), args.at(2), false);
    return fail(QStringLiteral("unknown lzw action '%1' (compress or expand)").arg(args.at(0)));
}

zt::cli::Registration reg({"lzw", "lzw compress|expand IN OUT", run,
    "Writes OUT as the compressed form of IN, the form of theme files and of older password lists, or "
    "expands such a file back. Prints nothing. The form keeps text only: IN holding a NUL byte is refused."});

} // namespace
