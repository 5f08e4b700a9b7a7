#include "core/ui/WindowHub.h"
#include "core/ui/MessageBoxes.h"
#include "support/App.h"

#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zt;

namespace {

struct WindowHub : ::testing::Test {
    void SetUp() override { test::app(); }

    // An entry whose factory counts the windows it makes.
    void addCounted(const QString &name, TWindowHub::Mode mode = TWindowHub::Modeless)
    {
        hub.add(
            name,
            [this, name]() -> QWidget * {
                ++made[name];
                auto *w = new QDialog;
                w->setObjectName(name);
                return w;
            },
            mode);
    }

    TWindowHub hub;
    QMap<QString, int> made;
};

} // namespace

TEST_F(WindowHub, OpensOnDemandAndASecondRequestRaisesTheOpenWindow)
{
    addCounted(QStringLiteral("stopwatch"));
    EXPECT_EQ(hub.window(QStringLiteral("stopwatch")), nullptr) << "nothing is made before it is asked for";
    EXPECT_TRUE(hub.open(QStringLiteral("stopwatch")));
    QPointer<QWidget> first = hub.window(QStringLiteral("stopwatch"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());

    first->showMinimized();
    EXPECT_TRUE(hub.open(QStringLiteral("stopwatch")));
    EXPECT_EQ(hub.window(QStringLiteral("stopwatch")), first.data());
    EXPECT_FALSE(first->isMinimized());
    EXPECT_EQ(made[QStringLiteral("stopwatch")], 1);

    // Closed, it goes; the next request makes a new one.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_EQ(hub.window(QStringLiteral("stopwatch")), nullptr);
    EXPECT_TRUE(hub.open(QStringLiteral("stopwatch")));
    EXPECT_EQ(made[QStringLiteral("stopwatch")], 2);
}

TEST_F(WindowHub, UnknownNamesAreRefused)
{
    addCounted(QStringLiteral("about"));
    EXPECT_EQ(hub.names(), QStringList {QStringLiteral("about")});
    for (const QString &name : {QStringLiteral("events"), QStringLiteral("About"), QString()}) {
        EXPECT_FALSE(hub.has(name));
        EXPECT_FALSE(hub.open(name)) << name.toStdString();
    }
    // A dialog run under a name the table lacks still runs, and adds no entry.
    QDialog dialog;
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    EXPECT_EQ(hub.execAs(QStringLiteral("events"), dialog), QDialog::Accepted);
    EXPECT_FALSE(hub.has(QStringLiteral("events")));
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(WindowHub, ModalWindowsRunToTheirEndAndAreRaisedMeanwhile)
{
    addCounted(QStringLiteral("about"), TWindowHub::Modal);
    QWidget *seen = nullptr;
    bool reopened = false;
    QTimer::singleShot(0, [&] {
        seen = hub.window(QStringLiteral("about"));
        reopened = hub.open(QStringLiteral("about"));
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    EXPECT_TRUE(hub.open(QStringLiteral("about"))); // returns once the dialog closed
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->objectName(), QStringLiteral("about"));
    EXPECT_TRUE(reopened);
    EXPECT_EQ(made[QStringLiteral("about")], 1);
    EXPECT_EQ(hub.window(QStringLiteral("about")), nullptr);

    // A window run by its command itself counts as the named one while it runs.
    hub.add(QStringLiteral("birthdays"), [this]() -> QWidget * {
        QDialog list;
        QTimer::singleShot(0, [&] {
            hub.open(QStringLiteral("birthdays"));
            list.setObjectName(hub.window(QStringLiteral("birthdays")) == &list ? "tracked" : "lost");
            list.reject();
        });
        EXPECT_EQ(hub.execAs(QStringLiteral("birthdays"), list), QDialog::Rejected);
        EXPECT_EQ(list.objectName(), QStringLiteral("tracked"));
        ++made[QStringLiteral("birthdays")];
        return nullptr;
    });
    EXPECT_TRUE(hub.open(QStringLiteral("birthdays")));
    EXPECT_EQ(made[QStringLiteral("birthdays")], 1) << "the second request did not run it again";
    EXPECT_EQ(hub.window(QStringLiteral("birthdays")), nullptr);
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
    TMessageBox::information(nullptr, title, QStringLiteral("Ok."));
    QGuiApplication::setApplicationDisplayName(saved);
    // The desktop shows "title — Zentick" beside its buttons.
    const int shown
        = QFontMetrics(QApplication::font()).horizontalAdvance(title + QStringLiteral(" \u2014 Zentick"));
    EXPECT_GE(width, shown + 50);
}
