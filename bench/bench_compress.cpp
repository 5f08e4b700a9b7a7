#include "compress/TavrelCompressor.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// Ten megabytes of theme-like text: key lines with numbers and hex picture rows.
const QByteArray &sampleText()
{
    static const QByteArray text = [] {
        static const char *const words[]
            = {"txtcolor=", "bkgwhite=", "AClockMinTail=", "canvaswidth=", "reminder ", "every ", "monday ",
                "sticker ", "\r\n"};
        QRandomGenerator rng(42);
        QByteArray t;
        t.reserve(10 * 1024 * 1024 + 64);
        while (t.size() < 10 * 1024 * 1024) {
            t += words[rng.bounded(9)];
            t += QByteArray::number(rng.bounded(100000), rng.bounded(2) ? 10 : 16);
            t += ' ';
        }
        t.truncate(10 * 1024 * 1024);
        return t;
    }();
    return text;
}

void BM_LzwCompress(benchmark::State &state)
{
    const QByteArray &text = sampleText();
    zt::TTavrelCompressor lzw;
    for (auto _ : state)
        benchmark::DoNotOptimize(lzw.compressBytes(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_LzwExpand(benchmark::State &state)
{
    const QByteArray &text = sampleText();
    zt::TTavrelCompressor lzw;
    const QByteArray packed = lzw.compressBytes(text);
    state.counters["ratio"] = double(packed.size()) / double(text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(lzw.expandBytes(packed));
    state.SetBytesProcessed(state.iterations() * text.size()); // measured on the text side
}

} // namespace

BENCHMARK(BM_LzwCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzwExpand)->Unit(benchmark::kMillisecond);
