#pragma once

#include "app/ui/ManagerFrame.h"

#include <QString>
#include <functional>

class QLabel;
class QSplitter;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace zt {

class TMyCategory;
class TMyContact;
class TPlainTextField;
class TfrmTavrelCategoryDetails;
class TfrmTavrelContactDetails;

// The contacts page of the events manager: the categories, the contacts of the selected one and
// the selected contact's details. Rows refer to categories and contacts by ID. The page fills
// itself when it is made, choosing the category and contact the manager had last time.
class TfrmFrame6 : public TManagerFrame {
    Q_OBJECT
public:
    TfrmFrame6(TMyCategory &categories, TMyContact &contacts, int lastCategory, int lastContact,
        QWidget *parent = nullptr);
    ~TfrmFrame6() override;

    // What to choose when the manager opens next time: the selected category's and contact's
    // places among those the file will hold, which are their IDs once it is read again; -1 for
    // none.
    int lastCategory() const;
    int lastContact() const;

    QLabel *lbCategory, *lbContacts, *lbContactInfo;
    QToolButton *cmdCategoryAdd, *cmdCategoryEdit, *cmdCategoryDelete;
    QTreeWidget *ctvCategory;
    QToolButton *cmdContactAdd, *cmdContactEdit, *cmdContactDelete, *cmdPD, *cmdPU;
    QTreeWidget *ctvContact;
    QLabel *pFoot;
    QToolButton *cmdNotes, *cmdPhoto, *cmdAdv;
    QTableWidget *lvvDetails;
    QWidget *pNotes, *pPhoto, *pAdv;
    TPlainTextField *mNotes;
    QLabel *pImage, *lURL, *lMail;
    QToolButton *cmdURL, *cmdmail;
    QSplitter *splContacts;

    // Run the dialogs; modally unless replaced (tests answer them there). True on Save.
    std::function<bool(TfrmTavrelCategoryDetails &)> runCategoryDialog;
    std::function<bool(TfrmTavrelContactDetails &)> runContactDialog;

    // The page again from the collections, keeping the selection where it still exists.
    void RefreshContacts();
    // The selected category's and contact's IDs; -1 for none.
    int SelectedCategoryID() const;
    int SelectedContactID() const;
    // The sort flag: on after cmdPD (ascending), off after cmdPU (descending).
    bool sortAscending() const { return m_sortFlag; }

    void AddCategory();
    void EditCategory();
    void DeleteCategory();
    void AddContact();
    void EditContact();
    void DeleteContact();
    void SortContacts(bool ascending);
    void OpenWebPage();
    void SendMail();

    void setGridLines(bool on) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLeft();
    QWidget *buildRight();
    QLabel *sectionBar(const char *name, const QString &text);
    void fillContacts();
    void categoryClicked();
    void contactClicked();
    void showDetails(int position);
    void clearDetails();
    void saveFile();
    void open(const QUrl &url);

    TMyCategory &m_categories;
    TMyContact &m_contacts;
    // What a fill selects: the last choice, by ID.
    int m_selectCategory, m_selectContact;
    bool m_sortFlag = false;
    bool m_filling = false;
};

} // namespace zt
