/*
 * Shows the real reminder windows and drives them as a user or a timer would: messages, to-do
 * alarms, the summary, the list and the shutdown question. Message and alarm windows take their
 * place from one shared slot object when shown and give it back when closed, so many tests compare
 * window positions with that object's running values. The fixture resets those values around each
 * test. Closed message windows free themselves through a deferred delete, which the tests deliver
 * by hand to see whether a window is really gone. Where a window needs time to go, a local event
 * loop runs until it is destroyed or a time limit ends the wait.
 */
#include "scheduler/ui/ReminderWindows.h"
#include "controls/ui/CalendarWidget.h"
#include "core/Encodings.h"
#include "core/TextLimits.h"
#include "platform/Error.h"
#include "scheduler/ReminderSlots.h"
#include "scheduler/ui/AlarmWindow.h"
#include "scheduler/ui/ListWindow.h"
#include "scheduler/ui/MessageWindow.h"
#include "scheduler/ui/ShutdownWindow.h"
#include "support/App.h"
#include "support/Fakes.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace zt;

namespace {

// Expected positions are worked out from this size and not from the real display: right-hand slots
// start at 1024 and bottom ones at 768.
const QSize kScreen(1024, 768);

// deleteLater() only posts an event, and most tests run no event loop that would handle it.
// Calling this marks the exact point where windows waiting to be freed go.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The slot object outlives the tests, so a place not given back in one would shift the windows of
// the next; hence the reset on both sides.
class ReminderWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::app();
        ReminderSlots().reset(kScreen);
    }
    void TearDown() override
    {
        // The guarded pointer is null for a window that has already freed itself, and deleting
        // null does nothing, so no window is freed twice.
        for (const QPointer<TfrmDisplay> &w : m_windows)
            delete w.data();
        // Windows still waiting for deletion go before the slots are reset, so they cannot touch
        // the values the next test starts from.
        runDeferredDeletes();
        ReminderSlots().reset(QSize());
    }
    const TSlotValues &messageSlots() const { return ReminderSlots().values(SlotSet::Message); }
    const TSlotValues &alarmSlots() const { return ReminderSlots().values(SlotSet::Alarm); }

    // A message window freed by the test if it is still there at the end.
    TfrmDisplay *message(const QString &text, int slot)
    {
        // The caller gets a borrowed pointer to a window that is not shown yet. Its place is taken
        // on show(), so slot, text and wrapping are set before that.
        auto *w = new TfrmDisplay;
        m_windows << w;
        w->setText(text);
        w->setSlot(slot);
        return w;
    }

private:
    QList<QPointer<TfrmDisplay>> m_windows;
};

} // namespace

TEST_F(ReminderWindows, MessageWindowsStackInTheirSlotAndGiveItBackOnce)
{
    TfrmDisplay *a = message(QStringLiteral("first"), 0);
    TfrmDisplay *b = message(QStringLiteral("second"), 0);
    TfrmDisplay *c = message(QStringLiteral("third"), 0);
    a->show();
    b->show();
    c->show();
    // The height is read after show(), which lays the window out. All three texts are one line, so
    // one height serves for all: with h = 50 the windows open at y = 1, 52 and 103, and the
    // running value ends at 154.
    const int h = a->height();
    EXPECT_EQ(a->pos(), QPoint(1, 1));
    EXPECT_EQ(b->pos(), QPoint(1, 1 + h + 1));
    EXPECT_EQ(c->pos(), QPoint(1, 1 + 2 * (h + 1)));
    EXPECT_EQ(messageSlots().top0, 1 + 3 * (h + 1));

    // The close item, then the desktop closing it, then a direct call: one give-back.
    QPointer<TfrmDisplay> closed(a);
    a->Close1->trigger();
    // A slot of -1 marks the place as given back, which is how the two later closings can leave
    // the running value alone.
    EXPECT_EQ(a->slot(), -1);
    EXPECT_FALSE(a->isVisible());
    a->close();
    a->ReleaseWindow();
    EXPECT_EQ(messageSlots().top0, 1 + 2 * (h + 1));
    // The window had to stay alive up to here, since close() and ReleaseWindow() are still called
    // on it after the first closing.
    runDeferredDeletes();
    EXPECT_TRUE(closed.isNull());
}

