/*
 * Checks the password entry dialog: copying and pasting by button, closing by key, and moving an
 * entry in and out. setEntry fills the fields from an item, and storeEntry writes them back into
 * an item and returns whether anything differed. The clipboard is shared by the whole application,
 * so the fixture clears it after each test.
 */
#include "organiser/ui/PassDetailsDialog.h"
#include "controls/ui/PlainTextField.h"
#include "organiser/PassList.h"
#include "organiser/ui/SecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zt {
namespace {

QString clipboardText()
{
    return QApplication::clipboard()->text();
}

// Looks for the clipboard format that asks clipboard managers to treat the content as a password.
// No clipboard data at all counts as unmarked.
bool markedSecret()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    return mime && mime->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret";
}

// item keeps the values the dialog was filled with, so tests can compare against it after using
// the dialog.
class PassDetails : public ::testing::Test {
protected:
    PassDetails()
    {
        item.Title = QStringLiteral("Title\nsecond line");
        item.Location = QStringLiteral("https://example.org");
        item.UserName = QStringLiteral("ann");
        item.Password = QStringLiteral("p4ss");
        item.AccountID = QStringLiteral("42");
        item.Text = QStringLiteral("a note");
        dialog.setEntry(item);
    }
    ~PassDetails() override { SecretClipboard().clearNow(); }

    TMyPassItem item;
    TfrmTavrelPassDetails dialog;
};

TEST_F(PassDetails, CopyButtonsCopyTheirFieldAndMarkTheAccountOnesSecret)
{
    const struct {
        QToolButton *button;
        QString text;
        bool secret;
    } cases[] = {
        {dialog.cmdCopyTitle, item.Title, false},
        {dialog.cmdCopyLocation, item.Location, false},
        {dialog.cmdCopyUserName, item.UserName, true},
        {dialog.cmdCopyPassword, item.Password, true},
        {dialog.cmdCopyAccountID, item.AccountID, false},
        {dialog.cmdCopyText, item.Text, false},
    };
    // The order helps: the account ID is copied right after the password, so a mark left over from
    // the password would show.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        c.button->click();
        EXPECT_EQ(clipboardText(), c.text);
        EXPECT_EQ(markedSecret(), c.secret);
        EXPECT_FALSE(c.button->toolTip().contains(item.Password));
    }
}

TEST_F(PassDetails, PasteAppendsToTitleAndTextAndReplacesTheLocation)
{
    QApplication::clipboard()->setText(QStringLiteral("+clip"));
    dialog.cmdPasteTitle->click();
    dialog.cmdPasteText->click();
    dialog.cmdPasteLocation->click();
    EXPECT_EQ(dialog.cTitle->toPlainText(), QStringLiteral("Title\nsecond line+clip"));
    EXPECT_EQ(dialog.cText->toPlainText(), QStringLiteral("a note+clip"));
    EXPECT_EQ(dialog.cLocation->toPlainText(), QStringLiteral("+clip"));

    // The copy starts equal to the original entry, so the first store finds the pasted text and
    // returns true. By the second, the copy already matches the fields.
    TMyPassItem copy = item;
    EXPECT_TRUE(dialog.storeEntry(copy));
    EXPECT_EQ(copy.Text, QStringLiteral("a note+clip"));
    EXPECT_EQ(copy.Password, item.Password);
    EXPECT_FALSE(dialog.storeEntry(copy)) << "nothing differs the second time";
}

TEST_F(PassDetails, AnEntryOpenedAndSavedUnchangedIsUnchanged)
{
    TMyPassItem odd = item;
    // A Qt plain text edit hands back CRLF as LF and a no-break space as a plain space, so
    // comparing its raw text with the entry would report a change nobody made.
    odd.Title = QStringLiteral("two\r\nlines");
    odd.Location = QStringLiteral("a no-break\u00A0space");
    odd.Text = QStringLiteral("a line of a text\r\n").repeated(550000) + QStringLiteral("end\r");
    dialog.setEntry(odd);
    TMyPassItem copy = odd;
    EXPECT_FALSE(dialog.storeEntry(copy));
    EXPECT_EQ(copy.Title, odd.Title);
    EXPECT_EQ(copy.Location, odd.Location);
    // Compared inside EXPECT_TRUE so that a failure does not print 9,900,004 characters (550000
    // lines of 18, plus 4).
    EXPECT_TRUE(copy.Text == odd.Text);
}

TEST_F(PassDetails, EnterAppliesShiftEnterBreaksTheLineEscapeCancels)
{
    dialog.show();
    QTest::keyClick(dialog.cText, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.cText->toPlainText().count(QLatin1Char('\n')), 1);
    QTest::keyClick(dialog.cTitle, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The same dialog is shown again, so it has to work for a second run after being accepted.
    dialog.show();
    QTest::keyClick(dialog.cLocation, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
} // namespace zt
