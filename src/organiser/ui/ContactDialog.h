#pragma once

#include "core/ui/Forms.h"
#include "core/ui/RecordEdit.h"
#include "organiser/Contacts.h"

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace zt {

class TMyCategory;
class TPlainTextField;

// The contact editor, modal. In new mode it adds a contact to the chosen category; in edit mode
// it changes the contact with that ID, and only when Save is pressed. Saving writes contacts.ini
// and closes. Enter saves and Escape closes, also in the multi-line fields.
class TfrmTavrelContactDetails : public TEditorDialog {
    Q_OBJECT
public:
    TfrmTavrelContactDetails(TMyCategory &categories, TMyContact &contacts, const QString &contactsPath,
        QWidget *parent = nullptr);
    ~TfrmTavrelContactDetails() override;

    QComboBox *ctvCategory;
    QTabWidget *pcPages;
    QWidget *tsGeneral, *tsPersonal, *tsBusiness, *tsContacts, *tsPhoto, *tsNote;
    QLineEdit *LastName, *FirstName, *SecName, *NickName;
    QComboBox *Salutation, *Suffix, *Gender;
    QCheckBox *Birthday, *BirthdayRemindADay, *BirthdayRemindAWeek;
    QDateEdit *BirthdayDate, *Anniversary;
    // The anniversary is optional: unticked, the contact has none and the date is not kept.
    QCheckBox *chkAnniversary;
    QLabel *pZdc, *picZodiac;
    QLineEdit *cAge, *cDaysLeft;
    QLineEdit *HusbandWife;
    TPlainTextField *Children, *Notes;
    QLineEdit *Photo;
    QPushButton *cmdLoad, *cmdCopy, *cmdClear, *cmdNotesClear;
    QLabel *ContactBitmap;
    QPushButton *cmdSave, *cmdClose;

    // Asks for a picture file, starting in the folder given; empty when the user cancels.
    // A file dialog unless replaced (tests answer it there).
    std::function<QString(const QString &startFolder)> choosePicture;

    // Empty fields, the boxes off, no anniversary, the birthday's date today, in the category
    // with that ID.
    void setNewMode(int categoryId);
    // The contact with that collection ID; throws zt::Error when no contact has it.
    void setEditMode(int contactId, int categoryId);
    bool newMode() const { return m_new; }
    // The category the contact went to on Save (the one given when none is chosen).
    int categoryId() const { return m_category; }
    // The ID of the contact that was saved (the new one in new mode); -1 before.
    int savedContactId() const { return m_savedId; }

    void load() override;
    void store() override;

    // The zodiac sign, age and days to the next birthday for the date shown, shown only while
    // "Birthday" is ticked.
    void UpdateBirthdayPanel();
    void LoadPhoto();
    void CopyPhoto();
    void ClearPhoto();

protected:
    bool commit() override;

private:
    struct TextBinding {
        QLineEdit *edit;
        QString TMyContactItem::*field;
    };
    struct BoxBinding {
        QComboBox *box;
        QString TMyContactItem::*field;
    };
    QWidget *buildGeneral();
    QWidget *buildPersonal();
    QWidget *buildBusiness();
    QWidget *buildContacts();
    QWidget *buildPhoto();
    QWidget *buildNote();
    QLineEdit *line(const char *name, QString TMyContactItem::*field);
    QComboBox *box(const char *name, QString TMyContactItem::*field, const QStringList &offered);
    void addAddress(
        class QFormLayout *form, const char *const names[7], QString TMyContactItem::*const fields[7]);
    void showPhoto(const QString &path);
    void fillCategories();

    TMyCategory &m_categories;
    TMyContact &m_contacts;
    QString m_path;
    TRecordEdit<TMyContact> m_contact;
    TMyContactItem m_newContact;
    bool m_new = true;
    int m_category = -1;
    int m_savedId = -1;
    std::vector<TextBinding> m_lines;
    std::vector<BoxBinding> m_boxes;
    QLabel *m_ageLabel = nullptr, *m_daysLabel = nullptr;
};

// The picture of a zodiac sign (0 to 11) in a square of that many device-independent pixels.
QPixmap ZodiacPicture(int sign, int size);

} // namespace zt
