/*
 * Puts a secret text on the clipboard and remembers only its SHA-256 digest. A single-shot timer,
 * started afresh by each copy, calls clearNow, which empties the clipboard only if its text still
 * has that digest.
 */
#include "organiser/ui/SecretClipboard.h"

#include "organiser/PassList.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QMimeData>
#include <QPointer>

namespace zt {

namespace {

// KDE's Klipper and other clipboard managers leave out copies that carry this hint.
const QString kHintFormat = QStringLiteral("x-kde-passwordManagerHint");

// The temporary UTF-8 bytes are a readable copy of the secret, so they are wiped once hashed.
QByteArray digestOf(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
    WipeBytes(utf8);
    return digest;
}

} // namespace

TSecretClipboard::TSecretClipboard(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DefaultDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &TSecretClipboard::clearNow);
}

TSecretClipboard::~TSecretClipboard() = default;

void TSecretClipboard::copy(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(kHintFormat, QByteArrayLiteral("secret"));
    // The clipboard takes ownership of data.
    QApplication::clipboard()->setMimeData(data);
    m_digest = digestOf(text);
    m_timer.start();
}

bool TSecretClipboard::holdsOurCopy() const
{
    // Even an empty text has a 32-byte digest, so an empty m_digest means there is no copy to look
    // for.
    if (m_digest.isEmpty())
        return false;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText() && digestOf(data->text()) == m_digest;
}

void TSecretClipboard::clearNow()
{
    m_timer.stop();
    if (holdsOurCopy())
        QApplication::clipboard()->clear();
    m_digest.clear();
}

TSecretClipboard &SecretClipboard()
{
    // Lives with the application object, whose clipboard it clears.
    static QPointer<TSecretClipboard> instance;
    // The pointer turns null when qApp deletes its child, so a later application object gets a new
    // one.
    if (!instance)
        instance = new TSecretClipboard(qApp);
    return *instance;
}

} // namespace zt
