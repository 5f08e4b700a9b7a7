#include "app/ui/ContactsFrame.h"

#include "core/Language.h"
#include "organiser/Categories.h"
#include "organiser/Contacts.h"

#include <QVBoxLayout>

namespace zt {

TfrmFrame6::TfrmFrame6(
    TMyCategory &categories, TMyContact &contacts, int lastCategory, int lastContact, QWidget *parent)
    : TManagerFrame("frmFrame6", Lang("events", "Contacts"), parent)
    , m_categories(categories)
    , m_contacts(contacts)
    , m_lastCategory(lastCategory)
    , m_lastContact(lastContact)
{
    body()->addStretch();
}

} // namespace zt
