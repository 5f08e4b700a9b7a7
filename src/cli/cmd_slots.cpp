/*
 * Shows where message windows would open on a screen of a given size. The options are parsed and
 * checked first, then one placement object hands out a position for each size in turn. Nothing is
 * given back in between, so each answer depends on the sizes before it and their order matters.
 */
#include "cli/Command.h"
#include "scheduler/ReminderSlots.h"

#include <QRegularExpression>

namespace zt::cli {
namespace {

const char kUsage[] = "slots --screen WxH --slot N --sizes w1xh1,w2xh2,...";

// "640x480" with both sides at least 1.
bool parseSize(const QString &text, QSize *size)
{
    // At most six digits a side keeps the numbers, up to 999999, well within what toInt can hold.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,6})x(\\d{1,6})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    *size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    // isEmpty is true as soon as one side is below 1, so "0x480" is refused although it fits the
    // expression.
    return !size->isEmpty();
}

// Where successive message windows of these panel sizes open in one slot while the earlier
// ones stay open: one "left<TAB>top" line each.
int slots(QStringList args)
{
    QString screenText, slotText, sizesText;
    if (!takeOption(args, QStringLiteral("--screen"), &screenText)
        || !takeOption(args, QStringLiteral("--slot"), &slotText)
        || !takeOption(args, QStringLiteral("--sizes"), &sizesText) || !args.isEmpty())
        return fail(QStringLiteral("usage: %1").arg(QLatin1String(kUsage)));
    QSize screen;
    if (!parseSize(screenText, &screen))
        return fail(QStringLiteral("not a screen size: %1").arg(screenText));
    bool ok = false;
    const int slot = slotText.toInt(&ok);
    if (!ok || slot < 0 || slot >= kSlotCount)
        return fail(QStringLiteral("the slot is a number from 0 to 4: %1").arg(slotText));
    QList<QSize> sizes;
    // All sizes are parsed before the first is placed, so a bad one leaves no partial output. A
    // trailing comma gives an empty last part, which is refused as well.
    for (const QString &part : sizesText.split(QLatin1Char(','))) {
        QSize size;
        if (!parseSize(part, &size))
            return fail(QStringLiteral("not a window size: %1").arg(part));
        sizes << size;
    }
    TReminderSlots places(screen);
    for (const QSize &size : sizes) {
        const QPoint at = places.take(SlotSet::Message, slot, size);
        out(QStringLiteral("%1\t%2").arg(at.x()).arg(at.y()));
    }
    return 0;
}

Registration reg({"slots", kUsage, slots,
    "Where message windows of the given sizes open, one after the other, in screen slot N (0 to 4) while the "
    "earlier ones stay open: one \"left<TAB>top\" line each."});

} // namespace
} // namespace zt::cli
