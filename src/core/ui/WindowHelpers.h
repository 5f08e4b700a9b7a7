#pragma once

#include "core/Color.h"
#include "core/Encodings.h"

#include <optional>

class QWidget;

namespace zt {

// Moves the window inside the desktop when the MoveInBounds setting is on.
void KeepOnDesktop(QWidget *window);

// Shows or hides one element of the desktop shell (desktop icons, panel clock, start
// button, notification area). This desktop offers no such switch, so it does nothing; the
// settings that ask for it are kept in the settings file.
void ShowShellElement(int kind, bool show);

// The colour dialog, opened with the custom part when the start colour is not one of the
// basic steps. Returns clNone when the user cancels.
TColor ChooseColour(TColor start, QWidget *parent = nullptr);

// The font dialog, opened on the start font; nothing when the user cancels. The dialog has no
// colour, so the colour (and a size the dialog cannot say) stays the start's.
std::optional<TFontSpec> ChooseFont(const TFontSpec &start, QWidget *parent = nullptr);

// Enables or disables an input control, giving it the window colour or the button face.
void SetControlEnabled(QWidget *control, bool enabled);

} // namespace zt
