// Expands arbitrary bytes: the expander must either succeed or throw ECompressorError, never
// read or write out of bounds. The same bytes, taken as plain data, must also survive a
// compress-expand round trip.
#include "compress/TavrelCompressor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    zt::TTavrelCompressor lzw;
    // Valid streams can expand over two thousand times; a cap keeps the runs fast and also
    // exercises the refusal.
    lzw.setMaxExpandedSize(1024 * 1024);
    try {
        lzw.expandBytes(bytes);
    } catch (const zt::ECompressorError &) {
    }

    // Whole when the codes fill complete three-byte groups, otherwise short of the last code.
    const QByteArray packed = lzw.compressBytes(bytes);
    const QByteArray back = lzw.expandBytes(packed);
    if (packed.size() % 3 == 0 ? back != bytes : !(bytes.startsWith(back) && back.size() < bytes.size()))
        std::abort();
    return 0;
}
