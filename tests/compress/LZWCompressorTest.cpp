#include "compress/TavrelCompressor.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using zt::ECompressorError;
using zt::TTavrelCompressor;

namespace {

QByteArray randomBytes(qsizetype size, quint32 seed, const QByteArray &alphabet = QByteArray())
{
    QRandomGenerator rng(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = alphabet.isEmpty() ? char(rng.bounded(256)) : alphabet.at(rng.bounded(int(alphabet.size())));
    return bytes;
}

QByteArray wordsText(qsizetype size)
{
    static const char *const words[] = {"alarm ", "clock ", "theme ", "sticker ", "note\r\n", "reminder ",
        "every ", "monday ", "12:30 ", "password "};
    QRandomGenerator rng(7);
    QByteArray text;
    while (text.size() < size)
        text += words[rng.bounded(10)];
    text.truncate(size);
    return text;
}

} // namespace

// Hand-derived from the dictionary rules; a file written with other slots would not load.
TEST(LZWCompressor, KnownVectors)
{
    struct Case {
        QByteArray text;
        QByteArray hex;
    };
    const Case cases[] = {
        {"", "fe0fe0"}, {"a", "f81fe0fe"}, // odd code count: the last code loses its low bits
        {"ab", "f81f82fe0fe0"}, // even code count: complete three-byte groups
        {"abc", "f81f82f83fe0fe"}, // codes F81 F82 F83 FE0 FE0
        {"aaaaaaaaaa", "f810418418a6fe0fe0"}, // codes name entries about to be made; 8A6 comes
                                              // from probing 101 slots on after a collision
    };
    for (const Case &c : cases) {
        TTavrelCompressor lzw;
        EXPECT_EQ(lzw.compressText(c.text).toHex(), c.hex) << c.text.constData();
        EXPECT_EQ(lzw.expandText(QByteArray::fromHex(c.hex)), c.text) << c.text.constData();
    }
}

// Long inputs fill the dictionary through many collisions; the files written earlier must
// still come out byte for byte.
TEST(LZWCompressor, LongInputsKeepTheirCompressedForm)
{
    struct Case {
        const char *name;
        QByteArray text;
        std::string sha1;
    };
    const Case cases[] = {
        {"words", wordsText(200000), "36435642ae76e6bc87c98f1b7f9b0b5541f78493"},
        {"binary without zeros", randomBytes(100000, 1).replace('\0', '\1'),
            "03ea274e7721bd2fb1d098fcfdbc782e0acec6a4"},
        {"two letters", randomBytes(60000, 3, "ab"), "e9ec79d9a6c673044f08534a7feae553e4f71770"},
    };
    TTavrelCompressor lzw;
    for (const Case &c : cases)
        EXPECT_EQ(QCryptographicHash::hash(lzw.compressText(c.text), QCryptographicHash::Sha1)
                      .toHex()
                      .toStdString(),
            c.sha1)
            << c.name;
}

TEST(LZWCompressor, TextsRoundTrip)
{
    struct Case {
        const char *name;
        QByteArray text;
    };
    const Case cases[] = {
        {"one byte", "x"},
        {"long run", QByteArray(300000, 'a')},
        {"words", wordsText(200000)},
        {"binary without zeros", randomBytes(100000, 1).replace('\0', '\1')},
    };
    TTavrelCompressor lzw; // one compressor for all: every run must start afresh
    for (const Case &c : cases) {
        const QByteArray packed = lzw.compressText(c.text);
        EXPECT_EQ(lzw.expandText(packed), c.text) << c.name;
    }
}

TEST(LZWCompressor, ZeroBytes)
{
    TTavrelCompressor lzw;
    EXPECT_EQ(lzw.expandText(lzw.compressText(QByteArray("ab\0cd", 5))), QByteArray("ab"));

    // Bare bytes come back whole when the codes fill complete groups, otherwise without the
    // last code.
    int whole = 0;
    for (int length = 1000; length < 1012; ++length) {
        const QByteArray data = randomBytes(length, quint32(length));
        const QByteArray packed = lzw.compressBytes(data);
        const QByteArray back = lzw.expandBytes(packed);
        if (packed.size() % 3 == 0) {
            EXPECT_EQ(back, data) << length;
            ++whole;
        } else {
            EXPECT_TRUE(data.startsWith(back) && back.size() < data.size()) << length;
        }
    }
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, 12);
}

// Both sides must stop adding entries at the same moment, also when the last entry is the
// one a code names before the reader has made it.
TEST(LZWCompressor, RoundTripAcrossFullDictionary)
{
    const QByteArray text = randomBytes(60000, 3, "ab");
    TTavrelCompressor lzw;
    auto entriesFor = [&](qsizetype length) {
        lzw.compressBytes(text.left(length));
        return lzw.entryCount();
    };
    qsizetype low = 1, high = text.size(); // first length that fills the dictionary
    ASSERT_EQ(entriesFor(high), TTavrelCompressor::EntryLimit);
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        (entriesFor(mid) < TTavrelCompressor::EntryLimit ? low = mid + 1 : high = mid);
    }
    for (qsizetype length = low - 4; length <= low + 4; ++length) {
        const QByteArray part = text.left(length);
        EXPECT_EQ(lzw.expandText(lzw.compressText(part)), part) << length;
    }
    EXPECT_EQ(lzw.expandText(lzw.compressText(text)), text);
    EXPECT_EQ(lzw.entryCount(), TTavrelCompressor::EntryLimit);
}

TEST(LZWCompressor, ShortInputsExpandToNothing)
{
    TTavrelCompressor lzw;
    EXPECT_EQ(lzw.expandBytes(""), QByteArray());
    EXPECT_EQ(lzw.expandBytes("\xf8"), QByteArray()); // half a code
    EXPECT_EQ(lzw.compressBytes(""), QByteArray());
}

TEST(LZWCompressor, CorruptInputThrows)
{
    struct Case {
        const char *name;
        QByteArray hex;
    };
    const Case cases[] = {
        {"first code names an empty slot", "000000"},
        {"empty slot that is not the next entry", "f81000"},
        {"next to the next entry", "f81042"},
        {"bad code after valid ones", "f81f82f83fe0fe0001"},
    };
    for (const Case &c : cases) {
        TTavrelCompressor lzw;
        EXPECT_THROW(lzw.expandBytes(QByteArray::fromHex(c.hex)), ECompressorError) << c.name;
        EXPECT_FALSE(lzw.busy()) << c.name;
    }
}

TEST(LZWCompressor, ExpansionIsLimited)
{
    TTavrelCompressor lzw;
    const QByteArray packed = lzw.compressText(QByteArray(1000, 'a'));
    lzw.setMaxExpandedSize(500);
    EXPECT_THROW(lzw.expandText(packed), ECompressorError);
    lzw.setMaxExpandedSize(1002);
    EXPECT_EQ(lzw.expandText(packed).size(), 1000);
}
