#pragma once

#include "platform/TelephoneLine.h"
#include "platform/Telephony.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace zt {

// What the telephone line shows: the dialing window, its failures and the two settings
// dialogs. The program's windows implement it; tests record it.
class LineUi {
public:
    virtual ~LineUi() = default;
    virtual void showDialing() = 0;
    virtual void hideDialing() = 0;
    virtual void setModemName(const QString &name) = 0;
    // A failure, in a modal message box.
    virtual void message(const QString &text) = 0;
    // "Modem Settings" for the device's port, and "Connections Config" for the number.
    virtual void configDialog(const QString &settingsKey, const QString &deviceName) = 0;
    virtual void translateDialog(const QString &deviceName, const QString &number, const QString &dialled)
        = 0;
};

// "TAPI Line: LINEERR_..." for a line error, "Unknown Error - N" for any other negative value.
QString LineErrorText(qint32 result);
// Throws the error of a negative result.
void CheckLine(qint32 result);

// The one telephone line of the process, over the line devices of a LineService: selects a
// usable device, opens it, places a call and ends it after TimerInterval seconds, answers
// incoming calls while WaitForCall is set, and shows the dialing window meanwhile. Errors of
// the operations are thrown as Error; failures reported by the line afterwards are shown
// through LineUi::message.
class TTAPILine final : public QObject, public Telephony {
    Q_OBJECT
public:
    static constexpr quint32 kNoDevice = 0xFFFFFFFF;

    // Throws when a line exists already.
    TTAPILine(LineService &service, LineUi &ui, QObject *parent = nullptr);
    ~TTAPILine() override;
    static TTAPILine *instance();

    int TimerInterval() const { return m_timerInterval; }
    void setTimerInterval(int seconds);
    bool TimerEnable = true;
    bool WaitForCall = true;
    QString PhoneNumber;
    bool DeviceDirectAccess = false;
    QString DirectAccessLogFile;
    quint32 DevIdToInitialize() const { return m_device; }
    // Selects the device when VerifyUsableLine accepts it, then shows the selected device's name.
    void setDevIdToInitialize(quint32 device);
    bool Connected() const { return m_connected; }

    // 0 when the device can be used; 1..6 for what it lacks (a message box for 2..6).
    int VerifyUsableLine(quint32 device);
    void GetLineList(QStringList &list);
    void OpenLine();
    // False when a call request is still pending.
    bool MakeCall();
    void DropCall();
    void CloseLine();
    void ConfigDialog();
    void TranslateDialog();

    // The dialing window's "Hang up".
    void HangUp();
    // The call timer and what it does when it fires.
    const QTimer &callTimer() const { return m_timer; }
    void CallTimerFired();

    // Telephony: what the event editor and the dial-up action ask of the line.
    QStringList lineNames() override;
    void translateDialog(int device, const QString &number, bool waitForCall) override;
    void configDialog(int device, const QString &number, bool waitForCall) override;
    void dialUp(int device, const QString &number, bool waitForCall) override;

private:
    void callState(quint32 call, LineCallState state);
    void lineReply(qint32 request, qint32 result);
    void lineClosed();
    void takeConnection();
    void closeChannel();
    void prepare(int device, const QString &number, bool waitForCall);
    QString lineName(quint32 device);
    void requireDevice() const;
    void closeUnused();
    void letHangUp(LineDevice *line, qint32 dropRequest);

    LineService &m_service;
    LineUi &m_ui;
    QTimer m_timer;
    int m_timerInterval = 30;
    int m_deviceCount = 0;
    quint32 m_device = kNoDevice;
    std::unique_ptr<LineDevice> m_line;
    quint32 m_call = 0;
    qint32 m_makeRequest = 0, m_dropRequest = 0;
    bool m_connected = false, m_dropping = false;
};

} // namespace zt
