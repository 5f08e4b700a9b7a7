#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace zt {

// The width a window needs so that the window manager shows its title whole, with the
// program's name it adds and the room its buttons take.
int MinimumTitleWidth(const QString &title);

// Every message box and question of the program goes through here, so that tests answer
// them without a modal loop: setNextAnswer() makes the next box return at once.
class TMessageBox {
public:
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;

    // The button chosen; Escape or the window's close button give the escape button (Cancel
    // or No). The box stays above the clock and stickers.
    static Button question(QWidget *parent, const QString &title, const QString &text,
        Buttons buttons = QMessageBox::Ok | QMessageBox::Cancel, Button defaultButton = QMessageBox::Cancel);
    static void information(QWidget *parent, const QString &title, const QString &text);
    static void warning(QWidget *parent, const QString &title, const QString &text);
    static void critical(QWidget *parent, const QString &title, const QString &text);
    // A box with one OK button that waits for nothing: made with the look of the others, not
    // shown, for a caller that shows it as a window of its own (see TWindowHub::showAs).
    static QMessageBox *notice(QMessageBox::Icon icon, const QString &title, const QString &text);

    // The next box shows nothing and returns this answer. NoButton shows boxes again.
    static void setNextAnswer(Button answer);
    // The text of the last box answered through setNextAnswer(), for tests to check what
    // was asked.
    static QString lastAnsweredText();

private:
    static Button show(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
        Buttons buttons, Button defaultButton);
};

// The question before a deletion, asked only when the ConfirmActions setting is on: true when
// the deletion may go ahead.
bool DeleteConfirmed(QWidget *parent);
// The same question naming what goes: Delete "NAME"?
bool DeleteConfirmed(QWidget *parent, const QString &name);

} // namespace zt
