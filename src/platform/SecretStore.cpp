/*
 * Forwards each keyring call to a store that the service module creates for the folder on first
 * use; without one, the calls report false or no value.
 */
#include "platform/SecretStore.h"

#include "platform/ServiceModule.h"

namespace zt {

LibsecretStore::LibsecretStore(const QString &folder)
    : m_folder(folder)
{
}

LibsecretStore::~LibsecretStore() = default;

SecretStore *LibsecretStore::keyring()
{
    if (!m_loaded) {
        // Set before the attempt, so that later calls do not repeat one that gave no store.
        m_loaded = true;
        if (const ServiceModule *services = Services())
            m_keyring.reset(services->createSecretStore(m_folder));
    }
    return m_keyring.get();
}

bool LibsecretStore::available()
{
    SecretStore *k = keyring();
    return k && k->available();
}

std::optional<QString> LibsecretStore::lookup(const QString &name)
{
    SecretStore *k = keyring();
    return k ? k->lookup(name) : std::nullopt;
}

bool LibsecretStore::store(const QString &name, const QString &secret)
{
    SecretStore *k = keyring();
    return k && k->store(name, secret);
}

} // namespace zt
