#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QString>
#include <optional>

namespace zt {

// Milliseconds on a clock that only runs forward: setting the system clock or a time
// synchronisation does not move it, so a running stopwatch never jumps.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual qint64 msecs() const = 0;
};

class ElapsedTimerClock final : public MonotonicClock {
public:
    ElapsedTimerClock() { m_timer.start(); }
    qint64 msecs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

// The clock the stopwatch reads; tests install their own (not owned; nullptr restores the real one).
MonotonicClock &monotonicClock();
void setMonotonicClock(MonotonicClock *clock);

// The stopwatch's start, kept for the whole program run: closing the window does not stop it.
class TStopWatch {
public:
    // "Start" and "Reset": the time is counted from now on.
    void start();
    bool started() const { return m_start.has_value(); }
    // Milliseconds since the start. Before the first start of the run the count runs from
    // midnight, so the stopwatch shows the time of day.
    qint64 elapsedMs() const;

private:
    std::optional<qint64> m_start;
};

// The program's stopwatch.
TStopWatch &StopWatch();

// "hh:nn:ss:zzz" of an elapsed time; whole days are dropped, so the hours wrap at 24.
QString StopWatchText(qint64 elapsedMs);

// A line of the snap list: "[" the moment in the short date and long time format "] : " and
// the text, all in lower case.
QString SnapLine(const QDateTime &moment, const QString &text, const QLocale &locale = QLocale());

} // namespace zt
