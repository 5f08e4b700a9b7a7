#pragma once

#include "compress/CustomCompressor.h"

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

    static int hash(int prefix, int suffix) { return ((prefix << 5) ^ suffix) & SlotMask; }
    void initTable();
    int findSlot(int prefix, int suffix);
    void addEntry(int prefix, int suffix);
    int lookup(int prefix, int suffix) const;
    void writeCode(int code);
    int readCode();

    std::unique_ptr<Slot[]> m_slots;
    int m_entryCount = 0;
    int m_halfByte = -1; // low four bits kept between two codes, or -1
};

} // namespace zt
