#include "controls/ui/PlainTextField.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace zt {

namespace {

// The most characters of one line in a block: laying out a block of this size takes
// milliseconds, even wrapped.
constexpr qsizetype kPieceLength = 4000;
// A cut looks this far back for a blank, so that words stay whole.
constexpr qsizetype kWordLookBack = 200;
// A text of more lines than this keeps several lines in one block...
constexpr qsizetype kMostLineBlocks = 10000;
// ... adding lines to a block until it is this long.
constexpr qsizetype kGatherLength = 1000;

constexpr QChar kBlockBreak = QChar::ParagraphSeparator;
constexpr QChar kLineSeparator = QChar::LineSeparator;

// The text as the document is to take it (Qt breaks blocks at CR, LF and CR LF itself), and
// the document positions where its blocks only cut a line.
struct Shown {
    QString text;
    std::vector<qsizetype> joints;
};

// Whether a text holds a line too long for one block, and whether it has too many lines for
// a block each.
struct Lines {
    bool tooLong = false;
    bool tooMany = false;
};

Lines linesOf(const QString &text)
{
    Lines lines;
    qsizetype count = 1, length = 0;
    const QChar *d = text.constData();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        if (d[i] == u'\n' || (d[i] == u'\r' && (i + 1 == n || d[i + 1] != u'\n'))) {
            ++count;
            length = 0;
        } else if (d[i] != u'\r' && ++length > kPieceLength) {
            lines.tooLong = true;
        }
    }
    lines.tooMany = count > kMostLineBlocks;
    return lines;
}

// Where the piece of a long line starting at `from` ends.
qsizetype pieceEnd(const QChar *d, qsizetype from)
{
    const qsizetype end = from + kPieceLength;
    for (qsizetype at = end; at > end - kWordLookBack; --at)
        if (d[at - 1] == u' ')
            return at;
    // Half a surrogate pair is no character.
    return d[end - 1].isHighSurrogate() ? end - 1 : end;
}

Shown shownForm(const QString &text)
{
    const Lines lines = linesOf(text);
    if (!lines.tooLong && !lines.tooMany)
        return {text, {}};
    // Every break is one character from here on, so a place in the text is the same place in
    // the document.
    Shown shown;
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    const bool gather = lines.tooMany;
    shown.text.reserve(n + n / kPieceLength + 1);
    qsizetype blockLength = 0;
    qsizetype pos = 0;
    for (;;) {
        qsizetype end = pos;
        while (end < n && d[end] != u'\r' && d[end] != u'\n')
            ++end;
        while (end - pos > kPieceLength) {
            const qsizetype cut = pieceEnd(d, pos);
            shown.text.append(d + pos, cut - pos);
            shown.joints.push_back(shown.text.size());
            shown.text.append(kBlockBreak);
            blockLength = 0;
            pos = cut;
        }
        shown.text.append(d + pos, end - pos);
        blockLength += end - pos;
        if (end == n)
            break;
        pos = end + (d[end] == u'\r' && end + 1 < n && d[end + 1] == u'\n' ? 2 : 1);
        if (gather && blockLength < kGatherLength) {
            shown.text.append(kLineSeparator);
            ++blockLength;
        } else {
            shown.text.append(kBlockBreak);
            blockLength = 0;
        }
    }
    return shown;
}

} // namespace

TPlainTextField::TPlainTextField(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &TPlainTextField::contentsChanged);
}

void TPlainTextField::setText(const QString &text)
{
    Shown shown = shownForm(text);
    setPlainText(shown.text);
    m_text = text;
    m_joints = std::move(shown.joints);
    m_changed = false;
}

QString TPlainTextField::text() const
{
    return m_changed ? joined(document()->toRawText(), 0, m_lineBreak) : m_text;
}

QString TPlainTextField::joined(const QString &raw, qsizetype offset, const QString &lineBreak) const
{
    QString out;
    out.reserve(raw.size());
    const QChar *d = raw.constData();
    const qsizetype n = raw.size();
    auto joint = std::lower_bound(m_joints.begin(), m_joints.end(), offset);
    qsizetype done = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] != kBlockBreak && d[i] != kLineSeparator)
            continue;
        out.append(d + done, i - done);
        done = i + 1;
        if (d[i] == kBlockBreak) {
            while (joint != m_joints.end() && *joint < offset + i)
                ++joint;
            if (joint != m_joints.end() && *joint == offset + i)
                continue;
        }
        out.append(lineBreak);
    }
    out.append(d + done, n - done);
    return out;
}

void TPlainTextField::contentsChanged(int from, int removed, int added)
{
    m_changed = true;
    // Cuts in the changed range are gone (a line break there is the user's now); those after
    // it move with the text.
    const auto first = std::lower_bound(m_joints.begin(), m_joints.end(), qsizetype(from));
    const auto last = std::lower_bound(first, m_joints.end(), qsizetype(from) + removed);
    const auto kept = m_joints.erase(first, last);
    for (auto it = kept; it != m_joints.end(); ++it)
        *it += added - removed;
}

QMimeData *TPlainTextField::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(joined(cursor.selectedText(), cursor.selectionStart(), QStringLiteral("\n")));
    return data;
}

void TPlainTextField::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source || !source->hasText())
        return;
    Shown shown = shownForm(source->text());
    QTextCursor cursor = textCursor();
    const qsizetype at = cursor.selectionStart();
    cursor.insertText(shown.text);
    for (qsizetype &joint : shown.joints)
        joint += at;
    const auto place = std::lower_bound(m_joints.begin(), m_joints.end(), at);
    m_joints.insert(place, shown.joints.begin(), shown.joints.end());
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace zt
