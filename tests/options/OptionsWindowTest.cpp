/*
 * Runs the whole options dialog over a temporary data folder and checks what reaches the options,
 * the files and the caller's hooks. Ordinary edits live in the widgets until the dialog is
 * accepted, when they go into the global options and config.ini and applySettings is called;
 * rejecting drops them. Setting a language and clearing the log take effect at once instead.
 * Widgets are looked up by object name, and message boxes are answered in advance.
 */
#include "options/ui/OptionsWindow.h"

#include "core/Options.h"
#include "core/ui/MessageBoxes.h"
#include "options/ui/FormatPage.h"
#include "support/Fakes.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

// A missing name is recorded as a failure but null is still returned, so a caller that uses the
// pointer straight away will crash after the message.
template<class W> W *child(QWidget &parent, const char *name)
{
    W *w = parent.findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Gives one string per top node with its children in brackets, such as "Interface (Format,
// Themes)". Nodes deeper than two levels would not appear.
QStringList TreeCaptions(QTreeWidget &tree)
{
    QStringList captions;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree.topLevelItem(i);
        QStringList children;
        for (int j = 0; j < top->childCount(); ++j)
            children << top->child(j)->text(0);
        captions << (children.isEmpty() ? top->text(0)
                                        : top->text(0) + QStringLiteral(" (")
                    + children.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    return captions;
}

class OptionsWindowTest : public ::testing::Test {
protected:
    TestData data;
    FakeNotifier notices;
};

TEST_F(OptionsWindowTest, TreeIsSortedByCaptionAndOpensOnTheFirstNode)
{
    TfrmOptions window({});
    window.show();
    QTreeWidget *tree = child<QTreeWidget>(window, "ctvOptions");
    EXPECT_EQ(TreeCaptions(*tree),
        QStringList({"Exact Time", "General (Directiories, Miscellaneous, System Tray)",
            "Interface (Format, Themes)", "Log File", "Mail Connections", "Tool Tip"}));
    // Page numbers do not follow the tree order: Exact Time is 220 and sorts first, while 180 is
    // the first child of General.
    EXPECT_EQ(window.currentPageId(), 220);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));

    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    EXPECT_EQ(window.currentPageId(), 180);
}

TEST_F(OptionsWindowTest, EnterSavesAndEscapeThrowsTheEditsAway)
{
    const struct {
        Qt::Key key;
        QDialog::DialogCode result;
        bool written;
    } cases[] = {{Qt::Key_Return, QDialog::Accepted, true}, {Qt::Key_Enter, QDialog::Accepted, true},
        {Qt::Key_Escape, QDialog::Rejected, false}};
    for (const auto &c : cases) {
        // The options and the settings file outlive each round, so they are put back first; a file
        // left by an earlier round would make the Escape check fail.
        QFile::remove(Options().SettingsFile);
        Options().OnTop = true;
        Options().MailLogin.clear();
        int applied = 0;
        TOptionsHooks hooks;
        hooks.applySettings = [&] { ++applied; };
        TfrmOptions window(hooks);
        window.show();
        child<QCheckBox>(window, "chkOnTop")->setChecked(false);
        QLineEdit *login = child<QLineEdit>(window, "cMailLogin");
        login->setText(QStringLiteral("someone"));
        // The key goes to the text field, not the window, so this also checks that the field lets
        // it through to the dialog.
        QTest::keyClick(login, c.key);
        EXPECT_EQ(window.result(), c.result) << c.key;
        EXPECT_EQ(QFile::exists(Options().SettingsFile), c.written) << c.key;
        // OnTop started true and the box was cleared, so a written round ends false and a
        // cancelled one stays true.
        EXPECT_EQ(Options().OnTop, !c.written) << c.key;
        EXPECT_EQ(Options().MailLogin, c.written ? QStringLiteral("someone") : QString()) << c.key;
        EXPECT_EQ(applied, c.written ? 1 : 0) << c.key;
    }
}

TEST_F(OptionsWindowTest, SaveWritesTheServerListAndReadsTheSettingsBack)
{
    TfrmOptions window({});
    window.show();
    child<QPushButton>(window, "cmdSave")->click();
    EXPECT_TRUE(QFile::exists(data.dir().file(QStringLiteral("servers.dat")))); // written even empty
    const QByteArray config = data.dir().read(QStringLiteral("config.ini"));
    EXPECT_TRUE(config.contains("FormatString=" + QByteArray(kDefaultFormatString))) << config.constData();
    // The password box shows stars and never the text.
    EXPECT_EQ(child<QLineEdit>(window, "cMailPassword")->echoMode(), QLineEdit::Password);
}

