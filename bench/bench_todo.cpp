// Loading and saving a to-do list of 10,000 entries, saving one entry of ten megabytes, and
// one to-do tick over a list.
#include "organiser/ToDo.h"

#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 10000;

void fill(zt::TMyToDoItems &items)
{
    const QDate first(2024, 1, 1);
    for (int i = 0; i < kItems; ++i) {
        zt::TMyToDoItem &item = items.Add();
        item.Date = zt::EncodeDateTime(first.addDays(i % 730));
        item.Time = zt::EncodeDateTime(QDate(1899, 12, 30), QTime(i % 24, i % 60, 0));
        item.RootID = i + 1;
        item.RemindMe = i % 3 != 0;
        item.RemindId = i % 7;
        item.Text = QStringLiteral("Buy milk; call #%1 <home>\r\nsecond line").arg(i);
    }
}

void BM_ToDoLoad(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("todolist.ini"));
    zt::TMyToDoItems items;
    fill(items);
    items.SaveToFile(file);
    for (auto _ : state) {
        items.LoadFromFile(file);
        benchmark::DoNotOptimize(items.Count());
    }
}
BENCHMARK(BM_ToDoLoad)->Unit(benchmark::kMillisecond);

void BM_ToDoSave(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("todolist.ini"));
    zt::TMyToDoItems items;
    fill(items);
    items.SaveToFile(file); // the usual case: the file exists and is rewritten
    for (auto _ : state)
        items.SaveToFile(file);
}
BENCHMARK(BM_ToDoSave)->Unit(benchmark::kMillisecond);

// One entry of ten megabytes: short lines, and line breaks alone (each written as a code).
void BM_ToDoSaveLongText(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("todolist.ini"));
    zt::TMyToDoItems items;
    items.Add().Text = state.range(0) == 0 ? QStringLiteral("a line of a to-do text\r\n").repeated(400000)
                                           : QStringLiteral("\n").repeated(10000000);
    for (auto _ : state)
        items.SaveToFile(file);
}
BENCHMARK(BM_ToDoSaveLongText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The test the to-do tick makes of every entry each second.
void BM_ToDoDueScan(benchmark::State &state)
{
    zt::TMyToDoItems items;
    fill(items);
    const QDateTime now(QDate(2024, 6, 15), QTime(10, 30));
    for (auto _ : state) {
        int due = 0;
        for (int i = 0; i < items.Count(); ++i)
            due += zt::IsToDoDue(items.Items(i), now);
        benchmark::DoNotOptimize(due);
    }
}
BENCHMARK(BM_ToDoDueScan)->Unit(benchmark::kMicrosecond);

} // namespace
