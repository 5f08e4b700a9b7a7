/*
 * Joins several line services into one continuous numbering and builds the set the program uses. A
 * call with a device number goes through find(), which picks the service and rewrites the number
 * to that service's own before the call is passed on. The numbering rests on each service's
 * current deviceCount(), so a refresh() can change what a number means.
 */
#include "platform/TelephoneLine.h"

#include "platform/ModemManagerLines.h"
#include "platform/ServiceModule.h"

#include <vector>

namespace zt {

namespace {

// Several services numbered one after the other.
class ChainedLines final : public LineService {
public:
    void add(std::unique_ptr<LineService> service) { m_services.push_back(std::move(service)); }

    int refresh() override
    {
        for (auto &s : m_services)
            s->refresh();
        return deviceCount();
    }
    int deviceCount() const override
    {
        int n = 0;
        for (const auto &s : m_services)
            n += s->deviceCount();
        return n;
    }
    qint32 negotiate(quint32 device) override
    {
        // find() changes the local copy of device, so it has to run before the number is passed
        // on; the caller's number stays as it was.
        LineService *s = find(&device);
        return s ? s->negotiate(device) : LineErr::BadDeviceId;
    }
    qint32 capabilities(quint32 device, LineCaps *caps) override
    {
        LineService *s = find(&device);
        return s ? s->capabilities(device, caps) : LineErr::BadDeviceId;
    }
    qint32 open(quint32 device, OpenMode mode, std::unique_ptr<LineDevice> *line) override
    {
        LineService *s = find(&device);
        return s ? s->open(device, mode, line) : LineErr::BadDeviceId;
    }
    QString settingsKey(quint32 device) const override
    {
        const LineService *s = const_cast<ChainedLines *>(this)->find(&device);
        return s ? s->settingsKey(device) : QString();
    }
    QString dialString(quint32 device, const QString &number) const override
    {
        const LineService *s = const_cast<ChainedLines *>(this)->find(&device);
        // An unknown device leaves the number as it was given.
        return s ? s->dialString(device, number) : number;
    }

private:
    // The service of a device, with *device made its own number there.
    LineService *find(quint32 *device)
    {
        // With services of 2 and 1 devices, number 2 is not below 2, becomes 0, and is below 1:
        // device 0 of the second service. Number 3 ends as 1 after both and yields nullptr.
        for (auto &s : m_services) {
            s->settings = settings;
            if (*device < quint32(s->deviceCount()))
                return s.get();
            *device -= quint32(s->deviceCount());
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<LineService>> m_services;
};

} // namespace

std::unique_ptr<LineService> LoadAtModemLines(std::function<QList<SerialPortEntry>()> ports)
{
    const ServiceModule *services = Services();
    return std::unique_ptr<LineService>(services ? services->createAtModemLines(std::move(ports)) : nullptr);
}

std::unique_ptr<LineService> CreateSystemLineService()
{
    // The order of adding fixes the numbering, so a missing modem service moves ModemManager's
    // devices down to 0.
    auto lines = std::make_unique<ChainedLines>();
    if (auto modems = LoadAtModemLines())
        lines->add(std::move(modems));
    lines->add(std::make_unique<ModemManagerLines>());
    return lines;
}

} // namespace zt
