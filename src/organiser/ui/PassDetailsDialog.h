#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zt {

class TPlainTextField;

struct TMyPassItem;

// The entry dialog of the password list, modal: the six texts of an entry with small buttons
// to copy them, to take the clipboard into the title, note and location, and to open the
// location. Save (or Enter) closes with OK, Close (or Escape) with Cancel; Shift+Enter makes
// a line break in the texts that may hold them. The caller sets the caption, fills the fields
// from an entry and writes them back.
class TfrmTavrelPassDetails : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTavrelPassDetails(QWidget *parent = nullptr);
    ~TfrmTavrelPassDetails() override;

    void setEntry(const TMyPassItem &item);
    // Writes the six texts into item; true when any of them differs from what it held.
    bool storeEntry(TMyPassItem &item) const;

    TPlainTextField *cTitle, *cLocation;
    QLineEdit *cUserName, *cPassword, *cAccountID;
    TPlainTextField *cText;
    QCheckBox *chkPass;
    QToolButton *cmdCopyTitle, *cmdCopyLocation, *cmdCopyUserName, *cmdCopyPassword, *cmdCopyAccountID,
        *cmdCopyText;
    QToolButton *cmdPasteTitle, *cmdPasteText, *cmdPasteLocation, *cmdOpenLocation;
    QPushButton *cmdSave, *cmdClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *smallButton(const char *name, const QString &hint, const QIcon &icon);
};

// Opens an entry's location in the desktop's program for it, through the launcher; a location
// that is not a web address or an existing file is never run. Failures are reported as errors.
void OpenPassLocation(const QString &location);

} // namespace zt
