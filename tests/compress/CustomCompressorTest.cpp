/*
 * Runs the compressor through its callbacks: one hands over input, another takes output, a third
 * reports the end of a run. Pipe supplies the first two from memory, and its output is held
 * against what TTavrelCompressor makes of the same text. The other tests cover refused buffer
 * sizes, calls made from inside a handler, and the return to idle after a failed run.
 */
#include "compress/TavrelCompressor.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using zt::ECompressorError;
using zt::TCustomCompressor;
using zt::TLZWCompressor;
using zt::TTavrelCompressor;

namespace {

// Feeds its input in pieces of at most `piece` bytes and collects the output, so block
// boundaries fall in odd places.
struct Pipe {
    QByteArray input;
    qsizetype pos = 0;
    qint32 piece = 7;
    QByteArray output;
    int flushes = 0;

    // The handlers keep the address of this object, so a Pipe must stay in place and outlive the
    // run; the next Pipe on the same compressor replaces them.
    explicit Pipe(TCustomCompressor &c, QByteArray in)
        : input(std::move(in))
    {
        c.setOnGetData([this](TCustomCompressor &, char *data, qint32 &count) {
            // count comes in as the room on offer and goes out as the bytes supplied; once pos
            // reaches the end it becomes 0, which ends the input.
            count = qint32(std::min<qsizetype>({count, piece, input.size() - pos}));
            std::memcpy(data, input.constData() + pos, size_t(count));
            pos += count;
        });
        c.setOnSetData([this](TCustomCompressor &, const char *data, qint32 &count) {
            output.append(data, count);
            ++flushes;
        });
    }
};

QByteArray sampleText()
{
    QRandomGenerator rng(11);
    QByteArray text;
    while (text.size() < 50000)
        text += QByteArray::number(rng.bounded(1000)) + (rng.bounded(4) ? " " : "\r\n");
    return text;
}

} // namespace

TEST(CustomCompressor, BlockSizesDoNotChangeTheResult)
{
    const QByteArray text = sampleText();
    TTavrelCompressor reference;
    const QByteArray packed = reference.compressBytes(text);

    TLZWCompressor lzw;
    lzw.setInBufferSize(5000);
    // 4097 is 3 * 1365 + 2, so a three-byte group of codes gets split between two output blocks.
    lzw.setOutBufferSize(4097);
    int done = 0;
    lzw.setOnDone([&](TCustomCompressor &) { ++done; });
    {
        Pipe pipe(lzw, text);
        lzw.Compress();
        EXPECT_EQ(pipe.output, packed);
        EXPECT_EQ(pipe.flushes, int(packed.size() / 4097) + 2); // full blocks, the rest, then 0 bytes
    }
    {
        Pipe pipe(lzw, packed);
        pipe.piece = 4096;
        lzw.Expand();
        // A bare stream can lose its last code, so a shorter prefix of the text is accepted.
        EXPECT_TRUE(text.startsWith(pipe.output));
        EXPECT_GE(pipe.output.size(), text.size() - 4096);
    }
    EXPECT_EQ(done, 2);
}

TEST(CustomCompressor, BufferSizesBelowMinimumAreRefused)
{
    TLZWCompressor lzw;
    EXPECT_THROW(lzw.setInBufferSize(4095), ECompressorError);
    EXPECT_THROW(lzw.setOutBufferSize(0), ECompressorError);
    EXPECT_EQ(lzw.InBufferSize(), 4096);
    EXPECT_EQ(lzw.OutBufferSize(), 4096);
    lzw.setInBufferSize(4096);
    lzw.setOutBufferSize(65536);
    EXPECT_EQ(lzw.OutBufferSize(), 65536);
}

TEST(CustomCompressor, NothingChangesDuringARun)
{
    TLZWCompressor lzw;
    int refused = 0;
    auto attempt = [&](const std::function<void()> &f) {
        try {
            f();
        } catch (const ECompressorError &) {
            ++refused;
        }
    };
    lzw.setOnGetData([&](TCustomCompressor &c, char *, qint32 &count) {
        EXPECT_TRUE(c.busy());
        attempt([&] { c.Compress(); });
        attempt([&] { c.Expand(); });
        attempt([&] { c.setInBufferSize(8192); });
        attempt([&] { c.setOutBufferSize(8192); });
        attempt([&] { c.setOnGetData(nullptr); });
        attempt([&] { c.setOnSetData(nullptr); });
        // Ends the input on the first call; a second call would bring refused to 12 instead of 6.
        count = 0;
    });
    lzw.Compress();
    EXPECT_EQ(refused, 6);
    EXPECT_FALSE(lzw.busy());
}

TEST(CustomCompressor, FailedRunLeavesItIdle)
{
    TLZWCompressor lzw;
    lzw.setOnGetData([](TCustomCompressor &, char *, qint32 &count) { count = 4097; });
    EXPECT_THROW(lzw.Compress(), ECompressorError); // more than the buffer holds
    EXPECT_FALSE(lzw.busy());

    lzw.setOnGetData([](TCustomCompressor &, char *, qint32 &) { throw std::runtime_error("disk"); });
    // The handler's own exception must reach the caller, and busy must still be cleared.
    EXPECT_THROW(lzw.Expand(), std::runtime_error);
    EXPECT_FALSE(lzw.busy());

    lzw.setOnGetData(nullptr); // no handler: empty input
    lzw.Compress();
}