TEST_F(ReminderWindows, MessageWindowLaysOutAroundIconAndText)
{
    TfrmDisplay *w = message(QStringLiteral("short"), 2);
    w->setIcon(MessageActionIcon());
    w->show();
    // The icon's offset counts from inside the bevel, so both the bevel and the margin go into the
    // expected position.
    const int b = w->pMain->panel().BevelWidth();
    EXPECT_TRUE(w->ledIcon->isVisible());
    EXPECT_EQ(w->ledIcon->geometry(), QRect(b + kMessageMargin, b + kMessageMargin, 32, 32));
    EXPECT_GT(w->lbl1->y(), w->ledIcon->geometry().bottom());
    EXPECT_EQ(w->size(), w->pMain->size());
    EXPECT_EQ(w->lbl1->x(), (w->width() - w->lbl1->width()) / 2) << "label centred";
    // The window leaves one pixel free at the right edge: a width of 100 would put it at x = 923.
    EXPECT_EQ(w->pos(), QPoint(1024 - w->width() - 1, 1)) << "top-right slot";
    EXPECT_FALSE(w->lbl1->wordWrap());

    // Without an icon the text starts at the top; the text keeps clear of every edge.
    TfrmDisplay *plain = message(QStringLiteral("short"), 0);
    plain->show();
    EXPECT_FALSE(plain->ledIcon->isVisible());
    const QRect text = plain->lbl1->geometry();
    EXPECT_EQ(text.top(), b + kMessageMargin);
    EXPECT_GE(text.left(), 8);
    EXPECT_GE(plain->width() - text.right() - 1, 8);
    EXPECT_GE(plain->height() - text.bottom() - 1, 8);
}

TEST_F(ReminderWindows, LongTextsWrapAt255Pixels)
{
    // Twenty blanks, each replaced by "word ", give 100 characters with a break possible after
    // every word.
    TfrmDisplay *w
        = message(QString(20, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("word ")), 0);
    w->show();
    EXPECT_TRUE(w->lbl1->wordWrap());
    // A wrapped label gets the full limit as its width, even where its lines end earlier.
    EXPECT_EQ(w->lbl1->width(), 255);
    // Greater than twice the line height less one means at least two full lines.
    EXPECT_GT(w->lbl1->height(), 2 * w->lbl1->fontMetrics().height() - 1);

    // The same text without wrapping has to grow past the limit, which shows that the limit comes
    // from wrapping and not from the text. It uses another slot, so the two windows do not affect
    // each other's place.
    TfrmDisplay *summary = message(w->text(), 1);
    summary->setWordWrap(false);
    summary->show();
    EXPECT_GT(summary->lbl1->width(), 255);
}

TEST_F(ReminderWindows, LineBreaksOfTheMessageBreakTheLabel)
{
    // A lone carriage return and a CR LF pair each become one line feed. Treating the pair as two
    // breaks would put an empty line before "three".
    TfrmDisplay *w = message(QStringLiteral("one\rtwo\r\nthree"), 0);
    EXPECT_EQ(w->text(), QStringLiteral("one\ntwo\nthree"));
}

TEST_F(ReminderWindows, MegabytesOfTextShowADisplaySizedPart)
{
    test::TestData data;
    // This strains both limits: 100,000 lines of 21 characters make 2.1 million characters with
    // far too many breaks, and the 3 million after them have no break at all.
    const QString text = QStringLiteral("a long message line\r\n").repeated(100000) + QString(3000000, u'x');
    // Length and line count are checked separately, as a text can be short and still have too many
    // lines. The length may pass its limit by two characters.
    const auto bounded = [](const QString &shown) {
        return shown.size() <= kShownTextMaxLength + 2
            && shown.count(QLatin1Char('\n')) <= kShownTextMaxLines;
    };

    // The local variable hides the fixture's method of the same name, hence the explicit this.
    TfrmDisplay *message = this->message(text, 0);
    message->show();
    EXPECT_TRUE(bounded(message->text()));
    EXPECT_TRUE(message->text().startsWith(QStringLiteral("a long message line\na long")));

    TfrmDisplayPro alarm;
    alarm.setText(text);
    alarm.show();
    EXPECT_TRUE(bounded(alarm.text()));
    alarm.closeAlarm(false);

    TReminderWindows display;
    display.showSummary(text, 255);
    ASSERT_NE(display.summaryWindow(), nullptr);
    EXPECT_TRUE(bounded(display.summaryWindow()->text()));
    display.summaryWindow()->ReleaseWindow();

    TfrmDisplayList list;
    // Both columns are given oversized text, because each cell has to be cut on its own.
    list.addRow(QString(3000000, u'y'), text);
    EXPECT_TRUE(bounded(list.lvcList->topLevelItem(0)->text(0)));
    EXPECT_TRUE(bounded(list.lvcList->topLevelItem(0)->text(1)));
}

