/*
 * Runs a descendant's compress or expand operation between two data handlers, with one input and
 * one output block in between. Both directions go through run, which locks the object, prepares
 * the blocks and times the work. Meanwhile refill and flush trade whole blocks with the handlers.
 * Sizes and data handlers can change only between runs.
 */
#include "compress/CustomCompressor.h"

#include <QElapsedTimer>

namespace zt {

void TCustomCompressor::Compress()
{
    run(&TCustomCompressor::doCompress);
}

void TCustomCompressor::Expand()
{
    run(&TCustomCompressor::doExpand);
}

void TCustomCompressor::run(void (TCustomCompressor::*operation)())
{
    if (m_busy)
        throw ECompressorError("the compressor is already running");
    m_busy = true;
    // The flag must drop also when the run throws, or the compressor stays locked.
    struct ClearBusy {
        bool &busy;
        ~ClearBusy() { busy = false; }
    } clearBusy {m_busy};

    if (!m_inBuffer)
        m_inBuffer = std::make_unique<char[]>(size_t(m_inBufferSize));
    if (!m_outBuffer)
        m_outBuffer = std::make_unique<char[]>(size_t(m_outBufferSize));
    // Drops what an earlier run that threw may have left in the blocks, which are themselves
    // reused.
    m_inFill = m_inPos = m_outFill = 0;

    QElapsedTimer timer;
    timer.start();
    (this->*operation)();
    m_lastDuration = qint32(timer.elapsed());
    // Skipped when the operation throws. The busy flag is still set here, so a done handler that
    // starts another run gets an ECompressorError.
    doDone();
}

void TCustomCompressor::checkIdle() const
{
    if (m_busy)
        throw ECompressorError("the compressor cannot be changed while it runs");
}

void TCustomCompressor::setInBufferSize(qint32 size)
{
    checkIdle();
    if (size < MinBufferSize)
        throw ECompressorError("the input buffer must hold at least 4096 bytes");
    m_inBufferSize = size;
    // A block not allocated yet is left to run, which uses the new size.
    if (m_inBuffer)
        m_inBuffer = std::make_unique<char[]>(size_t(size));
}

void TCustomCompressor::setOutBufferSize(qint32 size)
{
    checkIdle();
    if (size < MinBufferSize)
        throw ECompressorError("the output buffer must hold at least 4096 bytes");
    m_outBufferSize = size;
    if (m_outBuffer)
        m_outBuffer = std::make_unique<char[]>(size_t(size));
}

void TCustomCompressor::setOnGetData(TGetCompressorDataEvent handler)
{
    checkIdle();
    m_onGetData = std::move(handler);
}

void TCustomCompressor::setOnSetData(TSetCompressorDataEvent handler)
{
    checkIdle();
    m_onSetData = std::move(handler);
}

void TCustomCompressor::doDone()
{
    if (m_onDone)
        m_onDone(*this);
}

void TCustomCompressor::getData(char *data, qint32 &count)
{
    // Without a handler the input counts as empty.
    if (m_onGetData)
        m_onGetData(*this, data, count);
    else
        count = 0;
}

void TCustomCompressor::setData(const char *data, qint32 &count)
{
    if (m_onSetData)
        m_onSetData(*this, data, count);
}

bool TCustomCompressor::refill()
{
    qint32 count = m_inBufferSize;
    getData(m_inBuffer.get(), count);
    // A handler that claims more than the buffer holds would make us read past it.
    if (count < 0 || count > m_inBufferSize)
        throw ECompressorError("the input handler delivered an invalid byte count");
    m_inFill = count;
    m_inPos = 0;
    return count > 0;
}

void TCustomCompressor::flush()
{
    // A copy, so a count changed by the handler has no effect. An empty block is handed over too:
    // the second of two flushes in a row passes 0.
    qint32 count = m_outFill;
    m_outFill = 0;
    setData(m_outBuffer.get(), count);
}

} // namespace zt
