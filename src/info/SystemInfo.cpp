#include "info/SystemInfo.h"

#include "platform/Error.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define ZT_HAVE_TSC 1
#endif

namespace zt {

namespace {

QByteArray readSmallFile(const QString &path, bool *ok = nullptr)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return f.readAll(); // files of /proc report size 0, so read to the end
}

// The value of an os-release assignment, quotes and shell escapes removed.
QString unquote(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == u'\\' && i + 1 < v.size())
            ++i;
        out += v[i];
    }
    return out;
}

QString prettyName(const QString &path)
{
    bool ok = false;
    const QByteArray bytes = readSmallFile(path, &ok);
    if (!ok)
        return {};
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n')) {
        if (line.startsWith(QLatin1String("PRETTY_NAME=")))
            return unquote(line.mid(12));
    }
    return {};
}

} // namespace

QString WindowsVersionName(const SystemInfoPaths &paths)
{
    QString name = prettyName(paths.osRelease);
    if (name.isEmpty() && !QFile::exists(paths.osRelease))
        name = prettyName(paths.osReleaseFallback);
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

double CpuSpeedFromTicks(quint64 ticks, qint64 elapsedNs)
{
    if (elapsedNs <= 0)
        return 0;
    return double(ticks) / (double(elapsedNs) / 1000.0);
}

double KernelCpuMhz(const SystemInfoPaths &paths)
{
    bool ok = false;
    const double khz = readSmallFile(paths.cpuFreq, &ok).trimmed().toDouble(&ok);
    if (ok && khz > 0)
        return khz / 1000.0;
    static const QRegularExpression mhz(
        QStringLiteral("^cpu MHz\\s*:\\s*([0-9.]+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = mhz.match(QString::fromLatin1(readSmallFile(paths.cpuInfo)));
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

double MeasureCpuSpeed(const SystemInfoPaths &paths)
{
#ifdef ZT_HAVE_TSC
    Q_UNUSED(paths);
    using namespace std::chrono;
    std::this_thread::sleep_for(milliseconds(10));
    const auto t0 = steady_clock::now();
    const quint64 c0 = __rdtsc();
    std::this_thread::sleep_for(milliseconds(500));
    const quint64 c1 = __rdtsc();
    const auto t1 = steady_clock::now();
    // Divided by the time that really passed: a loaded machine oversleeps.
    return CpuSpeedFromTicks(c1 - c0, duration_cast<nanoseconds>(t1 - t0).count());
#else
    return KernelCpuMhz(paths);
#endif
}

// --- Processor usage ---

TCpuUsageSampler::TCpuUsageSampler(SystemInfoPaths paths)
    : m_paths(std::move(paths))
{
}

namespace {

// The processor lines at the head of a /proc/stat file, read straight from it: the tooltip
// reads it every second, and the long interrupt lines that follow are never needed. At most
// kMaxStat bytes are read, whatever the file claims.
constexpr qsizetype kMaxStat = 4 << 20;

// Reads from the start of the open file `fd`.
bool readProcessorLines(int fd, QByteArray &buffer)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    buffer.resize(0);
    qsizetype scanned = 0; // the lines before this were looked at
    bool seenCpu = false, done = false;
    while (!done) {
        if (buffer.capacity() - buffer.size() < 4096)
            buffer.reserve(std::max<qsizetype>(16384, buffer.capacity() * 2));
        const qsizetype at = buffer.size();
        const qsizetype room = std::min(buffer.capacity(), kMaxStat) - at;
        if (room <= 0) {
            buffer.truncate(scanned); // too long: the whole lines only
            break;
        }
        buffer.resize(at + room);
        const ssize_t n = ::read(fd, buffer.data() + at, size_t(room));
        buffer.resize(at + std::max<ssize_t>(n, 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        // Done once a whole line that is not a processor line follows the processor lines.
        for (qsizetype end; !done && (end = buffer.indexOf('\n', scanned)) >= 0; scanned = end + 1) {
            const bool cpu = QByteArrayView(buffer).sliced(scanned, end - scanned).startsWith("cpu");
            done = seenCpu && !cpu;
            seenCpu = seenCpu || cpu;
        }
    }
    return true;
}

} // namespace

TCpuUsageSampler::~TCpuUsageSampler()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TCpuUsageSampler::CollectCpuUsage()
{
    // The file stays open: the kernel writes it anew at each read from its start.
    if (m_fd < 0)
        m_fd = ::open(QFile::encodeName(m_paths.procStat).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0 || !readProcessorLines(m_fd, m_buffer)) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        throw Error(QStringLiteral("Unable to read performance data"));
    }
    QVector<quint64> idle, total;
    const char *p = m_buffer.constData();
    const char *const end = p + m_buffer.size();
    while (p < end) {
        const char *eol = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!eol)
            eol = end;
        const QByteArrayView line(p, eol - p);
        p = eol == end ? end : eol + 1;
        if (!line.startsWith("cpu")) {
            if (!idle.isEmpty())
                break;
            continue;
        }
        // "cpuN user nice system idle iowait irq softirq steal guest guest_nice"; the guest
        // times are already part of user and nice.
        if (line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[3])))
            continue;
        const char *q = line.data() + 3;
        const char *const lineEnd = line.data() + line.size();
        while (q < lineEnd && *q != ' ' && *q != '\t')
            ++q; // the processor's number
        quint64 sum = 0, idleSum = 0;
        for (int i = 1; i <= 8; ++i) {
            while (q < lineEnd && (*q == ' ' || *q == '\t'))
                ++q;
            if (q == lineEnd)
                break;
            quint64 v = 0;
            const auto [next, ec] = std::from_chars(q, lineEnd, v);
            q = next;
            if (ec != std::errc() || (q < lineEnd && *q != ' ' && *q != '\t'))
                v = 0; // a field that is not a number counts nothing
            while (q < lineEnd && *q != ' ' && *q != '\t')
                ++q;
            sum += v;
            if (i == 4 || i == 5)
                idleSum += v; // idle and iowait
        }
        idle.append(idleSum);
        total.append(sum);
    }
    if (idle.isEmpty())
        throw Error(QStringLiteral("Unable to locate the \"Processor\" performance object"));
    if (m_count < 0) {
        m_count = int(idle.size());
        m_idle.fill(0, m_count);
        m_total.fill(0, m_count);
    }
    m_prevIdle = m_idle;
    m_prevTotal = m_total;
    for (int i = 0; i < m_count && i < idle.size(); ++i) {
        m_idle[i] = idle[i];
        m_total[i] = total[i];
    }
}

double TCpuUsageSampler::CpuUsage(int index)
{
    if (m_count < 0)
        CollectCpuUsage();
    if (index < 0 || index >= m_count)
        throw Error(QStringLiteral("CPU index out of bounds"));
    if (m_total[index] <= m_prevTotal[index])
        return 0;
    const double dt = double(m_total[index] - m_prevTotal[index]);
    // iowait may step backwards on a busy machine; keep the fraction in range.
    const double di = m_idle[index] >= m_prevIdle[index] ? double(m_idle[index] - m_prevIdle[index]) : 0.0;
    return std::clamp(1.0 - di / dt, 0.0, 1.0);
}

TCpuUsageSampler &CpuUsageSampler()
{
    static TCpuUsageSampler sampler;
    return sampler;
}

// --- Operating-system version ---

QString FormatOSVersion(const QString &system, const QString &release, const QString &version)
{
    const QStringList parts
        = release.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
    const QString major = parts.value(0, QStringLiteral("0"));
    const QString minor = parts.value(1, QStringLiteral("0"));
    return system + QStringLiteral(" Version ") + major + QLatin1Char('.') + minor
        + QStringLiteral("\r\n (Build ") + release + QStringLiteral(": ") + version + QLatin1Char(')');
}

QString OSVersion()
{
    struct utsname u;
    if (uname(&u) != 0)
        return {};
    return FormatOSVersion(QString::fromLocal8Bit(u.sysname), QString::fromLocal8Bit(u.release),
        QString::fromLocal8Bit(u.version));
}

// --- Measuring off the user-interface thread ---

CpuSpeedProbe::CpuSpeedProbe(const SystemInfoPaths &paths, QObject *parent)
    : QObject(parent)
    , m_paths(paths)
{
}

CpuSpeedProbe::~CpuSpeedProbe()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void CpuSpeedProbe::start()
{
    if (m_thread)
        return;
    m_thread = QThread::create([this] { m_result = MeasureCpuSpeed(m_paths); });
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->deleteLater();
        m_thread = nullptr;
        Q_EMIT finished(m_result);
    });
    m_thread->start();
}

} // namespace zt
