#pragma once

#include <QString>
#include <QStringList>

namespace zt {

// The telephone line devices the dial-up action calls through. A device is named by its
// position in lineNames().
class Telephony {
public:
    virtual ~Telephony() = default;
    // One name per line device, in device order; empty when there is none.
    virtual QStringList lineNames() = 0;
    // The dialling properties of the device for this number ("Connections Config") and the
    // device's own settings ("Modem Settings"). Errors are the device's to ignore.
    virtual void translateDialog(int device, const QString &number, bool waitForCall) = 0;
    virtual void configDialog(int device, const QString &number, bool waitForCall) = 0;
};

// No telephone line reachable: no devices, and the dialogs do nothing.
class NoTelephony final : public Telephony {
public:
    QStringList lineNames() override { return {}; }
    void translateDialog(int, const QString &, bool) override { }
    void configDialog(int, const QString &, bool) override { }
};

// The telephony the program uses (not owned; nullptr restores the one without devices).
Telephony &telephony();
void setTelephony(Telephony *telephony);

} // namespace zt