// The longest shown text, wrapped and unwrapped, lays out no more than the screen holds, in a
// window no larger than the screen.
TEST_F(ReminderWindows, AMessageLaysOutNoMoreThanTheScreenHolds)
{
    // Each of the 600 lines has 1,250 characters before its break, so the text is too wide when
    // unwrapped and too tall either way.
    const QString text = (QStringLiteral("word ").repeated(250) + QStringLiteral("\r\n")).repeated(600);
    for (const bool wrap : {true, false}) {
        TfrmDisplay *w = message(text, 0);
        w->setWordWrap(wrap);
        w->show();
        EXPECT_EQ(w->lbl1->wordWrap(), wrap);
        EXPECT_LE(w->width(), kScreen.width()) << wrap;
        EXPECT_LE(w->height(), kScreen.height()) << wrap;
        // The label holds only a part of the shown text, so layout cost depends on the screen and
        // not on the message.
        EXPECT_LE(w->lbl1->text().size(), kShownTextMaxLength / 2) << wrap;
        EXPECT_TRUE(w->text().startsWith(QStringLiteral("word word")));
        // Giving the place back lets the unwrapped window of the second pass open at the top as
        // well.
        w->ReleaseWindow();
    }
}

TEST_F(ReminderWindows, AWindowReusedWhileOpenKeepsItsPlace)
{
    TfrmDisplay *w = message(QStringLiteral("first run"), 0);
    w->show();
    const QPoint at = w->pos();
    // This has to be a copy: messageSlots() returns a reference to the running values, and
    // comparing that with itself later would prove nothing.
    const TSlotValues before = messageSlots();
    // The slot of an open window stays fixed. If 3 were accepted here, closing would give the
    // height back to a slot that never lent it, and slot 0 would stay shifted.
    w->setSlot(3);
    w->setText(QStringLiteral("second run, a little longer"));
    w->show();
    EXPECT_EQ(w->pos(), at);
    EXPECT_EQ(w->slot(), 0);
    // Unchanged values show that the second show() took no second place.
    EXPECT_EQ(messageSlots(), before);
    EXPECT_EQ(w->text(), QStringLiteral("second run, a little longer"));
}

TEST_F(ReminderWindows, ApplyLookSetsFontAndPanel)
{
    TfrmDisplay *w = message(QStringLiteral("look"), 0);
    TFontSpec font;
    font.name = QStringLiteral("Courier");
    font.size = 14;
    font.bold = true;
    font.color = clRed;
    TPanelStyle style;
    style.fillType = 3; // diamond: the square pattern
    style.color1 = 0x00FF00;
    style.color2 = 0x0000FF;
    style.borderShown = false;
    style.borderWidth = 3;
    style.borderColor = 0x123456;
    // Font and panel style are handed over as text, so this also checks that what the two writers
    // produce can be read back.
    w->ApplyLook(FontToText(font), PanelStyleToText(style));
    // A reference to the live panel, so the checks after the later ApplyLook() calls see the new
    // state.
    const TTavrelPanel &p = w->pMain->panel();
    EXPECT_EQ(p.FillType(), int(ftTavrelGradient));
    EXPECT_EQ(p.FillDirection(), int(fdSquare));
    EXPECT_EQ(p.FillLightColor(), 0x00FF00u);
    EXPECT_EQ(p.FillBlackColor(), 0x0000FFu);
    EXPECT_EQ(p.BorderLightColor(), 0x123456u);
    EXPECT_EQ(p.BevelWidth(), 3);
    // Hiding the border does not clear its width, which is still 3 above.
    EXPECT_EQ(p.BorderView(), tvNoBorder);
    EXPECT_EQ(w->lbl1->font().pointSize(), 14);
    EXPECT_TRUE(w->lbl1->font().bold());
    EXPECT_EQ(w->lbl1->palette().color(QPalette::WindowText), ToQColor(clRed));

    style.fillType = 0;
    w->ApplyLook(FontToText(font), PanelStyleToText(style));
    EXPECT_EQ(p.FillType(), int(ftDefault));
    // The second field names an unknown colour, which has to raise an Error instead of passing as
    // some default.
    EXPECT_THROW(w->ApplyLook(FontToText(font), QStringLiteral("0|clNoSuchColour|clRed|0|1|clRed")), Error);
    EXPECT_EQ(p.FillType(), int(ftDefault));
}

