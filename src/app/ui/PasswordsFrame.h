#pragma once

#include "app/ui/ManagerFrame.h"

namespace zt {

class TMyPass;

// The password page of the events manager. For now its header and an empty page; the list,
// its lock and its dialogs come with the password window. Like the contacts page it hands
// back the selection it was given.
class TfrmFrame7 : public TManagerFrame {
    Q_OBJECT
public:
    TfrmFrame7(TMyPass &passwords, int lastCategory, int lastEntry, QWidget *parent = nullptr);

    // The IDs of the selected category and entry, -1 for none.
    int lastCategory() const { return m_lastCategory; }
    int lastEntry() const { return m_lastEntry; }

private:
    [[maybe_unused]] TMyPass &m_passwords;
    int m_lastCategory, m_lastEntry;
};

} // namespace zt
