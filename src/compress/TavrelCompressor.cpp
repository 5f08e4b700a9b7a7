#include "compress/TavrelCompressor.h"

#include "platform/FileSave.h"

#include <QFile>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace zt {

namespace {

std::string sizeText(qsizetype bytes)
{
    constexpr qsizetype mb = 1024 * 1024;
    return bytes % mb == 0 && bytes > 0 ? std::to_string(bytes / mb) + " MB"
                                        : std::to_string(bytes) + " bytes";
}

} // namespace

ETextZeroByteError::ETextZeroByteError(qint64 offset)
    : ECompressorError("the text holds a zero byte at offset " + std::to_string(offset))
    , m_offset(offset)
{
}

TTavrelCompressor::TTavrelCompressor()
{
    // Large blocks: fewer calls and reads for a file of megabytes, little for a theme.
    setInBufferSize(64 * 1024);
    setOutBufferSize(64 * 1024);
    setOnGetData([this](TCustomCompressor &, char *data, qint32 &count) { count = readInput(data, count); });
    setOnSetData([this](TCustomCompressor &, const char *data, qint32 &count) { takeOutput(data, count); });
}

qint32 TTavrelCompressor::readInput(char *data, qint32 room)
{
    qint64 n = 0;
    if (m_device) {
        n = m_device->read(data, room);
        if (n < 0) {
            const auto *file = qobject_cast<QFileDevice *>(m_device);
            throw ECompressorError("cannot read " + (file ? file->fileName().toStdString() : "the input")
                + ": " + m_device->errorString().toStdString());
        }
    } else {
        n = qMin<qsizetype>(room, m_input.size() - m_inputPos);
        std::memcpy(data, m_input.constData() + m_inputPos, size_t(n));
    }
    if (m_refuseZero) {
        if (const void *zero = std::memchr(data, 0, size_t(n)))
            throw ETextZeroByteError(m_inputPos + (static_cast<const char *>(zero) - data));
    }
    m_inputPos += n;
    // The text's end is told by zero bytes after it, given once the input is used up.
    if (n == 0 && m_zerosLeft > 0) {
        n = qMin(room, m_zerosLeft);
        std::memset(data, 0, size_t(n));
        m_zerosLeft -= int(n);
    }
    return qint32(n);
}

namespace {

// Thrown through the compressor when the sink refuses a block, to stop the run.
struct SinkRefused { };

} // namespace

void TTavrelCompressor::takeOutput(const char *data, qint32 count)
{
    // Checked before the bytes are kept, so expanding stops within one output block of the
    // limit instead of after the whole input.
    if (m_produced + count > m_outputLimit)
        throw EExpandedSizeError("the expanded data is larger than " + sizeText(m_outputLimit));
    m_produced += count;
    if (!m_sink) {
        m_output.append(data, count);
        return;
    }
    qsizetype keep = m_textEnded ? 0 : count;
    if (m_textOnly && keep > 0) {
        if (const void *zero = std::memchr(data, 0, size_t(count))) {
            keep = static_cast<const char *>(zero) - data;
            m_textEnded = true;
        }
    }
    if (keep > 0 && !m_sink(QByteArrayView(data, keep)))
        throw SinkRefused();
}

bool TTavrelCompressor::runWith(
    void (TCustomCompressor::*operation)(), qsizetype outputLimit, qsizetype expectedSize)
{
    m_inputPos = 0;
    m_output.clear();
    // Room made at once costs nothing until it is written; growing by steps copies.
    if (!m_sink && expectedSize > 0)
        m_output.reserve(qMin(expectedSize, outputLimit));
    m_produced = 0;
    m_outputLimit = outputLimit;
    m_textEnded = false;
    // Whatever happens, the next run starts from no input and no sink.
    struct Reset {
        TTavrelCompressor &c;
        ~Reset()
        {
            c.m_device = nullptr;
            c.m_input.clear();
            c.m_zerosLeft = 0;
            c.m_refuseZero = false;
            c.m_sink = nullptr;
            c.m_textOnly = false;
        }
    } reset {*this};
    try {
        (this->*operation)();
    } catch (const SinkRefused &) {
        return false;
    }
    return true;
}

