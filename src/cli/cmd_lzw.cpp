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
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(in, file.errorString()));
    const QByteArray text = file.readAll();
    // A file the user names takes the usual mode of new files, not the data files' private one.
    const zt::SaveOptions options {.privateFile = false};
    QString error;
    if (!zt::TTavrelCompressor().CompressToFile(text, out, options, &error))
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
    "expands such a file back. Prints nothing."});

} // namespace
