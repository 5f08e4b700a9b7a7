#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <stdexcept>

namespace zt {

// Raised for a run or a setting change during a run, a buffer size below the minimum, an
// invalid byte count from a data handler, and corrupt compressed input.
class ECompressorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCustomCompressor;

// Asks for input: copy at most `count` bytes to `data` and set `count` to the number
// delivered; 0 ends the input.
using TGetCompressorDataEvent = std::function<void(TCustomCompressor &sender, char *data, qint32 &count)>;
// Hands over `count` output bytes at `data`.
using TSetCompressorDataEvent
    = std::function<void(TCustomCompressor &sender, const char *data, qint32 &count)>;
using TCompressorNotifyEvent = std::function<void(TCustomCompressor &sender)>;

// A buffered byte-stream compressor that pulls its input and pushes its output through two
// data events in blocks, so a descendant only deals with single bytes.
class TCustomCompressor {
public:
    static constexpr qint32 MinBufferSize = 4096;

    TCustomCompressor() = default;
    virtual ~TCustomCompressor() = default;
    TCustomCompressor(const TCustomCompressor &) = delete;
    TCustomCompressor &operator=(const TCustomCompressor &) = delete;

    void Compress();
    void Expand();

    bool busy() const { return m_busy; }
    qint32 lastDuration() const { return m_lastDuration; } // milliseconds

    qint32 InBufferSize() const { return m_inBufferSize; }
    void setInBufferSize(qint32 size);
    qint32 OutBufferSize() const { return m_outBufferSize; }
    void setOutBufferSize(qint32 size);

    void setOnDone(TCompressorNotifyEvent handler) { m_onDone = std::move(handler); }
    void setOnGetData(TGetCompressorDataEvent handler);
    void setOnSetData(TSetCompressorDataEvent handler);

protected:
    virtual void doDone();
    virtual void getData(char *data, qint32 &count);
    virtual void setData(const char *data, qint32 &count);
    virtual void doCompress() = 0;
    virtual void doExpand() = 0;

    // The next input byte, or -1 at the end of the input.
    int readByte()
    {
        if (m_inPos == m_inFill && !refill())
            return -1;
        return quint8(m_inBuffer[m_inPos++]);
    }
    void writeByte(int byte)
    {
        if (m_outFill == m_outBufferSize)
            flush();
        m_outBuffer[m_outFill++] = char(byte);
    }
    void flush();

    // The unread rest of the input block, refilled when used up, taken whole: lets a loop run
    // over plain memory. `size` is 0 at the end of the input.
    const quint8 *takeInput(qint32 &size)
    {
        if (m_inPos == m_inFill && !refill()) {
            size = 0;
            return nullptr;
        }
        size = m_inFill - m_inPos;
        const char *block = m_inBuffer.get() + m_inPos;
        m_inPos = m_inFill;
        return reinterpret_cast<const quint8 *>(block);
    }
    // The next `size` bytes of the output block for the caller to fill, or nullptr when the
    // block has less room left (then writeByte fills and flushes it as usual).
    char *takeOutputRoom(qint32 size)
    {
        char *room = outputRoom(size);
        if (room)
            m_outFill += size;
        return room;
    }
    // The same without taking it: the caller may write past what it means to keep, then keeps
    // `count` bytes of it with keepOutput.
    char *outputRoom(qint32 size)
    {
        return m_outBufferSize - m_outFill < size ? nullptr : m_outBuffer.get() + m_outFill;
    }
    void keepOutput(qint32 count) { m_outFill += count; }

private:
    void run(void (TCustomCompressor::*operation)());
    void checkIdle() const;
    bool refill();

    bool m_busy = false;
    qint32 m_lastDuration = 0;
    qint32 m_inBufferSize = MinBufferSize;
    qint32 m_outBufferSize = MinBufferSize;
    std::unique_ptr<char[]> m_inBuffer;
    std::unique_ptr<char[]> m_outBuffer;
    qint32 m_inFill = 0;
    qint32 m_inPos = 0;
    qint32 m_outFill = 0;
    TCompressorNotifyEvent m_onDone;
    TGetCompressorDataEvent m_onGetData;
    TSetCompressorDataEvent m_onSetData;
};

} // namespace zt
