/*
 * Drives real sticker windows through their menu actions and through synthetic mouse events, then
 * checks three places against each other: the window, its record in the collection and the ini
 * file on disk. A test usually starts from show(), which adds a record and has the collection open
 * a window for it. Commands run on that window change the record, and most of them save at once,
 * so the file can be read back straight after a trigger. No event loop runs here, so closed
 * windows are destroyed only when runDeferredDeletes() is called. The StickerEdges cases need no
 * window and check the hit test and cursor functions as plain arithmetic.
 */
#include "organiser/ui/StickerWindow.h"
#include "controls/ui/PanelWidget.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "core/TextLimits.h"
#include "organiser/Stickers.h"
#include "support/App.h"
#include "support/Fakes.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>
#include <limits>

using namespace zt;

namespace {

// Qt destroys an object passed to deleteLater() when its DeferredDelete event is delivered,
// normally by the event loop. The tests have no loop, so the pending events are delivered here;
// the null receiver means those of all objects.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The event is delivered synchronously, so it can live on the stack. button is the one that
// changed and buttons are those held afterwards: a move passes NoButton with LeftButton held, a
// release LeftButton with none held.
void sendMouse(QWidget *to, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

// Presses the left button on a widget of the window, moves by delta with the button held and
// lets go there.
void drag(QWidget *on, QPoint local, QPoint delta)
{
    // The desktop position is taken once, before the press. The window may move under the pointer
    // during the drag, so mapping again for each event would add that movement to the distance.
    const QPoint global = on->mapToGlobal(local);
    sendMouse(on, QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
    sendMouse(on, QEvent::MouseMove, local + delta / 2, global + delta / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(on, QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, Qt::LeftButton);
    sendMouse(on, QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton, Qt::NoButton);
}

// Gives each test its own collection, with the window functions installed for the length of the
// test. Members are destroyed in reverse order, so the collection goes before the notifier and the
// test data.
class StickerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::app();
        InstallStickerWindows();
        // Off by default so that window positions are not pulled into the desktop; the test of
        // that rule switches it on itself.
        Options().MoveInBounds = false;
    }
    // The order matters. Clearing the collection disposes of the windows while the window
    // functions are still installed, and the deferred deletes then destroy them. The editor has to
    // be reset too, because a test may install one that captures its own local variables by
    // reference.
    void TearDown() override
    {
        stickers.Clear();
        runDeferredDeletes();
        SetStickerWindows(nullptr);
        SetStickerEditor(nullptr);
    }

    // A shown sticker of 120 x 60 pixels at (30, 40).
    TfrmBoxSticker *show(const QString &text = QStringLiteral("note"))
    {
        // Active is not set, so this relies on Add() giving an active record; an inactive one
        // would get no window. Alpha, Top and Move also keep the values from Add(), and the tests
        // below expect all three to start off.
        TMySticker &s = stickers.Add();
        s.Text = text;
        s.Font = QStringLiteral("Arial|10|clBlack|");
        s.BkgColor = clInfoBk;
        s.BrdColor = RGBColor(200, 100, 0);
        s.DialogWidth = 120;
        s.DialogHeight = 60;
        s.DialogLeft = 30;
        s.DialogTop = 40;
        s.Border = true;
        s.BrdWidth = 2;
        s.AlpValue = 10;
        stickers.ShowSticker(stickers.Count() - 1);
        return windowOf(stickers.Count() - 1);
    }
    // Goes from position to ID and from ID to window. Positions shift when an earlier record is
    // removed, so a window is looked up by the ID of its record. Gives null when the record has no
    // window.
    TfrmBoxSticker *windowOf(int position) const
    {
        return StickerWindowOf(stickers, stickers.IDOf(position));
    }
    // A new reader for each call, so that a check made after a command does not use values read
    // before it.
    IniFile file() const { return IniFile(Options().StickersFile); }
    QString saved(const char *section, const char *key) const
    {
        // The fallback text tells a key that is absent from one that was saved with some value.
        return file().readString(
            QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }

    test::TestData data;
    test::FakeNotifier notifier;
    TMyStickers stickers;
};

} // namespace

TEST_F(StickerWindow, ShowStickerCreatesTheWindowForActiveStickersAndDisposesOfItOtherwise)
{
    TfrmBoxSticker *w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->size(), QSize(120, 60));
    EXPECT_EQ(w->pos(), QPoint(30, 40));
    EXPECT_EQ(w->cText->text(), QStringLiteral("note"));

    // Showing again keeps the window.
    stickers.ShowSticker(0);
    EXPECT_EQ(windowOf(0), w);

    // Becomes null when the window is really destroyed, which a raw pointer could not show.
    const QPointer<TfrmBoxSticker> gone(w);
    stickers.Items(0).Active = false;
    stickers.ShowSticker(0);
    // The collection lets go of the window at once, but the object lives until the deferred
    // deletes run. That is why w may still be asked for its visibility here, and not after the
    // next call.
    EXPECT_EQ(windowOf(0), nullptr);
    EXPECT_FALSE(w->isVisible());
    runDeferredDeletes();
    EXPECT_TRUE(gone.isNull());

    // Removing a record disposes of its window.
    const QPointer<TfrmBoxSticker> removed(show());
    // The first record is inactive but still holds position 0, so the new one is at position 1.
    stickers.Remove(1);
    runDeferredDeletes();
    EXPECT_TRUE(removed.isNull());
}

TEST_F(StickerWindow, ApplyPushesEverySetting)
{
    // The text mixes both kinds of line break. The label shows each as a single newline, while
    // stickerText() must return the characters unchanged, since the copy command and the record
    // depend on them.
    TfrmBoxSticker *w = show(QStringLiteral("first\r\nsecond\rthird"));
    const TPanelLook &look = w->pMain->panel().look();
    EXPECT_EQ(look.Color, clInfoBk);
    EXPECT_EQ(look.BorderLightColor, RGBColor(200, 100, 0));
    EXPECT_EQ(look.BorderView, tvMyBorder);
    EXPECT_EQ(look.BevelWidth, 2);
    EXPECT_EQ(look.BorderXRound, 4);
    EXPECT_EQ(look.BorderBevel, pbvLowered);
    EXPECT_EQ(w->cText->text(), QStringLiteral("first\nsecond\nthird"));
    EXPECT_EQ(w->stickerText(), QStringLiteral("first\r\nsecond\rthird"));
    EXPECT_TRUE(w->cText->wordWrap());
    EXPECT_EQ(w->minimumSize(), QSize(4, 4));
    // AlpValue is already 10, but it has no effect until Alpha is on.
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->locked());
    EXPECT_EQ(w->mnuLocked->text(), QStringLiteral("Prohibit To Move"));
    EXPECT_EQ(w->mnuEditSticker->text(), QStringLiteral("Edit"));

