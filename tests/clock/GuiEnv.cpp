// One application object for the whole clock test binary (fonts, text metrics and the clock
// window need it), and English names of days and months whatever the machine says.
#include "support/App.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class GuiEnv : public ::testing::Environment {
public:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        zt::test::app();
    }
};

[[maybe_unused]] const auto *const g_env = ::testing::AddGlobalTestEnvironment(new GuiEnv);

} // namespace
