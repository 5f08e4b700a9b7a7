/*
 * Drives the stickers page through its buttons, keys and mouse, then checks the listed rows, the
 * sticker windows and the saved file. Each test fills the fixture's collection first and builds
 * the page on it afterwards, alone or as one page of the events manager. The page, the sticker
 * windows and the tests work on that same collection, so a change made in the page is read
 * straight back from it. Options, the message box answer and the installed window hooks are shared
 * by the whole process, so the fixture sets them up and its destructor puts back what could reach
 * the next test.
 */
#include "app/ui/StickersFrame.h"
#include "app/ui/TaskWindow.h"
#include "controls/ui/PlainTextField.h"
#include "core/Options.h"
#include "core/TextLimits.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/PassList.h"
#include "organiser/Stickers.h"
#include "organiser/ui/StickerDetails.h"
#include "organiser/ui/StickerWindow.h"
#include "scheduler/MyEvents.h"
#include "support/Fakes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zt;

namespace {

class StickersPage : public ::testing::Test {
protected:
    // The members are built before this body runs, so these options are laid over whatever the
    // test data set up. With confirmation off, a delete goes ahead without a question.
    StickersPage()
    {
        InstallStickerWindows();
        Options().ConfirmActions = false;
        Options().MoveInBounds = false;
    }
    // The order matters: the stickers are cleared while the window hooks are still installed, then
    // the posted deferred deletes are run by hand because no event loop runs between tests, and
    // only then are the hooks taken away.
    ~StickersPage() override
    {
        TMessageBox::setNextAnswer(QMessageBox::NoButton);
        stickers.Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetStickerWindows(nullptr);
    }

    // Only fills in the collection and opens no window, even for an active sticker. The callers
    // use the returned reference at once, before the next sticker is added.
    TMySticker &add(const QString &text, bool active, int width = 150, int height = 50)
    {
        TMySticker &s = stickers.Add();
        s.Text = text;
        s.Active = active;
        s.Font = QStringLiteral("Arial|10|clNavy|");
        s.BkgColor = RGBColor(255, 255, 200);
        s.DialogWidth = width;
        s.DialogHeight = height;
        return s;
    }
    // Tests add their stickers before this call, so the page finds them when it is built. It is
    // shown because key presses and clicks are sent to it.
    std::unique_ptr<TfrmFrame3> page()
    {
        auto frame = std::make_unique<TfrmFrame3>(stickers);
        frame->show();
        return frame;
    }
    // Reads the cells from top to bottom as listed, which after a sort is not the collection's
    // order. Every cell of the column must have an item, as the pointer is not checked.
    static QStringList column(const TfrmFrame3 &f, int c)
    {
        QStringList texts;
        for (int row = 0; row < f.lvcStickers->rowCount(); ++row)
            texts << f.lvcStickers->item(row, c)->text();
        return texts;
    }
    // The names come in the fixed order fresh, add, edit, delete, so the tests can compare whole
    // lists.
    static QStringList enabled(const TfrmFrame3 &f)
    {
        QStringList on;
        for (QToolButton *b : {f.cmdFresh, f.cmdAdd, f.cmdEdit, f.cmdDelete})
            if (b->isEnabled())
                on << b->objectName();
        return on;
    }
    // Takes a position in the collection, not a row of the list, and looks the window up by the
    // sticker's ID. The two differ once rows are sorted or a deleted sticker is left out.
    bool hasWindow(int position) const { return StickerWindowOf(stickers, stickers.IDOf(position)); }
    // Gives empty bytes until something has been saved, which the delete test uses to show that a
    // cancelled delete writes nothing.
    QByteArray file() const { return data.dir().read(QStringLiteral("stickers.ini")); }

    // Declared first so that it is destroyed last, after the stickers.
    test::TestData data;
    test::ErrorCapture errors;
    TMyStickers stickers;
};

} // namespace

