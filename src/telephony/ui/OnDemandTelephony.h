#pragma once

#include "platform/TelephoneLine.h"
#include "platform/Telephony.h"

#include <QString>
#include <functional>
#include <memory>

namespace zt {

class TLineWindows;
class TTAPILine;

// The program's telephone line, made on its first use (the dial-up action, the event editor's
// device list): listing the serial ports and asking ModemManager, the line's windows and the
// libraries behind them cost the idle clock nothing. When the line cannot be made, that is
// reported once and the devices stay empty, as without any line.
class TOnDemandTelephony final : public Telephony {
public:
    using ServiceFactory = std::function<std::unique_ptr<LineService>()>;

    // The modem settings are kept in configFile.
    explicit TOnDemandTelephony(QString configFile, ServiceFactory makeService = CreateSystemLineService);
    ~TOnDemandTelephony() override;

    QStringList lineNames() override { return line().lineNames(); }
    void translateDialog(int device, const QString &number, bool waitForCall) override
    {
        line().translateDialog(device, number, waitForCall);
    }
    void configDialog(int device, const QString &number, bool waitForCall) override
    {
        line().configDialog(device, number, waitForCall);
    }
    void dialUp(int device, const QString &number, bool waitForCall) override
    {
        line().dialUp(device, number, waitForCall);
    }

    // Whether the line has been made.
    bool made() const { return m_line != nullptr; }

private:
    Telephony &line();

    QString m_file;
    ServiceFactory m_makeService;
    bool m_tried = false;
    NoTelephony m_none;
    // Destroyed in reverse: the line before its windows and its devices.
    std::unique_ptr<LineService> m_service;
    std::unique_ptr<TLineWindows> m_windows;
    std::unique_ptr<TTAPILine> m_line;
};

} // namespace zt
