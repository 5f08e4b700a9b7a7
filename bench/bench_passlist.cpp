/*
 * Times the protected password list step by step: key derivation alone, decryption with parsing,
 * the whole unlock, loading while locked, and saving. They work from one encrypted sample, built
 * on first use and kept in memory, so no disk access is measured. To isolate a step, the work that
 * precedes it is done before the loop or with the timer paused. The derivation runs take salt and
 * limits from the sample's own header, so they hash under the same settings as the unlock.
 */
#include "organiser/PassList.h"

#include <benchmark/benchmark.h>

namespace {

const QString kPassword = QStringLiteral("correct horse battery staple");

// A protected file of 1,000 entries in 50 categories, written with the interactive limits.
const QByteArray &sampleFile()
{
    // Building the sample includes a costly password hash, so it is done once and callers fetch it
    // before their timed loops.
    static const QByteArray file = [] {
        zt::TMyPass list;
        for (int c = 0; c < 50; ++c) {
            // Only the ID is kept, so nothing below depends on the category reference staying
            // valid while entries are added.
            const qint32 cat = list.AddCategory(QStringLiteral("Category %1").arg(c)).ID;
            for (int e = 0; e < 20; ++e) {
                zt::TMyPassItem &item = list.AddEntry(cat);
                item.Title = QStringLiteral("Account %1 of category %2").arg(e).arg(c);
                item.Location = QStringLiteral("https://login.example.org/%1/%2?next=<home>").arg(c).arg(e);
                item.UserName = QStringLiteral("user%1@example.org").arg(e);
                item.Password = QStringLiteral("p#%1;s@%2").arg(e * 7919).arg(c);
                // Unique because there are fewer than 100 entries per category: category 3, entry
                // 7 gives 100307.
                item.AccountID = QString::number(100000 + c * 100 + e);
                item.Text = QStringLiteral("Security question: first pet\r\nAnswer: kept elsewhere");
            }
        }
        list.SetPassKey(kPassword);
        return list.SaveToData(zt::TPassKdfParams::Interactive());
    }();
    return file;
}

// What the user waits for after typing the password: the hash, the decryption, the parsing.
void BM_PassListUnlock1000(benchmark::State &state)
{
    const QByteArray &file = sampleFile();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh list for each pass, since one already unlocked would leave nothing to measure.
        // Its construction and loading fall in the paused stretch.
        zt::TMyPass list;
        list.LoadFromData(file); // tries the empty password: one hash, not timed here
        state.ResumeTiming();
        // Count covers categories as well as entries: 50 + 50 * 20 = 1050. Change this number
        // together with the sample's loops.
        if (!list.Unlock(kPassword) || list.Count() != 1050)
            state.SkipWithError("unlock failed");
    }
    state.SetLabel("1,000 entries, interactive limits");
}

// Opening the events manager on a protected list: the empty password is tried once.
void BM_PassListLoadLocked(benchmark::State &state)
{
    const QByteArray &file = sampleFile();
    for (auto _ : state) {
        zt::TMyPass list;
        list.LoadFromData(file);
        benchmark::DoNotOptimize(list.State());
    }
}

void BM_PassKdfInteractive(benchmark::State &state)
{
    zt::TPassHeader header;
    // Supplies the salt and the hash limits that Derive needs besides the password; reading them
    // is not timed.
    zt::ReadPassHeader(sampleFile(), &header);
    for (auto _ : state) {
        zt::TPassKeys keys;
        zt::TPassKeys::Derive(kPassword, header.salt, header.kdf, &keys);
        benchmark::DoNotOptimize(keys.key());
    }
}

void BM_PassDecryptParse1000(benchmark::State &state)
{
    const QByteArray &file = sampleFile();
    zt::TPassHeader header;
    zt::ReadPassHeader(file, &header);
    zt::TPassKeys keys;
    // Derived once before the loop, which keeps the slow hash out of the decryption figure.
    zt::TPassKeys::Derive(kPassword, header.salt, header.kdf, &keys);
    for (auto _ : state) {
        QByteArray text;
        if (!zt::OpenPassData(file, header, keys, &text))
            state.SkipWithError("decryption failed");
        const auto items = zt::TMyPass::ReadListText(QString::fromUtf8(text), false, nullptr);
        benchmark::DoNotOptimize(items.size());
        // Wiped only after the parsing has read it, and inside the timed part, so its cost counts
        // too.
        zt::WipeBytes(text);
    }
    // Counts bytes of the encrypted file, not of the decrypted text.
    state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_PassListSave1000(benchmark::State &state)
{
    zt::TMyPass list;
    list.LoadFromData(sampleFile());
    // The list is loaded and unlocked once; the loop then times repeated saves of the same
    // content.
    list.Unlock(kPassword);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.SaveToData(zt::TPassKdfParams::Interactive()));
}

} // namespace

BENCHMARK(BM_PassListUnlock1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassListLoadLocked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassKdfInteractive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassDecryptParse1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassListSave1000)->Unit(benchmark::kMillisecond);
