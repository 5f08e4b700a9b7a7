#pragma once

#include "app/ui/ManagerFrame.h"

#include <QPointer>
#include <QTimer>
#include <functional>

class QAction;
class QDialog;
class QFrame;
class QLineEdit;
class QPushButton;
class QSplitter;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

namespace zt {

class TMyPass;
struct TMyPassItem;

// The password page of the events manager. A list with a master password shows the lock
// panel until the password is given in this window; the slow check runs on a thread of its
// own. Open, the page lists the categories and the entries of the selected one, the details of
// the selected entry with its password masked, and changes the master password. It locks again
// when the session's screen locks and after some idle minutes. Every change sets the list's
// Changed, so that the manager writes the file only when something changed.
class TfrmFrame7 : public TManagerFrame {
    Q_OBJECT
public:
    static constexpr int DefaultIdleLockMs = 5 * 60 * 1000;

    TfrmFrame7(TMyPass &passwords, int lastCategory, int lastEntry, QWidget *parent = nullptr);
    ~TfrmFrame7() override;

    // The IDs of the selected category and entry, -1 for none; what it was given while the
    // list was never opened.
    int lastCategory() const;
    int lastEntry() const;

    // Lock panel.
    QFrame *pEnter;
    QLabel *lblPassword;
    QLineEdit *cPassword;
    QPushButton *cmdOk;
    // Main area.
    QWidget *pMain;
    QSplitter *splMain;
    QTreeWidget *ctvCategory;
    QToolButton *cmdCatAdd, *cmdCatEdit, *cmdCatDel;
    QLabel *pCatFoot;
    QLabel *pItemHead;
    QToolButton *cmdAdd, *cmdEdit, *cmdDel, *cmdAdv;
    QFrame *pAdv;
    QLineEdit *cPass1, *cPass2, *cPass3;
    QPushButton *cmdPassReset, *cmdPassSave;
    QLabel *lblPassNote; // what became of the files after a change of master password
    QTreeWidget *lvcList;
    QLabel *pListFoot;
    QFrame *pCategory;
    QToolButton *cmdDirect, *cmdCopyUser, *cmdCopyPass;
    QTreeWidget *lvcInfo;
    QAction *actCopyUser, *actCopyPass;

    // Runs the category and entry dialogs; modally unless replaced (tests answer them there).
    std::function<int(QDialog &)> runDialog;
    // Writes the list to its file; false when that failed. A new master password is written
    // at once, so that from then on the old one opens neither the file nor its backup.
    std::function<bool()> saveList;

    // Whether the main area shows: no master password, or given in this window.
    bool isUnlocked() const { return m_unlocked; }
    // Whether a password check is running.
    bool isChecking() const { return m_check != nullptr; }
    // Hides the list behind the lock panel again (a list without master password stays open).
    void lock();
    // Locks after this long without a key or mouse button in the program while open.
    void setIdleLockInterval(int milliseconds) { m_idle.setInterval(milliseconds); }

    // The commands.
    void Unlock();
    void AddCategory();
    void EditCategory();
    void DeleteCategory();
    void AddEntry();
    void EditEntry();
    void DeleteEntry();
    void CopyUserName();
    void CopyPassword();
    void OpenLocation();
    void SavePassKey();
    void ResetPassKey();

    // Fills both lists again from the collection.
    void Refill();

Q_SIGNALS:
    // A password check ended, right or wrong.
    void unlockFinished(bool unlocked);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLockPanel();
    void buildMain();
    void showState();
    void opened();
    void writeNewPassKey();
    void checkDone(bool right);
    void fillCategories(qint32 selectId);
    void fillEntries(qint32 selectId);
    void fillDetails();
    void updateCommands();
    void sortEntries(int column);
    qint32 selectedCategoryId() const;
    qint32 selectedEntryId() const;
    TMyPassItem *selectedEntry() const;
    QString headerText() const;
    bool confirm(const QString &what);
    int run(QDialog &dialog);

    TMyPass &m_passwords;
    int m_lastCategory, m_lastEntry;
    bool m_unlocked = false;
    bool m_filling = false;
    bool m_watchingLock = false;
    int m_sortColumn = -1;
    bool m_sortDown = false;
    QThread *m_check = nullptr;
    QTimer m_idle;
    QPointer<QDialog> m_dialog; // the dialog open now, closed when the page locks
};

} // namespace zt
