#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace zt {

// The category name dialog, modal: Save or Enter closes with OK, Close or Escape with Cancel.
// The caller sets the caption and the field and reads the field back. The password list uses
// it too.
class TfrmTavrelCategoryDetails : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTavrelCategoryDetails(QWidget *parent = nullptr);
    ~TfrmTavrelCategoryDetails() override;

    QLineEdit *txtCategory;
    QPushButton *cmdSave, *cmdClose;
};

// The captions of the category commands: "Category : add new" and "<name> : edit", with the
// command words of the current language.
QString AddCategoryCaption();
QString EditCategoryCaption(const QString &name);

} // namespace zt
