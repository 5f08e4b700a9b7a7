#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <vector>

class QMimeData;

namespace zt {

// A plain-text field for a record's text of any size: ten megabytes, in short lines or in one
// line, show at once, and the text comes back exactly as it was given until the user changes
// it.
//
// Qt lays out a text block by block, each block whole, so a block is kept short: a line longer
// than a few thousand characters is cut over several blocks that join again without a break,
// and a text of very many lines keeps several of them in one block, broken by line separators
// (one block per line would cost seconds just to insert). setText() and text() hide this; the
// document shows it.
class TPlainTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TPlainTextField(QWidget *parent = nullptr);

    // The break between lines of a text the user changed: "\n" unless set.
    void setLineBreak(const QString &lineBreak) { m_lineBreak = lineBreak; }
    const QString &lineBreak() const { return m_lineBreak; }

    void setText(const QString &text);
    // The text given to setText(), whatever its characters and line breaks, until the field
    // changes; from then on the field's lines joined by lineBreak() (a line or paragraph
    // separator in the text then counts as a line break).
    QString text() const;

protected:
    // Copies and drags carry the text as it reads, without the cuts.
    QMimeData *createMimeDataFromSelection() const override;
    // A pasted or dropped text goes in cut as setText() cuts it.
    void insertFromMimeData(const QMimeData *source) override;

private:
    void contentsChanged(int from, int removed, int added);
    QString joined(const QString &raw, qsizetype offset, const QString &lineBreak) const;

    QString m_text;
    QString m_lineBreak = QStringLiteral("\n");
    // The document positions of the block breaks that only cut a long line, in order.
    std::vector<qsizetype> m_joints;
    bool m_changed = false;
};

} // namespace zt
