#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace zt {

// The larger editor of an e-mail event's message text, modal. "Save" takes the text back
// (Accepted), "Close" and Escape discard it. Enter saves; Shift+Enter breaks the line.
class TfrmTavrelEdit final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTavrelEdit(QWidget *parent = nullptr);
    ~TfrmTavrelEdit() override;

    QPlainTextEdit *edMemo;
    QPushButton *cmdSave, *cmdClose, *cmdClear;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Enter and Escape in a multi-line field act on the dialog: Enter runs `apply`, Escape
// rejects; Shift+Enter or Ctrl+Enter still break the line.
bool MemoKeyActsOnDialog(QEvent *event, QDialog *dialog, void (*apply)(QDialog *));

} // namespace zt
