// Reads arbitrary bytes as the text of a theme file (what the expander gives the loader):
// the reader must take what it can, keep the rest and never crash, hang or run out of
// memory. What it took is written as a theme text again, which must read back the same.
#include "clock/Theme.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    zt::TThemeValues read;
    (void)zt::ReadThemeText(bytes, read);

    zt::TThemeValues back;
    if (!zt::ReadThemeText(zt::ThemeText(read), back).isEmpty() || !(back == read))
        std::abort();
    return 0;
}
