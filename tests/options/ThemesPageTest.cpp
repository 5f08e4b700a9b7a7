/*
 * Tests the page that lists clock themes, switches between them and adds, edits or deletes them.
 * The list merges the user's themes folder with the folders of shipped themes, and picking a row
 * makes that name current in the options, loads its file into the global theme values if it can,
 * and calls applyTheme. The test class replaces the page's callbacks with recorders, so the tests
 * can tell which theme was applied or opened for editing. Message boxes are answered beforehand,
 * and files are real ones in a temporary folder.
 */
#include "options/ui/ThemesPage.h"
#include "clock/Theme.h"
#include "controls/ui/PanelWidget.h"
#include "core/Options.h"
#include "core/ui/MessageBoxes.h"
#include "options/ui/OptionsWindow.h"
#include "support/App.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFileInfo>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// A page over a temporary themes folder and shipped folder, with the theme values put back.
struct ThemesPage : ::testing::Test {
    // Both callbacks note the theme name that is current at the moment of the call, so a call made
    // before the option changed would record the old name.
    ThemesPage()
    {
        page.shippedPlaces = {data.dir().file(QStringLiteral("bin")), QString()};
        page.applyTheme = [this] { applied << Options().Theme; };
        page.editTheme = [this] { edited << Options().Theme; };
    }
    ~ThemesPage() override { ThemeValues() = m_saved; }

    // A theme file of the user's, digital or analog.
    void writeTheme(const QString &name, bool digital = true) const
    {
        TThemeValues v;
        v.clocktype = digital;
        ASSERT_TRUE(SaveThemeFile(ThemeFileName(name), v));
    }
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < page.lvcThemes->rowCount(); ++i)
            r << page.lvcThemes->item(i, 0)->text() + QLatin1Char(' ') + page.lvcThemes->item(i, 1)->text();
        return r;
    }
    void put(const QString &name, const QByteArray &bytes) const
    {
        // The name may include folders, such as bin/themes, so those are made before the file is
        // written.
        QDir(data.dir().path()).mkpath(QFileInfo(data.dir().file(name)).path());
        data.dir().write(name, bytes);
    }
    QString foot() const { return page.pnThemesFoot->panel().Caption(); }
    // The centre of the cell is taken from the visible layout, in viewport coordinates, which is
    // why the tests show the page before clicking a row.
    void click(int row) const
    {
        const QRect r = page.lvcThemes->visualItemRect(page.lvcThemes->item(row, 0));
        QTest::mouseClick(page.lvcThemes->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Members are built from top to bottom, and Qt allows no widget without an application object.
    // m_saved is taken before the page exists, so nothing the page loads can get into it.
    QApplication &app = test::app(); // before the page
    TThemeValues m_saved = ThemeValues();
    test::TestData data;
    test::ErrorCapture errors; // a damaged or missing theme is told here
    TfraOptions7 page;
    QStringList applied, edited;
};

} // namespace

TEST_F(ThemesPage, ListsSizesSelectsTheCurrentThemeIgnoringCase)
{
    // The sizes sit at the unit borders: 1023 bytes stays in b, 1024 becomes 1 Kb and 1048576
    // becomes 1 Mb. Halves go to the even number, so 1536 bytes (1.5) and 2560 bytes (2.5) both
    // read 2 Kb.
    put(QStringLiteral("themes/Default.ztth"), QByteArray(1536, 'x'));
    put(QStringLiteral("themes/big.ztth"), QByteArray(1048576, 'x'));
    put(QStringLiteral("themes/small.ztth"), QByteArray(1023, 'x'));
    put(QStringLiteral("bin/themes/brass.ztth"), QByteArray(2560, 'x'));
    put(QStringLiteral("bin/themes/default.ztth"), QByteArray(1024, 'x'));
    Options().Theme = QStringLiteral("default");
    TOptions o = Options();
    o.GridLines = true;
    page.load(o);
    page.show();

    // Sorting ignores case, and the user's Default comes ahead of the shipped default; these
    // positions are the row numbers used below.
    EXPECT_EQ(
        rows(), QStringList({"big 1 Mb", "brass 2 Kb", "Default 2 Kb", "default 1 Kb", "small 1023 b"}));
    EXPECT_TRUE(page.lvcThemes->showGrid());
    // Letter case tells files apart here: the program's "default" is the one selected.
    EXPECT_EQ(page.selectedRow(), 3);
    EXPECT_TRUE(applied.isEmpty()); // listing applies nothing
    EXPECT_EQ(foot(), QStringLiteral("Total : 5  "));
    EXPECT_TRUE(page.cmdEdit->isEnabled());
    EXPECT_FALSE(page.cmdDelete->isEnabled()); // the program's own copy

    click(2);
    EXPECT_TRUE(page.cmdDelete->isEnabled());
    EXPECT_EQ(Options().Theme, QStringLiteral("Default"));
    EXPECT_EQ(foot(), QStringLiteral("Default"));
    EXPECT_EQ(errors.texts.size(), 1); // 1536 bytes of nothing are no theme

    // Without a theme of that very name, its namesake in another case is selected.
    QFile::remove(data.dir().file(QStringLiteral("bin/themes/default.ztth")));
    Options().Theme = QStringLiteral("DEFAULT");
    // With four rows left, DEFAULT matches no name exactly and falls back to Default in row 2.
    page.RefreshThemeList();
    EXPECT_EQ(page.selectedRow(), 2);
    page.setGridLines(false);
    EXPECT_FALSE(page.lvcThemes->showGrid());
}

