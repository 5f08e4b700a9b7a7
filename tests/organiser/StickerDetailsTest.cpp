/*
 * Drives the sticker editing dialog through its controls and checks what reaches the sticker, the
 * settings file and an open sticker window. The fixture holds the sticker list and answers for the
 * colour chooser, the font chooser and the screen size, so no system dialog opens. In edit mode
 * the dialog works on the sticker that the global CurrentSticker points to, so a test sets it
 * before calling editor. Saving writes the controls back, stores the file and updates the window
 * in one step.
 */
#include "organiser/ui/StickerDetails.h"
#include "controls/ui/ColorSwatch.h"
#include "controls/ui/PanelWidget.h"
#include "controls/ui/PlainTextField.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "organiser/Stickers.h"
#include "organiser/ui/StickerWindow.h"
#include "support/App.h"
#include "support/Fakes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// A system colour is kept as an index joined to clSystemBase, not as red, green and blue, so it
// has to be compared in this form.
constexpr TColor clBtnShadow = clSystemBase | 16;

class StickerDetails : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is made.
        test::app();
        InstallStickerWindows();
        Options().MoveInBounds = false;
    }
    void TearDown() override
    {
        stickers.Clear();
        // Widgets released with deleteLater go away only when such events are handled, and no
        // event loop runs between tests. Handling them here keeps old windows out of the next
        // test; the hooks are removed after that.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetStickerWindows(nullptr);
        SetStickerEditor(nullptr);
    }

    // A hidden sticker of 200 x 80 at (30, 40), in edit mode.
    TMySticker &addSticker()
    {
        TMySticker &s = stickers.Add();
        // Inactive, so no window belongs to it. Tests that need one set Active and call
        // ShowSticker.
        s.Active = false;
        s.Text = QStringLiteral("first\r\nsecond");
        // The parts are name, size, colour and style letters, split by |. The last part is empty
        // for a plain font, as in "MS Sans Serif|8|clWindowText|".
        s.Font = QStringLiteral("Arial|12|clRed|b");
        s.BkgColor = RGBColor(255, 255, 200);
        s.BrdColor = RGBColor(0, 0, 128);
        s.DialogWidth = 200;
        s.DialogHeight = 80;
        s.DialogLeft = 30;
        s.DialogTop = 40;
        s.Border = true;
        s.BrdWidth = 2;
        s.AlpValue = 20;
        return s;
    }
    std::unique_ptr<TfrmTavrelStickerDetails> editor(bool newMode)
    {
        auto e = std::make_unique<TfrmTavrelStickerDetails>(stickers, Options().StickersFile);
        // The callbacks read the fixture's fields when they are called, so a test can change
        // nextColour or nextFont while the dialog is open. clNone and an empty nextFont stand for
        // a cancelled chooser. The dialog must not outlive the fixture.
        e->chooseColour = [this](TColor) { return nextColour; };
        e->chooseFont = [this](const TFontSpec &) { return nextFont; };
        e->screenGeometry = [this] { return screen; };
        if (newMode)
            e->setNewMode();
        else
            EXPECT_TRUE(e->setEditMode());
        e->show();
        return e;
    }
    QString saved(const char *key, int section = 0) const
    {
        return IniFile(Options().StickersFile)
            .readString(
                QStringLiteral("Sticker%1").arg(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }

    test::TestData data;
    test::ErrorCapture errors;
    TMyStickers stickers;
    TColor nextColour = clNone;
    std::optional<TFontSpec> nextFont;
    QRect screen {0, 0, 1024, 768};
};

} // namespace

TEST_F(StickerDetails, ANewStickerWithAllDefaultsStoresTheDesignsValuesAndShowsAtOnce)
{
    const auto e = editor(true);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Sticker Details"));
    EXPECT_EQ(e->pcSticker->currentWidget(), e->ts1);
    EXPECT_TRUE(e->rgAnchorItems.at(0)->isChecked());
    EXPECT_EQ(e->FontSample->panel().Caption(), QStringLiteral("MS Sans Serif,8"));
    e->cmdSave->click();

    EXPECT_EQ(e->result(), QDialog::Accepted);
    ASSERT_EQ(stickers.Count(), 1);
    // The dialog also makes the new sticker the current one.
    EXPECT_EQ(CurrentSticker, 0);
    const TMySticker &s = stickers.Items(0);
    EXPECT_EQ(s.Text, QStringLiteral("<new>"));
    EXPECT_EQ(s.Font, QStringLiteral("MS Sans Serif|8|clWindowText|"));
    EXPECT_TRUE(s.Active);
    EXPECT_EQ(s.BkgColor, clInfoBk);
    EXPECT_EQ(s.BrdColor, clBtnShadow);
    EXPECT_TRUE(s.Border);
    EXPECT_TRUE(s.Alpha);
    EXPECT_TRUE(s.Top);
    EXPECT_FALSE(s.Move);
    EXPECT_EQ(s.BrdWidth, 1);
    EXPECT_EQ(s.AlpValue, 10);
    EXPECT_EQ(QRect(s.DialogLeft, s.DialogTop, s.DialogWidth, s.DialogHeight), QRect(0, 0, 150, 50));
    // Saved, and shown without waiting for the next start.
    EXPECT_EQ(saved("StickerText"), QStringLiteral("|TX951|new|TX952|"));
    EXPECT_EQ(saved("StickerBkgColor"), QString::number(qint32(clInfoBk)));
    EXPECT_EQ(saved("StickerBrdColor"), QString::number(qint32(clBtnShadow)));
    // The window is looked up by the sticker's ID, not by its position in the list.
    ASSERT_NE(StickerWindowOf(stickers, stickers.IDOf(0)), nullptr);
    EXPECT_TRUE(StickerWindowOf(stickers, stickers.IDOf(0))->isVisible());
}

