/*
 * Checks what the menu items do, with a launcher, window manager and notifier that record requests
 * instead of carrying them out. Two tests cover plain decisions: which command opens the date
 * settings and which windows get minimised. The others connect the items of a TDM to these
 * helpers, trigger them, and compare what was started, opened, shown or reported. Windows are made
 * through a TWindowHub, which must be given their factories before the items are connected,
 * because an item without one stays disabled.
 */
#include "core/ui/MenuCommands.h"
#include "core/ui/DataModule.h"
#include "core/ui/WindowHub.h"
#include "support/App.h"
#include "support/Fakes.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zt;

namespace {

using test::FakeLauncher;
using test::FakeWindowManager;

// The process ID is 1000 plus the window's ID, such as 1001 for window 1, so it does not meet the
// 77 used as the program's own.
TopLevelWindow window(WindowId id, TopLevelWindow::Kind kind = TopLevelWindow::Normal)
{
    TopLevelWindow w;
    w.id = id;
    w.kind = kind;
    w.pid = 1000 + id;
    return w;
}

} // namespace

TEST(MenuCommands, SystemDateTimeTakesTheFirstSettingsProgramThatExists)
{
    const auto tdc = QStringLiteral("timedatectl");
    // The order of preference is fixed and does not follow the installed list: xterm is chosen
    // although gnome-terminal is named before it. The terminals need different arguments to run a
    // command, and -hold keeps xterm open after timedatectl has ended, so that its output can be
    // read.
    struct Case {
        QStringList installed;
        std::optional<TCommandLine> command;
    } cases[] = {
        {{"gnome-control-center", "systemsettings", "timedatectl", "xterm"},
            TCommandLine {"gnome-control-center", {"datetime"}}},
        {{"systemsettings", "timedatectl"}, TCommandLine {"systemsettings", {"kcm_clock"}}},
        {{"timedatectl", "gnome-terminal", "xterm"}, TCommandLine {"xterm", {"-hold", "-e", tdc}}},
        {{"timedatectl", "gnome-terminal", "x-terminal-emulator"},
            TCommandLine {"x-terminal-emulator", {"-e", tdc}}},
        {{"timedatectl", "gnome-terminal"}, TCommandLine {"gnome-terminal", {"--", tdc}}},
        {{"timedatectl"}, std::nullopt}, // no terminal to show it in
        {{"xterm"}, std::nullopt},
    };
    for (const Case &c : cases) {
        // The lookup is passed in as a function, so the result depends on the case and not on the
        // machine running the test.
        const auto command
            = SystemDateTimeCommand([&](const QString &program) { return c.installed.contains(program); });
        EXPECT_EQ(command, c.command) << c.installed.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(MenuCommands, OnlyOtherProgramsVisibleOrdinaryWindowsAreMinimised)
{
    const qint64 ourPid = 77;
    // Takes the window by value and returns the changed copy, so a case names only what sets it
    // apart from an ordinary window.
    auto with = [](TopLevelWindow w, auto change) {
        change(w);
        return w;
    };
    struct Case {
        const char *name;
        TopLevelWindow window;
        bool minimised;
    } cases[] = {
        {"normal", window(1), true},
        {"dialog", window(2, TopLevelWindow::Dialog), true},
        {"desktop", window(3, TopLevelWindow::Desktop), false},
        {"dock", window(4, TopLevelWindow::Dock), false},
        {"utility or splash", window(5, TopLevelWindow::Other), false},
        {"not viewable", with(window(6), [](auto &w) { w.viewable = false; }), false},
        {"already minimised", with(window(7), [](auto &w) { w.minimised = true; }), false},
        {"kept above", with(window(8), [](auto &w) { w.above = true; }), false},
        {"ours by ID", window(9), false},
        {"ours by process", with(window(10), [&](auto &w) { w.pid = ourPid; }), false},
        {"no process given", with(window(11), [](auto &w) { w.pid = -1; }), true},
    };
    // A window is the program's own if either its ID is in the list or its process matches. Window
    // 11 gives no process and is not in the list, so it counts as another program's.
    for (const Case &c : cases)
        EXPECT_EQ(ShouldMinimize(c.window, {9}, ourPid), c.minimised) << c.name;

    FakeWindowManager wm;
    for (const Case &c : cases)
        wm.windows << c.window;
    wm.refuses = 11;
    // Windows 1, 2 and 11 qualify and all three are asked, but 11 refuses, so the count is 2 while
    // the list of requests holds three.
    EXPECT_EQ(zt::MinimizeAllWindows(wm, {9}, ourPid), 2) << "a refused request is not counted";
    EXPECT_EQ(wm.iconified, (QList<WindowId> {1, 2, 11}));
}

TEST(MenuCommands, ConnectMenuCommandsEnablesAndRunsTheItems)
{
    test::app();
    test::TestData data;
    test::FakeNotifier notices;
    FakeLauncher launcher;
    FakeWindowManager wm;
    TDM dm;
    TWindowHub hub;
    const QList<QAction *> items
        = {dm.mnuSystemDateTime, dm.mnuMinimizeAllwindows, dm.mnuHomepage, dm.mnuBagreport};
    // The items are disabled until they are connected, so a menu cannot offer a command with
    // nothing behind it.
    for (QAction *a : items)
        EXPECT_FALSE(a->isEnabled());
    const QString guide = data.dir().file(QStringLiteral("zentick.html"));
    data.dir().write(QStringLiteral("zentick.html"), "<html></html>");
    // The first path does not exist, so the guide must be taken from the second.
    ConnectMenuCommands(dm, hub, launcher, wm, {data.dir().file(QStringLiteral("missing.html")), guide});
    for (QAction *a : items)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    launcher.installed = {QStringLiteral("systemsettings")};
    dm.mnuSystemDateTime->trigger();
    EXPECT_EQ(launcher.started, (QList<FakeLauncher::Start> {{"systemsettings", {"kcm_clock"}}}));

    wm.windows = {window(5)};
    dm.mnuMinimizeAllwindows->trigger();
    EXPECT_EQ(wm.iconified, QList<WindowId> {5});

    dm.mnuHomepage->trigger();
    dm.mnuBagreport->trigger();
    QUrl section = QUrl::fromLocalFile(guide);
    // The fragment is set separately because fromLocalFile() would take a # in the path as part of
    // the file name.
    section.setFragment(QStringLiteral("reporting-problems"));
    EXPECT_EQ(launcher.opened, (QList<QUrl> {QUrl::fromLocalFile(guide), section}));
    // A command that succeeds shows no notice.
    EXPECT_TRUE(notices.titles.isEmpty()) << notices.texts.join(u'\n').toStdString();

    // The guide beside the program comes before the installed one.
    const QStringList places = UserGuideFiles();
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0], QCoreApplication::applicationDirPath() + QStringLiteral("/doc/zentick.html"));
    EXPECT_TRUE(places[1].endsWith(QStringLiteral("/share/doc/zentick/zentick.html")))
        << places[1].toStdString();
}

