/*
 * Keeps the program's one set of options and moves it between memory, the settings file and the
 * desktop keyring. A table pairs each stored key with a member and a kind, and reading, writing or
 * showing a setting walks that table and converts by kind. The mail password goes to the keyring
 * when one takes it and otherwise stays enciphered in the file; a flag shared by reading and
 * writing remembers that it was left in the keyring unread. setProgramFolder has to come before
 * any read or write, since it names the settings file they open.
 */
#include "core/Options.h"

#include "core/DataFolder.h"
#include "core/ErrorReport.h"
#include "core/IniFile.h"
#include "core/Log.h"
#include "core/SectionIO.h"
#include "platform/Autostart.h"
#include "platform/SecretStore.h"

#include <QDir>
#include <cstring>
#include <utility>
#include <variant>

namespace zt {

const char *const kSettingsSection = "CONFIGURATION";
const char *const kDefaultFormatString
    = "|#FFFFC6hh:nn:ss|[#]|#C1FFC1, ddd|[#]|#D7D7FF d|[#]|#FFCCE6 mmm |[#]|#CAFFCAyyyy|[#]";

namespace {

// Built-in mail defaults: the local mail system, which a desktop usually has or can relay.
const char *const kDefaultMailServerIn = "localhost";
const char *const kDefaultMailServerOut = "localhost";

// A text stored enciphered. The wrapper gives it a type of its own, so that std::visit can tell it
// from a plain QString member, which has the same pointer type.
struct Enciphered {
    QString TOptions::*field;
};
// A folder setting: stored relative to the data folder when inside it.
struct Folder {
    QString TOptions::*field;
};
using Field = std::variant<bool TOptions::*, int TOptions::*, QString TOptions::*, Enciphered, Folder>;
// One stored setting. The kind held in the variant selects the branch in SettingValue,
// ReadSettingsFrom and WriteSettingsTo, so a new kind needs a branch in all three before they
// compile.
struct Key {
    const char *name;
    Field field;
};

// The member's name, turned into text, is also the key in the file. Renaming a member therefore
// renames its key, and values saved under the old name are no longer found.
#define ZT_KEY(name)                                                                                         \
    Key                                                                                                      \
    {                                                                                                        \
#name, &TOptions::name                                                                               \
    }
#define ZT_FOLDER(name)                                                                                      \
    Key                                                                                                      \
    {                                                                                                        \
#name, Folder                                                                                        \
        {                                                                                                    \
            &TOptions::name                                                                                  \
        }                                                                                                    \
    }
#define ZT_MAIL(name)                                                                                        \
    Key                                                                                                      \
    {                                                                                                        \
#name, Enciphered                                                                                    \
        {                                                                                                    \
            &TOptions::name                                                                                  \
        }                                                                                                    \
    }
// The order here is the order SettingsKeys returns and the order in which keys are written.
// LastTick is not listed, as no kind of Field holds a date; it is read and written by separate
// steps.
const Key kKeys[] = {
    ZT_KEY(Theme),
    ZT_KEY(LocationX),
    ZT_KEY(LocationY),
    ZT_KEY(OnTop),
    ZT_KEY(RunAtStart),
    ZT_KEY(ConfirmActions),
    ZT_KEY(MoveInBounds),
    ZT_KEY(ProhibitMove),
    ZT_KEY(SysHint),
    ZT_KEY(RememberPosition),
    ZT_KEY(ConfirmExit),
    ZT_KEY(TPActive),
    ZT_KEY(TPInActive),
    ZT_KEY(TPPopUp),
    ZT_KEY(TPToolTip),
    ZT_KEY(LANGUAGE),
    ZT_FOLDER(FolderThemes),
    ZT_FOLDER(FolderSounds),
    ZT_FOLDER(FolderLanguages),
    ZT_MAIL(MailServerIn),
    ZT_KEY(MailPortIn),
    ZT_MAIL(MailServerOut),
    ZT_KEY(MailPortOut),
    ZT_MAIL(MailLogin),
    ZT_MAIL(MailName),
    ZT_MAIL(MailPassword),
    ZT_MAIL(MailReply),
    ZT_KEY(MailTimeOut),
    ZT_KEY(LOGFILE),
    ZT_KEY(SHOWALL),
    ZT_KEY(HEXPIRED),
    ZT_KEY(HDONE),
    ZT_KEY(HINCOMING),
    ZT_KEY(FormatString),
    ZT_KEY(ShowContentWhenMove),
    ZT_KEY(HideSystray),
    ZT_KEY(HideClock),
    ZT_KEY(HideStart),
    ZT_KEY(HideTaskPanel),
    ZT_KEY(SysTrayIcon),
    ZT_KEY(SysTrayTips),
    ZT_KEY(SysTrayBlinkEvn),
    ZT_KEY(SysTrayBlinkSyn),
    ZT_KEY(SysTrayIconPrg),
    ZT_KEY(SysTrayIconEvn),
    ZT_KEY(SysTrayIconSyn),
    ZT_KEY(AppScrAnchor),
    ZT_KEY(DblClickAction),
    ZT_KEY(TimeHost),
    ZT_KEY(TimePort),
    ZT_KEY(TimeTOut),
    ZT_KEY(LastPersCat),
    ZT_KEY(LastPersLst),
    ZT_KEY(LastPassCat),
    ZT_KEY(LastPassLst),
    ZT_KEY(GridLines),
    ZT_KEY(ShowCld),
    ZT_KEY(ShowDvr),
    ZT_KEY(ShowHdr),
    ZT_KEY(ShowFtr),
    ZT_KEY(ShowMns),
    ZT_KEY(ShowSun),
};
#undef ZT_KEY
#undef ZT_MAIL
#undef ZT_FOLDER

// Joins several lambdas into one callable with an overload for each, so std::visit picks the
// branch by the type of the member pointer.
template<class... F> struct Overload : F... {
    using F::operator()...;
};
// Lets Overload {...} take its template arguments from the lambdas listed, whose types cannot be
// written out.
template<class... F> Overload(F...) -> Overload<F...>;

// The scrambler's constants: any fixed values serve, the same both ways.
constexpr quint16 kScrambleKey = 0x5A3C;
constexpr quint16 kScrambleMul = 52845;
constexpr quint16 kScrambleAdd = 22719;

// Xors each byte with the high byte of a running state, which makes one routine serve both
// directions. The first byte meets 0x5A, the high byte of the key: "A" (0x41) becomes 0x1B, and
// 0x1B turns back into 0x41. The length does not change, and empty input gives empty output.
QByteArray scramble(const QByteArray &in, bool encipher)
{
    QByteArray out(in.size(), '\0');
    quint16 state = kScrambleKey;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const quint8 b = quint8(in[i]);
        const quint8 o = b ^ quint8(state >> 8);
        out[i] = char(o);
        // The state has to advance by the enciphered byte in both directions: that is the result
        // when enciphering and the input when deciphering. With the plain byte on one side the two
        // states would part after the first byte.
        const quint8 cipher = encipher ? o : b;
        state = quint16((state + cipher) * kScrambleMul + kScrambleAdd);
    }
    return out;
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Stops at the first "=" or the first character outside the alphabet.
QByteArray base64Decode(const QString &text)
{
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    for (QChar c : text) {
        // The test for NUL is needed because strchr also finds the terminator, which would count
        // as a 65th digit. The test for 128 keeps a wider character from being cut down to a char
        // that happens to be in the alphabet.
        const char *p
            = c.unicode() < 128 && c != QLatin1Char('\0') ? std::strchr(kBase64, char(c.unicode())) : nullptr;
        if (!p)
            break;
        // Each character adds six bits, and a byte goes out as soon as eight are waiting. "QUI="
        // brings 16, 20 and 8: after "U" 12 bits wait and "A" goes out, leaving 4; after "I" 10
        // wait and "B" goes out; the 2 left over are dropped.
        acc = (acc << 6) | quint32(p - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return out;
}

// The older stored form: printable ASCII mirrored around its middle, character by character.
QString legacyUnsubstitute(const QString &text)
{
    QString out = text;
    // 0x20 and 0x7E add up to 0x9E, so "A" (0x41) and "]" (0x5D) change places, as do the blank
    // and "~". Applying it twice gives the text back; characters outside the range stay as they
    // are.
    for (QChar &c : out)
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            c = QChar(0x20 + 0x7E - c.unicode());
    return out;
}

const QString kLastTick = QStringLiteral("LastTick");

// Written in UTC, so that a change of time zone or of summer time between two runs does not move
// the moment. The form has whole seconds, as in "2024-05-01T08:30:00Z".
QString lastTickText(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODate);
}

// An unreadable or missing value is no last tick: nothing is then looked for as missed.
QDateTime lastTickFrom(const IniFile &ini, const QString &section)
{
    const QString text = ini.readString(section, kLastTick, QString()).trimmed();
    // The text lastTickText writes for a four-digit year is 20 characters long, so anything over
    // 40 is refused before it is parsed.
    if (text.size() > 40)
        return {};
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    // Only a text marked as UTC counts. One without a zone parses as local time and is dropped,
    // since it does not say which moment it means.
    return t.isValid() && t.timeSpec() == Qt::UTC ? t.toLocalTime() : QDateTime();
}

SecretStore *g_secrets = nullptr;
// A read that left the mail password in the keyring for later.
bool g_keyringPending = false;
void (*g_saveHook)(TOptions &) = nullptr;
const QString kPasswordSecret = QStringLiteral("MailPassword");

} // namespace

// Only the TSettings part is replaced; what TOptions declares itself keeps its value. The three
// folders are built from ProgramFolder as it stands at the call.
void TOptions::setDefaults()
{
    static_cast<TSettings &>(*this) = TSettings {};
    FolderThemes = ProgramFolder + QStringLiteral("themes");
    FolderSounds = ProgramFolder + QStringLiteral("sounds");
    FolderLanguages = ProgramFolder + QStringLiteral("languages");
    FormatString = QString::fromLatin1(kDefaultFormatString);
    MailServerIn = QString::fromLatin1(kDefaultMailServerIn);
    MailServerOut = QString::fromLatin1(kDefaultMailServerOut);
}

// cleanPath takes off a trailing slash, so exactly one follows an ordinary folder name and the
// file names can be appended directly. The themes, sounds and languages folders are not touched:
// they follow the new folder only after another setDefaults.
void TOptions::setProgramFolder(const QString &folder)
{
    ProgramFolder = QDir::cleanPath(folder) + QLatin1Char('/');
    SettingsFile = ProgramFolder + QStringLiteral("config.ini");
    EventsFile = ProgramFolder + QStringLiteral("events.ini");
    StickersFile = ProgramFolder + QStringLiteral("stickers.ini");
    NotesFile = ProgramFolder + QStringLiteral("notes.ini");
    ToDoFile = ProgramFolder + QStringLiteral("todolist.ini");
    ContactsFile = ProgramFolder + QStringLiteral("contacts.ini");
    PassFile = ProgramFolder + QStringLiteral("passlist.ztf");
    LogFile = ProgramFolder + QStringLiteral("ztremind.log");
    FormatFile = ProgramFolder + QStringLiteral("ztformat.dat");
    ThemesSubfolder = QStringLiteral("themes/");
    ThemeExtension = QStringLiteral(".ztth");
}

// Built with its defaults at the first call and shared from then on; callers get a reference, so a
// change made through it is seen everywhere at once.
TOptions &Options()
{
    static TOptions options = [] {
        TOptions o;
        o.setDefaults();
        return o;
    }();
    return options;
}

QStringList SettingsKeys()
{
    QStringList keys;
    for (const Key &k : kKeys)
        keys << QString::fromLatin1(k.name);
    return keys;
}

// Gives the text as the file would hold it, with two exceptions: enciphered settings come back in
// plain text, the mail password among them, and LastTick is not known here. Key names match
// without regard to case; an unknown one gives a null string.
QString SettingValue(const TOptions &o, const QString &key)
{
    for (const Key &k : kKeys) {
        if (key.compare(QLatin1String(k.name), Qt::CaseInsensitive) != 0)
            continue;
        return std::visit(
            Overload {[&](bool TOptions::*f) { return QString::number(o.*f ? 1 : 0); },
                [&](int TOptions::*f) { return QString::number(o.*f); },
                [&](QString TOptions::*f) { return o.*f; }, [&](Enciphered e) { return o.*(e.field); },
                [&](Folder d) { return StoredFolder(o.ProgramFolder, o.*(d.field)); }},
            k.field);
    }
    return {};
}

// The values already in o serve as the defaults, so a key missing from the file leaves its member
// as it was. When the file could not be loaded, o is not changed at all.
bool ReadSettingsFrom(
    TOptions &o, const IniFile &ini, const QString &section, QString *error, LoadErrors *errors)
{
    if (!ini.ok()) {
        if (error)
            *error = ini.error();
        return false;
    }
    const TDateTimeText noDates;
    const SectionReader numbers(ini, section.toUtf8(), noDates, errors);
    for (const Key &k : kKeys) {
        const QString key = QString::fromLatin1(k.name);
        std::visit(Overload {[&](bool TOptions::*f) { o.*f = numbers.boolean(k.name, o.*f); },
                       [&](int TOptions::*f) { o.*f = numbers.integer(k.name, o.*f); },
                       [&](QString TOptions::*f) { o.*f = ini.readString(section, key, o.*f); },
                       [&](Enciphered e) {
                           // The default is enciphered first because DecipherValue runs on
                           // whatever comes back; a missing key thus makes the round trip to the
                           // present value.
                           const QString stored = ini.readString(section, key, EncipherValue(o.*(e.field)));
                           o.*(e.field) = DecipherValue(stored);
                       },
                       [&](Folder d) {
                           const QString stored = ini.readString(section, key, o.*(d.field));
                           o.*(d.field) = ResolveFolder(o.ProgramFolder, stored);
                       }},
            k.field);
    }
    // Keeps the low byte only, so the value is always 0 to 255: 256 becomes 0 and -1 becomes 255.
    o.DblClickAction &= 0xFF;
    // Unlike the keys of the table, this one does not keep its earlier value: a missing or
    // unreadable text leaves LastTick invalid.
    o.LastTick = lastTickFrom(ini, section);
    return true;
}

void WriteSettingsTo(const TOptions &o, IniFile &ini, const QString &section)
{
    for (const Key &k : kKeys) {
        const QString key = QString::fromLatin1(k.name);
        std::visit(Overload {[&](bool TOptions::*f) { ini.writeBool(section, key, o.*f); },
                       [&](int TOptions::*f) { ini.writeInteger(section, key, o.*f); },
                       [&](QString TOptions::*f) { ini.writeString(section, key, o.*f); },
                       [&](Enciphered e) { ini.writeString(section, key, EncipherValue(o.*(e.field))); },
                       [&](Folder d) {
                           ini.writeString(section, key, StoredFolder(o.ProgramFolder, o.*(d.field)));
                       }},
            k.field);
    }
    // An invalid moment writes nothing, so a LastTick line already in the file stays.
    if (o.LastTick.isValid())
        ini.writeString(section, kLastTick, lastTickText(o.LastTick));
}

void SaveLastTick()
{
    const TOptions &o = Options();
    if (!o.LastTick.isValid())
        return;
    const QString section = QString::fromLatin1(kSettingsSection);
    // The file is loaded afresh and one line of it changed, so options altered in memory but not
    // yet saved do not reach the disk here.
    IniFile ini(o.SettingsFile);
    if (!ini.ok())
        return;
    ini.writeString(section, kLastTick, lastTickText(o.LastTick));
    // A file that holds the mail password stays owner-only.
    const bool secret = !DecipherValue(ini.readString(section, QStringLiteral("MailPassword"))).isEmpty();
    QString error;
    // Told once, not each minute, and anew only after a save has worked again: the log may sit
    // on the same full disk, so a notice is the one word that surely reaches the user.
    static bool told = false;
    if (ini.save(&error, {.secret = secret, .makeFolder = true})) {
        told = false;
        return;
    }
    // exchange sets the flag and returns its former value, so the first failure shows a notice and
    // the following ones go to the log alone.
    if (!std::exchange(told, true))
        ShowNotification(QStringLiteral("Error write file :"), error, 10);
    else
        WriteLog(QStringLiteral("The time of the last tick was not kept: %1").arg(error));
}

void ReadSettings(const QString &section, KeyringLookup keyring)
{
    // Cleared before the file is opened, so a read that fails leaves no lookup pending from an
    // earlier one.
    g_keyringPending = false;
    TOptions &o = Options();
    const IniFile ini(o.SettingsFile);
    QString error;
    LoadErrors errors;
    const bool read = ReadSettingsFrom(o, ini, section, &error, &errors);
    const QString title = QStringLiteral("Error read file :");
    if (!read) {
        ReportError(error, title, 10);
        return;
    }
    ReportErrors(errors.lines(), title, 10);
    // The password stays in the keyring; the file holds "<>" then, or an older value.
    g_keyringPending = o.MailPassword.isEmpty();
    if (keyring == KeyringLookup::Now)
        CompleteSettingsFromKeyring();
}

void CompleteSettingsFromKeyring()
{
    if (!g_keyringPending)
        return;
    // Cleared before the keyring is asked, so one read of the settings leads to one lookup at
    // most. A password set in the meantime wins, as only an empty member is filled.
    g_keyringPending = false;
    TOptions &o = Options();
    if (o.MailPassword.isEmpty() && g_secrets && g_secrets->available())
        o.MailPassword = g_secrets->lookup(kPasswordSecret).value_or(QString());
}

void WriteSettings(const QString &section)
{
    TOptions &o = Options();
    // A password that was left in the keyring and not set since stays there as it is: storing
    // the empty one would clear it, and the keyring is not even asked.
    const bool untouched = g_keyringPending && o.MailPassword.isEmpty();
    // Stays set while the password is untouched, so several saves before the lookup all leave the
    // keyring alone; a password set since the read ends the wait.
    g_keyringPending = untouched;
    IniFile ini(o.SettingsFile);
    // Puts the enciphered password into the copy in memory as well. Nothing is on disk before
    // save(), so the keyring branch below can still replace it.
    WriteSettingsTo(o, ini, section);
    bool passwordInFile = false;
    if (!untouched && g_secrets && g_secrets->available()
        && g_secrets->store(kPasswordSecret, o.MailPassword)) {
        ini.writeString(section, QStringLiteral("MailPassword"), EncipherValue(QString()));
    } else if (!o.MailPassword.isEmpty()) {
        passwordInFile = true;
        static bool told = false;
        if (!told)
            WriteLog(QStringLiteral("No desktop keyring is running: the mail password is kept "
                                    "enciphered in the settings file"));
        told = true;
    }
    QString error;
    // Enciphering is no protection from other users: a file that holds the password is
    // kept owner-only.
    if (!ini.save(&error, {.backup = true, .secret = passwordInFile, .makeFolder = true}))
        ShowNotification(QStringLiteral("Error write file :"), error, 10);
}

// The hook runs first, so what it puts into the options is part of the same save.
void SaveSettings()
{
    if (g_saveHook)
        g_saveHook(Options());
    WriteSettings();
}

void SetSaveSettingsHook(void (*hook)(TOptions &))
{
    g_saveHook = hook;
}

// Only the pointer is kept, so the store must outlive every read and write of the settings. With
// null the password is kept in the settings file.
void SetSecretStore(SecretStore *store)
{
    g_secrets = store;
}

// The angle brackets mark this form for DecipherValue. "A" scrambles to the byte 0x1B and is
// stored as "<Gw==>"; an empty text is stored as "<>". Equal texts give equal results, so saving
// an unchanged setting does not alter its line.
QString EncipherValue(const QString &text)
{
    const QByteArray bytes = scramble(text.toUtf8(), true);
    return QLatin1Char('<') + QString::fromLatin1(bytes.toBase64()) + QLatin1Char('>');
}

// The brackets decide the form: "<Gw==>" is decoded and unscrambled to "A", while a value without
// them, such as "]", is taken as the older mirrored form and also gives "A".
QString DecipherValue(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    if (stored.size() >= 2 && stored.startsWith(QLatin1Char('<')) && stored.endsWith(QLatin1Char('>'))) {
        const QByteArray bytes = base64Decode(stored.mid(1, stored.size() - 2));
        return QString::fromUtf8(scramble(bytes, false));
    }
    return legacyUnsubstitute(stored);
}

// Enabling replaces an entry that names another executable, but disabling removes the entry only
// when it names this one, so another copy's autostart survives. An entry that is already right is
// not written again.
void SetRunAtStart(bool enabled, Autostart &autostart, const QString &executable)
{
    const QString current = autostart.read().trimmed();
    if (enabled) {
        if (current.isEmpty() || current != executable)
            autostart.write(executable);
    } else if (!current.isEmpty() && current == executable) {
        autostart.remove();
    }
}

} // namespace zt
