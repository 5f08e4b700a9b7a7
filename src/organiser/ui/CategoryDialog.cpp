#include "organiser/ui/CategoryDialog.h"

#include "core/Language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

TfrmTavrelCategoryDetails::TfrmTavrelCategoryDetails(QWidget *parent)
    : QDialog(parent)
    , txtCategory(new QLineEdit(this))
    , cmdSave(new QPushButton(Lang("actions", "Save"), this))
    , cmdClose(new QPushButton(Lang("actions", "Close"), this))
{
    setObjectName(QStringLiteral("frmTavrelCategoryDetails"));
    setModal(true);
    txtCategory->setObjectName(QStringLiteral("txtCategory"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtCategory, &QLineEdit::returnPressed, this, &QDialog::accept);

    auto *label = new QLabel(Lang("interface", "Name"), this);
    label->setBuddy(txtCategory);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txtCategory);
    layout->addLayout(buttons);
    setMinimumWidth(300);
}

TfrmTavrelCategoryDetails::~TfrmTavrelCategoryDetails() = default;

QString AddCategoryCaption()
{
    return Lang("contacts", "Category") + QStringLiteral(" : ")
        + (Lang("actions", "Add") + QLatin1Char(' ') + Lang("actions", "New")).toLower();
}

QString EditCategoryCaption(const QString &name)
{
    return name + QStringLiteral(" : ") + Lang("actions", "Edit").toLower();
}

} // namespace zt
