#pragma once

#include "platform/SessionControl.h"

#include <QStringList>

namespace zt::test {

// Records "lock", "logOff", "reboot" and "powerOff" instead of doing them; installed while it
// lives.
class FakeSessionControl final : public SessionControl {
public:
    FakeSessionControl() { setSessionControl(this); }
    ~FakeSessionControl() override { setSessionControl(nullptr); }
    void lock() override { calls << QStringLiteral("lock"); }
    void logOff() override { calls << QStringLiteral("logOff"); }
    void reboot() override { calls << QStringLiteral("reboot"); }
    void powerOff() override { calls << QStringLiteral("powerOff"); }
    QStringList calls;
};

} // namespace zt::test
