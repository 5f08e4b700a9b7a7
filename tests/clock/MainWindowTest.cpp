#include "clock/ui/MainWindow.h"
#include "clock/Theme.h"
#include "clock/WindowPlacement.h"
#include "core/Options.h"
#include "core/ui/DataModule.h"
#include "support/App.h"
#include "support/Fakes.h"

#include <QBitmap>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace zt;

TEST(WindowPlacement, Anchors)
{
    const QRect work(0, 0, 1000, 700);
    struct Case {
        int anchor;
        QRect window;
        QPoint expected;
    };
    const Case cases[] = {
        {1, {990, 10, 100, 40}, {900, 0}}, // partly outside: to the top-right corner
        {2, {-5, 10, 100, 40}, {0, 660}}, // bottom-left
        {3, {2000, 2000, 100, 40}, {900, 660}}, {0, {950, 10, 100, 40}, {0, 0}},
        {1, {10, 10, 100, 40}, {10, 10}}, // wholly inside: stays
        {7, {-50, 10, 100, 40}, {-50, 10}}, // no such anchor: stays
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnchoredPosition(c.anchor, c.window, work), c.expected) << c.anchor;
    // A panel at the top: the work area starts lower, and its own edges count.
    EXPECT_EQ(AnchoredPosition(0, {0, 0, 100, 40}, QRect(0, 24, 1000, 676)), QPoint(0, 24));
    EXPECT_EQ(AnchoredPosition(0, {0, 650, 100, 40}, QRect(0, 24, 1000, 676)), QPoint(0, 650));
}

TEST(WindowPlacement, TooltipUnderOrAboveTheClock)
{
    const QRect work(0, 0, 1000, 700);
    EXPECT_EQ(TooltipPosition({10, 10, 100, 40}, {200, 300}, work), QPoint(10, 52));
    EXPECT_EQ(TooltipPosition({900, 10, 100, 40}, {200, 300}, work), QPoint(800, 52));
    EXPECT_EQ(TooltipPosition({10, 650, 100, 40}, {200, 300}, work), QPoint(10, 350));
}

TEST(WindowPlacement, OpacityFromPercent)
{
    struct Case {
        int percent, opacity;
    };
    for (const Case c : {Case {0, 255}, Case {50, 128}, Case {100, 0}, Case {1, 253}, Case {255, 0}})
        EXPECT_EQ(OpacityForPercent(c.percent), c.opacity) << c.percent;
}

namespace {

struct ClockWindow : ::testing::Test {
    ClockWindow() { test::app(); }
    test::TestData data;
    test::FakeClock clock {QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30))};
};

} // namespace

