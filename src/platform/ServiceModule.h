#pragma once

#include "platform/MailSender.h"
#include "platform/SecretStore.h"
#include "platform/SoundPlayer.h"
#include "platform/TelephoneLine.h"

#include <QString>

namespace zt {

// The services only an action needs -- sounds (Qt Multimedia), mail (libcurl), the keyring
// (libsecret) and serial AT modems (Qt Serial Port, libudev) -- live in a module of their own,
// loaded when one of them is first used: until then their libraries cost the running clock
// neither memory nor start-up time.
struct ServiceModule {
    SoundPlayer *(*createSoundPlayer)();
    MailSender *(*createMailSender)();
    SecretStore *(*createSecretStore)(const QString &folder);
    LineService *(*createAtModemLines)(std::function<QList<SerialPortEntry>()> ports);
};

// The function the module exports, returning its table. Its name changes with the table, so that
// a module built for another table (an older install) is not loaded rather than misread.
#define ZT_SERVICE_MODULE_ENTRY "zt_service_module_2"
using ServiceModuleEntry = const ServiceModule *(*)();

// The module's file name: looked for beside the running program, then where an install puts it.
inline constexpr const char *kServiceModuleFile = "zentick-services.so";

// The loaded module's table; nullptr when it cannot be loaded (told once on standard error).
// Loads on the first call; thread-safe.
const ServiceModule *Services();

} // namespace zt