TEST_F(ReminderWindows, TheDisplayReusesAnEventsOpenMessageWindow)
{
    test::FakeNotifier notices;
    TReminderWindows display;
    ReminderMessage m;
    m.eventId = 7;
    m.text = QStringLiteral("one\r\ntwo");
    m.closesItself = true;
    m.closeSeconds = 5;
    // A timer of 0 ms fires as soon as any event loop runs, so the flag would turn true if
    // showMessage() ran one before returning.
    bool loopTurned = false;
    QTimer::singleShot(0, &display, [&] { loopTurned = true; });
    display.showMessage(m);
    EXPECT_FALSE(loopTurned); // shown from inside the tick, so no tick may run inside it
    QPointer<TfrmDisplay> first = display.messageWindow(7);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->ledIcon->pixmap().isNull()) << "the action's icon";
    EXPECT_EQ(first->lbl1->text(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(first->slot(), 0);
    EXPECT_TRUE(first->tmClose.isActive());
    // The message gives seconds and the timer takes milliseconds: 5 becomes 5000.
    EXPECT_EQ(first->tmClose.interval(), 5000);
    EXPECT_EQ(display.messageWindow(8), nullptr);

    m.text = QStringLiteral("again");
    m.closesItself = false;
    m.closeSeconds = 8;
    display.showMessage(m);
    EXPECT_EQ(display.messageWindow(7), first.data());
    EXPECT_EQ(first->lbl1->text(), QStringLiteral("again"));
    // The second message reuses a window whose timer is already running. It has to be stopped, or
    // the window would close on the first message's schedule; the new interval is stored all the
    // same.
    EXPECT_FALSE(first->tmClose.isActive());
    EXPECT_EQ(first->tmClose.interval(), 8000);

    // Once closed, the next message opens a new window; the closed one frees itself.
    first->ReleaseWindow();
    // The released window still exists at this point, so the display must recognise it as closed
    // and not show it again.
    display.showMessage(m);
    QPointer<TfrmDisplay> second = display.messageWindow(7);
    ASSERT_TRUE(second);
    // Compared before the deferred deletes run. Afterwards the first pointer would be null and
    // differ from any window.
    EXPECT_NE(second.data(), first.data());
    EXPECT_TRUE(second->isVisible());
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull());

    // An unreadable look throws once the message is shown.
    m.font = QStringLiteral("Arial|10|clNoSuchColour|");
    // The look is applied last, so a bad colour name costs the user the styling but not the
    // message.
    EXPECT_THROW(display.showMessage(m), Error);
    EXPECT_TRUE(second->isVisible());
    second->close();
    runDeferredDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(display.messageWindow(7), nullptr);
    // Two windows took slot 0 one after the other; the start value shows that both gave their
    // height back.
    EXPECT_EQ(messageSlots().top0, 1);
}

TEST_F(ReminderWindows, TheDisplayKeepsAnAlarmWindowPerEntryUntilDropped)
{
    TReminderWindows display;
    QList<std::pair<int, bool>> closed;
    // Closings are recorded with their entry number, in order, so that a report for the wrong
    // entry or a double one shows up in the list.
    display.toDoAlarmClosed = [&](int id, bool done) { closed.append({id, done}); };
    display.showToDoAlarm(3, QStringLiteral("10:30:00"), QStringLiteral("call Bob"));
    display.showToDoAlarm(5, QStringLiteral("10:30:00"), QStringLiteral("other"));
    QPointer<TfrmDisplayPro> window = display.alarmWindow(3);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->text(), QStringLiteral("call Bob"));
    EXPECT_EQ(window->pHeader->panel().Caption(), QStringLiteral("10:30:00"));

    // Closing an alarm only hides it. The display keeps the window for the entry's next repeat,
    // and the same pointer is expected back below.
    window->closeAlarm(false);
    EXPECT_FALSE(window->isVisible());
    display.showToDoAlarm(3, QString(), QString()); // a repeat keeps what it showed
    EXPECT_EQ(display.alarmWindow(3), window.data());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->text(), QStringLiteral("call Bob"));
    window->Done1->trigger();
    display.alarmWindow(5)->SpeedButton1->click();
    // The three closings in order: closeAlarm(false) for entry 3, "Done" for entry 3 after its
    // repeat, and the header button for entry 5, which counts as not done.
    EXPECT_EQ(closed, (QList<std::pair<int, bool>> {{3, false}, {3, true}, {5, false}}));
    QList<std::pair<int, int>> snoozed;
    // The callback is set after the alarm windows were created, so the display has to look it up
    // when the snooze happens and not when it builds a window.
    display.toDoAlarmSnoozed = [&](int id, int minutes) { snoozed.append({id, minutes}); };
    display.showToDoAlarm(5, QString(), QString());
    display.alarmWindow(5)->snoozeAlarm(15);
    EXPECT_EQ(snoozed, (QList<std::pair<int, int>> {{5, 15}}));

    // Dropping an entry is what finally frees its window, again through a deferred delete; the
    // window of entry 5 stays.
    display.dropToDoAlarm(3);
    runDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(display.alarmWindow(3), nullptr);
    EXPECT_NE(display.alarmWindow(5), nullptr);
    display.dropToDoAlarm(3); // twice: nothing
}

