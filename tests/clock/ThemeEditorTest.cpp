/*
 * Drives the theme editor and the format line editor through their own widgets, and checks the
 * theme list and the recolouring of a format line beside them. An editor test puts its values in
 * the shared ThemeValues() before it makes the dialog, because the dialog reads them when it is
 * made. Clicks then change the controls, apply() carries them to ThemeValues(), the theme file and
 * the applyTheme hook, and the test looks at those ends. Hooks such as chooseColour and
 * choosePicture stand in for the system dialogs, and a message box needs its answer set before the
 * step that shows it.
 */
#include "clock/editor/ThemeEditor.h"
#include "clock/ClockRenderer.h"
#include "clock/FormatLine.h"
#include "clock/Theme.h"
#include "clock/ThemeList.h"
#include "clock/editor/FormatLineEditor.h"
#include "controls/ui/ColorSwatch.h"
#include "core/Options.h"
#include "core/ui/MessageBoxes.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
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

// Writes a file of the temporary folder, making its folders first.
void put(const test::TempDir &dir, const QString &name, const QByteArray &bytes)
{
    // The path without its last part is what gets made, so "user/zeta.ztth" makes the folder
    // "user" and leaves the name free for the file.
    QDir(dir.path()).mkpath(QFileInfo(dir.file(name)).path());
    dir.write(name, bytes);
}

} // namespace