TEST_F(ThemesPage, OneClickLoadsAndAppliesTheTheme)
{
    writeTheme(QStringLiteral("digital"));
    writeTheme(QStringLiteral("round"), false);
    Options().Theme = QStringLiteral("digital");
    ThemeValues() = TThemeValues();
    page.load(Options());
    page.show();
    click(1);
    EXPECT_EQ(Options().Theme, QStringLiteral("round"));
    // writeTheme stored round as not digital, so false here shows that its values were loaded and
    // not just its name.
    EXPECT_FALSE(ThemeValues().clocktype);
    EXPECT_EQ(applied, QStringList({"round"}));
    TOptions o;
    page.collect(o);
    EXPECT_EQ(o.Theme, QStringLiteral("round"));

    // A theme whose file has gone keeps the values and is applied all the same.
    errors.texts.clear();
    QFile::remove(ThemeFileName(QStringLiteral("digital")));
    click(0);
    EXPECT_EQ(Options().Theme, QStringLiteral("digital"));
    // The file would have set this to true; false is what round left behind.
    EXPECT_FALSE(ThemeValues().clocktype);
    EXPECT_EQ(applied.size(), 2);
    EXPECT_EQ(errors.texts.size(), 1);
}

TEST_F(ThemesPage, AddRefusesEmptyExistingAndPathNames)
{
    writeTheme(QStringLiteral("default"));
    put(QStringLiteral("bin/themes/brass.ztth"), "x");
    Options().Theme = QStringLiteral("default");
    page.load(Options());
    // Names are trimmed before the check, and the comparison ignores case and covers shipped
    // themes too: brass exists only in the bin folder. A slash is refused, so "../out" cannot lead
    // out of the themes folder.
    const struct {
        const char *answer, *message;
    } cases[] = {
        {"   ", "Empty string...."},
        {" default ", "File already exists...."},
        {"DEFAULT", "File already exists...."},
        {"brass", "File already exists...."},
        {"../out", "A theme name cannot hold \"/\"."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        page.askName = [&](const QString &initial) {
            EXPECT_EQ(initial, QStringLiteral("defaultNew"));
            return QString::fromLatin1(c.answer);
        };
        TMessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(page.cmdAdd, Qt::LeftButton);
        EXPECT_EQ(TMessageBox::lastAnsweredText(), QString::fromLatin1(c.message));
        EXPECT_EQ(Options().Theme, QStringLiteral("default"));
        EXPECT_TRUE(edited.isEmpty());
        EXPECT_EQ(page.themes().size(), 2);
    }
}

// The new name is current while the editor is open; without "Apply" no file is written, so
// nothing is selected afterwards and Edit and Delete are off.
TEST_F(ThemesPage, AddOpensTheEditorUnderTheNewName)
{
    writeTheme(QStringLiteral("default"));
    Options().Theme = QStringLiteral("default");
    page.load(Options());
    page.askName = [](const QString &initial) { return initial; }; // Cancel gives the initial text
    QTest::mouseClick(page.cmdAdd, Qt::LeftButton);
    // The editor callback records the current name, so the option was changed before the editor
    // opened.
    EXPECT_EQ(edited, QStringList({"defaultNew"}));
    EXPECT_EQ(Options().Theme, QStringLiteral("defaultNew"));
    EXPECT_EQ(page.themes().size(), 1);
    EXPECT_EQ(page.selectedRow(), -1);
    EXPECT_FALSE(page.cmdEdit->isEnabled());
    EXPECT_FALSE(page.cmdDelete->isEnabled());
    EXPECT_TRUE(applied.isEmpty());
}

TEST_F(ThemesPage, DeletingAsksAndTheFirstRemainingThemeBecomesCurrent)
{
    writeTheme(QStringLiteral("alpha"), false);
    writeTheme(QStringLiteral("beta"));
    Options().Theme = QStringLiteral("beta");
    ThemeValues() = TThemeValues();
    page.load(Options());
    TMessageBox::setNextAnswer(QMessageBox::Cancel);
    QTest::mouseClick(page.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Delete beta?"));
    EXPECT_TRUE(QFileInfo::exists(ThemeFileName(QStringLiteral("beta"))));
    EXPECT_EQ(page.themes().size(), 2);

    TMessageBox::setNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(page.cmdDelete, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(ThemeFileName(QStringLiteral("beta"))));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("alpha ") + page.lvcThemes->item(0, 1)->text()}));
    EXPECT_EQ(Options().Theme, QStringLiteral("alpha"));
    // alpha was stored as not digital, so its file was loaded after the delete; applied holds one
    // entry because Cancel applied nothing.
    EXPECT_FALSE(ThemeValues().clocktype);
    EXPECT_EQ(applied, QStringList({"alpha"}));
}