TEST_F(ReminderWindows, TheSummaryIsFreedThroughItsTimer)
{
    // Declared before the display, so it outlives the display that holds a pointer to it.
    QTimer freeTimer; // the tooltip's click starts it too
    freeTimer.setSingleShot(true);
    freeTimer.setInterval(100);
    TReminderWindows display;
    display.summaryFreeTimer = &freeTimer;
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    display.trayIcon = [&] { return icon; };
    display.showSummary(QStringLiteral("List of scheduled deals\r"), 255);
    QPointer<TfrmDisplay> window = display.summaryWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->slot(), 1);
    EXPECT_EQ(window->tmClose.interval(), 12000);
    EXPECT_TRUE(window->tmClose.isActive());
    EXPECT_FALSE(window->ledIcon->pixmap().isNull());
    window->ReleaseWindow();
    EXPECT_TRUE(freeTimer.isActive());
    // Run on purpose before the timer is due: a summary that freed itself like an ordinary message
    // window would vanish here.
    runDeferredDeletes();
    EXPECT_FALSE(window.isNull()) << "kept until the timer fires";
    QEventLoop loop;
    // The time limit makes a window that is never freed fail the last check instead of hanging the
    // test; its destruction ends the loop early.
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    runDeferredDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(ReminderWindows, TheCloseTimerSlidesABottomWindowOffTheScreen)
{
    TfrmDisplay *w = message(QStringLiteral("sliding"), 3);
    QPointer<TfrmDisplay> window(w);
    w->SlideOut = true;
    w->show();
    // Starts at the resting position and can only grow, so it keeps the furthest point even after
    // the window is gone.
    int lowest = w->y();
    // Each step lets the user interface work: the window's own moves show how far it went.
    QTimer probe;
    // With the window as context object the connection ends when the window is destroyed, so the
    // slot does not run for a dead window.
    QObject::connect(
        &probe, &QTimer::timeout, w, [&] { lowest = std::max(lowest, window ? window->y() : lowest); });
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // One millisecond starts the closing almost at once, through the same timer that closes a
    // window in normal use.
    w->tmClose.setInterval(1);
    w->tmClose.start();
    // An interval of 0 fires on every pass of the event loop, often enough to catch the positions
    // in between.
    probe.start(0);
    loop.exec();
    runDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_GT(lowest, 700);
    // Sliding changes the window's position but not its claim on the slot: the bottom value
    // returns to its start at the screen's height.
    EXPECT_EQ(messageSlots().bottom3, 768);
}