TEST(MenuCommands, CommandsThatCannotDoTheirWorkSaySo)
{
    test::app();
    test::TestData data;
    FakeLauncher launcher;
    FakeWindowManager wm;
    TDM dm;
    TWindowHub hub;
    const QString guide = data.dir().file(QStringLiteral("zentick.html"));
    ConnectMenuCommands(dm, hub, launcher, wm, {guide});
    // The cases share one launcher and one folder, and their changes add up, so their order
    // matters. The guide cases need the file to be absent, and it is written only by the last
    // case, which has to find it and then fail at opening it.
    struct Case {
        const char *name;
        std::function<void()> setUp;
        QAction *item;
        QStringList inNotice;
    } cases[] = {
        {"no settings program", [] {}, dm.mnuSystemDateTime,
            {"date and time settings", "gnome-control-center", "systemsettings", "timedatectl", "xterm",
                "gnome-terminal"}},
        {"timedatectl without a terminal", [&] { launcher.installed = {QStringLiteral("timedatectl")}; },
            dm.mnuSystemDateTime, {"xterm", "konsole"}},
        {"settings program does not start",
            [&] {
                launcher.installed = {QStringLiteral("gnome-control-center")};
                launcher.programsStart = false;
            },
            dm.mnuSystemDateTime, {"Cannot start gnome-control-center"}},
        {"no guide", [] {}, dm.mnuHomepage, {"user guide was not found", guide}},
        {"no guide for the report section", [] {}, dm.mnuBagreport, {"user guide was not found", guide}},
        {"no viewer",
            [&] {
                data.dir().write(QStringLiteral("zentick.html"), "<html></html>");
                launcher.urlsOpen = false;
            },
            dm.mnuBagreport, {"Cannot open", "zentick.html#reporting-problems"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new notifier for each case, so the titles compared below hold this case's notice
        // alone.
        test::FakeNotifier notices;
        c.setUp();
        c.item->trigger();
        ASSERT_EQ(notices.titles, QStringList {QStringLiteral("Zentick - Error")});
        EXPECT_EQ(notices.lastSeconds, 4);
        for (const QString &part : c.inNotice)
            EXPECT_TRUE(notices.texts[0].contains(part)) << notices.texts[0].toStdString();
        EXPECT_TRUE(data.log().contains("Error : ")) << "reported in the log too";
    }
}

TEST(MenuCommands, WindowItemsOpenTheirWindowThroughTheHubAndOthersStayDisabled)
{
    test::app();
    FakeLauncher launcher;
    FakeWindowManager wm;
    TDM dm;
    TWindowHub hub;
    QStringList made;
    // Every other item has a window, so both kinds are seen.
    bool withWindow = true;
    QList<QAction *> without;
    for (const auto &[action, name] : MenuWindows(dm)) {
        // The name is captured as a QString of its own, because the factory runs long after this
        // turn of the loop has ended.
        if (withWindow)
            hub.add(QString::fromLatin1(name), [&made, name = QString::fromLatin1(name)] {
                made << name;
                auto *w = new QWidget;
                w->setObjectName(name);
                return w;
            });
        else
            without << action;
        withWindow = !withWindow;
    }
    // Connected only after the factories are in the hub, since this call decides which items
    // become enabled.
    ConnectMenuCommands(dm, hub, launcher, wm);

    QStringList expected;
    for (const auto &[action, name] : MenuWindows(dm)) {
        EXPECT_EQ(action->isEnabled(), !without.contains(action)) << name;
        if (!action->isEnabled())
            continue;
        action->trigger();
        action->trigger(); // raises the open window
        expected << QString::fromLatin1(name);
        QWidget *open = hub.window(QString::fromLatin1(name));
        ASSERT_NE(open, nullptr) << name;
        EXPECT_EQ(open->objectName(), QString::fromLatin1(name));
        EXPECT_TRUE(open->isVisible());
    }
    // Each name stands here once although its item was triggered twice, so the second trigger
    // built no new window.
    EXPECT_EQ(made, expected);
}

TEST(MenuCommands, AboutShowsNameVersionAndDisclaimerAndCloses)
{
    test::app();
    TDM dm;
    TWindowHub hub;
    FakeLauncher launcher;
    FakeWindowManager wm;
    hub.add(QStringLiteral("about"), [] { return CreateAboutWindow(); });
    ConnectMenuCommands(dm, hub, launcher, wm);
    dm.mnuAbout->trigger(); // returns with the window open
    // A QPointer becomes null when its widget is deleted, which is what the last check relies on.
    QPointer<QWidget> about = hub.window(QStringLiteral("about"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->findChild<QLabel *>(QStringLiteral("lblName"))->text(), QStringLiteral("Zentick"));
    const QString version = about->findChild<QLabel *>(QStringLiteral("lblVersion"))->text();
    EXPECT_TRUE(version.startsWith(QStringLiteral("Version "))) << version.toStdString();
    EXPECT_TRUE(about->findChild<QLabel *>(QStringLiteral("lblDisclaimer"))
                    ->text()
                    .contains(QStringLiteral("warranty")));
    auto *close = about->findChild<QPushButton *>(QStringLiteral("cmdClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    // Closing leaves the deletion to a posted event. No event loop runs here, so the event is
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about) << "Close closes it";
}
