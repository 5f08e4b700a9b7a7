/*
 * Tests the page that edits the clock's format string as a list of rows, and the dialog that keeps
 * stored formats. A format string is cut into rows at "[#]" by load and put together again by
 * collect, so the tests compare both the rows and the saved string. Menus and buttons are found by
 * object name and triggered without being shown, and the fake clock fixes what formatted times
 * read.
 */
#include "options/ui/FormatPage.h"

#include "clock/FormatString.h"
#include "core/DateTimeFormat.h"
#include "core/Options.h"
#include "options/FormatRows.h"
#include "support/Fakes.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

const QString kDefault = QString::fromLatin1(kDefaultFormatString);

class FormatPageTest : public ::testing::Test {
protected:
    TestData data;
    FakeClock clock {QDateTime(QDate(2024, 1, 1), QTime(9, 5, 7))};
};

TEST_F(FormatPageTest, RowsSplitAtTheSeparatorAndJoinBack)
{
    // On saving, "[#]" is written after each row, the last included, and empty entries are lost.
    // So "a[#][#]b[#]" comes back as "a[#]b[#]", and "[#]a" as "a[#]"; no rows give an empty
    // string.
    const struct {
        QString stored;
        QStringList rows;
        QString saved;
    } cases[] = {
        {kDefault, {"|#FFFFC6hh:nn:ss|", "|#C1FFC1, ddd|", "|#D7D7FF d|", "|#FFCCE6 mmm |", "|#CAFFCAyyyy|"},
            kDefault},
        {"a[#][#]b[#]", {"a", "b"}, "a[#]b[#]"}, // the empty entry between two separators goes
        {"[#]a", {"a"}, "a[#]"},
        {"", {}, ""},
    };
    for (const auto &c : cases) {
        TfraOptions8 page;
        Options().FormatString = c.stored;
        page.load(Options());
        EXPECT_EQ(
            page.findChild<QTreeWidget *>(QStringLiteral("lvcFormat"))->topLevelItemCount(), c.rows.size());
        EXPECT_EQ(page.rows(), c.rows) << c.stored.toStdString();
        page.collect(Options());
        EXPECT_EQ(Options().FormatString, c.saved) << c.stored.toStdString();
    }
}

TEST_F(FormatPageTest, RowsMoveWithTheButtonsAndByDragging)
{
    TfraOptions8 page;
    page.setRows({"a", "b", "c"});
    auto *list = page.findChild<TReorderList *>(QStringLiteral("lvcFormat"));
    list->setCurrentItem(list->topLevelItem(0));
    page.findChild<QToolButton *>(QStringLiteral("cmdDown"))->click();
    EXPECT_EQ(page.rows(), QStringList({"b", "a", "c"}));
    page.findChild<QToolButton *>(QStringLiteral("cmdUp"))->click();
    page.findChild<QToolButton *>(QStringLiteral("cmdUp"))->click(); // already first
    EXPECT_EQ(page.rows(), QStringList({"a", "b", "c"}));

    // The number is a gap counted before the row is taken out: with three rows, 3 lies after the
    // last one and 0 before the first. The moved row stays selected, so the delete below removes
    // a.
    list->moveSelectedBefore(3); // dropped below the last row
    EXPECT_EQ(page.rows(), QStringList({"b", "c", "a"}));
    list->moveSelectedBefore(0);
    EXPECT_EQ(page.rows(), QStringList({"a", "b", "c"}));

    page.findChild<QToolButton *>(QStringLiteral("cmdDelete"))->click();
    EXPECT_EQ(page.rows(), QStringList({"b", "c"}));
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("pFoot"))->text(), QStringLiteral("Total : 2  "));
}

TEST_F(FormatPageTest, AddMenuShowsTheMomentInEachPattern)
{
    TfraOptions8 page;
    page.setRows({});
    auto *day = page.findChild<QMenu *>(QStringLiteral("mnuDay"));
    ASSERT_NE(day, nullptr);
    // The menu is never opened here, so the signal that would come before opening is sent by hand.
    // Entries show the formatted moment, such as 01, but triggering one adds its pattern.
    Q_EMIT day->aboutToShow();
    EXPECT_EQ(day->actions().at(1)->text(), QStringLiteral("01"));
    day->actions().at(3)->trigger();
    EXPECT_EQ(page.rows(), QStringList({"dddd"}));
}

TEST_F(FormatPageTest, TemplateSaveAppendsAndPresetShowsTheReadableForm)
{
    TfraOptions8 page;
    Options().FormatString = kDefault;
    page.load(Options());
    page.findChild<QAction *>(QStringLiteral("mnuTemplateSave"))->trigger();
    EXPECT_EQ(data.dir().read(QStringLiteral("ztformat.dat")).trimmed(), kDefault.toLatin1());

    // A different string is set so that kDefault can return only through the preset.
    Options().FormatString = QStringLiteral("x[#]");
    QString shown;
    // Takes the place of running the dialog: the callback presses its buttons and returns. A
    // failed ASSERT leaves just this lambda, not the test.
    page.runTemplates = [&](QDialog &dialog) {
        auto &presets = static_cast<TfraOptions8ex &>(dialog);
        ASSERT_EQ(presets.list()->topLevelItemCount(), 1);
        shown = presets.list()->topLevelItem(0)->text(0);
        EXPECT_FALSE(presets.findChild<QPushButton *>(QStringLiteral("cmdLoad"))->isEnabled());
        presets.list()->topLevelItem(0)->setSelected(true);
        presets.findChild<QPushButton *>(QStringLiteral("cmdLoad"))->click();
    };
    page.findChild<QAction *>(QStringLiteral("mnuPreset"))->trigger();
    // Colours, bars and separators are gone from this form: "|#C1FFC1, ddd|" contributes ", ddd"
    // and "|#D7D7FF d|" contributes " d".
    const QString readable = QStringLiteral("hh:nn:ss, ddd d mmm yyyy");
    EXPECT_EQ(
        shown, readable + QStringLiteral(" [") + FormatDateTime(readable, clock.now()) + QLatin1Char(']'));
    EXPECT_EQ(shown, QStringLiteral("hh:nn:ss, ddd d mmm yyyy [09:05:07, Mon 1 Jan 2024]"));
    // Apply takes the line, and the page reloads its rows from it.
    EXPECT_EQ(Options().FormatString, kDefault);
    EXPECT_EQ(page.rows().size(), 5);
}

TEST_F(FormatPageTest, TemplateDeleteAndSaveRewriteTheFile)
{
    data.dir().write(QStringLiteral("ztformat.dat"), "a[#]\r\nb[#]\r\n");
    TfraOptions8ex presets;
    QPushButton *save = presets.findChild<QPushButton *>(QStringLiteral("cmdSave"));
    EXPECT_FALSE(save->isEnabled());
    // Save follows unsaved changes: off after loading, on after the delete, off again once
    // written.
    presets.list()->topLevelItem(0)->setSelected(true);
    presets.findChild<QPushButton *>(QStringLiteral("cmdDelete"))->click();
    EXPECT_TRUE(save->isEnabled());
    save->click();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(LoadFormatPresets(Options().FormatFile), QStringList({"b[#]"}));
}

} // namespace
} // namespace zt::test
