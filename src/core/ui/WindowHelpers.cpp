/*
 * Separate helpers that place a window, ask for a colour or font and switch a control on or off.
 * They share no state of their own.
 */
#include "core/ui/WindowHelpers.h"

#include "core/Encodings.h"
#include "core/Options.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zt {

void KeepOnDesktop(QWidget *window)
{
    if (!window || !Options().MoveInBounds)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect r = KeepOnDesktop(window->frameGeometry(), screen->geometry().size());
    // The frame's corner is compared and moved, so the title bar counts too. Only the position is
    // applied, never a size.
    if (r.topLeft() != window->frameGeometry().topLeft())
        window->move(r.topLeft());
}

void ShowShellElement(int, bool) { }

TColor ChooseColour(TColor start, QWidget *parent)
{
    const TColor rgb = ColorToRGB(start);
    // All three channels must be one of these steps: 0x8040C0 has 192, 64 and 128 and is plain,
    // while 0x8041C0 has 65 and opens Qt's own dialog.
    auto basic = [](int v) { return v == 0 || v == 64 || v == 128 || v == 160 || v == 192 || v == 255; };
    QColorDialog dialog(ToQColor(rgb), parent);
    const bool plain = basic(rgb & 0xFF) && basic((rgb >> 8) & 0xFF) && basic((rgb >> 16) & 0xFF);
    // Qt's dialog always shows its custom part; the non-native one at least opens on it.
    dialog.setOption(QColorDialog::DontUseNativeDialog, !plain);
    if (dialog.exec() != QDialog::Accepted)
        return clNone;
    return FromQColor(dialog.selectedColor());
}

std::optional<TFontSpec> ChooseFont(const TFontSpec &start, QWidget *parent)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, start.toQFont(), parent);
    if (!ok)
        return std::nullopt;
    TFontSpec chosen = start;
    chosen.name = f.family();
    // pointSize() is -1 for a font sized in pixels; the start size is kept then.
    chosen.size = f.pointSize() > 0 ? f.pointSize() : start.size;
    chosen.bold = f.bold();
    chosen.italic = f.italic();
    chosen.underline = f.underline();
    chosen.strikeOut = f.strikeOut();
    return chosen;
}

void SetControlEnabled(QWidget *control, bool enabled)
{
    if (!control)
        return;
    control->setEnabled(enabled);
    // The palette is changed as a copy and set back, so colours other than the field's background
    // stay.
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, ToQColor(enabled ? clWindow : clBtnFace));
    control->setPalette(pal);
}

} // namespace zt