// Every code is 12 bits and gives at least one byte: the compressed form grows by half at
// most, and expands to at least two thirds of its size.
static constexpr qsizetype compressedBound(qsizetype size)
{
    return size + size / 2 + 8;
}

QByteArray TTavrelCompressor::compressBytes(const QByteArray &data)
{
    m_input = data;
    runWith(
        &TCustomCompressor::Compress, std::numeric_limits<qsizetype>::max(), compressedBound(data.size()));
    return std::exchange(m_output, QByteArray());
}

QByteArray TTavrelCompressor::expandBytes(const QByteArray &compressed)
{
    m_input = compressed;
    runWith(&TCustomCompressor::Expand, m_maxExpandedSize, compressed.size() * 4);
    return std::exchange(m_output, QByteArray());
}

QByteArray TTavrelCompressor::compressText(const QByteArray &text)
{
    m_input = text;
    m_zerosLeft = 2;
    runWith(
        &TCustomCompressor::Compress, std::numeric_limits<qsizetype>::max(), compressedBound(text.size()));
    return std::exchange(m_output, QByteArray());
}

bool TTavrelCompressor::compressTextFrom(QIODevice &in, const Sink &out)
{
    m_device = &in;
    m_zerosLeft = 2;
    m_refuseZero = true;
    m_sink = out;
    return runWith(&TCustomCompressor::Compress, std::numeric_limits<qsizetype>::max());
}

void TTavrelCompressor::checkCompressedSize(qint64 size) const
{
    if (size / 3 * 2 > m_maxExpandedSize)
        throw EExpandedSizeError("the expanded data is larger than " + sizeText(m_maxExpandedSize));
}

bool TTavrelCompressor::expandTextFrom(QIODevice &in, const Sink &out, bool *whole)
{
    if (!in.isSequential())
        checkCompressedSize(in.size());
    m_device = &in;
    m_sink = out;
    m_textOnly = true;
    const bool done = runWith(&TCustomCompressor::Expand, m_maxExpandedSize);
    if (whole)
        *whole = m_textEnded || m_inputPos == 0;
    return done;
}

namespace {

// The text of expanded bytes: up to the first zero byte.
QByteArray textOf(QByteArray bytes, bool compressedEmpty, bool *whole)
{
    const qsizetype zero = bytes.indexOf('\0');
    if (whole)
        *whole = zero >= 0 || compressedEmpty;
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

} // namespace

QByteArray TTavrelCompressor::expandText(const QByteArray &compressed, bool *whole)
{
    return textOf(expandBytes(compressed), compressed.isEmpty(), whole);
}

bool TTavrelCompressor::CompressToFile(
    const QByteArray &text, const QString &fileName, const SaveOptions &options, QString *errorText)
{
    QByteArray bytes;
    try {
        bytes = compressText(text);
    } catch (const ECompressorError &e) {
        if (errorText)
            *errorText = QString::fromUtf8(e.what());
        return false;
    }
    return SaveFile(fileName, bytes, errorText, options);
}

QByteArray TTavrelCompressor::ExpandFile(const QString &fileName, bool *whole)
{
    if (whole)
        *whole = true;
    // A FIFO or a device in its place is refused unread; the limit on the text bounds the rest.
    QString why;
    bool missing = false;
    const int fd = OpenDataFile(fileName, -1, &why, &missing);
    if (fd < 0 && missing)
        return {};
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        throw ECompressorError("cannot read " + fileName.toStdString() + ": "
            + (fd < 0 ? why : file.errorString()).toStdString());
    }
    // Every three bytes hold two codes and every code gives at least one byte: a file this
    // long cannot stay within the limit, and is refused before it is read.
    checkCompressedSize(file.size());
    // Read a block at a time: the compressed form is never held whole beside the text.
    m_device = &file;
    runWith(&TCustomCompressor::Expand, m_maxExpandedSize, file.size() * 4);
    return textOf(std::exchange(m_output, QByteArray()), file.size() == 0, whole);
}

} // namespace zt
