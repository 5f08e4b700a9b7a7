/*
 * Tests that a field still holding its placeholder has the whole text selected when it gains the
 * focus, so typing replaces it. A shared fixture builds a window with a plain field, a line edit
 * and a text edit, and the tests bring the focus in by window, tab and click before sending keys.
 */
#include "core/ui/PlaceholderField.h"
#include "support/App.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// A window with a field before the one that holds the placeholder, so the focus can arrive by
// tab, by click or with the window.
struct Placeholder : ::testing::Test {
    Placeholder()
    {
        // The layout makes the window the parent of the three fields, which then deletes them.
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(line);
        layout->addWidget(text);
        line->setText(QStringLiteral("{new}"));
        text->setPlainText(QStringLiteral("<new>"));
        SelectPlaceholderOnFocus(line, QStringLiteral("{new}"));
        SelectPlaceholderOnFocus(text, QStringLiteral("<new>"));
    }
    // The focus is set before showing, so it arrives with the window's activation. A failed
    // assertion here leaves only this function, not the calling test.
    void show(QWidget *focused)
    {
        focused->setFocus();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(focused->hasFocus());
    }

    // Members are built in the order declared, so this line must stay above the widgets.
    QApplication &app = test::app(); // before the first widget
    QWidget window;
    QLineEdit *before = new QLineEdit;
    QLineEdit *line = new QLineEdit;
    QPlainTextEdit *text = new QPlainTextEdit;
};

} // namespace

TEST_F(Placeholder, TypingReplacesItWhicheverWayTheFocusCame)
{
    show(line); // with the window
    QTest::keyClicks(line, QStringLiteral("Call Bob"));
    EXPECT_EQ(line->text(), QStringLiteral("Call Bob"));

    QTest::keyClick(line, Qt::Key_Tab); // by tab
    ASSERT_TRUE(text->hasFocus());
    QTest::keyClicks(text, QStringLiteral("a"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("a"));

    text->setPlainText(QStringLiteral("<new>"));
    before->setFocus();
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(60, 8)); // by click
    ASSERT_TRUE(text->hasFocus());
    // A mouse press moves the cursor and drops a selection, so work queued until after the click
    // needs a turn before the typing.
    QCoreApplication::processEvents();
    QTest::keyClicks(text, QStringLiteral("b"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("b"));
}

TEST_F(Placeholder, AnyOtherTextIsLeftAsItIs)
{
    // Only a full match counts; had this text been selected, the result would be a lone
    // exclamation mark.
    line->setText(QStringLiteral("{new} meeting"));
    show(line);
    QTest::keyClicks(line, QStringLiteral("!"));
    EXPECT_EQ(line->text(), QStringLiteral("{new} meeting!"));
}
