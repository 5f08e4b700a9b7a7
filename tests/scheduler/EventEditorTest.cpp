/*
 * Works the event editor through its widgets and checks what it stores in the event list and in
 * events.ini. A test usually adds an event to the fixture's list, opens the dialog on its ID or on
 * a new event, changes inputs, saves or cancels, and reads the list or the file back. The clock is
 * a fake standing at Wednesday 8 May 2024, 10:00, and the expected dates and next runs are counted
 * from there. Encoding and loading of schedules are covered in both directions. The last tests
 * follow the next-run line and the begin date as inputs change.
 */
#include "platform/Error.h"
#include "scheduler/EventExecutor.h"
#include "scheduler/EventSchedule.h"
#include "scheduler/MyEvents.h"
#include "scheduler/Scheduler.h"
#include "scheduler/ui/ActionFrames.h"
#include "scheduler/ui/EventDetails.h"
#include "scheduler/ui/TextEditDialog.h"
#include "support/Fakes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace zt;

namespace {

QDateTime at(int day, const char *hms) // a moment of May 2024; the 6th is a Monday
{
    return QDateTime(
        QDate(2024, 5, day), QTime::fromString(QString::fromLatin1(hms), QStringLiteral("HH:mm:ss")));
}

// `path` is initialised from `data`, so `data` has to be declared before it. Dialogs are made from
// `events` and `path` and live in the tests' own scopes, so they are gone before these members
// are.
class EventEditor : public ::testing::Test {
protected:
    // An event as the editor would write it: a daily event at 09:30, showing a message.
    TMyEvent &addEvent(const char *name = "daily")
    {
        TMyEvent &e = events.Add();
        e.Name = QString::fromLatin1(name);
        e.Active = true;
        e.EventActIndex = 2;
        // The begin, Monday 6 May, lies before the fake clock's day, so it does not hold back an
        // event from running.
        e.DateStart = e.DateLastM = EncodeDateTime(QDate(2024, 5, 6), QTime(9, 30));
        e.DateFinish = EncodeDateTime(QDate(2024, 6, 1));
        e.EffortAll = 5;
        EncodeSchedule(e, stDaily, inputs());
        return e;
    }
    static TScheduleInputs inputs()
    {
        TScheduleInputs in;
        in.time = QTime(9, 30);
        in.dailyDays.fill(true);
        return in;
    }
    // An ID below zero leaves the dialog in its state for a new event. The dialog is shown before
    // it is returned, because isVisible() on its inputs is false while the window is hidden.
    std::unique_ptr<TfrmTavrelEventDetails> editor(int id = -1)
    {
        auto dialog = std::make_unique<TfrmTavrelEventDetails>(events, path);
        if (id >= 0)
            dialog->setEditMode(id);
        dialog->show();
        return dialog;
    }
    QByteArray file() const { return data.dir().read(QStringLiteral("events.ini")); }

