#pragma once

#include <QString>

class QWidget;

namespace zt {

// A new record starts with a placeholder text ("{new}", "<new>", "..."), the text the person is
// expected to replace. While the field holds exactly that text, it is all selected whenever the
// field gets the focus (by tab, by click or when its window opens), so the first key typed
// replaces it instead of being added after it. A field holding anything else behaves as usual.
// Works on one-line edits and plain or rich text edits.
void SelectPlaceholderOnFocus(QWidget *field, const QString &placeholder);

// The field's text as the person sees it (empty for a widget that holds no text).
QString FieldText(const QWidget *field);

} // namespace zt
