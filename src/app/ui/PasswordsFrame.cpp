#include "app/ui/PasswordsFrame.h"

#include "organiser/PassList.h"

#include <QVBoxLayout>

namespace zt {

TfrmFrame7::TfrmFrame7(TMyPass &passwords, int lastCategory, int lastEntry, QWidget *parent)
    : TManagerFrame("frmFrame7", QStringLiteral("Passwords"), parent)
    , m_passwords(passwords)
    , m_lastCategory(lastCategory)
    , m_lastEntry(lastEntry)
{
    body()->addStretch();
}

} // namespace zt