TEST_F(ThemesPage, DeletingTheOnlyThemeLeavesAnEmptyListAndTheName)
{
    writeTheme(QStringLiteral("solo"));
    Options().Theme = QStringLiteral("solo");
    page.load(Options());
    TMessageBox::setNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(page.cmdDelete, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(ThemeFileName(QStringLiteral("solo"))));
    EXPECT_EQ(page.lvcThemes->rowCount(), 0);
    EXPECT_EQ(foot(), QStringLiteral("Total : 0  "));
    EXPECT_EQ(Options().Theme, QStringLiteral("solo"));
    EXPECT_FALSE(page.cmdEdit->isEnabled());
    EXPECT_FALSE(page.cmdDelete->isEnabled());
    EXPECT_TRUE(applied.isEmpty());
}

// In a portable copy the user's themes lie beside the shipped ones: those stay the program's,
// neither deleted nor written over, and an edit of one lists the copy it was saved as.
TEST_F(ThemesPage, APortableCopysShippedThemesStay)
{
    // The user folder and the shipped folder are the same here. Lying in it does not make a theme
    // shipped: default is marked so further down, mine is not.
    Options().FolderThemes = data.dir().file(QStringLiteral("bin/themes"));
    writeTheme(QStringLiteral("default"));
    writeTheme(QStringLiteral("mine"));
    const QByteArray shipped = data.dir().read(QStringLiteral("bin/themes/default.ztth"));
    Options().Theme = QStringLiteral("default");
    // Imitates the editor: it changes one value, so that writing over default would show in the
    // byte comparison, and saves in the way that turns a shipped theme into a copy.
    page.editTheme = [this] {
        ThemeValues().bkgtype = 3;
        ASSERT_TRUE(SaveTheme(page.shippedPlaces).saved);
    };
    page.load(Options());
    ASSERT_EQ(page.selectedRow(), 0);
    EXPECT_FALSE(page.cmdDelete->isEnabled());
    TMessageBox::setNextAnswer(QMessageBox::Ok);
    // Called directly because the button is off. Ok is ready as the answer, so a question, if
    // asked, would not be what stops the delete.
    page.deleteTheme();
    EXPECT_EQ(data.dir().read(QStringLiteral("bin/themes/default.ztth")), shipped);

    Options().Theme = QStringLiteral("default");
    page.RefreshThemeList();
    QTest::mouseClick(page.cmdEdit, Qt::LeftButton);
    EXPECT_EQ(data.dir().read(QStringLiteral("bin/themes/default.ztth")), shipped);
    EXPECT_EQ(Options().Theme, QStringLiteral("default (copy)"));
    QStringList names;
    for (const TThemeFileEntry &t : page.themes())
        names << t.name + (t.shipped ? QStringLiteral(" shipped") : QString());
    EXPECT_EQ(names, QStringList({"default shipped", "default (copy)", "mine"}));
    EXPECT_EQ(page.themes().at(page.selectedRow()).name, QStringLiteral("default (copy)"));
    EXPECT_TRUE(page.cmdDelete->isEnabled());
}

// In the options window, a click on a theme reaches the running clock through the window's hook
// at once, and neither Close nor Save undoes it.
TEST_F(ThemesPage, TheOptionsWindowHandsTheClickToItsHook)
{
    writeTheme(QStringLiteral("round"), false);
    Options().Theme = QStringLiteral("round");
    writeTheme(QStringLiteral("aaa first"));
    int hooked = 0;
    TOptionsHooks hooks;
    hooks.applyTheme = [&] { ++hooked; };
    TfrmOptions window(hooks);
    window.show();
    auto *themes = window.findChild<TfraOptions7 *>(QStringLiteral("TfraOptions7"));
    ASSERT_NE(themes, nullptr);
    ASSERT_EQ(themes->themes().value(0).name, QStringLiteral("aaa first"));
    // The theme page need not be in front, so the row is selected in code instead of clicked. The
    // count of 1 also shows that opening the window on round called no hook.
    themes->lvcThemes->selectRow(0);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(Options().Theme, QStringLiteral("aaa first"));
    window.reject();
    EXPECT_EQ(Options().Theme, QStringLiteral("aaa first"));
}
