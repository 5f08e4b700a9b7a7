/*
 * Opens, closes and reopens windows by name through a TWindowHub, then checks the answers and the
 * width of TMessageBox. The fixture's factories count what they make, which tells a raised window
 * from a new one. Closed windows are deleted through posted events, so the tests send those events
 * themselves at the point where deletion should show. Message boxes do run a loop of their own, so
 * their tests queue a timer first that inspects and dismisses the box from inside that loop.
 */
#include "core/ui/WindowHub.h"
#include "core/ui/MessageBoxes.h"
#include "support/App.h"

#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zt;

namespace {

struct WindowHub : ::testing::Test {
    void SetUp() override { test::app(); }
    // A null receiver means every object, so closed windows do not live on into the next test.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // An entry whose factory counts the windows it makes: dialogs that would be modal.
    void addCounted(const QString &name)
    {
        // The name is captured by value because the factory runs long after the caller's string
        // may be gone.
        hub.add(name, [this, name]() -> QWidget * {
            ++made[name];
            auto *w = new QDialog;
            // Modal on purpose: WindowsShowWithoutALoopOfTheirOwn checks that the hub shows the
            // window non-modal all the same.
            w->setModal(true);
            w->setObjectName(name);
            return w;
        });
    }
    // Qt handles DeferredDelete when control returns to an event loop, and processEvents() alone
    // does not deliver it. Sending it here lets a test look at the state both before and after the
    // deletion.
    static void deleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TWindowHub hub;
    QMap<QString, int> made;
};

} // namespace

