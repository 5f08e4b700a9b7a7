#pragma once

#include "organiser/PassList.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class QPushButton;
class QStackedWidget;
class QToolButton;

namespace zt {

class TManagerFrame;
class TWindowHub;
class TMyCategory;
class TMyContact;
class TMyEvents;
class TMyNotes;
class TMyStickers;
class TfrmFrame1;
class TfrmFrame3;
class TfrmFrame4;
class TfrmFrame6;
class TfrmFrame7;

// The events manager: a bar of five page buttons on the left (events, stickers, notes,
// contacts, passwords) and the chosen page beside it. The notes, categories, contacts and the
// password list live while it is open: it loads them when it is made and saves them, with the
// stickers and the last selections of the contacts and password pages, when it closes. The
// events file is not written here; the events page writes it with each change it saves.
class TfrmTask : public QDialog {
    Q_OBJECT
public:
    enum Page { PageEvents, PageStickers, PageNotes, PageContacts, PagePasswords };

    // The events and stickers are the program's, unless others are given.
    explicit TfrmTask(QWidget *parent = nullptr);
    TfrmTask(TMyEvents &events, TMyStickers &stickers, QWidget *parent = nullptr);
    // Saves as closing does, when the window goes without having been closed.
    ~TfrmTask() override;

    QToolButton *cmdo1, *cmdo3, *cmdo4, *cmdo5, *cmdo7;
    QPushButton *cmdClose;
    QStackedWidget *pFrames;
    TfrmFrame1 *frame1;
    TfrmFrame3 *frame3;
    TfrmFrame4 *frame4;
    TfrmFrame6 *frame6;
    TfrmFrame7 *frame7;

    // Shows that page and its button pressed.
    void showPage(Page page);
    Page currentPage() const;

    TMyNotes &notes() { return *m_notes; }
    TMyCategory &categories() { return *m_categories; }
    TMyContact &contacts() { return *m_contacts; }
    TMyPass &passwords() { return *m_passwords; }

    // How the password list is sealed when it is saved; tests make it cheap.
    TPassKdfParams passKdf = TPassKdfParams::Interactive();

    // Closing, whichever way: saves, then closes.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadCollections();
    void buildFrames(TMyEvents &events, TMyStickers &stickers);
    void saveOnClose();

    TMyStickers &m_stickers;
    std::unique_ptr<TMyNotes> m_notes;
    std::unique_ptr<TMyCategory> m_categories;
    std::unique_ptr<TMyContact> m_contacts;
    std::unique_ptr<TMyPass> m_passwords;
    // A file that could not be read is not written over with an empty list.
    bool m_notesLoaded = false, m_contactsLoaded = false;
    QList<QToolButton *> m_pageButtons;
    bool m_saved = false;
};

// Makes the events manager the hub's window "events": the tray's "Events Manager"
// and the clock's double click open it, and a second request raises the open one. prepare, when
// given, finishes each new window (the program hands the events page its editor there).
void AddEventsManager(TWindowHub &hub, std::function<void(TfrmTask &)> prepare = {});

} // namespace zt
