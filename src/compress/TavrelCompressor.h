#pragma once

#include "compress/LZWCompressor.h"
#include "platform/FileSave.h"

#include <QByteArray>
#include <QByteArrayView>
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

    // Takes the output a block at a time; false when it could not keep a block.
    using Sink = std::function<bool(QByteArrayView block)>;
    // Compresses the text `in` delivers up to its end into `out`, a block at a time, so that
    // neither is held whole. A zero byte in the text is refused with ETextZeroByteError; a
    // read error throws ECompressorError. Returns false when `out` refused a block.
    bool compressTextFrom(QIODevice &in, const Sink &out);
    // Expands the file `in` delivers into `out` a block at a time: its text, up to the first
    // zero byte, with ExpandFile's limit, errors and `whole`. False when `out` refused a block.
    bool expandTextFrom(QIODevice &in, const Sink &out, bool *whole = nullptr);

    // The file contents in memory.
    QByteArray compressText(const QByteArray &text);
    QByteArray expandText(const QByteArray &compressed, bool *whole = nullptr);

    // The bare compressed form of any bytes. With an odd number of codes the last one is
    // lost, which is why texts travel with two zero bytes behind them.
    QByteArray compressBytes(const QByteArray &data);
    QByteArray expandBytes(const QByteArray &compressed);

private:
    // Runs one direction; false when the sink refused a block. Without a sink the output
    // collects in m_output, room for `expectedSize` bytes made beforehand.
    bool runWith(void (TCustomCompressor::*operation)(), qsizetype outputLimit, qsizetype expectedSize = 0);
    qint32 readInput(char *data, qint32 room);
    void takeOutput(const char *data, qint32 count);
    void checkCompressedSize(qint64 size) const;

    // The input: the device when set, else the bytes; then the zero bytes that end a text.
    QIODevice *m_device = nullptr;
    QByteArray m_input;
    qsizetype m_inputPos = 0;
    int m_zerosLeft = 0;
    bool m_refuseZero = false;
    // The output: to the sink when set (only the text when m_textOnly), else into m_output.
    Sink m_sink;
    bool m_textOnly = false;
    bool m_textEnded = false;
    QByteArray m_output;
    qsizetype m_produced = 0;
    qsizetype m_outputLimit = 0;
    qsizetype m_maxExpandedSize = 256 * 1024 * 1024;
};

} // namespace zt
