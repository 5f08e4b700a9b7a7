#pragma once

#include "app/ui/ManagerFrame.h"

namespace zt {

class TMyCategory;
class TMyContact;

// The contacts page of the events manager. For now its header and an empty page; the address
// book comes with the contact editor. It hands back the selection it was given, so that the
// manager keeps the user's last category and contact until the page can choose them.
class TfrmFrame6 : public TManagerFrame {
    Q_OBJECT
public:
    TfrmFrame6(TMyCategory &categories, TMyContact &contacts, int lastCategory, int lastContact,
        QWidget *parent = nullptr);

    // The selected category's ID and the selected contact's position, -1 for none.
    int lastCategory() const { return m_lastCategory; }
    int lastContact() const { return m_lastContact; }

private:
    [[maybe_unused]] TMyCategory &m_categories;
    [[maybe_unused]] TMyContact &m_contacts;
    int m_lastCategory, m_lastContact;
};

} // namespace zt
