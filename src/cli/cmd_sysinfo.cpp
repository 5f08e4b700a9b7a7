/*
 * Prints the system name, the processor speed and the processor usage. Usage needs two samples
 * with time between them, so the speed measurement runs between the two and serves as the
 * interval.
 */
#include "cli/Command.h"
#include "info/SystemInfo.h"
#include "platform/Error.h"

namespace {

using namespace zt::cli;

// What the tooltip's head shows; the usage is that of processor 0 over the speed measurement.
int sysinfo(const QStringList &args)
{
    if (!args.isEmpty())
        return fail(QStringLiteral("usage: sysinfo"));
    zt::TCpuUsageSampler sampler;
    QString usage = QStringLiteral("unknown");
    bool sampled = false;
    try {
        // The first sample is only the starting point. If it fails, usage stays "unknown" and the
        // second is not tried; the other lines are printed anyway.
        sampler.CollectCpuUsage();
        sampled = true;
    } catch (const zt::Error &) {
    }
    const double mhz = zt::MeasureCpuSpeed();
    if (sampled) {
        try {
            sampler.CollectCpuUsage();
            // The sampler's figure is scaled to percent: 0.5 prints as 50.00.
            usage = QString::number(sampler.CpuUsage(0) * 100, 'f', 2);
        } catch (const zt::Error &e) {
            usage = e.message();
        }
    }
    out(QStringLiteral("version\t") + zt::WindowsVersionName());
    out(QStringLiteral("cpu_mhz\t") + QString::number(mhz, 'f', 2));
    out(QStringLiteral("cpu_usage\t") + usage);
    return 0;
}

const Registration regSysinfo({"sysinfo", "sysinfo", [](const QStringList &args) { return sysinfo(args); },
    "The tooltip's system information: \"version<TAB>system name\", \"cpu_mhz<TAB>speed\" (measured for half "
    "a second) and \"cpu_usage<TAB>percent\" (or why it is unknown)."});

} // namespace
