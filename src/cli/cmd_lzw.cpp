#include "cli/Command.h"
#include "compress/TavrelCompressor.h"
#include "platform/FileSave.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace zt::cli;

int compressFile(const QString &in, const QString &out)
{
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot read %1: %2").arg(in, file.errorString()));
    QByteArray packed;
    try {
        packed = zt::TTavrelCompressor().compressTextFrom(file);
    } catch (const zt::ETextZeroByteError &e) {
        // Expanding would end the text there and lose the rest without a word.
        return fail(
            QStringLiteral("lzw: %1 holds a NUL byte at offset %2; the compressed form keeps text only")
                .arg(in)
                .arg(e.offset()));
    } catch (const zt::ECompressorError &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    // A file the user names takes the usual mode of new files, not the data files' private one.
    QString error;
    if (!zt::SaveFile(out, packed, &error, {.privateFile = false}))
        return fail(QStringLiteral("cannot write %1: %2").arg(out, error));
    return 0;
}

int expandFile(const QString &in, const QString &out)
{
    // ExpandFile reads a missing file as an empty text; here that is a mistake in the arguments.
    if (!QFileInfo::exists(in))
        return fail(QStringLiteral("cannot read %1: no such file").arg(in));
    QByteArray text;
    try {
        text = zt::TTavrelCompressor().ExpandFile(in);
    } catch (const zt::ECompressorError &e) {
        return fail(QStringLiteral("%1: %2").arg(in, QString::fromUtf8(e.what())));
    }
    QString error;
    if (!zt::SaveFile(out, text, &error, {.privateFile = false}))
        return fail(QStringLiteral("cannot write %1: %2").arg(out, error));
    return 0;
}

int run(const QStringList &args)
{
    if (args.size() != 3)
        return fail(QStringLiteral("usage: lzw compress|expand IN OUT"));
    if (args.at(0) == QLatin1String("compress"))
        return compressFile(args.at(1), args.at(2));
    if (args.at(0) == QLatin1String("expand"))
        return expandFile(args.at(1), args.at(2));
    return fail(QStringLiteral("unknown lzw action '%1' (compress or expand)").arg(args.at(0)));
}

zt::cli::Registration reg({"lzw", "lzw compress|expand IN OUT", run,
    "Writes OUT as the compressed form of IN, the form of theme files and of older password lists, or "
    "expands such a file back. Prints nothing. The form keeps text only: IN holding a NUL byte is refused."});

} // namespace