TEST_F(OptionsWindowTest, SetWritesTheLanguageAtOnceAndCloseKeepsIt)
{
    const QString folder = data.dir().file(QStringLiteral("lang"));
    QDir().mkpath(folder);
    data.dir().write(QStringLiteral("lang/test.lng"), "[options]\nOptions=Einstellungen\n");
    Options().FolderLanguages = folder;
    int reloaded = 0, applied = 0;
    TOptionsHooks hooks;
    hooks.applySettings = [&] { ++applied; };
    hooks.reloadLanguage = [&] { ++reloaded; };
    TfrmOptions window(hooks);
    window.show();
    QListWidget *files = child<QListWidget>(window, "lstLanguages");
    ASSERT_EQ(files->count(), 1);
    QPushButton *set = child<QPushButton>(window, "cmdSetLanguage");
    EXPECT_FALSE(set->isEnabled());
    files->setCurrentRow(0);
    // Changing the current row in code does not send itemClicked, so the signal is sent by hand.
    Q_EMIT files->itemClicked(files->item(0));
    // An edit on another page does not reach the file that "Set" writes.
    child<QCheckBox>(window, "chkOnTop")->setChecked(false);
    set->click();

    EXPECT_TRUE(data.dir().read(QStringLiteral("config.ini")).contains("LANGUAGE=test.lng"));
    EXPECT_TRUE(data.dir().read(QStringLiteral("config.ini")).contains("OnTop=1"));
    EXPECT_EQ(child<QLabel>(window, "lblLanguage")->text(), QStringLiteral("test.lng"));
    EXPECT_FALSE(set->isEnabled());
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(applied, 1);
    child<QPushButton>(window, "cmdClose")->click();
    EXPECT_EQ(Options().LANGUAGE, QStringLiteral("test.lng"));
}

TEST_F(OptionsWindowTest, ClearingTheLogAsksAndCancelKeepsTheFile)
{
    const struct {
        QMessageBox::StandardButton answer;
        bool kept;
    } cases[] = {{QMessageBox::Cancel, true}, {QMessageBox::Ok, false}};
    for (const auto &c : cases) {
        data.dir().write(QStringLiteral("ztremind.log"), "line one\r\n");
        TfrmOptions window({});
        window.show();
        QPlainTextEdit *memo = child<QPlainTextEdit>(window, "mmLog");
        EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("line one")));
        // The answer must be in place before the click, because the box is asked and answered
        // inside it.
        TMessageBox::setNextAnswer(c.answer);
        child<QToolButton>(window, "cmdClear")->click();
        EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Delete All?"));
        EXPECT_EQ(QFile::exists(Options().LogFile), c.kept);
        EXPECT_EQ(memo->toPlainText().isEmpty(), !c.kept);
    }
    // The answer is static state shared by the whole test program, so it is reset here rather than
    // left at Ok for a later test.
    TMessageBox::setNextAnswer(QMessageBox::NoButton);
}

TEST_F(OptionsWindowTest, ALongLogShowsItsLastMegabyteFromALineStart)
{
    QByteArray log;
    // The shift binds tighter than the comparison, so lines are added until the log holds at least
    // 3 << 20 = 3145728 bytes, three times the 1 << 20 = 1048576 characters allowed below.
    for (int i = 0; log.size() < 3 << 20; ++i)
        log += "15.12.2026 18:00:00  line " + QByteArray::number(i) + "\r\n";
    data.dir().write(QStringLiteral("ztremind.log"), log);
    TfrmOptions window({});
    window.show();
    const QString shown = child<QPlainTextEdit>(window, "mmLog")->toPlainText();
    EXPECT_LE(shown.size(), 1 << 20);
    // A cut at a plain byte count would usually land inside a line; starting with the date shows
    // that the partial line was dropped.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("15.12.2026")));
    EXPECT_TRUE(shown.trimmed().endsWith(QString::fromLatin1(log.trimmed().split('\n').last().trimmed())));
}

TEST_F(OptionsWindowTest, LogSwitchShowsTheButtonsAndMemoState)
{
    TfrmOptions window({});
    window.show();
    // isVisible is true only when the parents are visible as well, so the log page must be in
    // front before the button is checked.
    window.showPage(210);
    QCheckBox *box = child<QCheckBox>(window, "chkLogFile");
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(child<QToolButton>(window, "cmdClear")->isVisible());
    EXPECT_FALSE(child<QPlainTextEdit>(window, "mmLog")->isEnabled());
    box->click();
    EXPECT_TRUE(child<QToolButton>(window, "cmdClear")->isVisible());
}

TEST_F(OptionsWindowTest, ShellSwitchesStayButAreNotOffered)
{
    Options().HideClock = true;
    TfrmOptions window({});
    window.show();
    // Without a language file too, the start entry is named as this desktop knows it.
    EXPECT_EQ(child<QCheckBox>(window, "chkRunAtStart")->text(), QStringLiteral("Run at login"));
    for (const char *name :
        {"cShowContentWhenMove", "cHideSystray", "cHideClock", "cHideStart", "cHideTaskPanel"}) {
        QCheckBox *box = child<QCheckBox>(window, name);
        EXPECT_FALSE(box->isEnabled()) << name;
        EXPECT_FALSE(box->toolTip().isEmpty()) << name;
    }
    child<QPushButton>(window, "cmdSave")->click();
    // A disabled box must still carry the stored value through Save: HideClock was set before the
    // window opened and comes out true, not reset.
    EXPECT_TRUE(Options().HideClock);
    EXPECT_TRUE(data.dir().read(QStringLiteral("config.ini")).contains("HideClock=1"));
}

} // namespace
} // namespace zt::test
