/*
 * A modal dialog that edits one format line as text, with a swatch for the colour in it. The
 * swatch takes its colour from the line once, at construction; afterwards changes go one way, from
 * a picked colour into the text. EditFormatLine runs the dialog and hands the text back only when
 * it was accepted and differs.
 */
#include "clock/editor/FormatLineEditor.h"

#include "clock/FormatLine.h"
#include "controls/ui/ColorSwatch.h"
#include "core/Language.h"
#include "core/ui/Forms.h"
#include "core/ui/WindowHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

TfrmTavrelThemeForm::TfrmTavrelThemeForm(const QString &line, QWidget *parent)
    : QDialog(parent)
    , cEditLine(NamedControl<QLineEdit>(this, "cEditLine", line))
    , cEditColor(NamedControl<TColorSwatch>(this, "cEditColor"))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
{
    setObjectName(QStringLiteral("frmTavrelThemeForm"));
    setWindowTitle(Lang("state", "Parameters"));
    // The customised hints ask for a title bar without a close button; Escape still rejects the
    // dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // pickColour calls the chooser through this member, so it must be set before the swatch can be
    // clicked.
    chooseColour = [this](TColor start) { return ChooseColour(start, this); };

    cEditColor->setColor(ColorAfterHash(line));
    connect(cEditColor, &TColorSwatch::clicked, this, &TfrmTavrelThemeForm::pickColour);
    cmdSave->setDefault(true);
    // Without this, Close would become the default button on gaining focus and take Enter from
    // Save.
    cmdClose->setAutoDefault(false);
    connect(cmdSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *content = new QLabel(Lang("interface", "Content"), this);
    content->setBuddy(cEditLine);
    auto *advanced = new QGroupBox(Lang("actions", "Advanced"), this);
    auto *colour = new QHBoxLayout(advanced);
    auto *colourLabel = new QLabel(Lang("interface", "Font Color"), advanced);
    colourLabel->setBuddy(cEditColor);
    colour->addWidget(cEditColor);
    colour->addWidget(colourLabel);
    colour->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(content);
    layout->addWidget(cEditLine);
    layout->addWidget(advanced);
    layout->addStretch();
    layout->addLayout(ButtonRow({cmdSave, cmdClose}));
    resize(333, 187);
}

TfrmTavrelThemeForm::~TfrmTavrelThemeForm() = default;

QString TfrmTavrelThemeForm::line() const
{
    return cEditLine->text();
}

void TfrmTavrelThemeForm::pickColour()
{
    const TColor c = chooseColour(cEditColor->color());
    // clNone means no colour was chosen: swatch and text both stay as they are.
    if (c == clNone)
        return;
    cEditColor->setColor(c);
    // Works on the text as it stands now, not on the line the dialog was opened with, so typing
    // done before the pick is taken into account.
    cEditLine->setText(RecolourFormatLine(cEditLine->text(), c));
}

bool EditFormatLine(QWidget *parent, QString &line)
{
    TfrmTavrelThemeForm form(line, parent);
    // Saving an unchanged line counts as no edit, so true tells the caller that `line` has really
    // changed.
    if (form.exec() != QDialog::Accepted || form.line() == line)
        return false;
    line = form.line();
    return true;
}

} // namespace zt
