// Loads arbitrary bytes as a password list file: classifying, reading the header, expanding
// and parsing a plain list must either succeed or end in the Damaged state, never read or
// write out of bounds. The same bytes are also parsed as the list text itself, which the
// expander would rarely produce from random input.
#include "organiser/PassList.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    const zt::TPassFileForm form = zt::ClassifyPassData(bytes);
    zt::TPassHeader header;
    const bool hasHeader = zt::ReadPassHeader(bytes, &header);
    if ((form == zt::TPassFileForm::Protected) != hasHeader)
        std::abort();

    // A real header runs the password hash; only the cheapest ones keep the runs fast.
    if (!hasHeader || (header.kdf.opsLimit <= 2 && header.kdf.memLimitKiB <= 64)) {
        zt::TMyPass list;
        list.LoadFromData(bytes);
        // A file told damaged never loads. Of the others only a protected one can turn out
        // damaged as it opens: its list altered under an empty master password.
        const bool damaged = list.State() == zt::TMyPass::TState::Damaged;
        if (damaged != (form == zt::TPassFileForm::Damaged) && form != zt::TPassFileForm::Protected)
            std::abort();
        if (list.IsOpen() && list.Count() > 0)
            list.NextID();
        if (list.State() == zt::TMyPass::TState::Locked && list.Unlock(QStringLiteral("x")) && !list.IsOpen())
            std::abort();
    }

    QString passKey;
    const auto items = zt::TMyPass::ReadListText(QString::fromUtf8(bytes), true, &passKey);
    (void)items;
    return 0;
}
