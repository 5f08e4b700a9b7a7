/*
 * Carries out the commands of the popup menu: opening the system's date and time settings,
 * minimizing windows, showing the user guide and opening the program's own windows.
 * ConnectMenuCommands() ties them to the items, which the data module creates disabled, and
 * enables those it connects. The commands reach the desktop through the Launcher and WindowManager
 * passed in, and failures to find or start something go to ReportError(). Which program or guide
 * file to use is decided by functions that start nothing themselves.
 */
#include "core/ui/MenuCommands.h"

#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/Version.h"
#include "core/ui/DataModule.h"
#include "core/ui/WindowHub.h"
#include "platform/Launcher.h"
#include "platform/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

namespace {

constexpr char kGuideName[] = "zentick.html";
// Becomes the part after the # in the guide's URL.
constexpr char kReportingSection[] = "reporting-problems";

// Tells two failures apart: an empty URL means that none of the files exists, and the message
// lists the places tried; otherwise the guide is there but could not be shown.
void openGuide(Launcher &launcher, const QStringList &files, const QString &fragment)
{
    const QUrl url = UserGuideUrl(files, fragment);
    if (url.isEmpty())
        ReportError(QStringLiteral("The user guide was not found; looked for %1.")
                        .arg(files.join(QStringLiteral(" and "))));
    else if (!launcher.openUrl(url))
        ReportError(QStringLiteral("Cannot open %1: no program to show it could be started.")
                        .arg(url.toDisplayString()));
}

// What SystemDateTimeCommand looked for, for the notice when it found nothing: it is asked as
// if only timedatectl were there, so it names the settings programs and then every terminal.
QString dateTimeProgramsMissing()
{
    const QString timedatectl = QStringLiteral("timedatectl");
    QStringList tried;
    // Only the questions matter here, the returned command is ignored. Saying no to each terminal
    // makes the search go through all of them.
    SystemDateTimeCommand([&](const QString &p) {
        tried << p;
        return p == timedatectl;
    });
    // tried holds gnome-control-center, systemsettings, timedatectl, xterm and the other
    // terminals, so split is 2: the names before it are the settings programs, those after it the
    // terminals. This relies on SystemDateTimeCommand() asking in that order.
    const qsizetype split = tried.indexOf(timedatectl);
    return QStringLiteral("%1 are not installed, nor is %2 with one of the terminals %3")
        .arg(tried.mid(0, split).join(QStringLiteral(" and ")), timedatectl,
            tried.mid(split + 1).join(QStringLiteral(", ")));
}

} // namespace

// Asks about the programs in order of preference and returns the first usable command without
// starting it; nullopt means that nothing suitable is installed. A change in the order of the
// questions also changes the text that dateTimeProgramsMissing() builds.
std::optional<TCommandLine> SystemDateTimeCommand(const std::function<bool(const QString &)> &programExists)
{
    const QString gnome = QStringLiteral("gnome-control-center");
    if (programExists(gnome))
        return TCommandLine {gnome, {QStringLiteral("datetime")}};
    const QString kde = QStringLiteral("systemsettings");
    if (programExists(kde))
        return TCommandLine {kde, {QStringLiteral("kcm_clock")}};
    const QString timedatectl = QStringLiteral("timedatectl");
    // Asked before the terminals, since without timedatectl they would have nothing to run.
    if (!programExists(timedatectl))
        return std::nullopt;
    // timedatectl prints and ends at once, so terminals that can stay open after their
    // command come first.
    const TCommandLine terminals[] = {
        {QStringLiteral("xterm"), {QStringLiteral("-hold"), QStringLiteral("-e"), timedatectl}},
        {QStringLiteral("konsole"), {QStringLiteral("--hold"), QStringLiteral("-e"), timedatectl}},
        {QStringLiteral("x-terminal-emulator"), {QStringLiteral("-e"), timedatectl}},
        {QStringLiteral("gnome-terminal"), {QStringLiteral("--"), timedatectl}},
    };
    // With only konsole and gnome-terminal installed, konsole is returned with --hold -e
    // timedatectl.
    for (const TCommandLine &t : terminals) {
        if (programExists(t.program))
            return t;
    }
    return std::nullopt;
}

QStringList UserGuideFiles()
{
    const QString name = QString::fromLatin1(kGuideName);
    // The guide beside the program comes before the installed one. ZT_DOCDIR must be a string
    // literal, because the compiler joins it with the slash.
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/doc/") + name,
        QStringLiteral(ZT_DOCDIR "/") + name};
}

// The first entry that is an existing file wins; directories and missing files are passed over.
// The result is an empty URL when none is left, which openGuide() checks for.
QUrl UserGuideUrl(const QStringList &files, const QString &fragment)
{
    for (const QString &f : files) {
        if (!QFileInfo(f).isFile())
            continue;
        QUrl url = QUrl::fromLocalFile(QFileInfo(f).absoluteFilePath());
        // Set apart from the path, because a # within a local path would be encoded as part of the
        // file name.
        if (!fragment.isEmpty())
            url.setFragment(fragment);
        return url;
    }
    return {};
}

