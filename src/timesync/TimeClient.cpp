#include "timesync/TimeClient.h"

#include "platform/Error.h"
#include "platform/SystemClock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace zt {

namespace {

int effective(int timeoutMs)
{
    return timeoutMs > 0 ? timeoutMs : TimeClient::kDefaultTimeout;
}

} // namespace

QDateTime TimeFromSeconds(quint32 seconds, qint64 delayMs)
{
    static const QDateTime era0(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    qint64 since1900 = seconds;
    if (!(seconds & 0x80000000u))
        since1900 += Q_INT64_C(0x100000000);
    return era0.addSecs(since1900 + delayMs / 1000);
}

QDateTime TimeClient::DateTime()
{
    return query(nullptr);
}

QDateTime TimeClient::query(quint32 *count)
{
    if (Port < 1 || Port > 65535)
        throw Error(QStringLiteral("Invalid port %1").arg(Port));

    QTcpSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QElapsedTimer watch;
    QByteArray answer;
    qint64 answeredAfter = -1;
    bool finished = false;
    bool connected = false;
    QString failure;

    const auto finish = [&] {
        finished = true;
        loop.quit();
    };
    const auto take = [&] {
        answer += socket.readAll();
        if (answer.size() >= 4 && answeredAfter < 0)
            answeredAfter = watch.elapsed();
    };
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        connected = true;
        timer.start(effective(ReadTimeout));
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        take();
        if (answeredAfter >= 0)
            finish();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, finish);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&](QAbstractSocket::SocketError error) {
        // The server closing is the normal end of the exchange, not a failure.
        if (error != QAbstractSocket::RemoteHostClosedError)
            failure = socket.errorString();
        finish();
    });
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!connected)
            failure = QStringLiteral("Connect timed out.");
        finish();
    });

    watch.start();
    socket.connectToHost(Host, quint16(Port));
    timer.start(effective(Timeout));
    if (!finished)
        loop.exec();
    timer.stop();
    QObject::disconnect(&socket, nullptr, nullptr, nullptr);
    take(); // bytes that came with the close
    socket.abort();

    if (answeredAfter >= 0) {
        const quint32 seconds = qFromBigEndian<quint32>(answer.constData());
        if (count)
            *count = seconds;
        return TimeFromSeconds(seconds, answeredAfter / 2);
    }
    if (!failure.isEmpty())
        throw Error(failure);
    return {};
}

bool TimeClient::SyncTime()
{
    m_lastError.clear();
    quint32 count = 0;
    const QDateTime moment = query(&count);
    if (!moment.isValid())
        return false;
    try {
        // A count of 0 is what a broken server sends: it reads as 2036 and is no answer.
        if (count == 0)
            throw Error(QStringLiteral("The clock was not set: the time server answered 0"));
        CheckClockMoment(moment);
        clockSetter().setTime(moment);
    } catch (const Error &e) {
        m_lastError = e.message();
        return false;
    }
    return true;
}

} // namespace zt
