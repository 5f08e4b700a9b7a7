#include "support/Fakes.h"

namespace zt::test {

TestData::TestData()
    : m_saved(Options())
{
    TOptions &o = Options();
    o.setProgramFolder(m_dir.path());
    o.setDefaults();
}

TestData::~TestData()
{
    Options() = m_saved;
}

} // namespace zt::test
