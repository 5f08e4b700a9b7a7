/*
 * Creates a test binary's single QApplication on first demand, and registers a gtest environment
 * that fixes the default locale and forces that creation before the first test.
 */
#include "support/App.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace zt::test {

QApplication &app()
{
    if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return *existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so both need static storage to last as long
    // as the object.
    static int argc = 1;
    static char name[] = "zentick-test";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing it down among the exit handlers races Qt's own cleanup.
    static QApplication *a = new QApplication(argc, argv);
    return *a;
}

namespace {

class EnglishAppEnv : public ::testing::Environment {
public:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        app();
    }
};

} // namespace

bool useEnglishApp()
{
    ::testing::AddGlobalTestEnvironment(new EnglishAppEnv);
    return true;
}

} // namespace zt::test
