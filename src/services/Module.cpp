/*
 * Exports one unmangled C function that returns a static table of the service factories.
 */
#include "services/Services.h"

extern "C" __attribute__((visibility("default"))) const zt::ServiceModule *zt_service_module_2()
{
    static const zt::ServiceModule module {
        zt::CreateMediaSounds, zt::CreateCurlMail, zt::CreateLibsecretKeyring, zt::CreateAtModemLines};
    return &module;
}
