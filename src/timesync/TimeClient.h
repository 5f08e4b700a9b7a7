#pragma once

#include <QDateTime>
#include <QString>

namespace zt {

// A client of the Time protocol (RFC 868) over TCP: the server sends a 32-bit big-endian
// count of seconds since 1900-01-01 00:00 UTC and closes. One object per synchronisation.
//
// The wait runs a local event loop, so the windows keep painting and timers keep firing
// while the server is slow; callers must allow for being entered again meanwhile.
class TimeClient {
public:
    static constexpr int kDefaultTimeout = 2500; // ms, used for a time-out of 0 or less

    QString Host;
    int Port = 37;
    int Timeout = kDefaultTimeout; // ms to connect
    int ReadTimeout = kDefaultTimeout; // ms for the answer once connected

    // Connects, waits for 4 bytes and disconnects. The server's time (UTC), with half the
    // measured round trip added in whole seconds; invalid when fewer than 4 bytes arrived within
    // the time-out. A connection that fails (refused, unknown host, no connection within the
    // time-out) throws zt::Error.
    QDateTime DateTime();
    // Queries the server again and sets the system clock to the answer. False when no answer
    // came or the clock was not set; the latter leaves its reason in lastError(). An answer of
    // 0 or one before the program was built (see CheckClockMoment) is refused.
    bool SyncTime();
    // Every query closes its own connection; kept so callers can end a run explicitly.
    void Disconnect() { }

    const QString &lastError() const { return m_lastError; }

private:
    // DateTime(), also handing back the server's count of seconds.
    QDateTime query(quint32 *count);

    QString m_lastError;
};

// The moment of a Time protocol answer. Counts below 2^31 belong to the era that begins
// 2036-02-07 06:28:16 UTC (RFC 4330), so the client keeps working after the 32-bit count wraps.
// delayMs is the one-way delay; only its whole seconds are added.
QDateTime TimeFromSeconds(quint32 seconds, qint64 delayMs);

} // namespace zt