TEST_F(ClockWindow, KeyColouredPixelsShowWhatLiesBehind)
{
    TfrmMain w;
    w.renderer().setCInfo(QStringLiteral("|#FFFFFFhh:nn|"));
    w.renderer().tick();
    const QImage face = w.renderer().face();
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(w.size(), face.size());
    // Find one key pixel and one drawn pixel of the face.
    QPoint key(-1, -1), drawn(-1, -1);
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            (face.pixel(x, y) == kClockKeyColor ? key : drawn) = QPoint(x, y);
    ASSERT_NE(key, QPoint(-1, -1)) << "the default face has see-through pixels";
    ASSERT_NE(drawn, QPoint(-1, -1));

    w.setUsesAlpha(false);
    EXPECT_FALSE(w.mask().contains(key));
    EXPECT_TRUE(w.mask().contains(drawn));
    EXPECT_FALSE(w.renderer().Antialiased()); // a mask cuts whole pixels: hard edges

    w.setUsesAlpha(true);
    EXPECT_TRUE(w.mask().isEmpty());
    EXPECT_TRUE(w.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(w.renderer().Antialiased());
    const QImage alpha = w.renderer().faceWithAlpha();
    EXPECT_EQ(qAlpha(alpha.pixel(key)), 0);
    EXPECT_EQ(qAlpha(alpha.pixel(drawn)), 255);
}

TEST_F(ClockWindow, ApplyInterfaceSettingsPlacesAndCaptions)
{
    TfrmMain w;
    TDM dm;
    w.setDataModule(&dm);
    TOptions &o = Options();
    o.RememberPosition = true;
    o.LocationX = 30;
    o.LocationY = 40;
    o.FormatString = QStringLiteral("|#FFFFFFhh|[#]|#00FF00nn|[#]");
    w.ApplyInterfaceSettings();
    EXPECT_EQ(w.pos(), QPoint(30, 40));
    EXPECT_EQ(w.renderer().CInfo(), QStringLiteral("|#FFFFFFhh||#00FF00nn|"));
    EXPECT_EQ(dm.mnuClose->text(), QStringLiteral("Close program"));
    EXPECT_EQ(dm.tray().iconList().size(), 2);
    EXPECT_TRUE(data.dir().read(QStringLiteral("xdg-config/autostart/zentick.desktop")).contains("Exec="));

    // A stored place outside the screen goes to the anchor corner.
    o.LocationX = 50000;
    o.AppScrAnchor = 0;
    w.ApplyInterfaceSettings();
    EXPECT_EQ(w.pos(), w.screen()->availableGeometry().topLeft());
}

TEST_F(ClockWindow, DraggingMovesAndSavesUnlessProhibited)
{
    TfrmMain w;
    w.move(100, 100);
    w.show();
    auto drag = [&] {
        QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseMove(&w, QPoint(31, 21));
        QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(31, 21));
    };
    Options().ProhibitMove = true;
    drag();
    EXPECT_EQ(w.pos(), QPoint(100, 100));
    EXPECT_TRUE(data.dir().read(QStringLiteral("config.ini")).isEmpty());

    Options().ProhibitMove = false;
    drag();
    EXPECT_EQ(w.pos(), QPoint(130, 120));
    const QByteArray config = data.dir().read(QStringLiteral("config.ini"));
    EXPECT_TRUE(config.contains("LocationX=130\r\nLocationY=120\r\n"));
    EXPECT_TRUE(config.contains("ShowSun=0")) << "the whole settings file is written";
}

TEST_F(ClockWindow, DoubleClickRunsTheChosenCommand)
{
    TfrmMain w;
    TDM dm;
    w.setDataModule(&dm);
    int closes = 0;
    dm.confirmClose = [&] {
        ++closes;
        return false;
    };
    Options().ConfirmExit = true;
    Options().DblClickAction = 3; // "Close program"
    w.runDoubleClickAction();
    EXPECT_EQ(closes, 1);
    Options().DblClickAction = 0; // "Events Manager", with no window hub behind it: nothing happens
    w.runDoubleClickAction();
    Options().DblClickAction = 200;
    w.runDoubleClickAction();
    EXPECT_EQ(closes, 1);
}

TEST_F(ClockWindow, TooltipOpensAfterTheRestAndClosesOnLeave)
{
    TfrmMain w;
    w.move(10, 10);
    int made = 0;
    w.tooltipFactory = [&](QWidget *) {
        ++made;
        auto *tip = new QWidget(nullptr, Qt::ToolTip);
        tip->resize(50, 20);
        return tip;
    };
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(11, 11));
    QCoreApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(w.tmTip.isActive());
    EXPECT_EQ(w.tmTip.interval(), 1500);
    w.tmTip.stop();
    w.ShowTooltip();
    ASSERT_TRUE(w.tooltip());
    EXPECT_TRUE(w.tooltip()->isVisible());
    EXPECT_EQ(w.tooltip()->pos(), QPoint(10, 10 + w.height() + 2));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &leave);
    EXPECT_FALSE(w.tooltip()->isVisible());
    EXPECT_FALSE(w.tmTip.isActive());
    w.ShowTooltip();
    EXPECT_EQ(made, 1) << "the tooltip window is made once and kept";
    delete w.tooltip();
}