TEST_F(StickerDetails, AnchorsPlaceTheStickerOnItsScreen)
{
    const struct {
        // Center halves the free room: (1024 - 150) / 2 = 437 and (768 - 50) / 2 = 359. With 1025
        // x 769 the halves 437.5 and 359.5 are cut to the same place. On the second screen its own
        // left edge is added: 1920 + 1280 - 200 = 3000.
        const char *anchor;
        int item;
        QRect screen;
        QSize size;
        QPoint place;
    } cases[] = {
        {"Custom", 0, {0, 0, 1024, 768}, {150, 50}, {30, 40}},
        {"Center", 1, {0, 0, 1024, 768}, {150, 50}, {437, 359}},
        {"Center, odd room", 1, {0, 0, 1025, 769}, {150, 50}, {437, 359}},
        {"Top and Left", 2, {0, 0, 1920, 1080}, {200, 80}, {0, 0}},
        {"Top and Right", 3, {0, 0, 1920, 1080}, {200, 80}, {1720, 0}},
        {"Bottom and Left", 4, {0, 0, 1920, 1080}, {200, 80}, {0, 1000}},
        {"Bottom and Right", 5, {0, 0, 1920, 1080}, {200, 80}, {1720, 1000}},
        {"Bottom and Right, second screen", 5, {1920, 0, 1280, 1024}, {200, 80}, {3000, 944}},
    };
    addSticker();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.anchor);
        TMySticker &s = stickers.Items(0);
        // The case before has moved the sticker, so each one starts again from the same place.
        s.DialogLeft = 30;
        s.DialogTop = 40;
        CurrentSticker = 0;
        screen = c.screen;
        const auto e = editor(false);
        e->cWidth->setValue(c.size.width());
        e->cHeight->setValue(c.size.height());
        e->rgAnchorItems.at(c.item)->click();
        e->cmdSave->click();
        EXPECT_EQ(QPoint(s.DialogLeft, s.DialogTop), c.place);
        EXPECT_EQ(saved("StickerBoxLeft"), QString::number(c.place.x()));
        EXPECT_EQ(saved("StickerBoxTop"), QString::number(c.place.y()));
    }
}

