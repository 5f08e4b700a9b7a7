/*
 * Drives the data module, TDM, through its closing, its main menu, its tray icon and its timers.
 * Closing is tested inside a real message loop, whereas timer handlers are called directly, so no
 * test waits for a tick. Options, the prepared message box answer and the application object are
 * shared by the tests, so each test sets the options it depends on before acting. Fakes for the
 * clock and the notifier make intervals and messages exact.
 */
#include "core/ui/DataModule.h"
#include "core/Options.h"
#include "core/Version.h"
#include "core/ui/MessageBoxes.h"
#include "support/App.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zt;

namespace {

using test::app;

// True when "Close program" ended the message loop.
bool closeEndsLoop(TDM &dm)
{
    // Stays true unless the fallback below gets to run, which happens only if the loop is still
    // alive after 200 ms.
    bool ended = true;
    // A zero delay puts the click off until exec() is running; asked for earlier, there would be
    // no loop to end.
    QTimer::singleShot(0, &dm, [&] { dm.mnuCloseClick(); });
    // Without this second shot a refused close would leave exec() running for ever and hang the
    // test. The exit code 1 is not looked at; the flag carries the answer.
    QTimer::singleShot(200, &dm, [&] {
        ended = false;
        QCoreApplication::exit(1);
    });
    app().exec();
    return ended;
}

} // namespace

TEST(DataModule, CloseProgramAsksOnlyWhenConfirmExitIsOn)
{
    app();
    test::TestData data;
    TDM dm;
    Options().ConfirmExit = true;
    // The answer has to be in place before the loop starts, since the question is asked from
    // within it and nobody is there to click.
    TMessageBox::setNextAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(closeEndsLoop(dm)) << "Cancel keeps the program running";
    EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Close program?"));
    TMessageBox::setNextAnswer(QMessageBox::Ok);
    EXPECT_TRUE(closeEndsLoop(dm));
    Options().ConfirmExit = false;
    // Were the program to ask, this answer would keep it running.
    TMessageBox::setNextAnswer(QMessageBox::Cancel);
    EXPECT_TRUE(closeEndsLoop(dm));
    // The Cancel above was never used up, so it is withdrawn here; the setting is static and would
    // otherwise reach the next question of another test.
    TMessageBox::setNextAnswer(QMessageBox::NoButton);
}

// Like a to-do alarm window, which is kept for its next repeat.
class RefusesToClose : public QWidget {
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

TEST(DataModule, CloseProgramEndsAlsoWhenAWindowRefusesToClose)
{
    app();
    test::TestData data;
    TDM dm;
    Options().ConfirmExit = false;
    RefusesToClose window;
    // The window is open when the close request arrives and stays open by ignoring its close
    // event, yet the loop has to end.
    window.show();
    EXPECT_TRUE(closeEndsLoop(dm));
}

TEST(DataModule, MenuHoldsEveryItemInOrder)
{
    app();
    TDM dm;
    QStringList names;
    // Separators become a dash and submenus go by the name of their menu, not of the action that
    // opens them. Joined into one text, an item that is added, lost or moved fails the comparison.
    for (QAction *a : dm.pmMain()->actions())
        names << (a->isSeparator() ? QStringLiteral("-")
                : a->menu()        ? a->menu()->objectName()
                                   : a->objectName());
    EXPECT_EQ(names.join(QLatin1Char(' ')),
        QStringLiteral("mnuTask mnuCalendar - mnuStopwatch mnuDatesDifferences mnuBirthdays - "
                       "mnuOptions - mnuSystemDateTime mnuMinimizeAllwindows - mnuWebRes mnuAbout - "
                       "mnuClose"));
    EXPECT_TRUE(dm.mnuClose->isEnabled());
}

TEST(DataModule, TrayHintIsTheProgramsNameAndVersion)
{
    app();
    test::TestData data;
    TDM dm;
    EXPECT_EQ(dm.tray().toolTip(), QStringLiteral("Zentick ") + ProgramVersion());
}

TEST(DataModule, TrayAlertBlinksAndReturnsToNormal)
{
    app();
    test::TestData data;
    TDM dm;
    Options().SysTrayBlinkEvn = true;
    dm.ShowTrayAlert();
    // Only the number of pictures is compared, which tells the alert set from the normal one as
    // long as the two differ in size.
    EXPECT_EQ(dm.tray().iconList().size(), dm.imlSystrayEvn.size());
    EXPECT_TRUE(dm.tray().isCycling());
    EXPECT_TRUE(dm.tmSystray.isActive());
    EXPECT_EQ(dm.tmSystray.interval(), 5000);
    // Called by hand in place of waiting the five seconds; this handler ends the alert, stopping
    // its own timer and putting the normal pictures back.
    dm.tmSystrayTimer();
    EXPECT_FALSE(dm.tmSystray.isActive());
    EXPECT_FALSE(dm.tray().isCycling());
    EXPECT_EQ(dm.tray().iconList().size(), dm.imlSystray.size());

    // The first alert has been fully undone, so any blinking seen now could come only from the
    // second call.
    Options().SysTrayBlinkEvn = false;
    dm.ShowTrayAlert();
    EXPECT_FALSE(dm.tray().isCycling());
}

TEST(DataModule, TimerErrorsAreReportedAndTheTimerGoesOn)
{
    app();
    test::TestData data;
    test::FakeNotifier shown;
    TDM dm;
    dm.onEventsTick = [] { throw std::runtime_error("broken event"); };
    dm.StartTimers();
    // The exception must be caught inside the handler, as Qt does not support exceptions passing
    // through its event loop. Its text becomes the notice and the timer remains active.
    dm.tmEventsTimer();
    EXPECT_TRUE(dm.tmEvents.isActive());
    ASSERT_EQ(shown.titles.size(), 1);
    EXPECT_EQ(shown.titles[0], QStringLiteral("Zentick - Error"));
    EXPECT_EQ(shown.texts[0], QStringLiteral("broken event"));
    EXPECT_EQ(shown.lastSeconds, 4);
    // The start actions run once.
    int starts = 0;
    dm.onStartActions = [&] { ++starts; };
    dm.tmStartActionsTimer();
    EXPECT_FALSE(dm.tmStartActions.isActive());
    EXPECT_EQ(starts, 1);
}

// The events' and to-do ticks aim just past each turn of the second, read from the program's
// clock, as the clock face's tick does, so the three wake the program together.
TEST(DataModule, SecondTicksAimJustPastTheTurnOfTheSecond)
{
    app();
    test::TestData data;
    test::FakeClock now(QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 250)));
    TDM dm;
    dm.StartTimers();
    // At 250 ms past the second, 750 ms remain until the turn, and 3 more land just behind it:
    // 753. A coarse timer may be off by about 5 percent, here some 38 ms, hence the precise type.
    for (QTimer *t : {&dm.tmEvents, &dm.tmTODO}) {
        EXPECT_TRUE(t->isSingleShot());
        EXPECT_EQ(t->timerType(), Qt::PreciseTimer);
        EXPECT_EQ(t->interval(), 753);
    }
    now.set(QDateTime(QDate(2026, 5, 4), QTime(10, 20, 31, 9)));
    // Each tick works out its next wait from the clock anew, so lateness does not add up: at 9 ms
    // past, 991 remain, plus 3 makes 994.
    dm.tmEventsTimer();
    dm.tmTODOTimer();
    for (QTimer *t : {&dm.tmEvents, &dm.tmTODO}) {
        EXPECT_TRUE(t->isActive());
        EXPECT_EQ(t->interval(), 994);
    }
}
