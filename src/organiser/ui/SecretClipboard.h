#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

namespace zt {

// Puts account names and passwords on the clipboard for a short while: the copy is marked for
// clipboard managers as a secret they should not keep, and it is taken off again after the
// delay, unless something else was copied meanwhile. One for the program, so that the clearing
// outlives the window the copy came from.
class TSecretClipboard : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultDelayMs = 10000;

    explicit TSecretClipboard(QObject *parent = nullptr);
    ~TSecretClipboard() override;

    void copy(const QString &text);
    // Takes our copy off the clipboard now, if it is still there.
    void clearNow();
    // Whether the clipboard still holds what we put there.
    bool holdsOurCopy() const;
    bool pending() const { return m_timer.isActive(); }

    void setDelay(int milliseconds) { m_timer.setInterval(milliseconds); }
    int delay() const { return m_timer.interval(); }

private:
    QTimer m_timer;
    QByteArray m_digest; // of our copy; the text itself is not kept
};

// The program's one secret clipboard.
TSecretClipboard &SecretClipboard();

} // namespace zt