void SystemDateTime(Launcher &l)
{
    const auto command = SystemDateTimeCommand([&l](const QString &p) { return l.programExists(p); });
    if (!command)
        ReportError(QStringLiteral("The date and time settings cannot be opened: %1.")
                        .arg(dateTimeProgramsMissing()));
    else if (!l.startDetached(command->program, command->arguments))
        ReportError(QStringLiteral("Cannot start %1.").arg(command->program));
}

void MinimizeAllWindows(WindowManager &manager)
{
    // Calls the overload with three arguments, not itself, and tells it which windows and which
    // process are this program's own.
    zt::MinimizeAllWindows(manager, OwnWindowIds(), QCoreApplication::applicationPid());
}

void OpenHomePage(Launcher &launcher, const QStringList &guideFiles)
{
    openGuide(launcher, guideFiles, {});
}

void OpenBugReport(Launcher &launcher, const QStringList &guideFiles)
{
    openGuide(launcher, guideFiles, QString::fromLatin1(kReportingSection));
}

// A parent given here owns the dialog; without one the caller has to delete it. The dialog is
// returned hidden, and its labels keep the title and version read now.
QDialog *CreateAboutWindow(QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("frmAbout"));
    dialog->setWindowTitle(Lang("options", "About"));
    auto *layout = new QVBoxLayout(dialog);
    auto *name = new QLabel(Options().ApplicationTitle, dialog);
    name->setObjectName(QStringLiteral("lblName"));
    QFont big = name->font();
    // Multiplies before dividing, so that the integer result is one and a half times the size: 10
    // gives 15, 11 gives 16.
    big.setPointSize(big.pointSize() * 3 / 2);
    big.setBold(true);
    name->setFont(big);
    auto *version = new QLabel(QStringLiteral("Version ") + ProgramVersion(), dialog);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *disclaimer = new QLabel(QStringLiteral("A desktop clock and personal reminder.\n"
                                                 "This program is provided as it is, without any warranty. "
                                                 "Use it at your own risk."),
        dialog);
    disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    disclaimer->setWordWrap(true);
    auto *close = new QPushButton(Lang("actions", "Close"), dialog);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(disclaimer);
    layout->addWidget(close, 0, Qt::AlignRight);
    return dialog;
}

// To be called once, after the windows are registered with the hub: a second call would connect
// each command again and run it twice per click.
void ConnectMenuCommands(
    TDM &dm, TWindowHub &windows, Launcher &launcher, WindowManager &manager, const QStringList &guideFiles)
{
    // The launcher and the manager are held by reference and must outlive the menu's use;
    // guideFiles is copied, so the caller's list may go.
    const std::pair<QAction *, std::function<void()>> commands[] = {
        {dm.mnuSystemDateTime, [&launcher] { SystemDateTime(launcher); }},
        {dm.mnuMinimizeAllwindows, [&manager] { MinimizeAllWindows(manager); }},
        {dm.mnuHomepage, [&launcher, guideFiles] { OpenHomePage(launcher, guideFiles); }},
        {dm.mnuBagreport, [&launcher, guideFiles] { OpenBugReport(launcher, guideFiles); }},
    };
    for (const auto &[action, command] : commands) {
        QObject::connect(action, &QAction::triggered, &dm, command);
        action->setEnabled(true);
    }
    // Items whose window the program does not have yet stay disabled.
    for (const auto &[action, name] : MenuWindows(dm)) {
        // Asked only here, not at each click, so a window registered later would leave its item
        // disabled.
        if (!windows.has(QString::fromLatin1(name)))
            continue;
        // The hub is also the connection's context, so the connection ends with it and the
        // captured reference is not used afterwards.
        QObject::connect(action, &QAction::triggered, &windows,
            [&windows, name = QString::fromLatin1(name)] { windows.open(name); });
        action->setEnabled(true);
    }
}

// Pairs the items that open a window with the name the hub knows it by. An item for a new window
// needs an entry here, or ConnectMenuCommands() will not enable it.
std::vector<std::pair<QAction *, const char *>> MenuWindows(const TDM &dm)
{
    return {
        {dm.mnuTask, WindowName::Events},
        {dm.mnuCalendar, WindowName::Calendar},
        {dm.mnuStopwatch, WindowName::Stopwatch},
        {dm.mnuDatesDifferences, WindowName::DatesDifference},
        {dm.mnuBirthdays, WindowName::Birthdays},
        {dm.mnuOptions, WindowName::Options},
        {dm.mnuAbout, WindowName::About},
    };
}

} // namespace zt
