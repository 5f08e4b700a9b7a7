#include "support/Fakes.h"

namespace zt::test {

TestData::TestData()
    : m_saved(Options())
    , m_savedConfigHome(qgetenv("XDG_CONFIG_HOME"))
{
    // The start-with-the-desktop entry and anything else per-user goes to the temporary folder.
    qputenv("XDG_CONFIG_HOME", m_dir.file(QStringLiteral("xdg-config")).toUtf8());
    TOptions &o = Options();
    o.setProgramFolder(m_dir.path());
    o.setDefaults();
}

TestData::~TestData()
{
    Options() = m_saved;
    if (m_savedConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
}

} // namespace zt::test
