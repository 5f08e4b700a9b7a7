#include "cli/Command.h"
#include "core/DataFolder.h"
#include "core/Options.h"
#include "platform/Error.h"
#include "platform/ServiceModule.h"
#include "telephony/ModemSettings.h"
#include "telephony/TAPILine.h"

#include <QFileInfo>

namespace zt::cli {
namespace {

// The line's failures go to stderr; nothing is shown.
class ConsoleLineUi final : public LineUi {
public:
    void showDialing() override { }
    void hideDialing() override { }
    void setModemName(const QString &) override { }
    void message(const QString &text) override { warn(oneLine(text)); }
    void configDialog(const QString &, const QString &) override { }
    void translateDialog(const QString &, const QString &, const QString &) override { }
};

int lines(QStringList args)
{
    QString dir;
    if (!takeOption(args, QStringLiteral("--dir"), &dir))
        dir = DataFolder();
    QList<SerialPortEntry> ports;
    QString port;
    // The option may be repeated; each round removes one pair from args, so the ports keep their
    // order.
    while (takeOption(args, QStringLiteral("--port"), &port))
        ports << SerialPortEntry {port, port};
    if (!args.isEmpty())
        return fail(QStringLiteral("usage: lines [--dir DIR] [--port PATH]..."));
    if (!QFileInfo(dir).isDir())
        return fail(QStringLiteral("no such folder: %1").arg(dir));
    TOptions o;
    // A local TOptions, used to find the settings file of this folder. The folder is set before
    // the path is read.
    o.setProgramFolder(QFileInfo(dir).absoluteFilePath());
    o.setDefaults();
    const QString config = o.SettingsFile;

    std::unique_ptr<LineService> service;
    // Without ports the system's service is used. Otherwise the assignment inside the condition
    // also tests for a null result, which ends the command.
    if (ports.isEmpty())
        service = CreateSystemLineService();
    else if (!(service = LoadAtModemLines([ports] { return ports; })))
        return fail(QStringLiteral("serial modems are not available without %1")
                        .arg(QString::fromLatin1(kServiceModuleFile)));
    service->settings = [config](const QString &key) { return ReadModemSettings(config, key); };
    ConsoleLineUi ui;
    try {
        // service and ui are declared before line, so they are destroyed after it.
        TTAPILine line(*service, ui);
        QStringList names;
        line.GetLineList(names);
        for (int id = 0; id < names.size(); ++id) {
            bool usable = false;
            // An Error from one device is a warning: usable stays false, the device is printed as
            // unavailable and the loop goes on. An Error from setting up or listing the lines
            // reaches the outer catch and ends the command with code 2.
            try {
                usable = line.VerifyUsableLine(quint32(id)) == 0;
            } catch (const Error &e) {
                warn(e.message());
            }
            out(QStringLiteral("%1\t%2\t%3")
                    .arg(id)
                    .arg(oneLine(names.at(id)), usable ? u"usable" : u"unavailable"));
        }
    } catch (const Error &e) {
        return fail(e.message());
    }
    return 0;
}

Registration reg({"lines", "lines [--dir DIR] [--port PATH]...", lines,
    "The telephone line devices as the event editor lists them, one \"id<TAB>name<TAB>usable|unavailable\" "
    "line each: the serial ports that answer AT commands and ModemManager's voice modems, or only the "
    "serial ports given with --port. Usable means the dial-up action can call through it. The modem "
    "settings are read from config.ini in DIR (the data folder by default)."});

} // namespace
} // namespace zt::cli