TEST_F(ReminderWindows, ASlideEndsWhenTheWindowManagerHoldsTheWindowOnScreen)
{
    TfrmDisplay *w = message(QStringLiteral("held"), 1);
    QPointer<TfrmDisplay> window(w);
    w->SlideOut = true;
    w->show();
    // Stands for a window manager that keeps windows inside the screen.
    QTimer holder;
    // The window is put back to y = 100 again and again, so it never gets below the screen. The
    // slide therefore cannot rely on reaching the edge, and the window still has to be freed.
    QObject::connect(&holder, &QTimer::timeout, w, [&] {
        if (window)
            window->move(window->x(), 100);
    });
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    w->tmClose.setInterval(1);
    w->tmClose.start();
    holder.start(0);
    loop.exec();
    runDeferredDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(ReminderWindows, AlarmHeaderKeepsClearOfTheCloseButton)
{
    TfrmDisplayPro alarm;
    alarm.setHeader(QStringLiteral("To-do 15.12.2026 09:00 and a longer header"));
    alarm.setText(QStringLiteral("Water"));
    alarm.show();
    const TTavrelPanel &header = alarm.pHeader->panel();
    // A centred caption ends at half the sum of header width and caption width: with 200 and 120
    // that is 160, and the button may not begin before it.
    const int caption = QFontMetrics(header.Font().toQFont()).horizontalAdvance(header.Caption());
    // Centred, the caption ends before the button that sits at the header's right end.
    EXPECT_LE((alarm.pHeader->width() + caption) / 2, alarm.SpeedButton1->x());
}

// The header, the text and both buttons fit, with the window's usual font and with one twice
// as large; nothing overlaps.
TEST_F(ReminderWindows, AlarmWindowFitsItsHeaderTextAndButtons)
{
    for (const int scale : {1, 2}) {
        TfrmDisplayPro alarm;
        // A copy of the window's font; changing it has no effect until setFont() below.
        QFont font = alarm.font();
        font.setPointSizeF(font.pointSizeF() * scale);
        alarm.setFont(font);
        // The header's caption is drawn with the panel's own font, which does not follow the
        // window's, so it is enlarged separately.
        TFontSpec headerFont = alarm.pHeader->panel().Font();
        headerFont.size *= scale;
        alarm.pHeader->panel().setFont(headerFont);
        alarm.setHeader(QStringLiteral("10:30:00"));
        alarm.setText(QStringLiteral("Call Bob"));
        alarm.show();
        // Geometry is read only after show(), once the window has been laid out for the fonts and
        // texts set above.
        const QRect inside = alarm.pMain->geometry();
        const QRect header = alarm.pHeader->geometry(), text = alarm.txtText->geometry();
        const QRect snooze = alarm.cmdSnooze->geometry(), done = alarm.cmdDone->geometry();
        for (QWidget *button : std::initializer_list<QWidget *> {alarm.cmdSnooze, alarm.cmdDone}) {
            EXPECT_TRUE(button->isVisible()) << scale;
            EXPECT_FALSE(button->accessibleName().isEmpty()) << scale;
            // A button smaller than its size hint would cut off its caption, which is the likely
            // failure at the doubled font.
            EXPECT_GE(button->width(), button->sizeHint().width()) << scale;
            EXPECT_GE(button->height(), button->sizeHint().height()) << scale;
            EXPECT_TRUE(inside.contains(button->geometry())) << scale;
        }
        // Being inside the window is not enough, as two buttons could still lie on top of each
        // other.
        EXPECT_FALSE(snooze.intersects(done)) << scale;
        EXPECT_FALSE(text.intersects(snooze) || text.intersects(done) || text.intersects(header)) << scale;
        EXPECT_GE(text.height(), QFontMetrics(font).height()) << scale;
        const QFontMetrics captionMetrics(headerFont.toQFont());
        EXPECT_GE(header.height(), captionMetrics.height()) << scale;
        EXPECT_LE((header.width() + captionMetrics.horizontalAdvance(QStringLiteral("10:30:00"))) / 2,
            alarm.SpeedButton1->x())
            << scale;
        // Gives the place back before the next pass opens a new alarm.
        alarm.closeAlarm(false);
    }
}

// "Done" and "Snooze" answer from the window itself: Done (also Ctrl+D) marks the item done,
// each of the snoozes gives its minutes or "tomorrow"; each gives the slot back once.
TEST_F(ReminderWindows, AlarmWindowButtonsAnswerDoneAndSnooze)
{
    TfrmDisplayPro alarm;
    // Both signals carry this number, so the receiver can tell which item was answered.
    alarm.ItemPosition = 4;
    alarm.setText(QStringLiteral("Buy milk"));
    QList<std::pair<int, bool>> closed;
    QList<std::pair<int, int>> snoozed;
    QObject::connect(&alarm, &TfrmDisplayPro::alarmClosed, [&](int item, bool done) {
        closed.append({item, done});
    });
    QObject::connect(&alarm, &TfrmDisplayPro::alarmSnoozed, [&](int item, int minutes) {
        snoozed.append({item, minutes});
    });

    alarm.show();
    alarm.cmdDone->click();
    EXPECT_FALSE(alarm.isVisible());
    EXPECT_EQ(closed, (QList<std::pair<int, bool>> {{4, true}}));
    // The start value again: the click gave back the 8-pixel cascade step taken by show().
    EXPECT_EQ(alarmSlots().top0, 1);

    alarm.show();
    alarm.activateWindow();
    // Shortcuts reach only the active window, so the key press has to wait until the window system
    // has made it active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&alarm));
    QTest::keyClick(&alarm, Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(alarm.isVisible());
    EXPECT_EQ(closed.size(), 2);
    EXPECT_EQ(closed.last(), std::make_pair(4, true));

    QStringList offered;
    // Separators carry no choice and are left out of the comparison.
    for (const QAction *a : alarm.pmSnooze->actions())
        if (!a->isSeparator())
            offered << a->text();
    EXPECT_EQ(offered,
        QStringList({"5 minutes", "10 minutes", "15 minutes", "30 minutes", "60 minutes", "Tomorrow"}));
    EXPECT_EQ(alarm.cmdSnooze->menu(), alarm.pmSnooze);
    EXPECT_FALSE(alarm.cmdSnooze->accessibleName().isEmpty());
    // The entries are found by object name and triggered directly, so the menu need not open,
    // which would wait for input.
    for (const char *name : {"mnuSnooze10", "mnuSnoozeTomorrow"}) {
        alarm.show();
        QAction *snooze = alarm.pmSnooze->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(snooze, nullptr) << name;
        snooze->trigger();
        EXPECT_FALSE(alarm.isVisible()) << name;
        EXPECT_EQ(alarmSlots().top0, 1) << name;
    }
    // "Tomorrow" travels through the same number as the minutes, as a special constant that the
    // receiver has to tell apart from a real duration.
    EXPECT_EQ(snoozed, (QList<std::pair<int, int>> {{4, 10}, {4, kSnoozeUntilTomorrow}}));
    EXPECT_EQ(closed.size(), 2) << "a snooze is not a plain close";
}

TEST_F(ReminderWindows, AlarmWindowsCascadeAndCloseOnce)
{
    test::TestData data;
    TfrmDisplayPro a, b;
    a.setText(QStringLiteral("Buy milk"));
    a.ItemPosition = 4;
    // This window stands for no to-do item, so its closing must not be reported.
    b.NoItem = true;
    QList<std::pair<int, bool>> closed;
    QObject::connect(&a, &TfrmDisplayPro::alarmClosed, [&](int item, bool done) {
        closed.append({item, done});
    });
    QObject::connect(&b, &TfrmDisplayPro::alarmClosed, [&](int item, bool done) {
        closed.append({item, done});
    });
    a.show();
    b.show();
    EXPECT_EQ(a.pos(), QPoint(1, 1));
    // Alarms cascade by 8 pixels in both directions instead of stacking by height, so the second
    // opens at 1 + 8 = 9.
    EXPECT_EQ(b.pos(), QPoint(9, 9));
    EXPECT_GE(a.width(), 150);
    EXPECT_GE(a.height(), 40);
    // The to-do tick logs the alarm with its date; the window adds no line of its own.
    EXPECT_FALSE(data.log().contains("Todo has occurred")) << data.log().toStdString();

    // Three ways of closing in a row. Only the first counts, so the item stays reported as done
    // and is not followed by a "not done" from the later ones.
    a.Done1->trigger();
    a.Close1->trigger();
    a.close();
    EXPECT_EQ(closed, (QList<std::pair<int, bool>> {{4, true}}));
    // Two windows had moved the value from 1 to 17; one closing takes it back by 8 to 9.
    EXPECT_EQ(alarmSlots().top0, 9);
    // Unlike a message window, an alarm keeps its slot number after closing, because the same
    // window is shown again for the next repeat.
    EXPECT_EQ(a.slot(), 0);
    b.SpeedButton1->click();
    EXPECT_EQ(closed.size(), 1) << "no item behind the window";
    EXPECT_EQ(alarmSlots().top0, 1);

    a.show(); // the next repeat takes the slot again
    EXPECT_EQ(a.pos(), QPoint(1, 1));
    a.close();
    // Closing by the window itself reports the item as not done.
    EXPECT_EQ(closed.last(), std::make_pair(4, false));
}

TEST_F(ReminderWindows, TheDisplayFillsTheListWindow)
{
    ReminderList list;
    // The last two numbers of a row are day and month; these dates are expected as marked days in
    // both calendars.
    list.rows = {{QStringLiteral("Ann"), QStringLiteral("5"), 25, 12},
        {QStringLiteral("Bob"), QStringLiteral("12"), 1, 1}};
    list.header = QStringLiteral(" Birthdays : december - january");
    list.footer = QStringLiteral(" Total : 2  ");
    list.captionColumn = QStringLiteral("Contact info");
    list.valueColumn = QStringLiteral("Days");
    TReminderWindows display;
    // Two rows of 16 pixels, the calendar's height and 60 pixels more; the window's height is
    // checked against the same sum below.
    list.clientHeight = 2 * 16 + display.listCalendarHeight() + 60;
    int runs = 0;
    display.showListWindow = [&](TfrmDisplayList *shown) {
        // The checks inside the callback would be skipped unnoticed if it were never called, so
        // the calls are counted.
        ++runs;
        // The taker owns the window it is given. The smart pointer frees it even when the ASSERT
        // below leaves the callback early.
        std::unique_ptr<TfrmDisplayList> owned(shown);
        TfrmDisplayList &window = *shown;
        ASSERT_EQ(window.lvcList->topLevelItemCount(), 2);
        EXPECT_EQ(window.lvcList->topLevelItem(1)->text(0), QStringLiteral("Bob"));
        EXPECT_EQ(window.lvcList->topLevelItem(1)->text(1), QStringLiteral("12"));
        EXPECT_EQ(window.lvcList->headerItem()->text(0), QStringLiteral("Contact info"));
        EXPECT_EQ(window.lvcList->headerItem()->text(1), QStringLiteral("Days"));
        EXPECT_EQ(window.pListHead->panel().Caption(), list.header);
        EXPECT_EQ(window.pListFoot->panel().Caption(), list.footer);
        for (CalendarWidget *cal : {window.ztCal1, window.ztCal2}) {
            EXPECT_TRUE(cal->calendar().Holidays().isHoliday(25, 12));
            EXPECT_TRUE(cal->calendar().Holidays().isHoliday(1, 1));
            // A date from no row, to show that the calendars do not simply mark every day.
            EXPECT_FALSE(cal->calendar().Holidays().isHoliday(19, 12));
        }
        EXPECT_EQ(window.height(), 2 * 16 + window.ztCal1->calendar().size().height() + 60);
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "above on-top stickers";
    };
    display.showList(list);
    EXPECT_EQ(runs, 1);

    // Without a taker the list shows itself, waits for nothing and goes when closed.
    display.showListWindow = nullptr;
    QTimer::singleShot(0, [] { // ends a loop the list would run, so that a fault fails instead of hanging
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
    });
    display.showList(list);
    // Lets the timer above fire, and would also delete a list that freed itself too early.
    QCoreApplication::processEvents();
    QPointer<TfrmDisplayList> shown;
    // The display returns no pointer to this list, so it is searched for among the visible
    // top-level windows.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *l = qobject_cast<TfrmDisplayList *>(w); l && l->isVisible())
            shown = l;
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    shown->close();
    // The list belongs to nobody here, so closing it has to free it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
}

TEST_F(ReminderWindows, ListSortsByHeaderClicksAndPaintsRowsAlternately)
{
    TfrmDisplayList w;
    w.addRow(QStringLiteral("bravo"), QStringLiteral("2"));
    w.addRow(QStringLiteral("Alpha"), QStringLiteral("10"));
    w.addRow(QStringLiteral("charlie"), QStringLiteral("1"));
    // Reads a column in displayed order, from top to bottom.
    auto column = [&](int c) {
        QStringList texts;
        for (int row = 0; row < w.lvcList->topLevelItemCount(); ++row)
            texts << w.lvcList->topLevelItem(row)->text(c);
        return texts.join(QLatin1Char(' '));
    };
    // Each click builds on the order the one before it left. A click on the current column
    // reverses it, and a click on another starts descending. Values compare as text: "2" comes
    // before "10" going down, where numbers would put 10 first.
    struct Click {
        int column;
        const char *firstColumn;
        bool ascending;
    } clicks[] = {
        {0, "Alpha bravo charlie", true}, // the column sorted last at creation turns round
        {1, "bravo Alpha charlie", false}, // another column: descending ("2" "10" "1")
        {1, "charlie Alpha bravo", true},
        {0, "charlie bravo Alpha", false},
    };
    for (const Click &c : clicks) {
        w.sortByColumnClick(c.column);
        EXPECT_EQ(column(0), QLatin1String(c.firstColumn)) << "click on " << c.column;
        EXPECT_EQ(w.ascending(), c.ascending);
    }
    // The shading follows the row's position after sorting, not the item: had it moved along with
    // the items, the stripes would be out of step by now.
    for (int row = 0; row < 3; ++row) {
        const QColor expected = row % 2 == 0 ? QColor(0xF6, 0xF6, 0xF6) : QColor(Qt::white);
        EXPECT_EQ(w.lvcList->topLevelItem(row)->background(1).color(), expected) << row;
    }
}

TEST_F(ReminderWindows, ListCalendarsShowThisMonthAndTheNext)
{
    // The second calendar stands one month ahead, with the day cut to that month's length. 31
    // December 2024 rolls over into January 2025, and 31 January 2024 becomes 29 February, as 2024
    // is a leap year.
    struct Case {
        QDate today;
        int month1, year2, month2;
        QDate second;
    } cases[] = {
        {QDate(2024, 12, 31), 12, 2025, 1, QDate(2025, 1, 31)},
        {QDate(2024, 1, 31), 1, 2024, 2, QDate(2024, 2, 29)},
    };
    for (const Case &c : cases) {
        // The clock is replaced before the window is built, so the calendars start from the case's
        // date and not from the real one.
        test::FakeClock clock(QDateTime(c.today, QTime(12, 0)));
        TfrmDisplayList w;
        w.show();
        EXPECT_EQ(w.ztCal1->calendar().month(), c.month1);
        EXPECT_EQ(w.ztCal2->calendar().year(), c.year2);
        EXPECT_EQ(w.ztCal2->calendar().month(), c.month2);
        EXPECT_EQ(w.ztCal2->calendar().Date(), c.second);
        w.hide();
    }
}

TEST_F(ReminderWindows, ShutdownIsConfirmedByOKOrByTheEndOfTheCountdown)
{
    struct Case {
        const char *button; // nullptr: nobody answers
        bool confirmed;
    } cases[] = {{nullptr, true}, {"cmdOK", true}, {"cmdClose", false}};
    for (const Case &c : cases) {
        TfrmShutdown w;
        w.setQuestion(QStringLiteral("Reboot?\n"));
        // With a button to click, the countdown is far too long to be what answers; with nobody
        // there, 50 ms end it quickly.
        w.setCountdown(c.button ? 60000 : 50);
        // exec() does not return until the dialog ends, so the click is queued beforehand and runs
        // inside the dialog's own loop.
        if (c.button)
            QTimer::singleShot(0, &w, [&] { w.findChild<QPushButton *>(QLatin1String(c.button))->click(); });
        // Running out of time counts as consent, just as OK does; only the close button refuses.
        EXPECT_EQ(w.exec() == QDialog::Accepted, c.confirmed) << (c.button ? c.button : "timeout");
        EXPECT_EQ(w.lblQuestion->text(), QStringLiteral("Reboot?\n"));
        // The countdown has to stop with the dialog, or it could still fire after the question was
        // answered.
        EXPECT_FALSE(w.tmCountdown.isActive());
    }
}
