#include "support/Fakes.h"

#include "platform/Error.h"

namespace zt::test {

FakeLauncher::FakeLauncher(QStringList *journal)
    : m_journal(journal)
{
    setLauncher(this);
}

FakeLauncher::~FakeLauncher()
{
    setLauncher(nullptr);
}

bool FakeLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    started << Start {program, arguments};
    if (m_journal)
        *m_journal << QStringLiteral("start ") + program;
    return programsStart;
}

bool FakeLauncher::openUrl(const QUrl &url)
{
    opened << url;
    if (m_journal)
        *m_journal << QStringLiteral("url ") + url.toString();
    return urlsOpen;
}

FakeWindowManager::FakeWindowManager()
{
    setWindowManager(this);
}

FakeWindowManager::~FakeWindowManager()
{
    setWindowManager(nullptr);
}

bool FakeWindowManager::iconify(WindowId id)
{
    iconified << id;
    return id != refuses;
}

bool FakeWindowManager::closeWindow(WindowId id)
{
    closed << id;
    return id != refuses;
}

FakeSessionControl::FakeSessionControl(QStringList *journal)
    : m_journal(journal)
{
    setSessionControl(this);
}

FakeSessionControl::~FakeSessionControl()
{
    setSessionControl(nullptr);
}

void FakeSessionControl::call(const QString &what)
{
    calls << what;
    if (m_journal)
        *m_journal << what;
    // Thrown after recording, so a test still finds the refused request in calls and in the
    // journal.
    if (fails)
        throw Error(QStringLiteral("logind refused"));
}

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
    // qgetenv returns a null array for an unset variable but an empty one for a variable set to
    // nothing, so both states are restored exactly.
    if (m_savedConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
}

} // namespace zt::test
