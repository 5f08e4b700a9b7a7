/*
 * Builds a small modal dialog for typing one name and composes the captions its callers put on it.
 * The dialog stores nothing itself: its result code tells the caller whether to read the field.
 */
#include "organiser/ui/CategoryDialog.h"

#include "core/Language.h"
#include "core/ui/Forms.h"
#include "core/ui/PlaceholderField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

TfrmTavrelCategoryDetails::TfrmTavrelCategoryDetails(QWidget *parent)
    : QDialog(parent)
    , txtCategory(NamedControl<QLineEdit>(this, "txtCategory"))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
{
    setObjectName(QStringLiteral("frmTavrelCategoryDetails"));
    setModal(true);
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the field accepts just as Save does. The text is not checked on either way, so an
    // empty name is accepted too and is the caller's to handle.
    connect(txtCategory, &QLineEdit::returnPressed, this, &QDialog::accept);

    auto *label = new QLabel(Lang("interface", "Name"), this);
    label->setBuddy(txtCategory);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txtCategory);
    layout->addLayout(ButtonRow({cmdSave, cmdClose}));
    setMinimumWidth(300);
    // A new category is offered as "New", which the name typed replaces.
    SelectPlaceholderOnFocus(txtCategory, Lang("actions", "New"));
    txtCategory->setFocus();
}

TfrmTavrelCategoryDetails::~TfrmTavrelCategoryDetails() = default;

QString AddCategoryCaption()
{
    // Only the command words are lowered; the word for category keeps its capital.
    return Lang("contacts", "Category") + QStringLiteral(" : ")
        + (Lang("actions", "Add") + QLatin1Char(' ') + Lang("actions", "New")).toLower();
}

QString EditCategoryCaption(const QString &name)
{
    // The name keeps its own case, so "Work" gives "Work : edit" in English.
    return name + QStringLiteral(" : ") + Lang("actions", "Edit").toLower();
}

} // namespace zt
