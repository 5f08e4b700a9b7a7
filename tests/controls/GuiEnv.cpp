// One QGuiApplication for the whole controls test binary: fonts and text metrics need it.
#include <QGuiApplication>
#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GuiEnv : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Names of days and months are read in tests; keep them English whatever the machine says.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (!QGuiApplication::instance())
            m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "test_controls";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

[[maybe_unused]] const auto *const g_env = ::testing::AddGlobalTestEnvironment(new GuiEnv);

} // namespace