TEST_F(StickerDetails, EditModeFillsTheControlsAndApplyWritesThemBackIntoAnOpenWindow)
{
    TMySticker &s = addSticker();
    s.Active = true;
    stickers.ShowSticker(0);
    const TfrmBoxSticker *window = StickerWindowOf(stickers, stickers.IDOf(0));
    ASSERT_NE(window, nullptr);
    CurrentSticker = 0;
    const auto e = editor(false);
    // The sticker keeps CRLF while the text field works with LF alone. Saving turns the breaks
    // back, as "one\r\ntwo" shows below.
    EXPECT_EQ(e->txtText->toPlainText(), QStringLiteral("first\nsecond"));
    EXPECT_EQ(e->FontSample->panel().Caption(), QStringLiteral("Arial,12"));
    EXPECT_EQ(e->cTxtFontColor->color(), clRed);
    EXPECT_EQ(e->cBkgColor->color(), RGBColor(255, 255, 200));
    EXPECT_EQ(e->cBrdWidth->value(), 2);
    EXPECT_EQ(e->cAlpValue->value(), 20);
    EXPECT_EQ(e->cWidth->value(), 200);
    EXPECT_TRUE(e->chkActive->isChecked());
    EXPECT_FALSE(e->chkAlpha->isChecked());

    e->txtText->setPlainText(QStringLiteral("one\ntwo"));
    // Two steps up and one down take the size from 12 to 13; colour and style must stay as they
    // were.
    e->cmdThemeTxtFontUp->click();
    e->cmdThemeTxtFontUp->click();
    e->cmdThemeTxtFontDown->click();
    e->chkMove->setChecked(true);
    e->cmdSave->click();

    EXPECT_EQ(s.Text, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(s.Font, QStringLiteral("Arial|13|clRed|b"));
    EXPECT_TRUE(s.Move);
    EXPECT_EQ(QPoint(s.DialogLeft, s.DialogTop), QPoint(30, 40)) << "Custom keeps the place";
    EXPECT_EQ(window->stickerText(), QStringLiteral("one\r\ntwo")) << "the window took it at once";
    EXPECT_TRUE(window->locked());
    EXPECT_EQ(saved("StickerFont"), QStringLiteral("Arial|13|clRed|b"));
}

TEST_F(StickerDetails, SavingAnUnchangedTextKeepsItExactly)
{
    // Ten megabytes in short lines and in one line, and the line breaks Append leaves.
    const QString texts[] = {QStringLiteral("note\r\n").repeated(1600000), QString(10000000, u'x'),
        QStringLiteral("old\r\ntext\rappended\u00A0line\n")};
    TMySticker &s = addSticker();
    CurrentSticker = 0;
    for (const QString &text : texts) {
        s.Text = text;
        const auto e = editor(false);
        e->cmdSave->click();
        // Compares with EXPECT_TRUE because EXPECT_EQ would print millions of characters on a
        // failure; 40 are enough to tell which text it was.
        EXPECT_TRUE(s.Text == text) << s.Text.left(40).toStdString();
    }
}

TEST_F(StickerDetails, ValuesOutsideTheRangesAreBroughtToTheirNearestEnd)
{
    TMySticker &s = addSticker();
    // The ranges are 1 to 256 for the border, 0 to 255 for the alpha value and 10 to 1024 for
    // width and height.
    s.BrdWidth = 0;
    s.AlpValue = 300;
    s.DialogWidth = 5;
    s.DialogHeight = 5000;
    CurrentSticker = 0;
    const auto e = editor(false);
    EXPECT_EQ(e->cBrdWidth->value(), 1);
    EXPECT_EQ(e->cAlpValue->value(), 255);
    EXPECT_EQ(e->cWidth->value(), 10);
    EXPECT_EQ(e->cHeight->value(), 1024);
    e->cBrdWidth->setValue(1000);
    EXPECT_EQ(e->cBrdWidth->value(), 256);
    e->cAlpValue->setValue(-5);
    EXPECT_EQ(e->cAlpValue->value(), 0);
    // Saving stores the corrected values even for controls nobody touched: the width of 5 becomes
    // 10 and the height of 5000 becomes 1024.
    e->cmdSave->click();
    EXPECT_EQ(s.BrdWidth, 256);
    EXPECT_EQ(s.AlpValue, 0);
    EXPECT_EQ(QSize(s.DialogWidth, s.DialogHeight), QSize(10, 1024));
}

TEST_F(StickerDetails, EnterInTheTextAppliesShiftEnterBreaksTheLineEscapeChangesNothing)
{
    TMySticker &s = addSticker();
    CurrentSticker = 0;
    {
        const auto e = editor(false);
        e->txtText->setFocus();
        e->txtText->selectAll();
        QTest::keyClicks(e->txtText, QStringLiteral("a"));
        // Escape has to discard the typed text in both places, the sticker and the file. The key
        // is still missing from the file afterwards, so nothing was written at all.
        QTest::keyClick(e->txtText, Qt::Key_Escape);
        EXPECT_EQ(e->result(), QDialog::Rejected);
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(s.Text, QStringLiteral("first\r\nsecond"));
        EXPECT_EQ(saved("StickerText"), QStringLiteral("<none>"));
    }
    const auto e = editor(false);
    e->txtText->setFocus();
    e->txtText->selectAll();
    QTest::keyClicks(e->txtText, QStringLiteral("a"));
    // Shift+Enter puts in a line break and keeps the dialog open; Enter alone saves. The break is
    // stored as CRLF, written to the file as the marks |TX958||TX959|.
    QTest::keyClick(e->txtText, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(e->txtText, QStringLiteral("b"));
    EXPECT_TRUE(e->isVisible());
    QTest::keyClick(e->txtText, Qt::Key_Return);
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(s.Text, QStringLiteral("a\r\nb"));
    EXPECT_EQ(saved("StickerText"), QStringLiteral("a|TX958||TX959|b"));

    // Enter in another control applies too.
    const auto again = editor(false);
    again->cWidth->setFocus();
    again->cWidth->setValue(320);
    QTest::keyClick(again->cWidth, Qt::Key_Return);
    EXPECT_EQ(again->result(), QDialog::Accepted);
    EXPECT_EQ(s.DialogWidth, 320);
}

TEST_F(StickerDetails, ColoursSwapAndFollowTheChooserAndTheSampleFollowsEveryChange)
{
    const auto e = editor(true);
    const TColor bkg = e->cBkgColor->color(), brd = e->cBrdColor->color();
    // Swapping exchanges background and border, and the sample follows. A second click restores
    // both, so neither colour is lost on the way.
    e->cmdBkColorSwap->click();
    EXPECT_EQ(e->cBkgColor->color(), brd);
    EXPECT_EQ(e->txtTextSample->panel().Color(), brd);
    e->cmdBkColorSwap->click();
    EXPECT_EQ(e->cBkgColor->color(), bkg);
    EXPECT_EQ(e->cBrdColor->color(), brd);

    // A cancelled chooser leaves the colour.
    nextColour = clNone;
    QTest::mouseClick(e->cBkgColor, Qt::LeftButton);
    EXPECT_EQ(e->cBkgColor->color(), bkg);
    nextColour = RGBColor(10, 20, 30);
    QTest::mouseClick(e->cBkgColor, Qt::LeftButton);
    EXPECT_EQ(e->cBkgColor->color(), RGBColor(10, 20, 30));
    // A chosen background goes to the text field as well as to the sample, so both have to be
    // checked.
    EXPECT_EQ(e->txtText->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_EQ(e->txtTextSample->panel().Color(), RGBColor(10, 20, 30));
    nextColour = clRed;
    QTest::mouseClick(e->cTxtFontColor, Qt::LeftButton);
    EXPECT_EQ(e->txtText->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(e->FontSample->panel().Font().color, clRed);
    nextColour = clBlue;
    QTest::mouseClick(e->cBrdColor, Qt::LeftButton);
    EXPECT_EQ(e->txtTextSample->panel().BorderLightColor(), clBlue);

    e->cBrdWidth->setValue(4);
    EXPECT_EQ(e->txtTextSample->panel().BevelWidth(), 4);
    // The border box alone waits for the next change.
    e->chkBorder->setChecked(false);
    EXPECT_EQ(e->txtTextSample->panel().BorderView(), tvMyBorder);
    e->cBrdWidth->setValue(3);
    EXPECT_EQ(e->txtTextSample->panel().BorderView(), tvNoBorder);

    // A cancelled font dialog keeps the font; a chosen one keeps the colour of its panel.
    e->ThemeTxtFont->click();
    EXPECT_EQ(e->FontSample->panel().Caption(), QStringLiteral("MS Sans Serif,8"));
    nextFont = TFontSpec {QStringLiteral("Serif"), 14, clBlack, false, true};
    e->ThemeTxtFont->click();
    EXPECT_EQ(e->FontSample->panel().Caption(), QStringLiteral("Serif,14"));
    EXPECT_EQ(e->cTxtFontColor->color(), clRed);
    e->cmdSave->click();
    // The name, the size and the style come from the chosen font, but the red comes from the
    // colour panel: the black in nextFont is ignored.
    EXPECT_EQ(stickers.Items(0).Font, QStringLiteral("Serif|14|clRed|i"));
    EXPECT_EQ(stickers.Items(0).BkgColor, RGBColor(10, 20, 30));
}

TEST_F(StickerDetails, TheStickerWindowsEditAndNewOpenIt)
{
    InstallStickerEditor();
    TMySticker &s = addSticker();
    s.Active = true;
    stickers.ShowSticker(0);
    TfrmBoxSticker *window = StickerWindowOf(stickers, stickers.IDOf(0));
    ASSERT_NE(window, nullptr);
    QString shownText;
    auto answer = [&](const QString &text) {
        // The menu action opens a modal dialog and returns only when it closes. The zero timer
        // fires inside the dialog's own event loop, finds it as the active modal widget and saves
        // it. So answer must be called before trigger, or the test would wait without end. The
        // text is captured by value, as answer has returned by then.
        QTimer::singleShot(0, [&shownText, text] {
            auto *e = qobject_cast<TfrmTavrelStickerDetails *>(QApplication::activeModalWidget());
            ASSERT_NE(e, nullptr);
            shownText = e->txtText->toPlainText();
            e->txtText->setPlainText(text);
            e->cmdSave->click();
        });
    };
    answer(QStringLiteral("edited"));
    window->mnuEditSticker->trigger();
    EXPECT_EQ(shownText, QStringLiteral("first\nsecond"));
    EXPECT_EQ(s.Text, QStringLiteral("edited"));
    EXPECT_EQ(window->stickerText(), QStringLiteral("edited"));

    answer(QStringLiteral("another"));
    window->mnuNewSticker->trigger();
    // New starts from the default text, not from that of the sticker whose menu was used, and adds
    // a second sticker with its own window.
    EXPECT_EQ(shownText, QStringLiteral("<new>"));
    ASSERT_EQ(stickers.Count(), 2);
    EXPECT_EQ(stickers.Items(1).Text, QStringLiteral("another"));
    EXPECT_NE(StickerWindowOf(stickers, stickers.IDOf(1)), nullptr);
}
