#pragma once

#include "core/Version.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zt {

class Autostart;
class IniFile;
class LoadErrors;
class SecretStore;

// The persistent settings: one field per key of "config.ini", named as the key, in the order
// the writer writes them. Folder, format and mail defaults depend on the program folder and
// are set by TOptions::setDefaults().
struct TSettings {
    QString Theme = QStringLiteral("default");
    int LocationX = 4;
    int LocationY = 4;
    bool OnTop = true;
    bool RunAtStart = true;
    bool ConfirmActions = true;
    bool MoveInBounds = true;
    bool ProhibitMove = false;
    bool SysHint = true;
    bool RememberPosition = true;
    bool ConfirmExit = true;
    int TPActive = 0;
    int TPInActive = 0;
    int TPPopUp = 0;
    int TPToolTip = 0;
    QString LANGUAGE;
    // Absolute in memory; the file holds a folder inside the data folder relative to it.
    QString FolderThemes;
    QString FolderSounds;
    QString FolderLanguages;
    QString MailServerIn;
    int MailPortIn = 110;
    QString MailServerOut;
    int MailPortOut = 25;
    QString MailLogin;
    QString MailName;
    QString MailPassword;
    QString MailReply;
    int MailTimeOut = 5;
    bool LOGFILE = true;
    bool SHOWALL = true;
    bool HEXPIRED = false;
    bool HDONE = false;
    bool HINCOMING = false;
    QString FormatString;
    bool ShowContentWhenMove = false;
    bool HideSystray = false;
    bool HideClock = false;
    bool HideStart = false;
    bool HideTaskPanel = false;
    bool SysTrayIcon = true;
    bool SysTrayTips = true;
    bool SysTrayBlinkEvn = true;
    bool SysTrayBlinkSyn = true;
    QString SysTrayIconPrg = QStringLiteral("none");
    QString SysTrayIconEvn = QStringLiteral("none");
    QString SysTrayIconSyn = QStringLiteral("none");
    int AppScrAnchor = 0;
    int DblClickAction = 0; // kept in one byte
    int TimeHost = 0;
    int TimePort = 37;
    int TimeTOut = 8;
    int LastPersCat = -1;
    int LastPersLst = -1;
    int LastPassCat = -1;
    int LastPassLst = -1;
    bool GridLines = false;
    bool ShowCld = true;
    bool ShowDvr = true;
    bool ShowHdr = true;
    bool ShowFtr = true;
    bool ShowMns = true;
    bool ShowSun = false;
};

// The settings record plus the run-time values fixed at start-up. One instance lives for
// the whole run.
struct TOptions : TSettings {
    QString ProgramFolder; // with a trailing "/"
    QString ApplicationTitle = QString::fromLatin1(kProgramName);
    QString SettingsFile, EventsFile, StickersFile, NotesFile, ToDoFile, ContactsFile, PassFile, LogFile,
        FormatFile, ThemesSubfolder, ThemeExtension;
    int OSMajor = 0;
    int OSMinor = 0;
    bool TranslucentAvailable = true;
    QDateTime StartMoment;
    // The last second the scheduler tested, kept in the file ("LastTick", UTC) for the next
    // start to find what fell due while the program was not running.
    QDateTime LastTick;
    bool FirstTick = true;
    int EditedEvent = -1;

    // Puts every setting back to its default for the current program folder.
    void setDefaults();
    // Fixes the program folder and the data file names inside it.
    void setProgramFolder(const QString &folder);
};

extern const char *const kSettingsSection; // "CONFIGURATION"
extern const char *const kDefaultFormatString;

// The one settings record of the program.
TOptions &Options();

// The keys in writer order, for listings.
QStringList SettingsKeys();
// The value of one key as the file holds it (mail values in clear text, a folder inside the
// data folder relative to it).
QString SettingValue(const TOptions &o, const QString &key);

// When ReadSettings asks the keyring for the mail password: asking loads the keyring library and
// connects to the session bus, which the program leaves until the password is needed.
enum class KeyringLookup { Now, Later };

// Reads every key; a read error is reported ("Error read file :", 10 s) and keeps the rest, and
// so are values that are no number, together, each with its place. With KeyringLookup::Later
// the mail password comes from the keyring at CompleteSettingsFromKeyring, which whatever
// reads MailPassword calls first; a write meanwhile leaves the keyring's password as it is.
void ReadSettings(const QString &section = QString::fromLatin1(kSettingsSection),
    KeyringLookup keyring = KeyringLookup::Now);
// The keyring lookup a ReadSettings left for later, once; nothing when none is left.
void CompleteSettingsFromKeyring();
// Writes every key; a write error is reported ("Error write file :", 10 s).
void WriteSettings(const QString &section = QString::fromLatin1(kSettingsSection));
// Copies the clock window's place into LocationX/Y (when a hook is set), then WriteSettings.
void SaveSettings();
void SetSaveSettingsHook(void (*hook)(TOptions &));

// The same on an explicit record and file, for the tool and tests; false and *error on failure.
// Given `errors`, each value that is no number is recorded there (it keeps its old value).
bool ReadSettingsFrom(
    TOptions &o, const IniFile &ini, const QString &section, QString *error, LoadErrors *errors = nullptr);
void WriteSettingsTo(const TOptions &o, IniFile &ini, const QString &section);

// Writes LastTick alone into the settings file. A failure is logged each time and shown once
// ("Error write file :", 10 s) until a save works again; the next minute tries again.
void SaveLastTick();

// The mail values' stored form: "<" Base64 of the scrambled bytes ">".
QString EncipherValue(const QString &text);
QString DecipherValue(const QString &stored);

// The keyring that keeps the mail password; nullptr keeps it enciphered in the file.
void SetSecretStore(SecretStore *store);

// Maintains the start-with-the-desktop entry for the running executable.
void SetRunAtStart(bool enabled, Autostart &autostart, const QString &executable);

} // namespace zt
