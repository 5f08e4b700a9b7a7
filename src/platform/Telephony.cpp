/*
 * Holds the telephony object in use; it always points at something, initially NoTelephony.
 */
#include "platform/Telephony.h"

namespace zt {

namespace {
NoTelephony g_noTelephony;
Telephony *g_telephony = &g_noTelephony;
} // namespace

Telephony &telephony()
{
    return *g_telephony;
}

void setTelephony(Telephony *t)
{
    g_telephony = t ? t : &g_noTelephony;
}

} // namespace zt
