#pragma once

#include <QSize>
#include <QString>

class QFontMetrics;

namespace zt {

// How much of a text a window shows: enough to fill any screen in small print. Laying out
// more only holds the user interface (ten megabytes took minutes); the record keeps the
// whole text, and commands that copy or change it work on the record.
constexpr qsizetype kShownTextMaxLines = 500;
constexpr qsizetype kShownTextMaxLineLength = 1000;
constexpr qsizetype kShownTextMaxLength = 50000;

// The part of `text` a window shows: at most kShownTextMaxLines lines (CR LF, a lone CR and
// a lone LF each end one) of at most kShownTextMaxLineLength characters each, and
// kShownTextMaxLength characters in all. A line cut short ends in "…"; a text cut short ends
// in "…", on a line of its own when the cut falls at a line break. Line breaks are kept as
// they are, and a text within the limits comes back unchanged.
QString ShownText(const QString &text);

// How much of a text a list's row shows: its first line, cut at this many characters.
constexpr qsizetype kListedTextMaxLength = 300;

// The part of `text` a list's row shows: the text up to its first line break (CR, LF, or a
// line or paragraph separator), at most kListedTextMaxLength characters of it; a line cut
// short ends in "…". Only that part is read, so a row costs the same for ten megabytes as for
// ten characters.
QString ListedText(const QString &text);

// The part of `text` that can show in a box of `rows` lines where no line holds more than
// `columns` characters; what lies beyond cannot show, so drawing only this part draws the same
// box. Each line of the text (ended by CR, LF or CR LF) takes at least one row. Word-wrapped,
// a line takes a row for every `columns` characters and the part is the text's beginning;
// unwrapped, each line is cut at `columns` characters. The text itself when all of it may show.
QString FittedText(const QString &text, qsizetype rows, qsizetype columns, bool wrap = true);
// The same for a box of that size in pixels, in that font: a row a line high, and as many
// columns as the narrowest of a few narrow characters allow (marks of no width add none).
QString FittedText(const QString &text, const QFontMetrics &metrics, QSize box, bool wrap = true);

} // namespace zt
