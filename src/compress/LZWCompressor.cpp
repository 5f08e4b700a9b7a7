#include "compress/LZWCompressor.h"

namespace zt {

TLZWCompressor::TLZWCompressor()
    : m_slots(std::make_unique<Slot[]>(TableSize))
{
}

// Inline: the compressor calls it once per input byte.
inline int TLZWCompressor::lookup(int prefix, int suffix) const
{
    int i = hash(prefix, suffix);
    while ((m_slots[i].prefix ^ prefix) | (m_slots[i].suffix ^ suffix)) {
        i = m_slots[i].next;
        if (i < 0)
            return -1;
    }
    return i;
}

void TLZWCompressor::initTable()
{
    for (int i = 0; i < TableSize; ++i)
        m_slots[i] = {0, NoCode, NoCode, -1};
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
    m_slots[findSlot(prefix, suffix)] = {1, prefix, suffix, -1};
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

int TLZWCompressor::readCode()
{
    const int r = readByte();
    if (r < 0)
        return -1;
    if (m_halfByte >= 0) {
        const int code = m_halfByte << 8 | r;
        m_halfByte = -1;
        return code;
    }
    // A lone last byte is the half of a code the writer could not complete: drop it.
    const int t = readByte();
    if (t < 0)
        return -1;
    m_halfByte = t & 15;
    return r << 4 | t >> 4;
}

void TLZWCompressor::doCompress()
{
    initTable();
    m_halfByte = -1;
    int c = readByte();
    if (c >= 0) {
        int w = lookup(NoCode, c);
        while ((c = readByte()) >= 0) {
            const int n = lookup(w, c);
            if (n >= 0) {
                w = n;
            } else {
                addEntry(w, c);
                writeCode(w);
                w = lookup(NoCode, c);
            }
        }
        writeCode(w);
    }
    // A half byte still kept is dropped: the reader ignores a lone last byte anyway.
    flush();
    flush();
}

void TLZWCompressor::doExpand()
{
    initTable();
    m_halfByte = -1;
    int old = readCode();
    if (old < 0) {
        flush();
        flush();
        return;
    }
    // Every slot on a prefix chain is used and older than the slot that points to it, so
    // walks end at a single byte; only a code naming an empty slot can break that.
    if (!m_slots[old].used)
        throw ECompressorError("corrupt compressed data: unknown first code");
    int a = m_slots[old].suffix;
    writeByte(a);
    quint8 stack[TableSize];
    for (int code = readCode(); code >= 0; code = readCode()) {
        // An empty slot can only be the entry about to be made: the previous string plus
        // its own first byte.
        const bool special = !m_slots[code].used;
        const int x = a;
        int c = special ? old : code;
        int depth = 0;
        while (m_slots[c].prefix != NoCode) {
            if (depth == TableSize)
                throw ECompressorError("corrupt compressed data: string too long");
            stack[depth++] = quint8(m_slots[c].suffix);
            c = m_slots[c].prefix;
        }
        a = m_slots[c].suffix;
        writeByte(a);
        while (depth > 0)
            writeByte(stack[--depth]);
        if (special) {
            writeByte(x);
            a = x;
        }
        addEntry(old, a);
        if (special && !m_slots[code].used)
            throw ECompressorError("corrupt compressed data: unknown code");
        old = code;
    }
    flush();
    flush();
}

} // namespace zt
