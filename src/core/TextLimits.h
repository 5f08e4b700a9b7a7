#pragma once

#include <QString>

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

// The beginning of `text` that can show in a box of `rows` lines, word-wrapped, where no line
// holds more than `columns` characters: each line of the text (ended by CR, LF or CR LF) takes
// at least one row and a row for every `columns` characters. What lies beyond cannot show, so
// drawing only this part draws the same box. The text itself when all of it may show.
QString FittedText(const QString &text, qsizetype rows, qsizetype columns);

} // namespace zt
