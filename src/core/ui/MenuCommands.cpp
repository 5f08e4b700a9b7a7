#include "core/ui/MenuCommands.h"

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
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

// Placeholders in a reserved domain until the project has public addresses.
const char *const kHomePageUrl = "https://zentick.example.org/";
const char *const kBugReportUrl = "mailto:support@zentick.example.org?subject=Zentick%20bug%20report!";

namespace {

void openAddress(Launcher &launcher, const char *address)
{
    const QUrl url(QString::fromLatin1(address));
    if (!launcher.openUrl(url))
        ShowNotification(
            QStringLiteral("Error"), QStringLiteral("Cannot open %1").arg(url.toDisplayString()), 4);
}

} // namespace

std::optional<TCommandLine> SystemDateTimeCommand(const std::function<bool(const QString &)> &programExists)
{
    const QString gnome = QStringLiteral("gnome-control-center");
    if (programExists(gnome))
        return TCommandLine {gnome, {QStringLiteral("datetime")}};
    const QString kde = QStringLiteral("systemsettings");
    if (programExists(kde))
        return TCommandLine {kde, {QStringLiteral("kcm_clock")}};
    const QString timedatectl = QStringLiteral("timedatectl");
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
    for (const TCommandLine &t : terminals) {
        if (programExists(t.program))
            return t;
    }
    return std::nullopt;
}

void SystemDateTime(Launcher &l)
{
    const auto command = SystemDateTimeCommand([&l](const QString &p) { return l.programExists(p); });
    if (command)
        l.startDetached(command->program, command->arguments);
}

void MinimizeAllWindows(WindowManager &manager)
{
    zt::MinimizeAllWindows(manager, OwnWindowIds(), QCoreApplication::applicationPid());
}

void OpenHomePage(Launcher &launcher)
{
    openAddress(launcher, kHomePageUrl);
}

void OpenBugReport(Launcher &launcher)
{
    openAddress(launcher, kBugReportUrl);
}

QDialog *CreateAboutWindow(QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("frmAbout"));
    dialog->setWindowTitle(Lang("options", "About"));
    auto *layout = new QVBoxLayout(dialog);
    auto *name = new QLabel(Options().ApplicationTitle, dialog);
    name->setObjectName(QStringLiteral("lblName"));
    QFont big = name->font();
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

void ConnectMenuCommands(TDM &dm, TWindowHub &windows, Launcher &launcher, WindowManager &manager)
{
    const std::pair<QAction *, std::function<void()>> commands[] = {
        {dm.mnuSystemDateTime, [&launcher] { SystemDateTime(launcher); }},
        {dm.mnuMinimizeAllwindows, [&manager] { MinimizeAllWindows(manager); }},
        {dm.mnuHomepage, [&launcher] { OpenHomePage(launcher); }},
        {dm.mnuBagreport, [&launcher] { OpenBugReport(launcher); }},
    };
    for (const auto &[action, command] : commands) {
        QObject::connect(action, &QAction::triggered, &dm, command);
        action->setEnabled(true);
    }
    // Items whose window the program does not have yet stay disabled.
    for (const auto &[action, name] : MenuWindows(dm)) {
        if (!windows.has(QString::fromLatin1(name)))
            continue;
        QObject::connect(action, &QAction::triggered, &windows,
            [&windows, name = QString::fromLatin1(name)] { windows.open(name); });
        action->setEnabled(true);
    }
}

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
