#pragma once

#include "platform/ui/TrayIcon.h"

#include <QAction>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace zt {

// The data module: the program's timers, the popup menu shared by the clock and the tray
// icon, and the tray operations.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    QTimer tmEvents, tmTODO, tmStartActions, tmSystray, tmFreeInfoForm;

    QMenu *pmMain() const { return m_menu.get(); }
    QAction *mnuTask, *mnuCalendar, *mnuStopwatch, *mnuDatesDifferences, *mnuBirthdays, *mnuOptions,
        *mnuSystemDateTime, *mnuMinimizeAllwindows, *mnuHomepage, *mnuBagreport, *mnuAbout, *mnuClose;
    QMenu *mnuWebRes;

    TrayIcon &tray() { return m_tray; }
    QList<QIcon> imlSystray, imlSystrayEvn, imlSystraySyn;

    void ShowTrayNormal();
    void ShowTrayAlert();

    // Starts tmStartActions, tmEvents and tmTODO, in this order.
    void StartTimers();

    // The work of the timers that later parts of the program plug in.
    std::function<void()> onEventsTick, onToDoTick, onStartActions;
    // Asks "Close program?" through TMessageBox.
    std::function<bool()> confirmClose;

    // The timers' handlers; each catches and reports its own errors.
    void tmEventsTimer();
    void tmTODOTimer();
    void tmStartActionsTimer();
    void tmSystrayTimer();
    void tmFreeInfoFormTimer();

    // "Close program": ends the message loop, after the question when ConfirmExit is on.
    void mnuCloseClick();

private:
    void buildMenu();

    std::unique_ptr<QMenu> m_menu;
    TrayIcon m_tray;
};

// The program's data module while it runs; nullptr before start-up and after shutdown.
TDM *DM();

} // namespace zt
