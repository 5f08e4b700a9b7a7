// The application object for the organiser tests (windows, timers, deferred deletion), and an
// English locale wherever the tests read date formats or month names.
#include "support/App.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class AppEnv : public ::testing::Environment {
public:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        zt::test::app();
    }
};

[[maybe_unused]] const auto *const g_env = ::testing::AddGlobalTestEnvironment(new AppEnv);

} // namespace
