#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace zt {

// The desktop keyring for secrets such as the mail password.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // False when no keyring service answers; callers then keep their own fallback.
    virtual bool available() = 0;
    virtual std::optional<QString> lookup(const QString &name) = 0;
    // An empty secret removes the entry.
    virtual bool store(const QString &name, const QString &secret) = 0;
};

// The Secret Service (GNOME Keyring, KWallet) through libsecret. Entries are told apart by
// name and by the data folder, so two portable copies keep their own.
class LibsecretStore final : public SecretStore {
public:
    explicit LibsecretStore(const QString &folder);
    ~LibsecretStore() override;
    bool available() override;
    std::optional<QString> lookup(const QString &name) override;
    bool store(const QString &name, const QString &secret) override;

private:
    // The service module's keyring, loaded on first use.
    SecretStore *keyring();

    QString m_folder;
    std::unique_ptr<SecretStore> m_keyring;
    bool m_loaded = false;
};

} // namespace zt
