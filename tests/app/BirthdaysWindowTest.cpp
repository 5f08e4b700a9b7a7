#include "app/ui/BirthdaysWindow.h"
#include "core/DateTimeValue.h"
#include "core/Options.h"
#include "core/ui/WindowHub.h"
#include "organiser/Contacts.h"
#include "scheduler/ui/ListWindow.h"
#include "scheduler/ui/ReminderWindows.h"
#include "support/Fakes.h"
#include "support/NestedLoopWatch.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// Each request of the list once showed the box "no birthdays" in a loop of its own, inside the
// loop of the box before: thousands of requests over the session bus overflowed the stack.
TEST(BirthdaysWindow, ManyRequestsShowOneListOrBoxWithoutNestingAndAClosedOneOpensAgain)
{
    test::TestData data;
    test::FakeClock clock(QDateTime(QDate(2024, 12, 20), QTime(10, 0)));
    TWindowHub hub;
    TReminderWindows reminders;
    AddBirthdaysWindow(hub, reminders);
    const QString name = QString::fromLatin1(WindowName::Birthdays);

    const test::NestedLoopWatch watch; // a window that nests fails instead of hanging

    for (const bool withBirthdays : {false, true}) {
        // Each opening reads the contacts: the box closed, the next request finds the list.
        SCOPED_TRACE(withBirthdays ? "the list" : "the box");
        if (withBirthdays) {
            TMyContact contacts;
            TMyContactItem &c = contacts.Add();
            c.Birthday = true;
            c.BirthdayDate = EncodeDateTime(QDate(1990, 12, 25));
            contacts.SaveToFile(Options().ContactsFile);
        }
        for (int i = 0; i < 3000; ++i) {
            ASSERT_TRUE(hub.open(name));
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(watch.nested(), 0);
        QPointer<QWidget> open = hub.window(name);
        ASSERT_TRUE(open) << "open() returned with the window still open";
        EXPECT_TRUE(open->isVisible());
        EXPECT_EQ(qobject_cast<TfrmDisplayList *>(open) != nullptr, withBirthdays);
        EXPECT_EQ(qobject_cast<QMessageBox *>(open) != nullptr, !withBirthdays);
        int shown = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            shown += (qobject_cast<TfrmDisplayList *>(w) || qobject_cast<QMessageBox *>(w)) && w->isVisible();
        EXPECT_EQ(shown, 1);

        QTest::keyClick(open, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(open);
        EXPECT_EQ(hub.window(name), nullptr);
    }
}

} // namespace