    TMySticker &s = stickers.Items(0);
    // Move set to true means the sticker may not be moved: it turns on locked() and checks
    // mnuLocked.
    s.Alpha = s.Top = s.Move = true;
    s.Border = false;
    s.AlpValue = 10;
    stickers.ShowSticker(0);
    // An AlpValue of 10 gives an opacity of 230 out of 255, about 0.902. The tolerance leaves room
    // for rounding in the window system.
    EXPECT_NEAR(w->windowOpacity(), 230 / 255.0, 0.01);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Changing the flags of a shown widget makes Qt hide it, so the window has to be shown again
    // after the stay-on-top flag is applied.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->locked());
    EXPECT_EQ(w->pMain->panel().BorderView(), tvNoBorder);
    EXPECT_TRUE(w->mnuTransparent->isChecked());
    EXPECT_TRUE(w->mnuStayOnTop->isChecked());
    EXPECT_TRUE(w->mnuLocked->isChecked());
    EXPECT_FALSE(w->mnuBorder->isChecked());
}

TEST_F(StickerWindow, TextLargerThanTheStickerShowsAMarkInItsCorner)
{
    TfrmBoxSticker *w = show();
    // Dark pixels in the label's bottom-right corner, where the mark goes.
    const auto cornerInk = [w] {
        // Renders the label into an image, so the check sees what is painted and not only what
        // textCut() claims.
        const QImage image = w->cText->grab().toImage();
        int dark = 0;
        // The area is 12 pixels wide and 8 high, 96 in all. The caller asks for more than 5 dark
        // ones, so a few stray pixels do not count as a mark.
        for (int y = image.height() - 8; y < image.height(); ++y)
            for (int x = image.width() - 12; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    const struct {
        const char *name;
        QString text;
        bool cut;
    } cases[] = {
        {"fits", QStringLiteral("note"), false},
        {"lines appended below the edge", QStringLiteral("note\r\n").repeated(12), true},
        {"one word wider than the sticker", QStringLiteral("x").repeated(80), true},
    };
    for (const auto &c : cases) {
        stickers.Items(0).Text = c.text;
        // Applies the changed record to the window that is already open, so w stays valid through
        // the loop.
        stickers.ApplySticker(0);
        EXPECT_EQ(w->textCut(), c.cut) << c.name;
        EXPECT_EQ(cornerInk() > 5, c.cut) << c.name;
    }
}

TEST_F(StickerWindow, TheDefaultFaceShowsAtTheDesktopsSize)
{
    TfrmBoxSticker *w = show();
    EXPECT_EQ(w->cText->font().pointSize(), 10) << "a chosen font keeps its size";
    // The same face and size that a sticker file without a font entry gives. Unlike the Arial
    // above, it is enlarged to at least the application's own font size.
    stickers.Items(0).Font = QStringLiteral("MS Sans Serif|8|clWindowText|");
    stickers.ApplySticker(0);
    EXPECT_GT(w->cText->font().pointSizeF(), 8);
    EXPECT_GE(w->cText->font().pointSizeF(), QApplication::font().pointSizeF());
}

TEST_F(StickerWindow, TheWindowFollowsItsRecordWhenOthersAreRemoved)
{
    show(QStringLiteral("one"));
    show(QStringLiteral("two"));
    TfrmBoxSticker *third = show(QStringLiteral("three"));
    stickers.Remove(0);
    // The window of the third record must report its new position, 1 and no longer 2, because its
    // commands use the position to find the record. A stale value would hide the wrong sticker or
    // point past the end.
    EXPECT_EQ(third->position(), 1);
    third->mnuHide->trigger();
    EXPECT_FALSE(stickers.Items(1).Active);
    EXPECT_TRUE(stickers.Items(0).Active);
}

TEST_F(StickerWindow, ClipboardCommands)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    TfrmBoxSticker *w = show(QStringLiteral("old\r\ntext"));
    w->mnuCopy->trigger();
    // The copy has the original line break, not the single newline that the label shows.
    EXPECT_EQ(clipboard->text(), QStringLiteral("old\r\ntext"));

    // Text after an embedded null character is dropped, so only "more" may reach the sticker.
    clipboard->setText(QStringLiteral("more") + QChar(0) + QStringLiteral("hidden"));
    EXPECT_EQ(ClipboardText(), QStringLiteral("more"));
    w->mnuAppend->trigger();
    // Appending joins the two parts with a lone carriage return. In the file a carriage return
    // becomes |TX958| and a line feed |TX959|, so the old break gives both marks and the new one
    // only the first.
    EXPECT_EQ(stickers.Items(0).Text, QStringLiteral("old\r\ntext\rmore"));
    EXPECT_EQ(w->stickerText(), stickers.Items(0).Text);
    EXPECT_EQ(saved("Sticker0", "StickerText"), QStringLiteral("old|TX958||TX959|text|TX958|more"));

    clipboard->setText(QStringLiteral("pasted"));
    w->mnuPaste->trigger();
    EXPECT_EQ(stickers.Items(0).Text, QStringLiteral("pasted"));
    EXPECT_EQ(saved("Sticker0", "StickerText"), QStringLiteral("pasted"));

    clipboard->clear();
    w->mnuAppend->trigger();
    // With nothing on the clipboard the separator is still added.
    EXPECT_EQ(stickers.Items(0).Text, QStringLiteral("pasted\r"));
}

TEST_F(StickerWindow, AMegabyteTextShowsADisplaySizedPartAndIsCopiedWhole)
{
    // One line of 2,000,000 characters, a break of 2 and 200,000 lines of 6 characters, together
    // 3,200,002. This covers both a very long line and very many lines.
    const QString text
        = QString(2000000, u'x') + QStringLiteral("\r\n") + QStringLiteral("line\r\n").repeated(200000);
    TfrmBoxSticker *w = show(text);
    // Only the label's text is shortened. The window and the record keep the whole text, and the
    // copy and append commands below work on that.
    EXPECT_LE(w->cText->text().size(), kShownTextMaxLength + 2);
    EXPECT_LE(w->cText->text().count(QLatin1Char('\n')), kShownTextMaxLines);
    EXPECT_EQ(w->stickerText(), text);
    EXPECT_EQ(stickers.Items(0).Text, text);

    QClipboard *clipboard = QGuiApplication::clipboard();
    w->mnuCopy->trigger();
    EXPECT_EQ(clipboard->text(), text);
    clipboard->setText(QStringLiteral("tail"));
    w->mnuAppend->trigger();
    EXPECT_EQ(stickers.Items(0).Text, text + QStringLiteral("\rtail"));
    EXPECT_LE(w->cText->text().size(), kShownTextMaxLength + 2);

    // The text is laid out as far as the window shows it, never for the window's size.
    TfrmBoxSticker *small = show(QStringLiteral("a"));
    // Equal hints for a huge text and a single letter show that the label's wishes do not depend
    // on its text, so a long note cannot push the window's layout to a larger size.
    EXPECT_EQ(w->cText->sizeHint(), small->cText->sizeHint());
    EXPECT_EQ(w->cText->minimumSizeHint(), small->cText->minimumSizeHint());
    EXPECT_TRUE(w->textCut());
    EXPECT_FALSE(small->textCut());
}

TEST_F(StickerWindow, HideStoresThePlaceAndSaves)
{
    TfrmBoxSticker *w = show();
    w->move(70, 80);
    w->resize(150, 90);
    // Hiding has to read the geometry from the window before disposing of it; afterwards the
    // record is the only place that knows where the sticker was.
    w->mnuHide->trigger();
    const TMySticker &s = stickers.Items(0);
    EXPECT_FALSE(s.Active);
    EXPECT_EQ(windowOf(0), nullptr);
    EXPECT_EQ(QRect(s.DialogLeft, s.DialogTop, s.DialogWidth, s.DialogHeight), QRect(70, 80, 150, 90));
    EXPECT_EQ(saved("Sticker0", "StickerActive"), QStringLiteral("0"));
    EXPECT_EQ(saved("Sticker0", "StickerBoxLeft"), QStringLiteral("70"));
}

TEST_F(StickerWindow, DeleteFromTheWindowDropsTheSectionAtOnce)
{
    TfrmBoxSticker *first = show(QStringLiteral("one"));
    show(QStringLiteral("two"));
    show(QStringLiteral("three"));
    first->mnuDelete->trigger();
    // The record stays in the list, marked as deleted, so the other stickers keep their positions
    // and section numbers. The saved count includes it as well, which is why it is 3 although only
    // two sections remain.
    EXPECT_EQ(stickers.Count(), 3);
    EXPECT_TRUE(stickers.Items(0).Deleted);
    EXPECT_EQ(windowOf(0), nullptr);
    EXPECT_EQ(saved("Config", "count"), QStringLiteral("3"));
    EXPECT_FALSE(file().sectionExists(QStringLiteral("Sticker0")));

    TMyStickers restarted;
    restarted.LoadFromFile(Options().StickersFile);
    // Loading skips the absent section and closes the gap: the old position 1 becomes position 0.
    ASSERT_EQ(restarted.Count(), 2);
    EXPECT_EQ(restarted.Items(0).Text, QStringLiteral("two"));
}

TEST_F(StickerWindow, TogglesCopyTheirCheckMarkAndSave)
{
    TfrmBoxSticker *w = show();
    // Pairs each menu item with the record field it switches, as a pointer to member, and with the
    // key that field is saved under.
    const struct {
        QAction *item;
        bool TMySticker::*field;
        const char *key;
    } cases[] = {{w->mnuBorder, &TMySticker::Border, "StickerBorder"},
        {w->mnuStayOnTop, &TMySticker::Top, "StickerTop"}, {w->mnuLocked, &TMySticker::Move, "StickerMove"},
        {w->mnuTransparent, &TMySticker::Alpha, "StickerAlpha"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Read before the trigger because the starting values differ: show() turns Border on,
        // while the other three start off.
        const bool before = stickers.Items(0).*c.field;
        c.item->trigger();
        EXPECT_EQ(stickers.Items(0).*c.field, !before);
        EXPECT_EQ(c.item->isChecked(), !before);
        EXPECT_EQ(saved("Sticker0", c.key), !before ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Move and Top were off and have been switched once, so the window itself must now be locked
    // and on top.
    EXPECT_TRUE(w->locked());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(StickerWindow, EditAndNewOpenTheEditorAtThisSticker)
{
    show(QStringLiteral("zero"));
    TfrmBoxSticker *w = show(QStringLiteral("one"));
    QList<bool> modes;
    int current = -1;
    SetStickerEditor([&](TMyStickers &, bool newMode) {
        modes << newMode;
        current = CurrentSticker;
        stickers.Items(CurrentSticker).Text = QStringLiteral("edited");
    });
    w->mnuNewSticker->trigger();
    w->mnuEditSticker->trigger();
    const QPoint at(5, 5);
    // A double click on the text opens the editor in edit mode, which gives the second false in
    // the list below.
    sendMouse(
        w->cText, QEvent::MouseButtonDblClick, at, w->cText->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(modes, (QList<bool> {true, false, false}));
    EXPECT_EQ(current, 1);
    // The window shows the sticker again when the editor closes.
    EXPECT_EQ(w->cText->text(), QStringLiteral("edited"));
}

TEST_F(StickerWindow, AFailedSaveIsReported)
{
    // An ordinary file takes the place of the folder, so the path below it cannot be created or
    // opened.
    data.dir().write(QStringLiteral("plain"), "not a folder");
    Options().StickersFile = data.dir().file(QStringLiteral("plain/stickers.ini"));
    Options().SysHint = true;
    show()->mnuLocked->trigger();
    // Exactly one report is expected, so showing the sticker must not try to save; only the toggle
    // does.
    ASSERT_EQ(notifier.titles, QStringList {QStringLiteral("Zentick - Error")});
    EXPECT_EQ(notifier.texts.value(0), QStringLiteral("Unable to write to %1").arg(Options().StickersFile));
    // A failed save does not undo the change in memory.
    EXPECT_TRUE(stickers.Items(0).Move);
}

TEST(StickerEdges, PressesNearTheBottomAndRightEdgesResize)
{
    // A window of 100 x 50.
    const struct {
        // In edges the first flag is the bottom and the second the right. The bottom band is 4
        // pixels to either side of the height, y 46 to 54, and applies only for x below 95. The
        // right band is x 96 to 104, for y below 45. The resize cursor starts one pixel later than
        // the band, at 47 and 97, and still shows in the corner, where neither edge is hit.
        int x, y;
        StickerEdges edges;
        Qt::CursorShape cursor;
    } cases[] = {
        {50, 25, {false, false}, Qt::ArrowCursor},
        {50, 45, {false, false}, Qt::ArrowCursor},
        {50, 46, {true, false}, Qt::ArrowCursor},
        {50, 47, {true, false}, Qt::SizeVerCursor},
        {50, 49, {true, false}, Qt::SizeVerCursor},
        {50, 54, {true, false}, Qt::ArrowCursor},
        {50, 55, {false, false}, Qt::ArrowCursor},
        {94, 49, {true, false}, Qt::SizeVerCursor},
        {95, 49, {false, false}, Qt::SizeVerCursor},
        {96, 25, {false, true}, Qt::ArrowCursor},
        {97, 25, {false, true}, Qt::SizeHorCursor},
        {104, 25, {false, true}, Qt::ArrowCursor},
        {105, 25, {false, false}, Qt::ArrowCursor},
        {99, 44, {false, true}, Qt::SizeHorCursor},
        {99, 45, {false, false}, Qt::SizeHorCursor},
        // The corner square moves the window; the right edge's cursor wins there.
        {97, 48, {false, false}, Qt::SizeHorCursor},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(StickerEdgeHit(c.x, c.y, 100, 50), c.edges);
        EXPECT_EQ(StickerFrameCursor(c.x, c.y, 100, 50), c.cursor);
    }
}

TEST_F(StickerWindow, ALockedStickerResizesButDoesNotMove)
{
    TfrmBoxSticker *w = show();
    const QPoint start = w->pos();
    drag(w->cText, QPoint(20, 20), QPoint(30, 25));
    const QPoint moved = w->pos();
    // The window went from (30, 40) to (60, 65), so the drags further down fail to move it because
    // of the lock and not because of how they are sent.
    EXPECT_EQ(moved, start + QPoint(30, 25));

    stickers.Items(0).Move = true;
    stickers.ShowSticker(0);
    ASSERT_TRUE(w->locked());
    const QPoint lockedAt = w->pos();
    drag(w->cText, QPoint(20, 20), QPoint(30, 25));
    drag(w->pMain, QPoint(60, 30), QPoint(30, 25));
    EXPECT_EQ(w->pos(), lockedAt);

    // Bottom edge, then right edge; each release stores and saves.
    drag(w->pMain, QPoint(60, 59), QPoint(0, 20));
    // The drag arrives as two moves, 10 and then 20 pixels from the press. Adding each distance to
    // the current height would give 90, so the size has to follow the total distance.
    EXPECT_EQ(w->size(), QSize(120, 80));
    drag(w->pMain, QPoint(119, 30), QPoint(15, 0));
    EXPECT_EQ(w->size(), QSize(135, 80));
    EXPECT_EQ(w->pos(), lockedAt);
    // The release must end the resize, or later mouse moves would go on changing the size.
    EXPECT_FALSE(w->resizingBottom() || w->resizingRight());
    EXPECT_EQ(stickers.Items(0).DialogWidth, 135);
    EXPECT_EQ(stickers.Items(0).DialogHeight, 80);
    EXPECT_EQ(saved("Sticker0", "StickerBoxWidth"), QStringLiteral("135"));
}

// A sticker is never larger than the screen it shows on: not from its record, nor by dragging
// its edges.
TEST_F(StickerWindow, NoStickerIsLargerThanItsScreen)
{
    TfrmBoxSticker *w = show();
    const QSize screen = w->screen()->availableGeometry().size();
    TMySticker &s = stickers.Items(0);
    // Set directly in the record, past the limits applied when a file is read, so the window has
    // to apply its own. Adding anything to these values would overflow an int.
    s.DialogWidth = s.DialogHeight = std::numeric_limits<int>::max();
    s.BrdWidth = std::numeric_limits<int>::max();
    stickers.ShowSticker(0);
    EXPECT_EQ(w->size(), screen);
    EXPECT_LE(w->pMain->layout()->contentsMargins().left(), kMaxStickerBorder);

    s.DialogWidth = 200;
    s.DialogHeight = 100;
    stickers.ShowSticker(0);
    // The presses below aim at y 99 and x 199, which are on the edges only if the window has
    // exactly this size.
    ASSERT_EQ(w->size(), QSize(200, 100));
    drag(w->pMain, QPoint(100, 99), QPoint(0, 20000));
    drag(w->pMain, QPoint(199, 50), QPoint(20000, 0));
    EXPECT_EQ(w->size(), screen);
    // The record receives the limited size, not the distance dragged.
    EXPECT_EQ(QSize(s.DialogWidth, s.DialogHeight), screen);
}

TEST_F(StickerWindow, AMoveEndsInsideTheDesktopAndIsStored)
{
    Options().MoveInBounds = true;
    TfrmBoxSticker *w = show();
    // Moves are kept within the full screen geometry, while the size limit in the test above uses
    // the available area.
    const QSize desktop = w->screen()->geometry().size();
    w->move(desktop.width() - 50, -20);
    // Called directly because move() sends no mouse release, which is what normally ends a move.
    w->MoveFinished();
    const TMySticker &s = stickers.Items(0);
    // The window is 120 wide and one more pixel is kept free. On a desktop 800 wide it would go
    // from 750 back to 679.
    EXPECT_EQ(s.DialogLeft, desktop.width() - 120 - 1);
    EXPECT_EQ(s.DialogTop, 0);
    EXPECT_EQ(w->pos(), QPoint(s.DialogLeft, s.DialogTop));
    EXPECT_EQ(saved("Sticker0", "StickerBoxTop"), QStringLiteral("0"));

    // A click on the frame ends the same way.
    w->move(-30, desktop.height() - 10);
    // The middle of the 120 x 60 panel, away from the edges, so the press does not start a resize.
    const QPoint at(60, 30);
    sendMouse(
        w->pMain, QEvent::MouseButtonPress, at, w->pMain->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton);
    sendMouse(
        w->pMain, QEvent::MouseButtonRelease, at, w->pMain->mapToGlobal(at), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(s.DialogLeft, 0);
    EXPECT_EQ(s.DialogTop, desktop.height() - 60 - 1);
}
