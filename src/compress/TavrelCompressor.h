#pragma once

#include "compress/LZWCompressor.h"
#include "platform/FileSave.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace zt {

// Raised when expanding would pass the limit of maxExpandedSize.
class EExpandedSizeError : public ECompressorError {
public:
    using ECompressorError::ECompressorError;
};

// Raised when a text to compress holds a zero byte, which expanding would take for its end.
class ETextZeroByteError : public ECompressorError {
public:
    explicit ETextZeroByteError(qint64 offset);
    qint64 offset() const { return m_offset; }

private:
    qint64 m_offset;
};

// Compresses a text into a file and expands a file back into a text (theme files and the
// password list). The file holds the text followed by two zero bytes, compressed; reading
// takes the expanded bytes up to the first zero byte.
class TTavrelCompressor : public TLZWCompressor {
public:
    TTavrelCompressor();

    // Expanding to more bytes than this is refused: no file of ours comes near the default,
    // and a crafted file could otherwise ask for thousands of times its own size.
    qsizetype maxExpandedSize() const { return m_maxExpandedSize; }
    void setMaxExpandedSize(qsizetype size) { m_maxExpandedSize = size; }

    // Replaces the file atomically; on failure the old file stays and false is returned.
    bool CompressToFile(const QByteArray &text, const QString &fileName, const SaveOptions &options = {},
        QString *errorText = nullptr);
    // Empty when the file does not exist; throws ECompressorError for an unreadable or
    // corrupt file and EExpandedSizeError for one that expands beyond the limit (a file too
    // long to stay within it is not even read). `whole` tells whether the text's closing zero
    // bytes were there: a file cut short still expands, to the part it holds.
    QByteArray ExpandFile(const QString &fileName, bool *whole = nullptr);

    // Compresses the text `in` delivers up to its end, a block at a time, so that it is never
    // held whole. A zero byte in it is refused with ETextZeroByteError; a read error throws
    // ECompressorError.
    QByteArray compressTextFrom(QIODevice &in);

    // The file contents in memory.
    QByteArray compressText(const QByteArray &text);
    QByteArray expandText(const QByteArray &compressed, bool *whole = nullptr);

    // The bare compressed form of any bytes. With an odd number of codes the last one is
    // lost, which is why texts travel with two zero bytes behind them.
    QByteArray compressBytes(const QByteArray &data);
    QByteArray expandBytes(const QByteArray &compressed);

private:
    QByteArray runWith(void (TCustomCompressor::*operation)(), qsizetype outputLimit);
    qint32 readInput(char *data, qint32 room);

    // The input: the device when set, else the bytes; then the zero bytes that end a text.
    QIODevice *m_device = nullptr;
    QByteArray m_input;
    qsizetype m_inputPos = 0;
    int m_zerosLeft = 0;
    bool m_refuseZero = false;
    QByteArray m_output;
    qsizetype m_outputLimit = 0;
    qsizetype m_maxExpandedSize = 256 * 1024 * 1024;
};

} // namespace zt
