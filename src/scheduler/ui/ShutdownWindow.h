#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace zt {

// Asks before the computer is shut down by an event. Nobody may be at the computer when a
// scheduled shutdown comes, so when the countdown runs out unanswered the shutdown goes
// ahead; the seconds left are shown.
class TfrmShutdown : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShutdown(QWidget *parent = nullptr);
    ~TfrmShutdown() override;

    QLabel *lblQuestion;
    QLabel *lblCountdown; // hidden until the countdown runs
    QPushButton *cmdOK, *cmdClose;
    QTimer tmCountdown; // 9000 ms, once

    void setQuestion(const QString &text);
    // How long the window waits before it confirms by itself.
    void setCountdown(int milliseconds);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showSecondsLeft();

    QTimer m_ticker; // refreshes the seconds left
};

// Shows the window modally for one kind of shutdown ("Reboot" ...): true when confirmed,
// by the user or by the end of the countdown.
bool ConfirmShutdown(const QString &kindName, QWidget *parent = nullptr);

} // namespace zt
