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

TTavrelCompressor::TTavrelCompressor()
{
    setOnGetData([this](TCustomCompressor &, char *data, qint32 &count) {
        const qsizetype n = qMin<qsizetype>(count, m_input.size() - m_inputPos);
        std::memcpy(data, m_input.constData() + m_inputPos, size_t(n));
        m_inputPos += n;
        count = qint32(n);
    });
    setOnSetData([this](TCustomCompressor &, const char *data, qint32 &count) {
        // Checked before the bytes are kept, so expanding stops within one output block of
        // the limit instead of after the whole input.
        if (m_output.size() + count > m_outputLimit)
            throw EExpandedSizeError("the expanded data is larger than " + sizeText(m_outputLimit));
        m_output.append(data, count);
    });
}

QByteArray TTavrelCompressor::compressBytes(const QByteArray &data)
{
    m_input = data;
    m_inputPos = 0;
    m_output.clear();
    m_outputLimit = std::numeric_limits<qsizetype>::max();
    Compress();
    m_input.clear();
    return std::exchange(m_output, QByteArray());
}

QByteArray TTavrelCompressor::expandBytes(const QByteArray &compressed)
{
    m_input = compressed;
    m_inputPos = 0;
    m_output.clear();
    m_outputLimit = m_maxExpandedSize;
    Expand();
    m_input.clear();
    return std::exchange(m_output, QByteArray());
}

QByteArray TTavrelCompressor::compressText(const QByteArray &text)
{
    return compressBytes(text + QByteArray(2, '\0'));
}

QByteArray TTavrelCompressor::expandText(const QByteArray &compressed, bool *whole)
{
    QByteArray bytes = expandBytes(compressed);
    const qsizetype zero = bytes.indexOf('\0');
    if (whole)
        *whole = zero >= 0 || compressed.isEmpty();
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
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
    QFile file(fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw ECompressorError(
            "cannot read " + fileName.toStdString() + ": " + file.errorString().toStdString());
    // Every three bytes hold two codes and every code gives at least one byte: a file this
    // long cannot stay within the limit, and is refused before it is read.
    if (file.size() / 3 * 2 > m_maxExpandedSize)
        throw EExpandedSizeError("the expanded data is larger than " + sizeText(m_maxExpandedSize));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ECompressorError(
            "cannot read " + fileName.toStdString() + ": " + file.errorString().toStdString());
    return expandText(bytes, whole);
}

} // namespace zt