TEST_F(WindowHub, OpensOnDemandAndASecondRequestRaisesTheOpenWindow)
{
    addCounted(QStringLiteral("stopwatch"));
    EXPECT_EQ(hub.window(QStringLiteral("stopwatch")), nullptr) << "nothing is made before it is asked for";
    EXPECT_TRUE(hub.open(QStringLiteral("stopwatch")));
    // A QPointer turns null when its window is destroyed, so the checks below can tell a deleted
    // window from a hidden one.
    QPointer<QWidget> first = hub.window(QStringLiteral("stopwatch"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());

    // A minimized window still counts as open: the request has to restore this same one, and the
    // count of made windows stays at 1.
    first->showMinimized();
    EXPECT_TRUE(hub.open(QStringLiteral("stopwatch")));
    EXPECT_EQ(hub.window(QStringLiteral("stopwatch")), first.data());
    EXPECT_FALSE(first->isMinimized());
    EXPECT_EQ(made[QStringLiteral("stopwatch")], 1);

    // Closed, it goes; the next request makes a new one.
    first->close();
    deleteClosed();
    EXPECT_FALSE(first);
    EXPECT_EQ(hub.window(QStringLiteral("stopwatch")), nullptr);
    EXPECT_TRUE(hub.open(QStringLiteral("stopwatch")));
    EXPECT_EQ(made[QStringLiteral("stopwatch")], 2);
}

TEST_F(WindowHub, UnknownNamesAreRefused)
{
    addCounted(QStringLiteral("about"));
    EXPECT_EQ(hub.names(), QStringList {QStringLiteral("about")});
    // "About" differs from the known "about" by case alone, so the lookup has to be
    // case-sensitive.
    for (const QString &name : {QStringLiteral("events"), QStringLiteral("About"), QString()}) {
        EXPECT_FALSE(hub.has(name));
        EXPECT_FALSE(hub.open(name)) << name.toStdString();
    }
    // A window shown under a name the table lacks still shows, and adds no entry.
    QPointer<QDialog> dialog = new QDialog;
    // The hub sees to the deletion of this window too, although window() does not find it by name:
    // the pointer is null once the dialog is closed and the posted deletion has run.
    hub.showAs(QStringLiteral("events"), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(hub.has(QStringLiteral("events")));
    EXPECT_EQ(hub.window(QStringLiteral("events")), nullptr);
    EXPECT_TRUE(made.isEmpty());
    dialog->close();
    deleteClosed();
    EXPECT_FALSE(dialog) << "deleted once closed";
}

// A window that runs a loop of its own inside a request lets the next request run inside that
// loop, and so on: a flood of requests nests until the stack runs out.
TEST_F(WindowHub, WindowsShowWithoutALoopOfTheirOwn)
{
    addCounted(QStringLiteral("about"));
    // A request while the factory is still at work (it may let the message loop run) finds
    // the window that is being made.
    int reentered = 0;
    hub.add(QStringLiteral("options"), [&]() -> QWidget * {
        // The inner request is made in the first call alone, so a hub that called the factory
        // again would end with a count of 2 instead of recursing without end. The final check
        // expects 1.
        if (++reentered == 1)
            hub.open(QStringLiteral("options"));
        return new QDialog;
    });

    int loopsSeen = 0;
    QTimer watch; // counts and ends any loop a window runs, so that a fault fails instead of hanging
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The level is 0 while events are handled by the processEvents() call below and rises only
        // inside an exec(). With an interval of 0 the timer fires as soon as any loop handles
        // events, so a window that ran its own loop would be counted.
        if (QThread::currentThread()->loopLevel() > 0)
            ++loopsSeen;
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
    });
    watch.start();

    for (const char *name : {"about", "options"}) {
        SCOPED_TRACE(name);
        const QString window = QString::fromLatin1(name);
        // The first request makes the window and the other 999 have to find it. Handling events
        // after each one gives a wrongly started loop its chance to show.
        for (int i = 0; i < 1000; ++i) {
            ASSERT_TRUE(hub.open(window));
            QCoreApplication::processEvents();
        }
        QWidget *open = hub.window(window);
        ASSERT_NE(open, nullptr) << "open() returned with the window still open";
        EXPECT_TRUE(open->isVisible());
        EXPECT_EQ(open->windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(loopsSeen, 0);
    EXPECT_EQ(made[QStringLiteral("about")], 1);
    EXPECT_EQ(reentered, 1);
    hub.closeAll();
}

TEST_F(WindowHub, AWindowClosedEveryWayOpensAgainOnTheNextRequest)
{
    const struct {
        const char *how;
        std::function<void(QDialog &)> close;
    } ways[] = {
        {"accept", [](QDialog &w) { w.accept(); }},
        {"reject", [](QDialog &w) { w.reject(); }},
        {"close", [](QDialog &w) { w.close(); }},
        {"Escape", [](QDialog &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"hidden", [](QDialog &w) { w.hide(); }},
        {"deleted", [](QDialog &w) { delete &w; }},
    };
    const QString name = QStringLiteral("datediff");
    addCounted(name);
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(hub.open(name));
        auto *open = qobject_cast<QDialog *>(hub.window(name));
        ASSERT_NE(open, nullptr);
        way.close(*open);
        // At once, before what was closed is deleted, and again after.
        EXPECT_TRUE(hub.open(name));
        QPointer<QWidget> again = hub.window(name);
        deleteClosed();
        ASSERT_TRUE(again);
        EXPECT_EQ(hub.window(name), again.data());
        EXPECT_TRUE(again->isVisible());
        again->close();
        deleteClosed();
        EXPECT_EQ(hub.window(name), nullptr);
    }
}

TEST_F(WindowHub, CloseAllClosesEachWindowAsItsUserWouldAndDeletesIt)
{
    QStringList closed;
    for (const char *name : {"calendar", "events"}) {
        hub.add(QString::fromLatin1(name), [&closed, name]() -> QWidget * {
            auto *w = new QDialog;
            // The finished signal shows that the dialog was closed as by its user; destroying it
            // outright would not emit it.
            QObject::connect(w, &QDialog::finished, [&closed, name] { closed << QString::fromLatin1(name); });
            return w;
        });
        hub.open(QString::fromLatin1(name));
    }
    QPointer<QWidget> calendar = hub.window(QStringLiteral("calendar"));
    hub.closeAll();
    // Calendar before events is both the order of adding and the order of the names, so this check
    // does not tell which of the two the hub follows.
    EXPECT_EQ(closed, QStringList({QStringLiteral("calendar"), QStringLiteral("events")}));
    EXPECT_FALSE(calendar) << "deleted at once, with no message loop to come";
    EXPECT_EQ(hub.window(QStringLiteral("events")), nullptr);
}

TEST(MessageBoxes, AnAnswerGivenBeforehandIsUsedOnceThenTheBoxShows)
{
    test::app();
    TMessageBox::setNextAnswer(QMessageBox::Yes);
    EXPECT_EQ(TMessageBox::question(nullptr, QStringLiteral("t"), QStringLiteral("Delete it ?"),
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
        QMessageBox::Yes);
    EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Delete it ?"));

    QString shown;
    bool onTop = false;
    // question() returns only when the box is answered, so the check has to be queued beforehand;
    // it runs inside the box's loop. Without the key press at its end the test would hang.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(TMessageBox::question(nullptr, QStringLiteral("t"), QStringLiteral("Close program ?")),
        QMessageBox::Cancel);
    EXPECT_EQ(shown, QStringLiteral("Close program ?"));
    EXPECT_TRUE(onTop);
}

TEST(MessageBoxes, ShortTextsKeepTheTitleAndProgramNameWhole)
{
    test::app();
    // The display name belongs to the whole process, so it is put back as soon as the box has
    // closed.
    const QString saved = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zentick"));
    const QString title = QStringLiteral("Information about the sticker");
    int width = 0;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        width = box->width();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // The text is much shorter than the title, so the text alone would not make the box wide
    // enough.
    TMessageBox::information(nullptr, title, QStringLiteral("Ok."));
    QGuiApplication::setApplicationDisplayName(saved);
    // The desktop shows "title — Zentick" beside its buttons.
    const int shown
        = QFontMetrics(QApplication::font()).horizontalAdvance(title + QStringLiteral(" \u2014 Zentick"));
    // The 50 pixels on top of the title's width are for the title bar's buttons.
    EXPECT_GE(width, shown + 50);
}
