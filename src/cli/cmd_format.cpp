#include "cli/Command.h"
#include "clock/ClockRenderer.h"
#include "clock/FormatString.h"
#include "platform/Clock.h"

namespace {

using namespace zt::cli;

// One line per segment: the colour it is drawn in (RRGGBB), a tab and the filled-in text.
int run(QStringList args)
{
    QDateTime moment = zt::clock().now();
    QString error;
    if (!takeMoment(args, &moment, &error))
        return fail(error);
    if (args.size() != 1)
        return fail(QStringLiteral("usage: format FORMAT [--at \"yyyy-mm-dd hh:nn:ss\"]"));
    // Segments without a code take the clock face's own font colour.
    const zt::TColor fontColor = zt::TTavrelGrfxClock().Font().color;
    const zt::FormatSegments segments
        = zt::ParseFormat(zt::RemoveLineSeparators(args.first()), fontColor, moment, QLocale::system());
    for (const zt::FormatSegment &s : segments)
        out(zt::ColorToHex(zt::ColorFromHex(s.color)).mid(1) + QLatin1Char('\t') + s.text);
    return 0;
}

const Registration reg({"format", "format FORMAT [--at \"yyyy-mm-dd hh:nn:ss\"]",
    [](const QStringList &args) { return run(args); },
    "The digital clock's text for the moment (now when --at is not given) under the clock format string "
    "FORMAT: one \"RRGGBB<TAB>text\" line per coloured segment.",
    Needs::Gui});

} // namespace
