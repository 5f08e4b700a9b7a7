#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <QVector>

namespace zt {

// Where the facts about the machine are read; tests point these at fixture files.
struct SystemInfoPaths {
    QString osRelease = QStringLiteral("/etc/os-release");
    QString osReleaseFallback = QStringLiteral("/usr/lib/os-release");
    QString procStat = QStringLiteral("/proc/stat");
    QString cpuFreq = QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq");
    QString cpuInfo = QStringLiteral("/proc/cpuinfo");
};

// The operating system's name for the tooltip ("{WINVER}"): PRETTY_NAME of os-release, or
// "Unknown" when there is none.
QString WindowsVersionName(const SystemInfoPaths &paths = {});

// Speed in MHz from a count of time-stamp ticks over a measured interval.
double CpuSpeedFromTicks(quint64 ticks, qint64 elapsedNs);
// The kernel's idea of the processor clock in MHz (cpufreq, else "cpu MHz" of cpuinfo); 0
// when neither says.
double KernelCpuMhz(const SystemInfoPaths &paths = {});
// Counts time-stamp ticks over half a second where the processor has the counter, else asks
// the kernel. Blocks for about 510 ms: call it off the user-interface thread.
double MeasureCpuSpeed(const SystemInfoPaths &paths = {});

// Processor usage from the kernel's per-processor counters, sampled on demand. Usage is the
// share of time a processor was not idle between the last two samples.
class TCpuUsageSampler {
public:
    explicit TCpuUsageSampler(SystemInfoPaths paths = {});
    ~TCpuUsageSampler();
    TCpuUsageSampler(const TCpuUsageSampler &) = delete;
    TCpuUsageSampler &operator=(const TCpuUsageSampler &) = delete;

    // Takes a new sample; throws zt::Error when the counters cannot be read.
    void CollectCpuUsage();
    // Usage of processor `index` as a fraction (1 = fully busy); samples first if none was
    // taken. Throws zt::Error "CPU index out of bounds".
    double CpuUsage(int index);
    int instanceCount() const { return m_count; }

private:
    SystemInfoPaths m_paths;
    int m_count = -1; // fixed by the first sample
    QVector<quint64> m_idle, m_prevIdle, m_total, m_prevTotal;
    int m_fd = -1; // the counters' file, kept open: it is read every second
    QByteArray m_buffer;
};

// The program's one sampler.
TCpuUsageSampler &CpuUsageSampler();

// "Linux Version 6.1" CR LF " (Build 6.1.0-18-amd64: #1 SMP ...)"; empty when the system
// cannot be asked.
QString OSVersion();
QString FormatOSVersion(const QString &system, const QString &release, const QString &version);

// Runs MeasureCpuSpeed on a thread of its own and reports the result on the owner's thread,
// so the half-second measurement never freezes a window.
class CpuSpeedProbe : public QObject {
    Q_OBJECT
public:
    explicit CpuSpeedProbe(const SystemInfoPaths &paths = {}, QObject *parent = nullptr);
    ~CpuSpeedProbe() override; // waits for a running measurement

    void start();
    bool running() const { return m_thread != nullptr; }

Q_SIGNALS:
    void finished(double mhz);

private:
    SystemInfoPaths m_paths;
    QThread *m_thread = nullptr;
    double m_result = 0;
};

} // namespace zt
