// The password list commands: passlist check.
#include "cli/Command.h"
#include "organiser/PassList.h"

namespace {

using namespace zt::cli;

// Tells which form a password list file is in without asking for its password, so it never
// shows an entry.
int check(const QString &fileName)
{
    QString why;
    const zt::TPassFileForm form = zt::ClassifyPassFile(fileName, &why);
    if (form == zt::TPassFileForm::Missing)
        return fail(QStringLiteral("cannot read %1: no such file").arg(fileName));
    if (!why.isEmpty())
        return fail(QStringLiteral("cannot read %1: %2").arg(fileName, why));
    switch (form) {
    case zt::TPassFileForm::Plain:
        out(QStringLiteral("plain"));
        return 0;
    case zt::TPassFileForm::Protected:
        out(QStringLiteral("protected"));
        return 0;
    case zt::TPassFileForm::Missing:
    case zt::TPassFileForm::Damaged:
        break;
    }
    out(QStringLiteral("damaged"));
    return 1;
}

int run(const QStringList &args)
{
    if (args.size() != 2 || args.at(0) != QLatin1String("check"))
        return fail(QStringLiteral("usage: passlist check FILE"));
    return check(args.at(1));
}

zt::cli::Registration reg({"passlist", "passlist check FILE", run,
    "Prints the form of a password list file without asking for its password: \"protected\" (encrypted), "
    "\"plain\" (the older compressed form) or \"damaged\" (exit status 1). Never prints an entry."});

} // namespace
