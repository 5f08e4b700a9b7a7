/*
 * Builds the telephone line on first use and hands out the same one afterwards. line() connects
 * the parts: the service reads modem settings from the configuration file, and the dialing
 * window's button calls HangUp.
 */
#include "telephony/ui/OnDemandTelephony.h"

#include "core/ErrorReport.h"
#include "platform/Error.h"
#include "telephony/ModemSettings.h"
#include "telephony/TAPILine.h"
#include "telephony/ui/DialingWindow.h"

namespace zt {

TOnDemandTelephony::TOnDemandTelephony(QString configFile, ServiceFactory makeService)
    : m_file(std::move(configFile))
    , m_makeService(std::move(makeService))
{
}

TOnDemandTelephony::~TOnDemandTelephony() = default;

Telephony &TOnDemandTelephony::line()
{
    if (m_line)
        return *m_line;
    if (m_tried)
        return m_none;
    // Set before the attempt, so a failed one is not repeated: later calls get m_none.
    m_tried = true;
    auto service = m_makeService();
    const QString file = m_file;
    service->settings = [file](const QString &port) { return ReadModemSettings(file, port); };
    auto windows = std::make_unique<TLineWindows>(m_file);
    try {
        m_line = std::make_unique<TTAPILine>(*service, *windows);
    } catch (const Error &e) {
        // Without a line the dial-up action reports that none was selected.
        ReportError(e.message());
        return m_none;
    }
    TTAPILine *line = m_line.get();
    windows->onHangUp = [line] { line->HangUp(); };
    // Moving the owners leaves the objects where they are, so the references held by the line stay
    // valid.
    m_service = std::move(service);
    m_windows = std::move(windows);
    return *m_line;
}

} // namespace zt
