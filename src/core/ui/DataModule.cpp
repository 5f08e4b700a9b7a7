#include "core/ui/DataModule.h"

#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/Version.h"
#include "core/ui/MessageBoxes.h"
#include "platform/Clock.h"

#include <QApplication>

namespace zt {

namespace {
TDM *g_dm = nullptr;

bool askCloseProgram()
{
    const QString text = Lang("actions", "Close program") + QLatin1Char('?');
    return TMessageBox::question(nullptr, text, text) != QMessageBox::Cancel;
}
} // namespace

TDM *DM()
{
    return g_dm;
}

TDM::TDM(QObject *parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
    , m_tray(this)
{
    g_dm = this;
    // The events' and to-do ticks come with the clock's, just past each turn of the second: the
    // new second's work is done at once and the program wakes once a second, not three times.
    for (QTimer *t : {&tmEvents, &tmTODO}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        t->setInterval(msToNextSecond());
    }
    tmStartActions.setInterval(1000);
    tmSystray.setInterval(5000);
    tmFreeInfoForm.setInterval(100);

    connect(&tmEvents, &QTimer::timeout, this, &TDM::tmEventsTimer);
    connect(&tmTODO, &QTimer::timeout, this, &TDM::tmTODOTimer);
    connect(&tmStartActions, &QTimer::timeout, this, &TDM::tmStartActionsTimer);
    connect(&tmSystray, &QTimer::timeout, this, &TDM::tmSystrayTimer);
    connect(&tmFreeInfoForm, &QTimer::timeout, this, &TDM::tmFreeInfoFormTimer);

    confirmClose = askCloseProgram;
    imlSystray = {TrayIcon::builtInIcon(QColor(255, 255, 214), QColor(40, 40, 60))};
    imlSystrayEvn = {TrayIcon::builtInIcon(QColor(255, 120, 90), QColor(60, 0, 0)),
        TrayIcon::builtInIcon(QColor(255, 255, 214), QColor(40, 40, 60))};
    imlSystraySyn = {TrayIcon::builtInIcon(QColor(140, 200, 255), QColor(0, 30, 80)),
        TrayIcon::builtInIcon(QColor(255, 255, 214), QColor(40, 40, 60))};
    buildMenu();
    m_tray.setMenu(m_menu.get());
    m_tray.setToolTip(TitleAndVersion()); // the tray icon's hint
}

TDM::~TDM()
{
    // The shell elements that the settings may hide have no counterpart on this desktop, so
    // there is nothing to show again.
    if (g_dm == this)
        g_dm = nullptr;
}

void TDM::buildMenu()
{
    QMenu *m = m_menu.get();
    m->setObjectName(QStringLiteral("pmMain"));
    auto item = [](QMenu *menu, const char *name, const char *caption) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        // Enabled by the parts of the program that bring the item's window or command.
        a->setEnabled(false);
        return a;
    };
    mnuTask = item(m, "mnuTask", "Events Manager");
    mnuCalendar = item(m, "mnuCalendar", "To-do Calendar");
    m->addSeparator();
    mnuStopwatch = item(m, "mnuStopwatch", "Stop watch");
    mnuDatesDifferences = item(m, "mnuDatesDifferences", "Dates Differences");
    mnuBirthdays = item(m, "mnuBirthdays", "Birthdays");
    m->addSeparator();
    mnuOptions = item(m, "mnuOptions", "Options");
    m->addSeparator();
    mnuSystemDateTime = item(m, "mnuSystemDateTime", "System DateTime");
    mnuMinimizeAllwindows = item(m, "mnuMinimizeAllwindows", "Minimize All Windows");
    m->addSeparator();
    mnuWebRes = m->addMenu(QStringLiteral("Web resources"));
    mnuWebRes->setObjectName(QStringLiteral("mnuWebRes"));
    mnuHomepage = item(mnuWebRes, "mnuHomepage", "Home page");
    mnuBagreport = item(mnuWebRes, "mnuBagreport", "Bag report");
    mnuAbout = item(m, "mnuAbout", "About");
    m->addSeparator();
    mnuClose = item(m, "mnuClose", "Close program");
    mnuClose->setEnabled(true);
    connect(mnuClose, &QAction::triggered, this, &TDM::mnuCloseClick);
}

void TDM::ShowTrayNormal()
{
    if (!Options().SysTrayIcon) {
        m_tray.setVisible(false);
        return;
    }
    m_tray.setIconList(imlSystray, 0);
    m_tray.setCycling(false, 400);
    m_tray.setVisible(true);
}

void TDM::ShowTrayAlert()
{
    m_tray.setIconList(imlSystrayEvn, 0);
    m_tray.setCycling(Options().SysTrayBlinkEvn, 400);
    tmSystray.start(5000);
}

void TDM::tmEventsTimer()
{
    tmEvents.start(msToNextSecond());
    RunReported(onEventsTick);
}

void TDM::tmTODOTimer()
{
    tmTODO.start(msToNextSecond());
    RunReported(onToDoTick);
}

void TDM::tmStartActionsTimer()
{
    tmStartActions.stop(); // one-shot, also when a step fails
    RunReported(onStartActions);
}

void TDM::tmSystrayTimer()
{
    ShowTrayNormal();
    tmSystray.stop();
}

void TDM::tmFreeInfoFormTimer()
{
    tmFreeInfoForm.stop();
}

void TDM::StartTimers()
{
    tmStartActions.start();
    tmEvents.start(msToNextSecond());
    tmTODO.start(msToNextSecond());
}

void TDM::mnuCloseClick()
{
    if (Options().ConfirmExit && !(confirmClose && confirmClose()))
        return;
    // exit(), not quit(): quit() first asks every window to close, and a to-do alarm
    // window refuses (it is kept for its next repeat), which would cancel the quit.
    QCoreApplication::exit(0);
}

} // namespace zt
