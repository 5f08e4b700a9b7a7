// The scheduler at the size of a large events file: one tick over 10,000 events, loading and
// saving them, and the first tick after the program was not running for a month.
#include "platform/Clock.h"
#include "scheduler/EventExecutor.h"
#include "scheduler/EventSchedule.h"
#include "scheduler/MyEvents.h"
#include "scheduler/Scheduler.h"

#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEvents = 10000;

class StillClock final : public zt::Clock {
public:
    QDateTime now() const override { return moment; }
    QDateTime moment {QDate(2024, 5, 6), QTime(10, 0, 0)};
};

class NoAction final : public zt::EventExecutor {
public:
    void ExecuteEvent(zt::TMyEvent &) override { }
};

// Every schedule type in turn, as the editor writes them, with the usual dates filled in.
void fill(zt::TMyEvents &events)
{
    using namespace zt;
    for (int i = 0; i < kEvents; ++i) {
        TMyEvent &e = events.Add();
        e.Name = QStringLiteral("Event number %1").arg(i);
        e.Active = i % 5 != 0;
        e.DateStart = EncodeDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime(i % 24, i % 60, 0));
        e.DateFinish = EncodeDateTime(QDate(2030, 1, 1));
        e.DateLastM = EncodeDateTime(QDate(2024, 5, 1), QTime(8, 30, i % 60));
        e.Param1 = QStringLiteral("Reminder text\r\nwith a second line; and <marks>");
        TScheduleInputs in;
        in.date = QDate(2024, 1 + i % 12, 1 + i % 28);
        in.time = QTime(i % 24, (i * 7) % 60, (i * 13) % 60);
        in.every = 1 + i % 5;
        in.minute = i % 60;
        in.dailyDays = {true, false, i % 2 == 0, false, true, false, false};
        in.weekday = 1 + i % 7;
        in.monthDay = 1 + i % 31;
        EncodeSchedule(e, i % 7, in);
    }
}

void BM_Tick(benchmark::State &state)
{
    zt::TMyEvents events;
    fill(events);
    StillClock clock;
    NoAction executor;
    zt::TOptions options;
    options.FirstTick = false;
    zt::TScheduler scheduler(events, executor, options);
    scheduler.setClock(&clock);
    scheduler.setMessagePump([] {});
    for (auto _ : state) {
        clock.moment = clock.moment.addSecs(1);
        scheduler.EventsTick();
    }
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

// The start after 30 days away, with 1,000 events that may run late and cannot have fallen
// due: half can never match (second 60), half only in a year long gone, which the search for
// missed moments looks back for as far as it looks.
void BM_CatchUpAfterAGap(benchmark::State &state)
{
    zt::TMyEvents events;
    for (int i = 0; i < 1000; ++i) {
        zt::TMyEvent &e = events.Add();
        e.Active = true;
        e.Year = e.Month = e.Week = e.Day = e.Hour = e.Minute = e.Second = e.Days = QStringLiteral("*");
        if (i % 2)
            e.Second = QStringLiteral("60");
        else
            e.Year = QStringLiteral("2001");
        e.LateMinutes = zt::kMaxLateMinutes;
    }
    StillClock clock;
    NoAction executor;
    for (auto _ : state) {
        zt::TOptions options;
        options.FirstTick = false;
        options.LastTick = clock.moment.addDays(-30);
        zt::TScheduler scheduler(events, executor, options);
        scheduler.setClock(&clock);
        scheduler.setMessagePump([] {});
        scheduler.EventsTick();
    }
}
BENCHMARK(BM_CatchUpAfterAGap)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("events.ini"));
    zt::TMyEvents events;
    fill(events);
    events.SaveToFile(file);
    for (auto _ : state) {
        events.LoadFromFile(file);
        benchmark::DoNotOptimize(events.Count());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("events.ini"));
    zt::TMyEvents events;
    fill(events);
    events.SaveToFile(file); // the usual case: the file exists and is rewritten
    for (auto _ : state)
        events.SaveToFile(file);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace
