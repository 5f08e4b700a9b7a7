#pragma once

#include <QString>

class QWidget;

namespace zt {

// Edits one line of the clock's format; true when the user applied a changed text.
bool EditFormatLine(QWidget *parent, QString &line);

} // namespace zt