    test::TestData data;
    test::FakeClock clock {at(8, "10:00:00")}; // a Wednesday
    test::ErrorCapture errors;
    QString path = data.dir().file(QStringLiteral("events.ini"));
    TMyEvents events;
};

// Every stored field of an event, as the events file writes it.
QByteArray fileOf(const TMyEvent &e, const QString &path)
{
    // The event is saved in a list of its own, so two events can be compared byte by byte in all
    // their stored fields without naming these. The file at `path` is used as scratch space.
    TMyEvents one;
    one.Add() = e;
    one.SaveToFile(path);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// The begin date and time come from the fake clock. Inputs that are disabled at first, such as the
// begin date and the run count, already hold their defaults.
TEST_F(EventEditor, NewEventStartsActiveWithAMessage)
{
    auto d = editor();
    EXPECT_EQ(d->txtEventName->text(), QStringLiteral("{new}"));
    EXPECT_TRUE(d->chkActive->isChecked());
    EXPECT_EQ(d->EventActIndex->currentIndex(), 2);
    EXPECT_EQ(d->EventActIndex->count(), 10);
    EXPECT_EQ(d->EventSchIndex->currentText(), QStringLiteral("Once"));
    EXPECT_EQ(d->fraFE3->x2p1->toPlainText(), QStringLiteral("{new}"));
    EXPECT_TRUE(d->rbStartProg->isChecked());
    EXPECT_FALSE(d->chkDeadline->isChecked());
    EXPECT_TRUE(d->rbAfterDate->isChecked());
    EXPECT_EQ(d->edDate->date(), QDate(2024, 5, 8));
    EXPECT_EQ(d->edTime->time(), QTime(10, 0));
    EXPECT_EQ(d->edTimes->value(), 10);
    // The parameter page follows the chosen action, and its number is one higher: action 2 shows
    // fraFE3, action 8 shows fraFE9.
    EXPECT_EQ(d->pnAction->currentWidget(), d->fraFE3);
}

// The name has the focus when the editor opens; typing replaces "{new}" there and in the message.
TEST_F(EventEditor, ANewEventsPlaceholdersAreTypedOver)
{
    auto d = editor();
    d->activateWindow();
    // A widget holds the application's focus only in an active window, so the focus check below
    // has to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    ASSERT_EQ(QApplication::focusWidget(), d->txtEventName);
    QTest::keyClicks(d->txtEventName, QStringLiteral("tea"));
    // A field on a hidden page cannot take the focus, so its page is brought to the front first.
    d->pcEvent->setCurrentWidget(d->pcEvent->widget(2));
    // The field is entered as if by Tab. What is typed then replaces the placeholder, so Param1
    // ends as "brew" and not as a mix of both.
    d->fraFE3->x2p1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(d->fraFE3->x2p1, QStringLiteral("brew"));
    QTest::keyClick(d->txtEventName, Qt::Key_Return);

    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(events.Items(0).Name, QStringLiteral("tea"));
    EXPECT_EQ(events.Items(0).Param1, QStringLiteral("brew"));
}

TEST_F(EventEditor, CancelAndEscapeOnANewEventChangeNothing)
{
    addEvent();
    events.SaveToFile(path);
    // The file's bytes are compared afterwards, which shows that cancelling wrote nothing, beyond
    // the list keeping its one event.
    const QByteArray before = file();
    // Escape is tried in the name field and in the message too, since the multi-line field handles
    // keys of its own.
    const std::function<void(TfrmTavrelEventDetails &)> ways[] = {
        [](TfrmTavrelEventDetails &d) { d.cmdClose->click(); },
        [](TfrmTavrelEventDetails &d) { QTest::keyClick(d.txtEventName, Qt::Key_Escape); },
        [](TfrmTavrelEventDetails &d) { QTest::keyClick(d.fraFE3->x2p1, Qt::Key_Escape); },
    };
    for (const auto &cancel : ways) {
        auto d = editor();
        d->txtEventName->setText(QStringLiteral("changed my mind"));
        cancel(*d);
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(events.Count(), 1);
        EXPECT_EQ(file(), before);
    }
}

TEST_F(EventEditor, EnterAppliesANewEventAndSavesIt)
{
    auto d = editor();
    d->txtEventName->setText(QStringLiteral("tea"));
    // Shift+Enter breaks the message's line; Enter in the name field applies.
    d->fraFE3->x2p1->setPlainText(QStringLiteral("brew"));
    // setPlainText() leaves the cursor at the start, so without this the line break would go in
    // front of "brew".
    d->fraFE3->x2p1->moveCursor(QTextCursor::End);
    QTest::keyClick(d->fraFE3->x2p1, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(d->fraFE3->x2p1, QStringLiteral("now"));
    // Still open, so Shift+Enter was taken as a line break and did not apply the dialog.
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d->txtEventName, Qt::Key_Return);

    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(d->eventId(), events.IDOf(0));
    // Read back into a second list, so the checks below speak for the file and not just for
    // memory.
    TMyEvents saved;
    saved.LoadFromFile(path);
    ASSERT_EQ(saved.Count(), 1);
    const TMyEvent &e = saved.Items(0);
    EXPECT_EQ(e.Name, QStringLiteral("tea"));
    EXPECT_TRUE(e.Active);
    EXPECT_EQ(e.EventActIndex, 2);
    // The field holds a plain line feed; the stored text has the carriage return and line feed
    // pair.
    EXPECT_EQ(e.Param1, QStringLiteral("brew\r\nnow"));
    EXPECT_EQ(e.Param2, QStringLiteral("1"));
    EXPECT_EQ(e.Param3, QStringLiteral("8"));
    // "Once" at the begin-of-interval inputs: today at the current hour.
    EXPECT_EQ(e.Year, QStringLiteral("2024"));
    EXPECT_EQ(e.Day, QStringLiteral("8"));
    EXPECT_EQ(e.Hour, QStringLiteral("10"));
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(EventEditor, EnterInTheMessageAppliesTheEdit)
{
    addEvent();
    auto d = editor(events.IDOf(0));
    d->fraFE3->x2p1->setPlainText(QStringLiteral("changed"));
    // This is the keypad's Enter, pressed inside the multi-line field: without Shift it applies
    // the dialog instead of breaking the line.
    QTest::keyClick(d->fraFE3->x2p1, Qt::Key_Enter);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(events.Items(0).Param1, QStringLiteral("changed"));
}

// Encoding direction: inputs in, patterns out. OpeningShowsTheSchedulesInputs checks the way back.
TEST_F(EventEditor, EachScheduleTypeStoresItsPatterns)
{
    struct Case {
        int type;
        std::function<void(TfrmTavrelEventDetails &)> set;
        const char *patterns; // Year Month Day Hour Minute Second Week Days
    };
    const Case cases[] = {
        {stOnce,
            [](TfrmTavrelEventDetails &d) {
                d.cDate->setDate(QDate(2025, 3, 5));
                d.cTime->setTime(QTime(7, 8, 9));
            },
            "2025 3 5 7 8 9 * *"},
        {stMinutely, [](TfrmTavrelEventDetails &d) { d.cMinute->setCurrentText(QStringLiteral("15")); },
            "* * * * */15 * * *"},
        {stHourly,
            [](TfrmTavrelEventDetails &d) {
                d.cHours->setCurrentText(QStringLiteral("6"));
                d.cMinuteSpin->setValue(45);
            },
            "* * * */6 45 * * *"},
        {stDaily,
            [](TfrmTavrelEventDetails &d) {
                d.cTime->setTime(QTime(18, 0));
                // Box i stands for day i + 1, counted from Monday, so ticking boxes 0, 2 and 4
                // stores "135".
                for (int i = 0; i < 7; ++i)
                    d.chkD[size_t(i)]->setChecked(i == 0 || i == 2 || i == 4);
            },
            "* * * 18 0 0 * 135"},
        {stWeekly,
            [](TfrmTavrelEventDetails &d) {
                d.cTime->setTime(QTime(12, 30));
                d.cDays->setCurrentIndex(1); // Tuesday
            },
            "* * * 12 30 0 * 2"},
        {stMonthly,
            [](TfrmTavrelEventDetails &d) {
                d.cTime->setTime(QTime(8, 0));
                d.cMonthSpin->setValue(31);
            },
            "* * 31 8 0 0 * *"},
        {stAnnually, [](TfrmTavrelEventDetails &d) { d.cDate->setDate(QDate(2005, 3, 5)); },
            "* 3 5 9 30 0 * *"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        events.Clear();
        TMyEvent &e = addEvent();
        e.Week = QStringLiteral("*/2"); // not the editor's: any schedule written anew drops it
        auto d = editor(events.IDOf(0));
        // The type is chosen before its inputs are filled in, the order in which a user meets
        // them.
        d->EventSchIndex->setCurrentIndex(c.type);
        c.set(*d);
        d->cmdSave->click();
        const TMyEvent &s = events.Items(0);
        const QStringList got {s.Year, s.Month, s.Day, s.Hour, s.Minute, s.Second, s.Week, s.Days};
        EXPECT_EQ(got.join(QLatin1Char(' ')), QString::fromLatin1(c.patterns));
        EXPECT_EQ(s.EventSchIndex, c.type);
        TMyEvents saved;
        saved.LoadFromFile(path);
        EXPECT_EQ(saved.Items(0).Days, s.Days);
    }
}

// No box ticked means the same as all seven: both are stored as "*", so an event cannot end up
// with no day at all. Starting from "67" makes sure that the boxes really change in both passes.
TEST_F(EventEditor, AllOrNoDayBoxesStoreEveryDay)
{
    for (const bool ticked : {true, false}) {
        events.Clear();
        addEvent().Days = QStringLiteral("67");
        auto d = editor(events.IDOf(0));
        EXPECT_FALSE(d->chkD[0]->isChecked());
        EXPECT_TRUE(d->chkD[6]->isChecked());
        for (QCheckBox *box : d->chkD)
            box->setChecked(ticked);
        d->cmdSave->click();
        EXPECT_EQ(events.Items(0).Days, QStringLiteral("*"));
    }
}

TEST_F(EventEditor, LoadAndStoreLeaveEveryActionsEventAsItWas)
{
    test::FakeTelephony noLines; // the stored device is not there, and stays stored
    struct Case {
        int action;
        QStringList params;
    };
    // Many of these values do not fit their inputs: 75 seconds, "x" for a number, a colour that
    // does not exist, shutdown kind 7, action 12. Opening and saving must keep the stored text as
    // it is and not replace it with what the input can show.
    const Case cases[] = {
        {0, {"/usr/bin/xterm", "-e top", "/usr/bin", "Minimized", "1"}},
        {1, {"Calculator"}},
        {2,
            {"line 1\r\nline 2\rline 3", "0", "75", "Tahoma|12|clWhite|bi",
                "3|clWhite|$00FFE4CA|-1|4|$00FF0000"}},
        {2, {"no look", "1", "x", "Arial|10|clNoSuchColour|", "9|junk"}},
        {3, {"/tmp/ring.wav", "1"}},
        {4, {"0", "555-1234p12", "-1"}},
        {5, {"3", "1"}},
        {5, {"7", ""}},
        {6, {"/tmp/zentick-nowhere/*.*"}},
        {7, {"a@example.org, b@example.org", "Subject", "Body\r\nline two", "/tmp/attachment.txt"}},
        {8, {"https://example.org/"}},
        {9, {}},
        {12, {"kept"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        events.Clear();
        TMyEvent &e = addEvent();
        e.EventActIndex = c.action;
        for (int n = 0; n < c.params.size(); ++n)
            e.Param(n + 1) = c.params[n];
        // Param6 and Param8 are filled for every action, so a save that cleared parameters its
        // page does not use would show up.
        e.Param6 = QStringLiteral("six");
        e.Param8 = QStringLiteral("eight");
        e.ItemHint = QStringLiteral("hint");
        e.EffortAll = 0; // below the run count's range
        e.DateFinish = EncodeDateTime(QDate(2024, 6, 1), QTime(13, 14, 15)); // a time of day
        e.SpeakerBeep = true;
        e.SpeakerBeepFreq = 50000; // above the frequency's range
        e.WindowsBeepType = 7;
        e.Week = QStringLiteral("*/2");
        e.Hour = QStringLiteral("09");
        e.EffortWas = 3;
        e.LateMinutes = 25;
        e.RunPointer = false;
        // A copy, since the dialog writes to the event in the list itself.
        const TMyEvent before = e;

        auto d = editor(events.IDOf(0));
        d->cmdSave->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        const QString scratch = data.dir().file(QStringLiteral("scratch.ini"));
        // Both sides go through the same scratch file one after the other, and the bytes are
        // returned before the next save overwrites it.
        EXPECT_EQ(fileOf(events.Items(0), scratch), fileOf(before, scratch));
        EXPECT_EQ(events.Items(0).DateLastM, before.DateStart);
    }
}

// Changes one input per case and checks the single parameter it belongs to.
TEST_F(EventEditor, ChangedParametersAreStored)
{
    // The lines have to be in place before the editor opens, so that its list has a second entry
    // to choose.
    test::FakeTelephony lines({QStringLiteral("Modem A"), QStringLiteral("Modem B")});
    struct Case {
        int action;
        std::function<void(TfrmTavrelEventDetails &)> change;
        int param;
        const char *stored;
    };
    // The larger font turns 12 into 13 and keeps the rest of the text. Swapping colours exchanges
    // the second and third fields of Param5 and leaves the other four. The dial key adds its
    // character to the stored number: "555" becomes "555W".
    const Case cases[] = {
        {0, [](TfrmTavrelEventDetails &d) { d.fraFE1->x0p5->setChecked(false); }, 5, "0"},
        {0, [](TfrmTavrelEventDetails &d) { d.fraFE1->x0p4->setCurrentIndex(3); }, 4, "Hidden"},
        {2, [](TfrmTavrelEventDetails &d) { d.fraFE3->x2p2->setChecked(false); }, 2, "0"},
        {2, [](TfrmTavrelEventDetails &d) { d.fraFE3->cmdFontUp->click(); }, 4, "Tahoma|13|clWhite|bi"},
        {2, [](TfrmTavrelEventDetails &d) { d.fraFE3->cmdSwapColors->click(); }, 5,
            "3|$00FFE4CA|clWhite|-1|4|clBlue"},
        {4, [](TfrmTavrelEventDetails &d) { d.fraFE5->x4p1->setCurrentIndex(1); }, 1, "1"},
        {4, [](TfrmTavrelEventDetails &d) { d.fraFE5->x4p3->setChecked(false); }, 3, "0"},
        {4, [](TfrmTavrelEventDetails &d) { d.fraFE5->findChild<QPushButton *>("cmdDialW")->click(); }, 2,
            "555W"},
        {5, [](TfrmTavrelEventDetails &d) { d.fraFE6->rbReboot->setChecked(true); }, 1, "2"},
        {7, [](TfrmTavrelEventDetails &d) { d.fraFE8->x7p3->setPlainText(QStringLiteral("a\nb")); }, 3,
            "a\r\nb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        events.Clear();
        TMyEvent &e = addEvent();
        e.EventActIndex = c.action;
        // One set of starting values has to suit all cases, and it must differ from what a case
        // stores. Param5 is "1" for action 0, for example, so that unticking the box is a real
        // change to "0".
        e.Param1 = QStringLiteral("0");
        e.Param2 = c.action == 4 ? QStringLiteral("555") : QStringLiteral("1");
        e.Param3 = QStringLiteral("-1");
        e.Param4 = QStringLiteral("Tahoma|12|clWhite|bi");
        e.Param5 = c.action == 0 ? QStringLiteral("1") : QStringLiteral("3|clWhite|$00FFE4CA|-1|4|clBlue");
        auto d = editor(events.IDOf(0));
        c.change(*d);
        d->cmdSave->click();
        EXPECT_EQ(events.Items(0).Param(c.param), QString::fromLatin1(c.stored));
    }
}

// Both pages touched here write to Param1, so storing from the page that is no longer shown would
// leave "not stored" in place of the link.
TEST_F(EventEditor, OnlyTheChosenActionsParametersChange)
{
    TMyEvent &e = addEvent();
    e.Param1 = QStringLiteral("the message");
    auto d = editor(events.IDOf(0));
    // The action pages sit on tab 2; isVisible() would be false for both frames while another tab
    // is in front.
    d->pcEvent->setCurrentIndex(2);
    d->EventActIndex->setCurrentIndex(8);
    EXPECT_TRUE(d->fraFE9->isVisible());
    EXPECT_FALSE(d->fraFE3->isVisible());
    d->fraFE9->x8p1->setText(QStringLiteral("https://example.org/"));
    d->fraFE3->x2p1->setPlainText(QStringLiteral("not stored"));
    d->cmdSave->click();
    EXPECT_EQ(events.Items(0).EventActIndex, 8);
    EXPECT_EQ(events.Items(0).Param1, QStringLiteral("https://example.org/"));
    EXPECT_EQ(events.Items(0).Param2, QString()); // not the show-message frame's
}

TEST_F(EventEditor, ReactivatedDoneEventRunsAtItsNextDueSecond)
{
    // Notes each run as name@time, taken from the same fake clock the scheduler sees. Inactive
    // events are passed over here.
    struct Executor final : EventExecutor {
        void ExecuteEvent(TMyEvent &e) override
        {
            if (e.Active)
                runs << e.Name + QLatin1Char('@') + zt::clock().now().toString(QStringLiteral("HH:mm:ss"));
        }
        QStringList runs;
    } executor;
    TOptions options;
    options.EventsFile = path;
    options.FirstTick = false;
    TScheduler scheduler(events, executor, options);
    // An empty pump keeps the ticks from handling window events in between.
    scheduler.setMessagePump([] {});

    TMyEvent &e = addEvent("done");
    TScheduleInputs in;
    in.date = QDate(2024, 5, 8);
    // Five seconds after the fake clock's 10:00:00, so the event falls due within the seven ticks
    // below.
    in.time = QTime(10, 0, 5);
    EncodeSchedule(e, stOnce, in);
    // The state of an event that has used up its runs: inactive, marked as deleted, two of two
    // done.
    e.Active = false;
    e.MarkAsDeleted = true;
    e.Deadline = e.FinishType = e.DeleteAfter = true;
    e.EffortAll = 2;
    e.EffortWas = 2;
    e.RunPointer = false;

    auto d = editor(events.IDOf(0));
    EXPECT_FALSE(d->chkActive->isChecked());
    EXPECT_FALSE(d->EventActIndex->isEnabled());
    d->chkActive->setChecked(true);
    EXPECT_TRUE(d->EventActIndex->isEnabled());
    d->cmdSave->click();
    // Saving the reactivated event clears the run count and the mark. With the count still at 2 of
    // 2 there would be no run left.
    EXPECT_EQ(events.Items(0).EffortWas, 0);
    EXPECT_FALSE(events.Items(0).MarkAsDeleted);
    EXPECT_TRUE(events.Items(0).Active);

    // Ticks at seconds 0 to 6. The run comes at second 5, and the tick after it shows that the
    // event does not run twice.
    for (int s = 0; s <= 6; ++s, clock.advance(1))
        scheduler.EventsTick();
    EXPECT_EQ(executor.runs, QStringList {QStringLiteral("done@10:00:05")});
    EXPECT_EQ(events.Items(0).EffortWas, 1);
}

TEST_F(EventEditor, TurnOffPowerShowsOnlyForShutdown)
{
    TMyEvent &e = addEvent();
    e.EventActIndex = 5;
    // Kind 3 is shutdown, so the box has to be visible as soon as the event is loaded, before any
    // click.
    e.Param1 = QStringLiteral("3");
    auto d = editor(events.IDOf(0));
    d->pcEvent->setCurrentIndex(2);
    QCoreApplication::processEvents(); // lays the page out
    TfraTavrelFE6 *f = d->fraFE6;
    EXPECT_TRUE(f->x5p2->isVisible());
    // Shutdown comes last, so the box is first seen to disappear and then to come back.
    for (QRadioButton *kind : {f->rbLock, f->rbLogOff, f->rbReboot, f->rbShutdown}) {
        // On the indicator: a wide button takes clicks only on its indicator and caption.
        QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(6, kind->height() / 2));
        EXPECT_TRUE(kind->isChecked()) << kind->objectName().toStdString();
        EXPECT_EQ(f->x5p2->isVisible(), kind == f->rbShutdown) << kind->objectName().toStdString();
    }
}

// "Next" means that weekday in the week after the current one, with weeks running from Monday to
// Sunday. From Wednesday the 8th, Sunday is therefore the 19th and not the 12th; from Sunday the
// 12th, Monday is already the 13th.
TEST_F(EventEditor, NextPicksTheDayInTheFollowingWeek)
{
    struct Case {
        int today; // of May 2024
        const char *item;
        // Counted from 1 May, so values above 31 run on into June: 61 is 1 May plus 60 days, 30
        // June. A month after 31 May is cut to that day, as June has no 31st.
        int expected;
    };
    const Case cases[] = {
        {8, "mnuNext1", 13}, // Wednesday -> the Monday after
        {8, "mnuNext3", 15}, // -> Wednesday a week on, not today
        {8, "mnuNext7", 19},
        {12, "mnuNext1", 13}, // Sunday -> the next day
        {6, "mnuNext7", 19}, // Monday -> the Sunday of the next week
        {8, "mnuEndNext5", 17},
        {8, "mnuTomorrow", 9},
        {8, "mnuIn7", 15},
        {31, "mnuMonth", 31 + 30}, // 30 June
        {8, "mnuEndToday", 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Set before the editor is made, because a new event takes its starting dates from the
        // clock.
        clock.set(at(c.today, "10:00:00"));
        auto d = editor();
        auto *item = d->findChild<QAction *>(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        item->trigger();
        // Items whose name begins with mnuEnd set the end date, the others the begin date.
        QDateEdit *field = QByteArray(c.item).startsWith("mnuEnd") ? d->edDates : d->edDate;
        EXPECT_EQ(field->date(), QDate(2024, 5, 1).addDays(c.expected - 1));
    }
    // The clock still stands where the last case put it, on 8 May; a year on from there is 8 May
    // 2025. A new last case with another day would change this.
    auto d = editor();
    d->findChild<QAction *>(QStringLiteral("mnuYear"))->trigger();
    EXPECT_EQ(d->edDate->date(), QDate(2025, 5, 8));
    d->findChild<QAction *>(QStringLiteral("mnuAt23"))->trigger();
    EXPECT_EQ(d->edTime->time(), QTime(23, 0));
    // Moved while the editor is open: the menu item reads the clock when it is chosen, not when
    // the dialog was made.
    clock.set(at(8, "14:15:16"));
    d->findChild<QAction *>(QStringLiteral("mnuCurrentTime"))->trigger();
    EXPECT_EQ(d->edTime->time(), QTime(14, 15, 16));
}

TEST_F(EventEditor, ScheduleTypeShowsItsInputs)
{
    struct Case {
        int type;
        std::vector<const char *> shown;
    };
    const Case cases[] = {
        {stOnce, {"cTime", "cDate"}},
        {stMinutely, {"cMinute"}},
        {stHourly, {"cMinuteSpin", "cHours"}},
        {stDaily, {"cTime", "chkD1", "chkD7"}},
        {stWeekly, {"cTime", "cDays"}},
        {stMonthly, {"cTime", "cMonthSpin"}},
        {stAnnually, {"cTime", "cDate"}},
    };
    auto d = editor();
    // The schedule's inputs are on tab 1, which must be in front for isVisible() to mean anything.
    d->pcEvent->setCurrentIndex(1);
    const char *inputs[]
        = {"cTime", "cDate", "cMinute", "cMinuteSpin", "cHours", "chkD1", "chkD7", "cDays", "cMonthSpin"};
    for (const Case &c : cases) {
        d->EventSchIndex->setCurrentIndex(c.type);
        // Goes through all the listed inputs and not just the expected ones, so an input left over
        // from the type before is caught. The seven day boxes are represented by the first and the
        // last.
        for (const char *name : inputs) {
            // Names are compared by their text, as two equal literals need not share an address.
            const bool expected = std::find_if(c.shown.begin(), c.shown.end(), [name](const char *s) {
                return qstrcmp(s, name) == 0;
            }) != c.shown.end();
            EXPECT_EQ(d->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), expected)
                << c.type << " " << name;
        }
    }
}

TEST_F(EventEditor, LateMinutesIsKeptFromTheSchedulePage)
{
    addEvent();
    auto d = editor(events.IDOf(0));
    auto *late = d->findChild<QSpinBox *>(QStringLiteral("edLateMinutes"));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->value(), 0);
    // 1440 minutes are 24 hours.
    EXPECT_EQ(late->maximum(), 1440);
    late->setValue(5000); // the box keeps it within a day
    EXPECT_EQ(late->value(), 1440);
    late->setValue(90);
    d->cmdSave->click();
    EXPECT_EQ(events.Items(0).LateMinutes, 90);
    // With the line end included, the text matches the whole value and not just the start of a
    // longer number.
    EXPECT_TRUE(file().contains("LateMinutes=90\r\n"));
}

TEST_F(EventEditor, ChoicesEnableTheirInputs)
{
    auto d = editor();
    EXPECT_FALSE(d->edDate->isEnabled());
    EXPECT_FALSE(d->edLateMinutes->isEnabled());
    d->rbStartSched->setChecked(true);
    EXPECT_TRUE(d->edDate->isEnabled());
    EXPECT_TRUE(d->edLateMinutes->isEnabled());
    EXPECT_TRUE(d->edTime->isEnabled());

    EXPECT_FALSE(d->edTimes->isEnabled());
    EXPECT_FALSE(d->edDates->isEnabled());
    // "After date" is the choice made at first, so ticking the deadline enables the end date and
    // leaves the run count disabled.
    d->chkDeadline->setChecked(true);
    EXPECT_FALSE(d->edTimes->isEnabled());
    EXPECT_TRUE(d->edDates->isEnabled());
    d->rbAfterTime->setChecked(true);
    EXPECT_TRUE(d->edTimes->isEnabled());
    EXPECT_FALSE(d->edDates->isEnabled());

    EXPECT_FALSE(d->cSpeakerBeepFreq->isEnabled());
    EXPECT_FALSE(d->cmdWindowsBeepTest->isEnabled());
    EXPECT_FALSE(d->cWindowsFilePath->isEnabled());
    d->cSpeakerBeep->setChecked(true);
    d->cWindowsFile->setChecked(true);
    EXPECT_TRUE(d->cSpeakerBeepFreq->isEnabled());
    EXPECT_TRUE(d->cmdSpeakerTest->isEnabled());
    // Its own box was not ticked: the three sounds enable their inputs and test buttons
    // separately.
    EXPECT_FALSE(d->cmdWindowsBeepTest->isEnabled());
    EXPECT_TRUE(d->cmdWindowsFileTest->isEnabled());

    EXPECT_TRUE(d->fraFE3->x2p3->isEnabled());
    d->fraFE3->x2p2->setChecked(false);
    EXPECT_FALSE(d->fraFE3->x2p3->isEnabled());
}

// Five clicks lead to four calls, because the missing file is logged before the player is asked.
// Only the frequency is set, so the 100 ms are the editor's starting value. The sound tab plays
// its file to the end, while the action page of a new event plays without waiting.
TEST_F(EventEditor, TestButtonsPlayThroughTheSoundPlayer)
{
    test::FakeSoundPlayer sound;
    data.dir().write(QStringLiteral("ring.wav"), "RIFF");
    const QString wav = data.dir().file(QStringLiteral("ring.wav"));
    auto d = editor();
    d->cSpeakerBeep->setChecked(true);
    d->cSpeakerBeepFreq->setValue(440);
    d->cmdSpeakerTest->click();
    d->cWindowsBeep->setChecked(true);
    d->cWindowsBeepType->setCurrentIndex(3);
    d->cmdWindowsBeepTest->click();
    d->cWindowsFile->setChecked(true);
    d->cWindowsFilePath->setText(wav);
    d->cmdWindowsFileTest->click();
    d->fraFE4->x3p1->setText(wav);
    d->fraFE4->cmdTestSound->click();
    d->fraFE4->x3p1->setText(data.dir().file(QStringLiteral("missing.wav")));
    d->fraFE4->cmdTestSound->click(); // logged, not played
    EXPECT_EQ(sound.calls,
        QStringList({QStringLiteral("beep 440 100"), QStringLiteral("system 3"),
            QStringLiteral("file %1 wait").arg(wav), QStringLiteral("file %1 async").arg(wav)}));
    EXPECT_TRUE(data.log().contains("missing.wav not found."));
}

TEST_F(EventEditor, RunFrameTakesTheProgramsFolder)
{
    auto d = editor();
    d->EventActIndex->setCurrentIndex(0);
    // Typed key by key, as the folder follows the text while it is being edited.
    QTest::keyClicks(d->fraFE1->x0p1, QStringLiteral("/usr/bin/xterm"));
    EXPECT_EQ(d->fraFE1->x0p3->text(), QStringLiteral("/usr/bin"));
    d->fraFE1->x0p1->clear();
    QTest::keyClicks(d->fraFE1->x0p1, QStringLiteral("xterm")); // no folder: left as it was
    EXPECT_EQ(d->fraFE1->x0p3->text(), QStringLiteral("/usr/bin"));
}

TEST_F(EventEditor, DialFrameListsTheLinesAndAsksThemForTheirDialogs)
{
    // Installed before the editor is made, since the list of lines is checked without any refresh.
    test::FakeTelephony lines({QStringLiteral("Modem A"), QStringLiteral("Modem B")});
    auto d = editor();
    TfraTavrelFE5 *f = d->fraFE5;
    ASSERT_EQ(f->x4p1->count(), 2);
    EXPECT_EQ(f->x4p1->currentIndex(), 0);
    f->x4p1->setCurrentIndex(1);
    // Each key adds its own character, so the number reads "5p0".
    for (const char *key : {"cmdDial5", "cmdDialp", "cmdDial0"})
        f->findChild<QPushButton *>(QString::fromLatin1(key))->click();
    f->x4p3->setChecked(true);
    f->cmdConnectionsConfig->click();
    f->cmdModemSettings->click();
    EXPECT_EQ(
        lines.calls, QStringList({QStringLiteral("translate 1 5p0 1"), QStringLiteral("config 1 5p0 1")}));
}

TEST_F(EventEditor, AnEventDeletedWhileEditingIsNotWrittenElsewhere)
{
    addEvent("gone");
    addEvent("other");
    auto d = editor(events.IDOf(0));
    // The other event moves up to position 0. An editor that remembered the position instead of
    // the ID would now rename it.
    events.Remove(0);
    d->txtEventName->setText(QStringLiteral("renamed"));
    d->cmdSave->click();
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(events.Items(0).Name, QStringLiteral("other"));
    EXPECT_EQ(errors.texts.size(), 1);
    // An ID that is not in the list is refused with an exception when the editor is opened on it.
    EXPECT_THROW(d->setEditMode(12345), Error);
}

TEST_F(EventEditor, AFailedSaveIsReported)
{
    addEvent();
    // A path that runs through a plain file cannot be created, so the save is bound to fail. The
    // dialog still closes as accepted, and the failure is reported once.
    data.dir().write(QStringLiteral("plain-file"), "not a folder");
    TfrmTavrelEventDetails d(events, data.dir().file(QStringLiteral("plain-file/events.ini")));
    d.setEditMode(events.IDOf(0));
    d.show();
    d.cmdSave->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(errors.texts.size(), 1);
}

TEST_F(EventEditor, OpeningShowsTheSchedulesInputs)
{
    struct Case {
        int type;
        const char *patterns; // Year Month Day Hour Minute Second Days
        std::function<void(TfrmTavrelEventDetails &)> check;
    };
    // The yearly event has no year of its own, but 29 February needs a leap year to be a valid
    // date. The date shown is in 2024, which is one and is also the fake clock's year.
    const Case cases[] = {
        {stOnce, "2025 3 5 7 8 9 *",
            [](TfrmTavrelEventDetails &d) {
                EXPECT_EQ(d.cDate->date(), QDate(2025, 3, 5));
                EXPECT_EQ(d.cTime->time(), QTime(7, 8, 9));
            }},
        {stMinutely, "* * * * */15 * *",
            [](TfrmTavrelEventDetails &d) { EXPECT_EQ(d.cMinute->currentText(), QStringLiteral("15")); }},
        {stHourly, "* * * */6 45 * *",
            [](TfrmTavrelEventDetails &d) {
                EXPECT_EQ(d.cHours->currentText(), QStringLiteral("6"));
                EXPECT_EQ(d.cMinuteSpin->value(), 45);
            }},
        {stDaily, "* * * 18 0 0 135",
            [](TfrmTavrelEventDetails &d) {
                QString ticked;
                for (int i = 0; i < 7; ++i)
                    ticked += d.chkD[size_t(i)]->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
                EXPECT_EQ(ticked, QStringLiteral("x-x-x--"));
                EXPECT_EQ(d.cTime->time(), QTime(18, 0));
            }},
        {stWeekly, "* * * 12 30 0 2",
            [](TfrmTavrelEventDetails &d) { EXPECT_EQ(d.cDays->currentText(), QStringLiteral("Tuesday")); }},
        {stMonthly, "* * 31 8 0 0 *",
            [](TfrmTavrelEventDetails &d) { EXPECT_EQ(d.cMonthSpin->value(), 31); }},
        {stAnnually, "* 2 29 8 0 0 *",
            [](TfrmTavrelEventDetails &d) { EXPECT_EQ(d.cDate->date(), QDate(2024, 2, 29)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        events.Clear();
        TMyEvent &e = addEvent();
        const QStringList p = QString::fromLatin1(c.patterns).split(QLatin1Char(' '));
        e.EventSchIndex = c.type;
        // The patterns are written straight into the event and not through EncodeSchedule, so
        // loading is tested on its own. Week is not among the seven fields: p[6] goes to Days.
        e.Year = p[0], e.Month = p[1], e.Day = p[2], e.Hour = p[3], e.Minute = p[4], e.Second = p[5];
        e.Days = p[6];
        auto d = editor(events.IDOf(0));
        EXPECT_EQ(d->EventSchIndex->currentIndex(), c.type);
        c.check(*d);
    }
}

TEST(TextEditor, EnterSavesEscapeClosesShiftEnterBreaksTheLine)
{
    // Both keys get the same typing, so the difference in the result comes from the closing key
    // alone. The text can still be read after the dialog has closed either way.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        TfrmTavrelEdit editor;
        editor.show();
        QTest::keyClicks(editor.edMemo, QStringLiteral("a"));
        QTest::keyClick(editor.edMemo, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(editor.edMemo, QStringLiteral("b"));
        EXPECT_TRUE(editor.isVisible());
        QTest::keyClick(editor.edMemo, key);
        EXPECT_EQ(editor.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(editor.edMemo->toPlainText(), QStringLiteral("a\nb"));
    }
}

// The line under the pages says when the event will run, from the inputs as they are, and
// follows every change.
TEST_F(EventEditor, TheNextRunLineFollowsEveryChange)
{
    auto d = editor();
    // Builds the expected text with the same locale and date format as the running system, so the
    // test does not depend on the machine's language.
    const auto moment = [](int day, QTime t) {
        return QLocale().dayName(QDate(2024, 5, day).dayOfWeek()) + QStringLiteral(", ")
            + TDateTimeText().format(EncodeDateTime(QDate(2024, 5, day), t));
    };
    d->rbStartSched->setChecked(true);
    d->EventSchIndex->setCurrentIndex(stDaily);
    d->cTime->setTime(QTime(9, 30));
    // The clock stands at 10:00 on the 8th: 9:30 has passed, so the next run is on the 9th, while
    // 10:30 below is still to come on the 8th.
    EXPECT_EQ(d->lbNextRun->text(), QStringLiteral("Next run: ") + moment(9, QTime(9, 30)));
    d->cTime->setTime(QTime(10, 30));
    EXPECT_EQ(d->lbNextRun->text(), QStringLiteral("Next run: ") + moment(8, QTime(10, 30)));
    d->edDate->setDate(QDate(2024, 5, 20)); // the begin holds it back
    EXPECT_EQ(d->lbNextRun->text(), QStringLiteral("Next run: ") + moment(20, QTime(10, 30)));
    d->chkDeadline->setChecked(true);
    d->edDates->setDate(QDate(2024, 5, 10));
    EXPECT_EQ(d->lbNextRun->text(), QStringLiteral("Never runs: its begin lies after its end date"));
    // Taken back before the next check, so that the inactive event is the one reason left for
    // never running.
    d->chkDeadline->setChecked(false);
    d->chkActive->setChecked(false);
    EXPECT_EQ(d->lbNextRun->text(), QStringLiteral("Never runs: it is not active"));
    d->chkActive->setChecked(true);
    d->EventSchIndex->setCurrentIndex(stMonthly);
    // No month has a day 0, so this schedule can never fall due.
    d->cMonthSpin->setValue(0);
    EXPECT_EQ(d->lbNextRun->text(), QStringLiteral("Never runs: its date or time does not exist"));
}

// For a one-off, moving At/On before the begin moves the begin along, so the event is not held
// back by it; a begin already earlier stays, and loading an event moves nothing.
TEST_F(EventEditor, AOneOffMovedBeforeItsBeginTakesTheBeginAlong)
{
    auto d = editor();
    d->rbStartSched->setChecked(true);
    d->EventSchIndex->setCurrentIndex(stOnce);
    d->edDate->setDate(QDate(2024, 5, 20));
    d->edTime->setTime(QTime(12, 0));
    // From a begin of 20 May 12:00, date and time are moved in two steps; the begin has to follow
    // both, to 9 May 8:15.
    d->cDate->setDate(QDate(2024, 5, 9));
    d->cTime->setTime(QTime(8, 15));
    EXPECT_EQ(d->edDate->date(), QDate(2024, 5, 9));
    EXPECT_EQ(d->edTime->time(), QTime(8, 15));
    EXPECT_TRUE(d->lbNextRun->text().startsWith(QStringLiteral("Next run: ")))
        << d->lbNextRun->text().toStdString();
    d->cDate->setDate(QDate(2024, 5, 12)); // the begin is earlier now: it stays
    EXPECT_EQ(d->edDate->date(), QDate(2024, 5, 9));
    d->cmdSave->click();
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(events.Items(0).DateStart, EncodeDateTime(QDate(2024, 5, 9), QTime(8, 15)));
    // Computed from the stored event, to show that what was saved agrees with the line in the
    // editor: the begin of the 9th lets the run of the 12th through.
    const std::optional<QDateTime> next = NextRun(events.Items(0), clock.now());
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, QDateTime(QDate(2024, 5, 12), QTime(8, 15)));

    TMyEvent &held = addEvent("held");
    EncodeSchedule(held, stOnce, [] {
        TScheduleInputs in;
        in.date = QDate(2024, 5, 9);
        in.time = QTime(8, 0);
        return in;
    }());
    // The begin is set a day after the event's one moment, 9 May 8:00. Opening it must show this
    // begin unchanged, and the line then says that the event will not run.
    held.DateStart = EncodeDateTime(QDate(2024, 5, 10));
    auto e = editor(held.ID());
    EXPECT_EQ(e->edDate->date(), QDate(2024, 5, 10));
    EXPECT_EQ(e->lbNextRun->text(), QStringLiteral("Never runs: its schedule does not fall due again"));
}
