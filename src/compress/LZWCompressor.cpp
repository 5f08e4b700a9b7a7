#include "compress/LZWCompressor.h"

#include <algorithm>
#include <cstring>

namespace zt {

TLZWCompressor::TLZWCompressor()
    : m_slots(std::make_unique<Slot[]>(TableSize))
    , m_strings(std::make_unique<String[]>(TableSize))
{
}

void TLZWCompressor::initTable()
{
    if (m_next) {
        for (int i = 0; i < TableSize; ++i) {
            if (m_slots[i].used && m_slots[i].prefix != NoCode)
                m_next[m_slots[i].prefix * 256 + m_slots[i].suffix] = 0;
        }
    }
    for (int i = 0; i < TableSize; ++i) {
        m_slots[i] = {0, NoCode, NoCode, -1};
        m_strings[i] = {}; // length 0: no string
    }
    m_entryCount = 0;
    // The single byte b lands in slot 0xFE0 ^ b, as the table is still empty there.
    for (int b = 0; b < 256; ++b)
        addEntry(NoCode, b);
}

int TLZWCompressor::findSlot(int prefix, int suffix)
{
    const int h = hash(prefix, suffix);
    if (!m_slots[h].used)
        return h;
    int last = h;
    while (m_slots[last].next >= 0)
        last = m_slots[last].next;
    // At most 4094 entries exist when we get here, so a free slot is always found.
    int free = (last + 101) & SlotMask;
    while (m_slots[free].used)
        free = (free + 1) & SlotMask;
    m_slots[last].next = free;
    return free;
}

void TLZWCompressor::addEntry(int prefix, int suffix)
{
    if (m_entryCount == EntryLimit)
        return;
    ++m_entryCount;
    const int slot = findSlot(prefix, suffix);
    m_slots[slot] = {1, prefix, suffix, -1};
    if (prefix == NoCode) {
        m_strings[slot] = {quint16(NoCode), 1, quint8(suffix), quint8(suffix)};
        m_root[suffix] = slot;
        if (m_keepBytes)
            keepBytes(slot, prefix, suffix);
        return;
    }
    const String &head = m_strings[prefix];
    m_strings[slot] = {quint16(prefix), quint16(head.length + 1), quint8(suffix), head.first};
    if (m_keepBytes)
        keepBytes(slot, prefix, suffix);
    if (m_next)
        m_next[prefix * 256 + suffix] = quint16(slot + 1);
}

void TLZWCompressor::keepBytes(int slot, int prefix, int suffix)
{
    const qsizetype length = m_strings[slot].length;
    if (m_bytesSize + length + kCopyStep > m_bytesRoom) {
        const qsizetype room = std::max(m_bytesRoom * 2, m_bytesSize + length + kCopyStep + 64 * 1024);
        auto bigger = std::make_unique<char[]>(size_t(room));
        if (m_bytesSize > 0)
            std::memcpy(bigger.get(), m_bytes.get(), size_t(m_bytesSize));
        m_bytes = std::move(bigger);
        m_bytesRoom = room;
    }
    char *at = m_bytes.get() + m_bytesSize;
    if (prefix != NoCode)
        std::memcpy(at, m_bytes.get() + m_at[prefix], size_t(length - 1));
    at[length - 1] = char(suffix);
    m_at[slot] = quint32(m_bytesSize);
    m_bytesSize += length;
}

// Inline: the expander calls it once per code.
inline void TLZWCompressor::writeString(int code)
{
    const int length = m_strings[code].length;
    const char *bytes = m_bytes.get() + m_at[code];
    // Most strings are a few bytes: copied in whole steps, past their end where there is room
    // to spare on both sides, and only `length` bytes kept.
    if (char *room = outputRoom(length + kCopyStep)) {
        for (int done = 0; done < length; done += kCopyStep)
            std::memcpy(room + done, bytes + done, kCopyStep);
        keepOutput(length);
        return;
    }
    for (int i = 0; i < length; ++i)
        writeByte(quint8(bytes[i]));
}

void TLZWCompressor::writeCode(int code)
{
    if (m_halfByte < 0) {
        writeByte(code >> 4);
        m_halfByte = code & 15;
    } else {
        writeByte(m_halfByte << 4 | code >> 8);
        writeByte(code & 0xFF);
        m_halfByte = -1;
    }
}

void TLZWCompressor::doCompress()
{
    if (!m_next)
        m_next.reset(static_cast<quint16 *>(std::calloc(size_t(TableSize) * 256, sizeof(quint16))));
    if (!m_next)
        throw ECompressorError("not enough memory for the dictionary");
    initTable();
    m_halfByte = -1;
    const quint16 *next = m_next.get();
    int w = -1; // the slot of the string read so far
    qint32 size;
    while (const quint8 *in = takeInput(size)) {
        const quint8 *end = in + size;
        if (w < 0)
            w = m_root[*in++];
        for (; in != end; ++in) {
            const int found = next[w * 256 + *in];
            if (found) {
                w = found - 1;
                continue;
            }
            addEntry(w, *in);
            writeCode(w);
            w = m_root[*in];
        }
    }
    if (w >= 0)
        writeCode(w);
    // A half byte still kept is dropped: the reader ignores a lone last byte anyway.
    flush();
    flush();
}

void TLZWCompressor::doExpand()
{
    if (!m_at)
        m_at = std::make_unique<quint32[]>(TableSize);
    m_bytesSize = 0;
    m_keepBytes = true;
    struct StopKeeping {
        bool &keep;
        ~StopKeeping() { keep = false; }
    } stopKeeping {m_keepBytes};
    initTable();
    // Codes come straight from the input blocks, two in three bytes; the state lives in
    // locals so that it stays in registers.
    const quint8 *in = nullptr;
    const quint8 *inEnd = nullptr;
    const auto nextByte = [&]() -> int {
        if (in == inEnd) {
            qint32 size;
            in = takeInput(size);
            inEnd = in ? in + size : nullptr;
            if (!in)
                return -1;
        }
        return *in++;
    };
    int half = -1; // low four bits kept between two codes, or -1
    const auto nextCode = [&]() -> int {
        const int r = nextByte();
        if (r < 0)
            return -1;
        if (half >= 0) {
            const int code = half << 8 | r;
            half = -1;
            return code;
        }
        // A lone last byte is the half of a code the writer could not complete: drop it.
        const int t = nextByte();
        if (t < 0)
            return -1;
        half = t & 15;
        return r << 4 | t >> 4;
    };
    const String *strings = m_strings.get();
    int old = nextCode();
    if (old < 0) {
        flush();
        flush();
        return;
    }
    // Only single bytes are in the table yet; a code naming an empty slot is no string at all.
    if (strings[old].length == 0)
        throw ECompressorError("corrupt compressed data: unknown first code");
    int a = strings[old].last;
    writeByte(a);
    const auto expand = [&](int code) {
        // An empty slot can only be the entry about to be made: the previous string plus
        // its own first byte.
        const bool special = strings[code].length == 0;
        const int x = a;
        const int c = special ? old : code;
        a = strings[c].first;
        writeString(c);
        if (special) {
            writeByte(x);
            a = x;
        }
        if (m_entryCount < EntryLimit)
            addEntry(old, a);
        if (special && strings[code].length == 0)
            throw ECompressorError("corrupt compressed data: unknown code");
        old = code;
    };
    for (;;) {
        // Whole groups of three bytes in the block give two codes each without a check; a
        // group split between two blocks goes through nextCode.
        while (half < 0 && inEnd - in >= 3) {
            expand(in[0] << 4 | in[1] >> 4);
            expand((in[1] & 15) << 8 | in[2]);
            in += 3;
        }
        const int code = nextCode();
        if (code < 0)
            break;
        expand(code);
    }
    flush();
    flush();
}

} // namespace zt