TEST_F(StickersPage, RowsShowTheStickersLeavingOutThoseDeletedFromTheirWindow)
{
    {
        const auto empty = page();
        EXPECT_EQ(enabled(*empty), QStringList {"cmdAdd"});
        EXPECT_EQ(empty->pFoot->text(), QStringLiteral("Total : 0  "));
    }
    add(QStringLiteral("a\r\nb"), true);
    // This one stays in the collection and only its row is missing, so "hidden" is at position 2
    // but in row 1.
    add(QStringLiteral("gone"), false).Deleted = true;
    add(QStringLiteral("hidden"), false, 90, 40);
    const auto f = page();
    EXPECT_EQ(column(*f, 0), (QStringList {"a", "hidden"})) << "the first line of each text";
    EXPECT_EQ(column(*f, 1), (QStringList {"150x50", "90x40"}));
    EXPECT_EQ(f->lvcStickers->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(f->lvcStickers->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f->pFoot->text(), QStringLiteral("Total : 2  "));
    EXPECT_EQ(enabled(*f), QStringList {"cmdFresh"} << "cmdAdd");

    // A ticked row wears its sticker's colours, an unticked one maroon on the alternating rows.
    EXPECT_EQ(f->lvcStickers->item(0, 1)->background().color(), QColor(255, 255, 200));
    // The navy named in the font string given by add().
    EXPECT_EQ(f->lvcStickers->item(0, 1)->foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(f->lvcStickers->item(1, 0)->foreground().color(), QColor(128, 0, 0));
    // No brush means the row sets no background of its own.
    EXPECT_EQ(f->lvcStickers->item(1, 0)->background().style(), Qt::NoBrush);

    f->lvcStickers->selectRow(1);
    // Row 1 maps to position 2, because the deleted sticker at position 1 is skipped.
    EXPECT_EQ(CurrentSticker, 2);
    EXPECT_EQ(enabled(*f), (QStringList {"cmdFresh", "cmdAdd", "cmdEdit", "cmdDelete"}));
    EXPECT_EQ(f->lvcStickers->item(0, 0)->background().color(), QColor(255, 255, 200));
}

TEST_F(StickersPage, RowsOfTenMegabyteTextsShowTheirFirstLine)
{
    // Seven characters repeated 1,500,000 times make 10,500,000, of which only the first five are
    // listed.
    add(QStringLiteral("first\r\n").repeated(1500000), false);
    // With no line break to stop at, the length limit does the cutting, and an ellipsis is put
    // after the kept characters.
    add(QString(10000000, u'x'), false);
    const auto f = page();
    EXPECT_EQ(column(*f, 0),
        (QStringList {QStringLiteral("first"), QString(kListedTextMaxLength, u'x') + QChar(0x2026)}));
}

TEST_F(StickersPage, BuildingShowsNoWindowsARefreshOpensTheTickedOnes)
{
    add(QStringLiteral("shown"), true);
    add(QStringLiteral("hidden"), false);
    const auto f = page();
    EXPECT_FALSE(hasWindow(0));
    f->cmdFresh->click();
    EXPECT_TRUE(hasWindow(0));
    EXPECT_FALSE(hasWindow(1));
}

TEST_F(StickersPage, UntickingHidesTheWindowAtOnceAndTheFileWaitsForTheManagerToClose)
{
    add(QStringLiteral("note"), true);
    stickers.ShowAllStickers();
    stickers.SaveToFile(Options().StickersFile);
    // The saved bytes are the baseline: they must stay the same while the manager is open and
    // differ once it has closed.
    const QByteArray before = file();
    TMyEvents events;
    auto manager = std::make_unique<TfrmTask>(events, stickers);
    manager->passKdf = TPassKdfParams::Lowest();
    manager->show();
    manager->showPage(TfrmTask::PageStickers);
    QTableWidget *list = manager->frame3->lvcStickers;
    ASSERT_TRUE(hasWindow(0)) << "opening the manager leaves the window";

    // Setting the state from code emits the same item change signal as a user's click on the box.
    list->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(stickers.Items(0).Active);
    EXPECT_FALSE(hasWindow(0));
    EXPECT_EQ(list->item(0, 0)->foreground().color(), QColor(128, 0, 0));
    EXPECT_EQ(file(), before);

    list->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(hasWindow(0));
    // Ends unticked on purpose: with the sticker active again, the file written on closing could
    // equal the baseline and the check after reject() would prove nothing.
    list->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(file(), before);

    manager->reject();
    EXPECT_NE(file(), before);
    // A second collection, so the result comes from the file and not from memory.
    TMyStickers read;
    read.LoadFromFile(Options().StickersFile);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_FALSE(read.Items(0).Active);
}

TEST_F(StickersPage, HeaderClicksSortByTheColumnsText)
{
    add(QStringLiteral("beta"), true, 150, 50);
    add(QStringLiteral("Alpha"), true, 90, 50);
    add(QStringLiteral("gamma"), true, 200, 80);
    const auto f = page();
    f->lvcStickers->selectRow(2);
    const struct {
        int column;
        QStringList names;
    } clicks[] = {
        {0, {"Alpha", "beta", "gamma"}}, // the first click on the names: ascending
        {0, {"gamma", "beta", "Alpha"}},
        {1, {"Alpha", "gamma", "beta"}}, // sizes descending as text: 90x50, 200x80, 150x50
        {1, {"beta", "gamma", "Alpha"}},
    };
    for (const auto &c : clicks) {
        // Emits the header's signal directly, so no mouse position has to be worked out.
        f->lvcStickers->horizontalHeader()->sectionClicked(c.column);
        EXPECT_EQ(column(*f, 0), c.names) << c.column;
    }
    // Row 2 was "gamma" when selected. After the last click it is in row 1, so a selection kept by
    // row number would give "Alpha".
    EXPECT_EQ(f->SelectedStickerID(), stickers.IDOf(2)) << "the selection follows its row";
    f->RefreshStickers();
    EXPECT_EQ(column(*f, 0), (QStringList {"beta", "Alpha", "gamma"})) << "a refresh goes back to the order";
}

TEST_F(StickersPage, DeleteRemovesTheStickerAndRewritesTheFile)
{
    add(QStringLiteral("first"), true);
    add(QStringLiteral("second"), true);
    stickers.ShowAllStickers();
    const auto f = page();
    f->lvcStickers->selectRow(0);
    f->lvcStickers->setFocus();

    Options().ConfirmActions = true;
    // The answer has to be set before the key press, because the question is asked and answered
    // within that call.
    TMessageBox::setNextAnswer(QMessageBox::Cancel);
    QTest::keyClick(f->lvcStickers, Qt::Key_Delete);
    EXPECT_EQ(stickers.Count(), 2);
    EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Delete?"));
    EXPECT_TRUE(file().isEmpty());

    Options().ConfirmActions = false;
    QTest::keyClick(f->lvcStickers, Qt::Key_Delete);
    ASSERT_EQ(stickers.Count(), 1);
    EXPECT_EQ(stickers.Items(0).Text, QStringLiteral("second"));
    EXPECT_EQ(column(*f, 0), QStringList {"second"});
    EXPECT_TRUE(file().contains("count=1"));
    EXPECT_TRUE(file().contains("StickerText=second"));
    // Position 0 is now "second", so its window has outlived the removal of the sticker before it.
    EXPECT_TRUE(hasWindow(0));
}

TEST_F(StickersPage, AddAndEditGoThroughTheEditor)
{
    add(QStringLiteral("first"), false);
    const auto f = page();
    QList<bool> modes;
    // Stands in for running the dialog: it fills in the editor and saves within the call, so the
    // results can be checked on the next line.
    f->runEditor = [&](TfrmTavrelStickerDetails &editor) {
        modes << editor.newMode();
        // A fixed screen keeps the outcome independent of the machine's display.
        editor.screenGeometry = [] { return QRect(0, 0, 1024, 768); };
        editor.show();
        editor.txtText->setPlainText(editor.newMode() ? QStringLiteral("added") : QStringLiteral("edited"));
        editor.cWidth->setValue(300);
        editor.cmdSave->click();
    };
    f->cmdAdd->click();
    ASSERT_EQ(stickers.Count(), 2);
    EXPECT_EQ(column(*f, 0), (QStringList {"first", "added"}));
    EXPECT_TRUE(hasWindow(1)) << "a new sticker shows at once";

    // Space and a double click edit the selected row; neither changes a tick.
    f->lvcStickers->selectRow(0);
    f->lvcStickers->setFocus();
    // Qt's own handling of Space on a checkable cell would flip the tick, hence the check state
    // test below.
    QTest::keyClick(f->lvcStickers, Qt::Key_Space);
    EXPECT_EQ(stickers.Items(0).Text, QStringLiteral("edited"));
    // Only the width was changed in the editor; the height is still the 50 from add().
    EXPECT_EQ(column(*f, 1).value(0), QStringLiteral("300x50"));
    EXPECT_EQ(f->lvcStickers->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(hasWindow(0));
    EXPECT_TRUE(f->lvcStickers->item(0, 0)->isSelected()) << "the row stays selected";

    QWidget *rows = f->lvcStickers->viewport();
    // The rectangle is in viewport coordinates, so the clicks go to the viewport. Column 1 has no
    // tick box to hit by accident.
    const QPoint cell = f->lvcStickers->visualItemRect(f->lvcStickers->item(1, 1)).center();
    QTest::mouseClick(rows, Qt::LeftButton, {}, cell);
    QTest::mouseDClick(rows, Qt::LeftButton, {}, cell);
    EXPECT_EQ(stickers.Items(1).Text, QStringLiteral("edited"));
    // One add, then the two edits by Space and by double click; Insert comes after this check.
    EXPECT_EQ(modes, (QList<bool> {true, false, false}));

    // Insert adds, while any sticker is listed.
    QTest::keyClick(f->lvcStickers, Qt::Key_Insert);
    EXPECT_EQ(stickers.Count(), 3);
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(QLatin1Char('\n')).toStdString();
}
