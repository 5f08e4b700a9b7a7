// One QApplication for the whole info test binary: fonts, text metrics and the tooltip window.
#include <QApplication>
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
        // Month names are read in tests; keep them English whatever the machine says.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "test_info";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] const auto *const g_env = ::testing::AddGlobalTestEnvironment(new GuiEnv);

} // namespace
