#pragma once

#include "compress/CustomCompressor.h"

#include <cstdlib>

namespace zt {

// LZW with a fixed 4096-slot hashed dictionary and 12-bit codes packed most significant bit
// first, two codes in three bytes; no header, no length and no end code. A code is a slot
// index, so the slot each entry lands in is part of the file format and must not change.
// The dictionary is never reset: once full, both directions go on with what they have.
class TLZWCompressor : public TCustomCompressor {
public:
    static constexpr int TableSize = 4096;
    static constexpr int SlotMask = 4095;
    static constexpr int EntryLimit = 4095;
    static constexpr qint32 NoCode = 0x7FFF; // prefix of a single byte; suffix of an empty slot

    TLZWCompressor();

    int entryCount() const { return m_entryCount; }

protected:
    void doCompress() override;
    void doExpand() override;

private:
    struct Slot {
        qint32 used;
        qint32 prefix;
        qint32 suffix;
        qint32 next; // next slot of the same collision chain, or -1
    };
    // An entry as expanding writes it, packed small so that walks stay in the cache.
    struct String {
        quint16 prefix; // the slot of the string without its last byte, NoCode for one byte
        quint16 length; // 0 for an empty slot
        quint8 last;
        quint8 first;
    };
    struct FreeMemory {
        void operator()(void *memory) const { std::free(memory); }
    };

    static int hash(int prefix, int suffix) { return ((prefix << 5) ^ suffix) & SlotMask; }
    void initTable();
    int findSlot(int prefix, int suffix);
    void addEntry(int prefix, int suffix);
    void writeString(int code);
    void writeCode(int code);
    void keepBytes(int slot, int prefix, int suffix);

    std::unique_ptr<Slot[]> m_slots;
    std::unique_ptr<String[]> m_strings;
    int m_root[256] = {}; // the slot of each single byte
    // Compressing: the slot of string p followed by byte b, plus one, at [p * 256 + b]; 0 for
    // none. Each input byte then costs one look-up instead of a walk down a collision chain.
    // Only the entries of a run are set, and cleared again at the next, so the pages the
    // allocator hands out zeroed are touched only where text goes.
    std::unique_ptr<quint16[], FreeMemory> m_next;
    // Expanding: every entry's bytes, first to last, from m_at[slot] in m_bytes, so that writing
    // one is a copy instead of a walk down its prefixes. Entries only ever grow by one byte and
    // the table is never reset, so this holds no more than the expanded text itself; m_bytes
    // keeps kCopyStep bytes of room behind its end for copies in whole steps.
    static constexpr int kCopyStep = 16;
    std::unique_ptr<quint32[]> m_at;
    std::unique_ptr<char[]> m_bytes;
    qsizetype m_bytesSize = 0;
    qsizetype m_bytesRoom = 0;
    bool m_keepBytes = false; // set while expanding
    int m_entryCount = 0;
    int m_halfByte = -1; // compressing: the low four bits kept between two codes, or -1
};

} // namespace zt
