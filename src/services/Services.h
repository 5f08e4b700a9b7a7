/*
 * Declares the sound, mail and keyring services and the factories that the module's table points
 * to. The modem lines appear only as a factory, and no header of libcurl, libsecret or Qt
 * Multimedia is needed here.
 */
#pragma once

#include "platform/ServiceModule.h"

#include <optional>

namespace zt {

// The implementations behind the program's service interfaces, built into the service module.

class MediaSounds final : public SoundPlayer {
public:
    bool beep(int frequency, int milliseconds) override;
    bool systemSound(int kind) override;
    // With wait, blocks in a nested event loop for at most five minutes; without it, true means
    // only that playback was requested.
    bool playFile(const QString &path, bool wait) override;
};

class CurlMail final : public MailSender {
public:
    void send(const MailMessage &message, MailCancel &cancel) override;
};

class LibsecretKeyring final : public SecretStore {
public:
    explicit LibsecretKeyring(const QString &folder);
    bool available() override;
    std::optional<QString> lookup(const QString &name) override;
    bool store(const QString &name, const QString &secret) override;

private:
    QString m_folder;
    std::optional<bool> m_available;
};

SoundPlayer *CreateMediaSounds();
MailSender *CreateCurlMail();
SecretStore *CreateLibsecretKeyring(const QString &folder);
LineService *CreateAtModemLines(std::function<QList<SerialPortEntry>()> ports);

} // namespace zt
