/*
 * Measures LZW compression and expansion over one shared ten-megabyte text, once with whole byte
 * arrays in memory and once streamed from a QBuffer into a counting callback. The text is
 * generated on first use and then reused, and each benchmark fetches it before its timed loop so
 * that generation is not measured. Throughput is reported against the size of the unpacked text in
 * both directions, which makes the figures directly comparable.
 */
#include "compress/TavrelCompressor.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// Ten megabytes of theme-like text: key lines with numbers and hex picture rows.
const QByteArray &sampleText()
{
    // A static local is built on the first call only, and the returned reference stays valid until
    // the process ends.
    static const QByteArray text = [] {
        static const char *const words[]
            = {"txtcolor=", "bkgwhite=", "AClockMinTail=", "canvaswidth=", "reminder ", "every ", "monday ",
                "sticker ", "\r\n"};
        // The fixed seed gives one build the same text on each run, so ratios and timings can be
        // compared between runs.
        QRandomGenerator rng(42);
        QByteArray t;
        // The spare 64 bytes absorb the last append, so the text never reallocates: the longest
        // word has 14 characters, the number at most 5 digits, plus a space, so the loop
        // overshoots by 19 bytes at most.
        t.reserve(10 * 1024 * 1024 + 64);
        while (t.size() < 10 * 1024 * 1024) {
            // The bound is exclusive and must equal the number of words: 9 yields indexes 0 to 8.
            t += words[rng.bounded(9)];
            t += QByteArray::number(rng.bounded(100000), rng.bounded(2) ? 10 : 16);
            t += ' ';
        }
        // Cuts the overshoot, leaving exactly 10,485,760 bytes.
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
    // Packed size over text size, so smaller is better: 0.4 means the packed form takes 40% of the
    // original.
    state.counters["ratio"] = double(packed.size()) / double(text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(lzw.expandBytes(packed));
    state.SetBytesProcessed(state.iterations() * text.size()); // measured on the text side
}

// The way zentick-tool runs, a block at a time from a device into a sink; the sink here only
// counts, so the figures are the compressor's alone.
void BM_LzwCompressStreamed(benchmark::State &state)
{
    // QBuffer wants a pointer to a non-const array. The copy shares its data with the sample, and
    // since it is only read, the ten megabytes are not duplicated.
    QByteArray text = sampleText();
    QBuffer in(&text);
    zt::TTavrelCompressor lzw;
    // Grows across all iterations and is not a per-pass size; it exists to give the callback's
    // work a result that is used after the loop.
    qsizetype produced = 0;
    const auto count = [&](QByteArrayView block) {
        produced += block.size();
        return true;
    };
    for (auto _ : state) {
        // Opening puts the read position back to 0. Without the close and reopen, each pass after
        // the first would start at the end of the text and have nothing to compress.
        in.open(QIODevice::ReadOnly);
        lzw.compressTextFrom(in, count);
        in.close();
    }
    benchmark::DoNotOptimize(produced);
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_LzwExpandStreamed(benchmark::State &state)
{
    zt::TTavrelCompressor lzw;
    // Packed with compressText, the text-side counterpart of the expandTextFrom timed below, and
    // done once outside the loop.
    QByteArray packed = lzw.compressText(sampleText());
    QBuffer in(&packed);
    qsizetype produced = 0;
    const auto count = [&](QByteArrayView block) {
        produced += block.size();
        return true;
    };
    for (auto _ : state) {
        in.open(QIODevice::ReadOnly);
        lzw.expandTextFrom(in, count);
        in.close();
    }
    benchmark::DoNotOptimize(produced);
    state.SetBytesProcessed(state.iterations() * sampleText().size());
}

} // namespace

BENCHMARK(BM_LzwCompressStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzwExpandStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzwCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzwExpand)->Unit(benchmark::kMillisecond);
