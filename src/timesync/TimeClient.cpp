#include "timesync/TimeClient.h"

#include "platform/Error.h"
#include "platform/SystemClock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

// Plain sockets rather than Qt Network: the exchange is four bytes, and linking Qt Network (with
// its Kerberos and proxy libraries) would cost the running clock memory for an action that may
// never run.

namespace zt {

namespace {

int effective(int timeoutMs)
{
    return timeoutMs > 0 ? timeoutMs : TimeClient::kDefaultTimeout;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

struct AddrInfoDeleter {
    void operator()(addrinfo *list) const
    {
        if (list)
            ::freeaddrinfo(list);
    }
};
using AddrList = std::unique_ptr<addrinfo, AddrInfoDeleter>;

// The outcome of a name lookup, shared with the thread that runs it: a lookup outlives a
// caller that stopped waiting for it.
struct Lookup {
    Lookup()
        : wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }
    ~Lookup()
    {
        if (wake >= 0)
            ::close(wake);
    }
    std::mutex mutex;
    bool done = false;
    int status = 0;
    AddrList list;
    int wake; // written once the lookup is done
};

// A file descriptor closed when it goes out of scope.
class Socket {
public:
    explicit Socket(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Socket() { reset(); }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

QString lookupError(int status)
{
    switch (status) {
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
    case EAI_FAIL:
        return QStringLiteral("Host not found");
    case EAI_SYSTEM:
        return systemError(errno);
    default:
        return QString::fromLocal8Bit(::gai_strerror(status));
    }
}

} // namespace

QDateTime TimeFromSeconds(quint32 seconds, qint64 delayMs)
{
    static const QDateTime era0(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    qint64 since1900 = seconds;
    if (!(seconds & 0x80000000u))
        since1900 += Q_INT64_C(0x100000000);
    return era0.addSecs(since1900 + delayMs / 1000);
}

QDateTime TimeClient::DateTime()
{
    return query(nullptr);
}

// The wait is a local event loop throughout -- the name lookup runs on a thread of its own --
// so the windows keep painting while the server is slow.
QDateTime TimeClient::query(quint32 *count)
{
    if (Port < 1 || Port > 65535)
        throw Error(QStringLiteral("Invalid port %1").arg(Port));
    const QByteArray host = Host.trimmed().toUtf8();
    if (host.isEmpty())
        throw Error(QStringLiteral("Host not found"));
    const QByteArray service = QByteArray::number(Port);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QElapsedTimer watch;
    watch.start();
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(effective(Timeout));

    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;

    // A literal address needs no lookup; a name is looked up off this thread.
    AddrList addresses;
    {
        addrinfo numeric = hints;
        numeric.ai_flags |= AI_NUMERICHOST;
        addrinfo *list = nullptr;
        if (::getaddrinfo(host.constData(), service.constData(), &numeric, &list) == 0) {
            addresses.reset(list);
        } else {
            auto lookup = std::make_shared<Lookup>();
            if (lookup->wake < 0)
                throw Error(systemError(errno));
            std::thread([lookup, host, service, hints] {
                addrinfo *found = nullptr;
                const int status = ::getaddrinfo(host.constData(), service.constData(), &hints, &found);
                {
                    const std::lock_guard lock(lookup->mutex);
                    lookup->status = status;
                    lookup->list.reset(found);
                    lookup->done = true;
                }
                const quint64 one = 1;
                [[maybe_unused]] const ssize_t written = ::write(lookup->wake, &one, sizeof one);
            }).detach();
            QSocketNotifier woken(qintptr(lookup->wake), QSocketNotifier::Read);
            QObject::connect(&woken, &QSocketNotifier::activated, &loop, [&] { loop.quit(); });
            const auto done = [&] {
                const std::lock_guard lock(lookup->mutex);
                return lookup->done;
            };
            if (!done())
                loop.exec();
            if (!done())
                throw Error(QStringLiteral("Connect timed out."));
            if (lookup->status != 0)
                throw Error(lookupError(lookup->status));
            addresses = std::move(lookup->list);
        }
    }

    // Each address in turn until one connects, within the one connect time-out.
    Socket socket;
    int lastError = ECONNREFUSED;
    for (addrinfo *a = addresses.get(); a && socket.fd() < 0; a = a->ai_next) {
        Socket candidate(
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (candidate.fd() < 0) {
            lastError = errno;
            continue;
        }
        if (::connect(candidate.fd(), a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                lastError = errno;
                continue;
            }
            QSocketNotifier writable(qintptr(candidate.fd()), QSocketNotifier::Write);
            QObject::connect(&writable, &QSocketNotifier::activated, &loop, [&] { loop.quit(); });
            loop.exec();
            if (timedOut)
                throw Error(QStringLiteral("Connect timed out."));
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(candidate.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
            if (error != 0) {
                lastError = error;
                continue;
            }
        }
        socket.reset(candidate.release());
    }
    if (socket.fd() < 0)
        throw Error(systemError(lastError));

    // Connected: the answer has its own time-out. The server closing is the normal end of the
    // exchange, not a failure.
    timer.start(effective(ReadTimeout));
    QByteArray answer;
    qint64 answeredAfter = -1;
    QString failure;
    QSocketNotifier readable(qintptr(socket.fd()), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
        char buffer[64];
        const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n < 0)
            failure = systemError(errno);
        if (n > 0 && answer.size() < 4) {
            answer.append(buffer, n);
            if (answer.size() >= 4)
                answeredAfter = watch.elapsed();
        }
        if (n <= 0 || answeredAfter >= 0)
            loop.quit();
    });
    loop.exec();
    readable.setEnabled(false);
    timer.stop();

    if (answeredAfter >= 0) {
        const quint32 seconds = qFromBigEndian<quint32>(answer.constData());
        if (count)
            *count = seconds;
        return TimeFromSeconds(seconds, answeredAfter / 2);
    }
    if (!failure.isEmpty())
        throw Error(failure);
    return {};
}

bool TimeClient::SyncTime()
{
    m_lastError.clear();
    quint32 count = 0;
    const QDateTime moment = query(&count);
    if (!moment.isValid())
        return false;
    try {
        // A count of 0 is what a broken server sends: it reads as 2036 and is no answer.
        if (count == 0)
            throw Error(QStringLiteral("The clock was not set: the time server answered 0"));
        CheckClockMoment(moment);
        clockSetter().setTime(moment);
    } catch (const Error &e) {
        m_lastError = e.message();
        return false;
    }
    return true;
}

} // namespace zt
