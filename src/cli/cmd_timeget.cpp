/*
 * Asks a time server for its time and prints it with its distance from this machine's clock. The
 * options are taken out of the arguments first, so that exactly one, the host, must be left. The
 * client reports failure in two ways, a thrown Error or an invalid QDateTime, and both end in
 * fail.
 */
#include "cli/Command.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "timesync/TimeClient.h"

namespace {

// Reads a server's time; never sets the clock.
int timeget(QStringList args)
{
    using namespace zt::cli;
    int port = 37;
    int timeoutSeconds = 8;
    QString value;
    if (takeOption(args, QStringLiteral("--port"), &value)) {
        bool ok = false;
        port = value.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return fail(QStringLiteral("--port wants 1..65535, not \"%1\"").arg(value));
    }
    if (takeOption(args, QStringLiteral("--timeout"), &value)) {
        bool ok = false;
        timeoutSeconds = value.toInt(&ok);
        // The upper limit also keeps the milliseconds below small: 600 * 1000 is 600000, far
        // inside an int.
        if (!ok || timeoutSeconds < 1 || timeoutSeconds > 600)
            return fail(QStringLiteral("--timeout wants 1..600 seconds, not \"%1\"").arg(value));
    }
    if (args.size() != 1)
        return fail(QStringLiteral("usage: timeget HOST [--port P] [--timeout S]"));

    zt::TimeClient client;
    client.Host = args.first();
    client.Port = port;
    client.Timeout = client.ReadTimeout = timeoutSeconds * 1000;
    QDateTime server;
    try {
        server = client.DateTime();
    } catch (const zt::Error &e) {
        return fail(QStringLiteral("%1: %2").arg(client.Host, e.message()));
    }
    if (!server.isValid())
        return fail(QStringLiteral("%1: no 4-byte answer within %2 s").arg(client.Host).arg(timeoutSeconds));
    // Read after the answer has come; read before the request, the wait for the server would count
    // as difference.
    const QDateTime local = zt::clock().now();
    out(QStringLiteral("time\t") + server.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Positive when the server is ahead: local 12:00:00 and server 12:00:05 give 5.
    out(QStringLiteral("difference_s\t%1").arg(local.secsTo(server)));
    return 0;
}

zt::cli::Registration reg({"timeget", "timeget HOST [--port P] [--timeout S]",
    [](const QStringList &args) { return timeget(args); },
    "Asks a time server (RFC 868, port 37 unless given; 8 seconds unless given) and prints "
    "\"time<TAB>yyyy-mm-dd hh:nn:ss\" (local time) and \"difference_s<TAB>N\", the server's time minus this "
    "machine's. Never sets the clock."});

} // namespace
