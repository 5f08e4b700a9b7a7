/*
 * Keeps named secrets in the desktop's secret service through libsecret, one entry per pair of
 * name and folder. Lookup and store first ask available(), then make a blocking call that matches
 * on those two attributes. Built without ZT_HAVE_LIBSECRET, the class still links but reports
 * itself unavailable and stores nothing.
 */
#include "services/Services.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#ifdef ZT_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace zt {

#ifdef ZT_HAVE_LIBSECRET
namespace {
const SecretSchema *schema()
{
    // Without a flag to ignore it, the schema name is part of each match: renaming it would hide
    // entries already stored.
    static const SecretSchema s = {"org.zentick.Secret", SECRET_SCHEMA_NONE,
        {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}
} // namespace
#endif

LibsecretKeyring::LibsecretKeyring(const QString &folder)
    : m_folder(folder)
{
}

bool LibsecretKeyring::available()
{
    // Asked once per object: a keyring that appears on the bus later goes unnoticed.
    if (!m_available) {
#ifdef ZT_HAVE_LIBSECRET
        // Ask the bus first: libsecret would otherwise try to start a keyring on demand.
        QDBusConnection bus = QDBusConnection::sessionBus();
        m_available = bus.isConnected() && bus.interface()
            && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
#else
        m_available = false;
#endif
    }
    return *m_available;
}

std::optional<QString> LibsecretKeyring::lookup(const QString &name)
{
#ifdef ZT_HAVE_LIBSECRET
    if (!available())
        return std::nullopt;
    GError *error = nullptr;
    gchar *value = secret_password_lookup_sync(schema(), nullptr, &error, "name", name.toUtf8().constData(),
        "folder", m_folder.toUtf8().constData(), nullptr);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    // No error and no value means nothing is stored: the result is an empty string, not nullopt.
    const QString out = value ? QString::fromUtf8(value) : QString();
    if (value)
        secret_password_free(value);
    return out;
#else
    Q_UNUSED(name);
    return std::nullopt;
#endif
}

bool LibsecretKeyring::store(const QString &name, const QString &secret)
{
#ifdef ZT_HAVE_LIBSECRET
    if (!available())
        return false;
    GError *error = nullptr;
    const QByteArray n = name.toUtf8(), f = m_folder.toUtf8();
    bool ok;
    // An empty secret removes the entry. The clear call also returns false when nothing matched,
    // so only an error counts as failure.
    if (secret.isEmpty()) {
        secret_password_clear_sync(
            schema(), nullptr, &error, "name", n.constData(), "folder", f.constData(), nullptr);
        ok = !error;
    } else {
        QByteArray s = secret.toUtf8();
        // The label ("Zentick mail" for the name "mail") is for display; lookup goes by the
        // attributes.
        ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, ("Zentick " + n).constData(),
            s.constData(), nullptr, &error, "name", n.constData(), "folder", f.constData(), nullptr);
        s.fill('\0');
    }
    if (error)
        g_error_free(error);
    return ok;
#else
    Q_UNUSED(name);
    Q_UNUSED(secret);
    return false;
#endif
}

SecretStore *CreateLibsecretKeyring(const QString &folder)
{
    return new LibsecretKeyring(folder);
}

} // namespace zt