// The unit follows from the bytes before rounding: 1048575 is still below a megabyte, so it is
// divided by 1024 and rounds up to "1024 Kb" instead of turning into "1 Mb". Halves go to the even
// neighbour.
TEST(ThemeList, SizeTexts)
{
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0 b"},
        {1023, "1023 b"},
        {1024, "1 Kb"},
        {1536, "2 Kb"}, // 1.5 goes to the even 2
        {2560, "2 Kb"}, // 2.5 goes to the even 2
        {3584, "4 Kb"}, // 3.5 goes to the even 4
        {1048575, "1024 Kb"},
        {1048576, "1 Mb"},
        {3 * 1048576 / 2, "2 Mb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ThemeSizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

// The user's themes and the shipped ones the user has no file of, by name ignoring case.
TEST(ThemeList, UserFolderHidesShippedNamesesakesAndSkipsTheRest)
{
    // The files differ in length so that a row tells which of two files with the same name was
    // taken.
    test::TempDir dir;
    put(dir, QStringLiteral("user/zeta.ztth"), QByteArray(10, 'x'));
    put(dir, QStringLiteral("user/Default.ztth"), QByteArray(2560, 'x'));
    put(dir, QStringLiteral("user/notes.txt"), "not a theme");
    // With the extension removed nothing is left to show as a name, so this file must not appear
    // in the list.
    put(dir, QStringLiteral("user/.ztth"), "no name");
    // A folder whose name ends in the extension matches by name alone and has to be left out as
    // well.
    QDir(dir.path()).mkpath(QStringLiteral("user/folder.ztth"));
    put(dir, QStringLiteral("bin/themes/Default.ztth"), QByteArray(5, 'x'));
    put(dir, QStringLiteral("bin/themes/brass.ztth"), QByteArray(1023, 'x'));
    put(dir, QStringLiteral("share/themes/brass.ztth"), QByteArray(7, 'x'));
    put(dir, QStringLiteral("share/themes/alpha.ztth"), QByteArray(1024, 'x'));

    // The order of the places decides between equal names: bin comes before share, so "brass" is
    // the file of 1023 bytes and not the one of 7. Themes are looked for in the "themes" folder of
    // each place.
    const auto list = ListThemeFiles(dir.file(QStringLiteral("user")), QStringLiteral(".ztth"),
        {dir.file(QStringLiteral("bin")), dir.file(QStringLiteral("share"))});
    QStringList rows;
    // Paths are taken relative to the temporary folder, whose own name differs from run to run.
    for (const TThemeFileEntry &t : list)
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(t.name, ThemeSizeText(t.size),
                        t.shipped ? QStringLiteral("shipped") : QStringLiteral("own"),
                        QDir(dir.path()).relativeFilePath(t.file));
    // Sorting by character code would put "Default" before "alpha", since capitals come first; the
    // expected order holds only when case is ignored.
    EXPECT_EQ(rows,
        QStringList(
            {"alpha 1 Kb shipped share/themes/alpha.ztth", "brass 1023 b shipped bin/themes/brass.ztth",
                "Default 2 Kb own user/Default.ztth", "zeta 10 b own user/zeta.ztth"}));

    // A portable copy: the user's folder is the shipped one; the themes of the names the
    // program ships are its own, the others the user's.
    const auto portable = ListThemeFiles(dir.file(QStringLiteral("bin/themes")), QStringLiteral(".ztth"),
        {dir.file(QStringLiteral("bin")), QString()});
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(portable.size(), 2);
    EXPECT_EQ(portable[0].name, QStringLiteral("brass"));
    EXPECT_TRUE(portable[0].shipped);
    EXPECT_FALSE(portable[1].shipped); // "Default" is not the shipped "default"
}

// A colour code already in the line is replaced, and a line without one gets the code in front and
// the bars around it, so "dd" becomes "|#FFFFFFdd|". The colour with three different bytes shows
// that red is written first and that 0x0C keeps its leading zero.
TEST(FormatLine, Recolouring)
{
    const struct {
        const char *line;
        TColor colour;
        const char *result;
    } cases[] = {
        {"|#FFFFC6hh:nn:ss|", clRed, "|#FF0000hh:nn:ss|"}, {"dd", clWhite, "|#FFFFFFdd|"},
        {"|#C1FFC1, ddd|", clBlue, "|#0000FF, ddd|"},
        {"|#D7D7FF d|", RGBColor(0x12, 0xAB, 0x0C), "|#12AB0C d|"},
        {"mm#12", clBlack, "|#000000mm|"}, // a code cut short by the end of the line
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecolourFormatLine(QString::fromLatin1(c.line), c.colour), QString::fromLatin1(c.result))
            << c.line;
}

TEST(FormatLineEditor, SwatchRecoloursSaveHandsBackCloseDoesNot)
{
    // The hook below captures this by reference, so assigning to it later changes what the next
    // click on the swatch gets.
    TColor answer = clRed;
    {
        TfrmTavrelThemeForm form(QStringLiteral("|#FFFFC6hh:nn:ss|"));
        form.chooseColour = [&](TColor) { return answer; };
        // The constructor takes the swatch's colour from the code in the line, here FFFFC6.
        EXPECT_EQ(form.cEditColor->color(), RGBColor(0xFF, 0xFF, 0xC6));
        form.show();
        QTest::mouseClick(form.cEditColor, Qt::LeftButton);
        EXPECT_EQ(form.cEditLine->text(), QStringLiteral("|#FF0000hh:nn:ss|"));
        answer = clNone; // Cancel leaves the swatch and the line
        QTest::mouseClick(form.cEditColor, Qt::LeftButton);
        EXPECT_EQ(form.cEditLine->text(), QStringLiteral("|#FF0000hh:nn:ss|"));
        EXPECT_EQ(form.cEditColor->color(), clRed);
        // Keys go to the line edit, as they would while the user types; Return there accepts the
        // dialog without a click on the save button.
        form.cEditLine->setFocus();
        QTest::keyClick(form.cEditLine, Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    TfrmTavrelThemeForm form(QStringLiteral("dd"));
    // A line without a colour code shows the window text colour in the swatch.
    EXPECT_EQ(form.cEditColor->color(), clWindowText);
    form.show();
    form.cEditLine->setFocus();
    // The text is changed first, so that Escape has something to throw away.
    form.cEditLine->setText(QStringLiteral("changed"));
    QTest::keyClick(form.cEditLine, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// The modal run: only a changed text that was saved comes back.
TEST(FormatLineEditor, EditFormatLineReturnsTrueOnlyForASavedChange)
{
    // The middle row saves without typing: the dialog is accepted, yet the result is false because
    // the text is the same as before.
    const struct {
        const char *typed; // nullptr: the text stays
        bool save;
        bool changed;
        const char *line;
    } cases[] = {
        {"|#FF0000dd|", true, true, "|#FF0000dd|"},
        {nullptr, true, false, "dd"},
        {"|#FF0000dd|", false, false, "dd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "unchanged");
        QString line = QStringLiteral("dd");
        // Queued before the dialog opens, this runs inside the modal loop that EditFormatLine
        // starts. Capturing by reference is sound because EditFormatLine returns only after the
        // click has closed the dialog, while c and line still exist.
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<TfrmTavrelThemeForm *>(QApplication::activeModalWidget());
            // A failed assertion in here leaves the lambda only, not the test.
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->line(), QStringLiteral("dd"));
            if (c.typed)
                form->cEditLine->setText(QString::fromLatin1(c.typed));
            (c.save ? form->cmdSave : form->cmdClose)->click();
        });
        EXPECT_EQ(EditFormatLine(nullptr, line), c.changed);
        // When the dialog is closed without saving, the caller's line must be just what it was,
        // whatever was typed.
        EXPECT_EQ(line, QString::fromLatin1(c.line));
    }
}

namespace {

// The program's settings in a temporary folder, and its theme values put back afterwards.
struct ThemeEditor : ::testing::Test {
    // Members are constructed before this body runs, so the theme name is set after data has
    // prepared the settings.
    ThemeEditor() { Options().Theme = QStringLiteral("mine"); }
    ~ThemeEditor() override { ThemeValues() = m_saved; }

    // Copied when the fixture is made, before a test body stores its own values; the destructor
    // puts the copy back for the tests that follow.
    TThemeValues m_saved = ThemeValues();
    test::TestData data;
    // Collects the texts of reported errors, so a test can check both that one was told and that
    // none was.
    test::ErrorCapture errors;
};

} // namespace

TEST_F(ThemeEditor, TabsFollowTheClockTypeAndTheImageBackground)
{
    // The defaults are a digital clock and background type 4, a gradient, which is where the first
    // expected pattern comes from.
    ThemeValues() = TThemeValues();
    TTavrelThemeEditor editor;
    editor.show();
    // Gives one character a tab in index order, so "111001" means that the first three and the
    // last are shown.
    const auto visible = [&] {
        QString tabs;
        for (int i = 0; i < editor.pcTheme->count(); ++i)
            tabs += editor.pcTheme->isTabVisible(i) ? QLatin1Char('1') : QLatin1Char('0');
        return tabs;
    };
    EXPECT_EQ(editor.pcTheme->currentIndex(), TTavrelThemeEditor::TabType);
    EXPECT_EQ(visible(), QStringLiteral("111000")); // digital, a gradient
    editor.cmdTypeAnalog->click();
    EXPECT_TRUE(editor.cmdTypeAnalog->isChecked());
    EXPECT_FALSE(editor.cmdTypeDigital->isChecked());
    EXPECT_EQ(visible(), QStringLiteral("111110"));
    editor.ThemeBkType->setCurrentIndex(8); // "Image"
    EXPECT_EQ(visible(), QStringLiteral("111111"));
    // The two conditions are independent: leaving the analog clock hides the fourth and fifth
    // tabs, while the image background keeps the sixth.
    editor.cmdTypeDigital->click();
    EXPECT_EQ(visible(), QStringLiteral("111001"));
    editor.ThemeBkType->setCurrentIndex(0);
    EXPECT_EQ(visible(), QStringLiteral("111000"));
}

// Transparent and Image hide the colours and the sample; Solid Color shows one swatch, which
// the sample takes; the gradients show everything.
TEST_F(ThemeEditor, BackgroundColoursSampleAndEnabling)
{
    // Two clearly different colours, so that the swap further down can be seen in the swatch and
    // in the sample.
    TThemeValues v;
    v.bkgwhite = clRed;
    v.bkgblack = clBlue;
    ThemeValues() = v;
    TTavrelThemeEditor editor;
    editor.show();
    const struct {
        int index;
        bool colours, dark, fit;
        int fill;
    } cases[] = {
        {0, false, false, false, ftDefault},
        {1, true, false, false, ftDefault},
        {2, true, true, false, ftTavrelGradient},
        {5, true, true, false, ftTavrelGradient},
        {8, false, false, true, ftDefault},
    };
    // The digital page is not the current one, so isVisible() would be false for everything on it.
    // isVisibleTo(page) asks whether a widget would show if its page did.
    const QWidget *digital = editor.pcTheme->widget(TTavrelThemeEditor::TabDigital);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        editor.ThemeBkType->setCurrentIndex(c.index);
        EXPECT_EQ(editor.grpBkColors->isVisibleTo(digital), c.colours);
        EXPECT_EQ(editor.pnThemeBkSample->isVisibleTo(digital), c.colours);
        EXPECT_EQ(editor.lblThemeBkSample->isVisibleTo(digital), c.colours);
        EXPECT_EQ(editor.ThemeBkShadowColor->isVisibleTo(digital), c.dark);
        EXPECT_EQ(editor.cmdThemeBkColorSwap->isVisibleTo(digital), c.dark);
        EXPECT_EQ(!editor.cmdBitmapFit->isHidden(), c.fit);
        // A solid colour uses the plain fill with the panel's own colour; only the gradient rows
        // switch the sample to the gradient fill.
        EXPECT_EQ(editor.pnThemeBkSample->panel().FillType(), c.fill);
    }
    editor.ThemeBkType->setCurrentIndex(1);
    EXPECT_EQ(editor.pnThemeBkSample->panel().Color(), clRed);

    // A gradient is chosen and its page brought to the front, because the swap button is hidden
    // for the other kinds of background and the click should reach a button on show.
    editor.ThemeBkType->setCurrentIndex(2);
    editor.pcTheme->setCurrentIndex(TTavrelThemeEditor::TabDigital);
    QTest::mouseClick(editor.cmdThemeBkColorSwap, Qt::LeftButton);
    EXPECT_EQ(editor.ThemeBkLightColor->color(), clBlue);
    EXPECT_EQ(editor.pnThemeBkSample->panel().FillLightColor(), clBlue);

    EXPECT_FALSE(editor.ThemeBrdRoundX->isEnabled());
    EXPECT_TRUE(editor.cmdMakeCircle->isHidden());
    editor.ThemeBrdRound->setChecked(true);
    EXPECT_TRUE(editor.ThemeBrdRoundX->isEnabled());
    EXPECT_EQ(editor.pnThemeBkSample->panel().BorderType(), ttRoundBorder);
    // Width and height differ so that mixing up the two radii would be noticed: the button copies
    // 120 to the X radius and 80 to the Y radius.
    editor.cCanvasWidth->setValue(120);
    editor.cCanvasHeight->setValue(80);
    QTest::mouseClick(editor.cmdMakeCircle, Qt::LeftButton);
    EXPECT_EQ(editor.ThemeBrdRoundX->value(), 120);
    EXPECT_EQ(editor.ThemeBrdRoundY->value(), 80);

    EXPECT_FALSE(editor.ThemeTxtOutlineColor->isEnabled());
    editor.ThemeTxtOutline->setChecked(true);
    EXPECT_TRUE(editor.ThemeTxtOutlineColor->isEnabled());
    EXPECT_TRUE(editor.ThemeTxtOutlineWidth->isEnabled());
    editor.cAClockShowNumbers->setChecked(false);
    EXPECT_FALSE(editor.cAClockOnly4Numbers->isEnabled());
    EXPECT_FALSE(editor.cAClockNumberType->isEnabled());
}

TEST_F(ThemeEditor, ApplyWithTheAnalogClockSavesClocktypeZeroAndTheClockShowsTheDial)
{
    ThemeValues() = TThemeValues();
    TTavrelGrfxClock clock;
    // Without its timer the clock paints only when the test calls paintAt.
    clock.timer().stop();
    // Applied once with the digital defaults, so the dial seen later must come from the editor's
    // Apply.
    ApplyTheme(clock);
    int applied = 0;
    TTavrelThemeEditor editor;
    // The editor knows no clock; it calls this hook after taking over the values, and the hook
    // brings them to the clock.
    editor.applyTheme = [&] {
        ++applied;
        ApplyTheme(clock);
    };
    editor.show();
    editor.cmdTypeAnalog->click();
    editor.cCanvasWidth->setValue(150);
    editor.cCanvasHeight->setValue(140);
    QTest::mouseClick(editor.cmdApply, Qt::LeftButton);

    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(editor.isVisible()); // Apply keeps the window open
    const QString file = ThemeFileName(QStringLiteral("mine"));
    // Shows that the save went to the temporary folder and not to the themes of whoever runs the
    // tests.
    EXPECT_TRUE(file.startsWith(data.dir().path()));
    const QByteArray text = ExpandThemeFile(file);
    // The carriage returns on both sides pin the whole line, so "canvaswidth=150" could not be
    // matched by a longer number or a longer key.
    EXPECT_TRUE(text.contains("\rclocktype=0\r")) << text.toStdString();
    EXPECT_TRUE(text.contains("\rcanvaswidth=150\r"));
    EXPECT_FALSE(ThemeValues().clocktype);

    // Applying values leaves the old face in place until the next paint, so the paint has to come
    // before the checks of the face.
    clock.paintAt(QDateTime(QDate(2024, 5, 1), QTime(10, 10, 30)));
    EXPECT_EQ(clock.Appearance(), TClockAppearance::Analog);
    EXPECT_EQ(clock.face().size(), QSize(150, 140));

    // Enter applies as well; a later change not applied is dropped by Close.
    editor.pcTheme->setCurrentIndex(TTavrelThemeEditor::TabAnalog);
    editor.cCanvasWidth->setFocus();
    editor.cCanvasWidth->setValue(160);
    QTest::keyClick(editor.cCanvasWidth, Qt::Key_Return);
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(ThemeValues().canvaswidth, 160);
    // Changed after the last Apply, so 170 may appear neither in ThemeValues() nor in the file
    // once the dialog is closed.
    editor.cCanvasWidth->setValue(170);
    QTest::mouseClick(editor.cmdClose, Qt::LeftButton);
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(ThemeValues().canvaswidth, 160);
    TThemeValues saved;
    EXPECT_EQ(LoadThemeFile(file, saved), QString());
    EXPECT_EQ(saved.canvaswidth, 160);
}

TEST_F(ThemeEditor, CanvasStaysWithinItsRangeFitTakesThePictureSize)
{
    ThemeValues() = TThemeValues();
    TTavrelThemeEditor editor;
    // Values below the smallest canvas are raised to 15 by the spin box itself, so the editor
    // never holds a smaller one.
    for (int v : {-5, 0, 14}) {
        editor.cCanvasWidth->setValue(v);
        EXPECT_EQ(editor.cCanvasWidth->value(), 15) << v;
    }
    editor.cCanvasWidth->setValue(100000);
    EXPECT_EQ(editor.cCanvasWidth->value(), 4096);

    QTest::mouseClick(editor.cmdBitmapFit, Qt::LeftButton); // no picture: nothing
    EXPECT_EQ(editor.cCanvasWidth->value(), 4096);
    // Ten pixels is less than the smallest canvas width, so fitting must give 15 x 300. The image
    // has an alpha channel to show that loading converts it to RGB32.
    QImage small(10, 300, QImage::Format_ARGB32);
    small.fill(Qt::green);
    const QString file = data.dir().file(QStringLiteral("small.png"));
    ASSERT_TRUE(small.save(file));
    editor.choosePicture = [&] { return file; };
    QTest::mouseClick(editor.cmdLoad, Qt::LeftButton);
    ASSERT_EQ(editor.picture().size(), QSize(10, 300));
    EXPECT_EQ(editor.picture().format(), QImage::Format_RGB32);
    // The Fit button is shown for the image background only, so that is chosen before the click.
    editor.ThemeBkType->setCurrentIndex(8);
    QTest::mouseClick(editor.cmdBitmapFit, Qt::LeftButton);
    EXPECT_EQ(editor.cCanvasWidth->value(), 15);
    EXPECT_EQ(editor.cCanvasHeight->value(), 300);
}

TEST_F(ThemeEditor, PictureIsPastedFromAnyFormatRefusedWhenUnreadableAndDeleted)
{
    ThemeValues() = TThemeValues();
    TTavrelThemeEditor editor;
    QImage jpeg(40, 30, QImage::Format_RGB32);
    jpeg.fill(Qt::blue);
    const QString good = data.dir().file(QStringLiteral("p.jpg"));
    ASSERT_TRUE(jpeg.save(good, "JPG"));
    data.dir().write(QStringLiteral("bad.png"), "not a picture");
    QString chosen = good;
    editor.choosePicture = [&] { return chosen; };
    QTest::mouseClick(editor.cmdLoad, Qt::LeftButton);
    EXPECT_EQ(editor.picture().size(), QSize(40, 30));

    chosen = data.dir().file(QStringLiteral("bad.png"));
    // The message is shown and answered within the click, so the answer has to be ready
    // beforehand.
    TMessageBox::setNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(editor.cmdLoad, Qt::LeftButton);
    EXPECT_TRUE(TMessageBox::lastAnsweredText().startsWith(chosen));
    // A refused file leaves the picture loaded before it; the same holds for the missing file
    // below, which brings no message and so needs no answer.
    EXPECT_EQ(editor.picture().size(), QSize(40, 30));

    chosen = data.dir().file(QStringLiteral("nothere.png")); // a missing file: nothing at all
    QTest::mouseClick(editor.cmdLoad, Qt::LeftButton);
    EXPECT_EQ(editor.picture().size(), QSize(40, 30));

    editor.apply();
    EXPECT_EQ(ThemeValues().Picture.size(), QSize(40, 30));
    QTest::mouseClick(editor.cmdClear, Qt::LeftButton);
    EXPECT_TRUE(editor.picture().isNull());
    // The empty picture must replace the 40 x 30 one that the first apply stored.
    editor.apply();
    EXPECT_TRUE(ThemeValues().Picture.isNull());
}

TEST_F(ThemeEditor, ValuesRoundTripThroughTheControlsAndFontButtons)
{
    // The values include a negative offset and numbers well away from the defaults, so a control
    // with too narrow a range would clip one and the comparison after StoreControls would fail.
    TThemeValues v;
    v.bkgtype = 6;
    v.brdtype = 7;
    v.txtshadowX = -3;
    v.AClockSecLength = 200;
    v.AClockMinTail = true;
    v.AClockHrsFillColor = clLime;
    v.PictureMode = 2;
    v.txtfnt = QStringLiteral("DejaVu Sans|2|clRed|i");
    ThemeValues() = v;
    TTavrelThemeEditor editor;
    editor.StoreControls();
    EXPECT_TRUE(editor.values() == v);
    // These controls are found by object name, which is "c" followed by the name of the value they
    // edit.
    EXPECT_EQ(editor.findChild<QSpinBox *>(QStringLiteral("cAClockSecLength"))->value(), 200);
    EXPECT_TRUE(editor.findChild<QCheckBox *>(QStringLiteral("cAClockMinTail"))->isChecked());
    EXPECT_EQ(editor.findChild<TColorSwatch *>(QStringLiteral("cAClockHrsFillColor"))->color(), clLime);
    EXPECT_EQ(editor.ThemeTxtFontColor->color(), clRed);
    EXPECT_EQ(editor.ThemeTxtFontSample->panel().Caption(), QStringLiteral("DejaVu Sans, 2"));

    // No limit either way; the sample shows the size without its sign.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(editor.cmdThemeTxtFontDown, Qt::LeftButton);
    // Four steps of one lead from 2 through 1, 0 and -1 to -2.
    EXPECT_EQ(editor.sampleFont().size, -2);
    EXPECT_EQ(editor.ThemeTxtFontSample->panel().Caption(), QStringLiteral("DejaVu Sans, 2"));

    editor.chooseColour = [](TColor) { return clBlue; };
    QTest::mouseClick(editor.ThemeTxtFontColor, Qt::LeftButton);
    // Starts from the font it is given and changes name and size alone, which is why the italic
    // style and the blue chosen just before are still in the final text.
    editor.chooseFont = [](const TFontSpec &start) {
        TFontSpec f = start;
        f.name = QStringLiteral("Serif");
        f.size = 12;
        return std::optional<TFontSpec>(f);
    };
    QTest::mouseClick(editor.ThemeTxtFont, Qt::LeftButton);
    editor.StoreControls();
    EXPECT_EQ(editor.values().txtfnt, QStringLiteral("Serif|12|clBlue|i"));
}

TEST_F(ThemeEditor, ApplyThatCannotSaveTellsAndStillApplies)
{
    // A plain file named "themes" blocks the folder the save needs, so the save has to fail.
    data.dir().write(QStringLiteral("themes"), "a file where the folder belongs");
    ThemeValues() = TThemeValues();
    TTavrelThemeEditor editor;
    int applied = 0;
    editor.applyTheme = [&] { ++applied; };
    editor.cmdTypeAnalog->click();
    EXPECT_FALSE(editor.apply());
    // The clock is brought up to date although nothing could be written; the user keeps the new
    // look for this run and is told about the file.
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(ThemeValues().clocktype);
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_TRUE(errors.texts[0].contains(QLatin1String("mine.ztth"))) << errors.texts[0].toStdString();
}

// Apply tells what the save had to change: a picture too large for a theme was scaled down
// (the editor shows the smaller one), or a shipped theme was saved as a copy (the title shows
// its name); the program's own file stays as it was.
TEST_F(ThemeEditor, ApplyTellsWhatTheSaveChanged)
{
    ThemeValues() = TThemeValues();
    // At three bytes a pixel, written as two hex digits each, this picture takes 18 million
    // characters, more than the 8 MB a theme text may have.
    QImage large(2000, 1500, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    const QString file = data.dir().file(QStringLiteral("large.png"));
    ASSERT_TRUE(large.save(file));
    TTavrelThemeEditor editor;
    // Points the search for shipped themes at the temporary folder, so that themes installed on
    // the machine play no part.
    editor.shippedPlaces = {data.dir().file(QStringLiteral("bin")), QString()};
    ASSERT_TRUE(editor.loadPicture(file));
    TMessageBox::setNextAnswer(QMessageBox::Ok);
    ASSERT_TRUE(editor.apply());
    EXPECT_TRUE(TMessageBox::lastAnsweredText().contains(QLatin1String("scaled down from 2000 x 1500")))
        << qPrintable(TMessageBox::lastAnsweredText());
    EXPECT_LT(editor.picture().width(), 2000);
    // The editor, ThemeValues() and the file must end with the same picture; otherwise the next
    // Apply would scale the large one again.
    EXPECT_EQ(editor.picture().size(), ThemeValues().Picture.size());
    TThemeValues saved;
    EXPECT_EQ(LoadThemeFile(ThemeFileName(QStringLiteral("mine")), saved), QString());
    EXPECT_EQ(saved.Picture.size(), editor.picture().size());

    // A portable copy keeps its themes beside the shipped ones.
    Options().FolderThemes = data.dir().file(QStringLiteral("bin/themes"));
    put(data.dir(), QStringLiteral("bin/themes/default.ztth"), QByteArray());
    ASSERT_TRUE(SaveThemeFile(data.dir().file(QStringLiteral("bin/themes/default.ztth")), TThemeValues()));
    // Read before the second apply, to compare the shipped file byte for byte afterwards.
    const QByteArray shipped = data.dir().read(QStringLiteral("bin/themes/default.ztth"));
    // Changed while the editor is open: apply() takes the theme's name from the settings at the
    // time of the save.
    Options().Theme = QStringLiteral("default");
    TMessageBox::setNextAnswer(QMessageBox::Ok);
    ASSERT_TRUE(editor.apply());
    EXPECT_TRUE(TMessageBox::lastAnsweredText().contains(QLatin1String("\"default (copy)\"")))
        << qPrintable(TMessageBox::lastAnsweredText());
    EXPECT_TRUE(editor.windowTitle().endsWith(QLatin1String(" : default (copy)")));
    EXPECT_EQ(data.dir().read(QStringLiteral("bin/themes/default.ztth")), shipped);
    EXPECT_TRUE(QFileInfo::exists(data.dir().file(QStringLiteral("bin/themes/default (copy).ztth"))));
    // Scaling and copying are told as notes in a message box; neither counts as an error.
    EXPECT_TRUE(errors.texts.isEmpty());
}