// The window shape of an analog face over an opaque dial stays as it is while the hands move,
// and follows the face when its size or theme changes.
TEST_F(ClockWindow, AnalogMaskKeptAcrossTicksRebuiltOnResizeAndTheme)
{
    TfrmMain w;
    w.setUsesAlpha(false);
    TTavrelGrfxClock &r = w.renderer();
    r.setAppearance(TClockAppearance::Analog);
    r.setWidth(101);
    r.setHeight(101);
    r.Background().Kind = TBackgroundKind::Gradient;
    r.Border().Kind = TBorderKind::Circle;
    r.setRebuild();
    TTavrelGrfxClockAnalog &a = r.AnalogClock();
    a.HrsLength = a.MinLength = a.SecLength = 80;
    a.HrsBrdWidth = a.MinBrdWidth = a.SecBrdWidth = 2;
    a.ShowSeconds = true;
    r.tick();
    const QRegion circle = w.mask();
    EXPECT_FALSE(circle.contains(QPoint(0, 0)));
    EXPECT_TRUE(circle.contains(QPoint(50, 50)));

    for (int i = 0; i < 3; ++i) {
        clock.advance(1);
        r.tick();
        EXPECT_FALSE(r.shapeChanged());
        EXPECT_LT(r.changedRect().width(), 101);
        EXPECT_EQ(w.mask(), circle);
    }

    r.setWidth(121);
    r.setHeight(121);
    r.tick();
    EXPECT_EQ(w.size(), QSize(121, 121));
    EXPECT_EQ(w.mask().boundingRect(), QRect(0, 0, 121, 121));

    r.Border().Kind = TBorderKind::Rectangle;
    r.setRebuild();
    r.tick();
    EXPECT_TRUE(w.mask().contains(QPoint(0, 0)));
}

// The face is drawn when the settings are applied, so the window is shown at its real size and
// placed by it, not at one pixel until the first tick.
TEST_F(ClockWindow, SettingsGiveTheWindowItsFaceBeforeAnyTick)
{
    TfrmMain w;
    w.renderer().timer().stop();
    TOptions &o = Options();
    o.RememberPosition = true;
    o.LocationX = 50000;
    o.AppScrAnchor = 3;
    w.ApplyInterfaceSettings();
    const QSize face = w.renderer().face().size();
    EXPECT_GT(face.width(), 1);
    EXPECT_EQ(w.size(), face);
    const QRect work = w.screen()->availableGeometry();
    EXPECT_EQ(w.geometry().bottomRight(), work.bottomRight());
}

// The clock's window is never larger than its screen, whatever its theme holds: an analog
// canvas of the largest size or the widest bevel around the digital face.
TEST_F(ClockWindow, NoThemeMakesTheClockLargerThanItsScreen)
{
    TfrmMain w;
    w.renderer().timer().stop();
    const QSize screen = w.screen()->availableGeometry().size();
    ASSERT_LT(screen.width(), kMaxCanvasSize); // the offscreen screen: 800 x 600
    const struct {
        const char *what;
        const char *theme;
    } cases[] = {
        {"an analog canvas of 4096 x 4096", ">>>>\rclocktype=0\rcanvaswidth=4096\rcanvasheight=4096\r"},
        {"a bevel of 2147483647", ">>>>\rbrdtype=7\rbrdwidth=2147483647\rclocktype=-1\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TThemeValues v;
        ReadThemeText(c.theme, v);
        ApplyThemeValues(v, w.renderer());
        w.ApplyInterfaceSettings();
        EXPECT_EQ(w.size(), w.renderer().face().size());
        EXPECT_LE(w.width(), screen.width());
        EXPECT_LE(w.height(), screen.height());
    }
    // The square canvas as large as the screen allows: the dial stays round.
    TThemeValues v;
    ReadThemeText(">>>>\rclocktype=0\rcanvaswidth=4096\rcanvasheight=4096\r", v);
    ApplyThemeValues(v, w.renderer());
    w.ApplyInterfaceSettings();
    const int side = std::min(screen.width(), screen.height());
    EXPECT_EQ(w.size(), QSize(side, side));
}
