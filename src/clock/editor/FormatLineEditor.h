#pragma once

#include "core/Color.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

namespace zt {

class TColorSwatch;

// The format-line editor: one line of the clock's format and its colour. "Save" or Enter
// hands the edited line back; "Close" or Escape leave it as it was.
class TfrmTavrelThemeForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTavrelThemeForm(const QString &line, QWidget *parent = nullptr);
    ~TfrmTavrelThemeForm() override;

    // The line as the edit box holds it.
    QString line() const;

    // The colour chooser; clNone is Cancel. Tests answer it.
    std::function<TColor(TColor start)> chooseColour;
    // Asks for a colour and, unless cancelled, rewrites the line with it.
    void pickColour();

    QLineEdit *cEditLine;
    TColorSwatch *cEditColor;
    QPushButton *cmdSave, *cmdClose;
};

// Edits one line of the clock's format; true when the user applied a changed text.
bool EditFormatLine(QWidget *parent, QString &line);

} // namespace zt
