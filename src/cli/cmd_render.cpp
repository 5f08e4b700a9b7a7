// zentick-tool render: one paint of the clock face with a theme, at a chosen moment, as PNG.
#include "cli/Command.h"
#include "clock/ClockRenderer.h"
#include "clock/FormatString.h"
#include "clock/Theme.h"
#include "compress/TavrelCompressor.h"
#include "core/Options.h"
#include "platform/FileSave.h"

#include <QBuffer>
#include <QFileInfo>
#include <exception>

namespace {

// Works on its own copy of the argument list, because the option calls take out what they
// recognise; what is left must be exactly the theme file and the output file. Every check comes
// before the output is touched, so a refused call leaves OUT.png as it was.
int render(QStringList args)
{
    using namespace zt;
    using zt::cli::fail;
    QString at, format = RemoveLineSeparators(QString::fromLatin1(kDefaultFormatString));
    if (!cli::takeOption(args, QStringLiteral("--at"), &at))
        return fail(QStringLiteral("render: --at \"yyyy-mm-dd hh:nn:ss\" is required"));
    QString given;
    if (cli::takeOption(args, QStringLiteral("--format"), &given))
        format = ClockFormatText(given);
    // As the clock window draws it where a compositor runs.
    const bool antialiased = cli::takeFlag(args, QStringLiteral("--antialiased"));
    if (args.size() != 2)
        return fail(QStringLiteral("usage: render THEME_FILE OUT.png --at \"yyyy-mm-dd hh:nn:ss\" [--format "
                                   "FORMAT] [--antialiased]"));
    QDateTime moment;
    if (!cli::parseMoment(at, &moment))
        return fail(QStringLiteral("render: '%1' is not a moment of the form yyyy-mm-dd hh:nn:ss").arg(at));

    // The program itself ignores an unreadable theme; the tool says so instead.
    const QString themeFile = args.at(0);
    if (!QFileInfo(themeFile).isFile())
        return fail(QStringLiteral("render: no theme file '%1'").arg(themeFile));
    QByteArray text;
    try {
        text = ExpandThemeFile(themeFile);
    } catch (const std::exception &e) {
        return fail(
            QStringLiteral("render: cannot read '%1': %2").arg(themeFile, QString::fromUtf8(e.what())));
    }
    // A file can expand without an error and still be something else, so text without this marker
    // is refused before any value is read from it.
    if (!text.contains(">>>>"))
        return fail(QStringLiteral("render: '%1' is no theme file").arg(themeFile));
    TThemeValues values;
    ReadThemeText(text, values);

    TTavrelGrfxClock clock;
    clock.timer().stop();
    // Theme, smoothing and format all have to be set before paintAt, since the picture saved below
    // is the one that call leaves behind.
    ApplyThemeValues(values, clock);
    clock.setAntialiased(antialiased);
    clock.setCInfo(format);
    clock.paintAt(moment);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // The picture is encoded in memory first. If that fails, the || skips SaveFile and the output
    // file is not touched.
    if (!clock.faceWithAlpha().save(&buffer, "PNG")
        || !zt::SaveFile(args.at(1), png, &error, {.privateFile = false, .inPlaceForSpecial = true}))
        return fail(QStringLiteral("render: cannot write '%1': %2").arg(args.at(1), error));
    return 0;
}

// The lambda fits render, which takes its list by value, to the const reference signature used for
// commands.
const zt::cli::Registration reg(
    {"render", "render THEME_FILE OUT.png --at \"yyyy-mm-dd hh:nn:ss\" [--format FORMAT] [--antialiased]",
        [](const QStringList &args) { return render(args); },
        "Paints the clock face of a theme file at the moment into a PNG picture with its transparency; "
        "--format replaces the default clock format string; --antialiased draws smooth edges, as a "
        "desktop with a compositor shows them. Prints nothing.",
        zt::cli::Needs::Gui});

} // namespace
