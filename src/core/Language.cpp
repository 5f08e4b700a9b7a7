#include "core/Language.h"

#include "core/IniFile.h"

#include <span>

namespace zt {

namespace {

// clang-format off

// The seventh character of "Shadow Сolor" is a Cyrillic capital Es, not a Latin C.
constexpr const char kShadowColor[] = "Shadow \u0421olor";
// The same key as older files spell it: the Es as its single code page 1251 byte.
constexpr const char kShadowColor1251[] = "Shadow \xD1olor";

// The keys of each section in file order. A key is the English text itself, spelled as the
// program has always spelled it: misspellings and trailing blanks are part of the name.
constexpr const char *kStrings[] = {
    "Program started", "Program closed", "Event has occurred", "Todo has occurred",
    "List of scheduled deals", "Mismatch or wrong data", "No dates in nearest future",
};

constexpr const char *kDateTime[] = {
    "Yesterday", "Today", "Tomorrow", "Date", "Time", "Local Time", "Internet Time", "Time Difference",
    "Weekdays", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "Day", "Month",
    "Year", "Current Time", "Next", "Days", "In", "At", "On", "Every", "After", "Minutes", "Hours", "Times",
    "Day Of Month", "Day Of Year", "Day Of Week", "Days In Year", "Years", "Months", "Weeks", "Seconds",
};

constexpr const char *kActions[] = {
    "New", "Add", "Add sub", "Save", "Open", "Close", "Delete", "Delete All", "Hide", "Refresh", "Edit",
    "Play", "Advanced", "Remind", "Use schedule", "Delete when done", "Execute at start of program", "Copy",
    "Paste", "Append", "Close program", "Apply", "Reset", "Start", "Pause", "Continue", "Snap",
};

constexpr const char *kState[] = {
    "Total", "Active", "Start", "Finish", "Deadline", "Parameters", "Completed",
};

constexpr const char *kEvents[] = {
    "Events Manager", "Events", "Stickers", "Notes", "Contacts", "Event Name", "Conditions", "Schedule",
    "Action",
    // the action names 0 to 8
    "Run application or open document", "Terminate application", "Show message", "Play sound", "Dial Up",
    "Shutdown PC", "Purge directory", "Send eMail", "Open internet link",
    // the repeat kinds 0 to 6
    "Once", "Minutely", "Hourly", "Daily", "Weekly", "Monthly", "Annually",
    // the events list's column of next runs, and what a done event shows there
    "Next run", "Last run",
};

constexpr const char *kOptions[] = {
    "Options",
    // the captions of the options pages
    "General", "Miscellaneous", "System Tray", "Interface", "Themes", "Format", "Directiories",
    "Mail Connections", "Exact Time", "Log File", "Tool Tip",
    "Always On Top", "Run at windows start", "Prohibit clock move", "Move only in screen bounds",
    "Show hints in systray", "Remember position on exit", "Confirm actions", "Confirm on exit",
    "Screen Anchor", "Transparency", "Active Interface", "Inactive Interface", "Popup Interface",
    "Tooltip Interface", "Show Icon In Systray", "Show Tips", "Blink Icon On Events",
    "Blink On Time Synchronizing", "Systray Icon", "Event Icon", "Synchronizing Icon", "Themes Folder",
    "Sounds Folder", "Languages Folder", "Language", "Show Content When Windows Move",
    "Hide Windows Systray", "Hide Systray Clock", "Hide Start Button", "Hide Task Panel",
    "System Date and Time", "Web Resources", "Home Page", "Bug Report", "About", "Minimize All Windows",
    "Action On Double Click", "Stop Watch", "Show Calendar", "Show Dividers", "Show System Information",
    "Show Interesting Facts", "Show Moon Information", "Show Grid Lines in Lists", "Get Internet Time",
    "Synchronize Time",
};

constexpr const char *kMail[] = {
    "Mail Servers", "Incoming Mail Server", "Outgoing Mail Server", "Server In Port", "Server Out Port",
    "Server Timeout", "Mail Account", "Login", "Password", "User Name", "Email", "Port",
};

constexpr const char *kStickers[] = {
    "Sticker Details", "Sticker Text", "Show Sticker",
};

constexpr const char *kInterface[] = {
    "Interface", "Size", "Place", "Background", "Border", "Font", "Background Color", "Border Color",
    "Swap Colors", "Border Width", "Stay On Top", "Prohibit To Move", "Trancparency", "Font Color",
    "Font Name", "Font Select", "Increase Font Size", "Decrease Font Size", "Width", "Length", "Height",
    "Pixels", "Anchor", "Custom", "Center", "Top and Left", "Top and Right", "Bottom and Left",
    "Bottom and Right", "Name", "Content", "Details", "Type", "Analog Clock", "Digital Clock", "Picture",
    "Hands", "Style", "Outlined", "Outline Color", "Outline Width", "Shadow", kShadowColor,
    "Shadow X Distance", "Shadow Y Distance", "Color", "Colors", "Light Color", "Dark Color", "Rounded",
    "Round X", "Round Y", "Offset", "Offset X", "Offset Y", "Canvas", "Canvas Dimensions", "Dial",
    "Show Dots", "Show Numbers", "Only Four Numbers", "3D look", "Raised", "Tail", "Tail place",
    "Tail Width", "Show Seconds", "Action On Resize", "Sample", "Text Line", "Information", "Calculation",
    "TimeOut", "Template", "Preset", "Speaker Beep", "Frequency", "Duration", "System Sound", "Sound File",
    "Sound",
};

constexpr const char *kContacts[] = {
    "Contact info", "Category", "Last Name", "First Name", "Second Name", "Company", "Profession",
    "Job Title", "Country", "State", "City", "Street", "Building", "Flat", "Zip", "Web Page", "E-mail",
    "ICQ", "Work Phone", "Home Phone", "Mobile", "Fax", "Pager", "Birthday", "Birthdays",
    "Remind Birthday a Day Before", "Remind Birthday a Week Before", "Personal", "Photo", "Load Photo",
    "Copy Photo To Folder", "Note", "Age", "Days Between", "Nick Name", "Salutation", "Suffix",
    "Husband or Wife", "Anniversary", "Office", "Chief", "Assistent", "Gender", "Children", "General",
    "Business",
};

constexpr const char *kCalendar[] = {
    "My Calendar", "Show all to-do items", "Hide expired items", "Hide done items", "Hide incoming items",
};

constexpr const char *kTips[] = {
    "TipsFile", "Kilometers", "Earth Radius", "Days", "Hours", "Min", "Sec", "Moon Phase Hint", "Moon Age",
    "Moon Distance    ", "Moon Phase", "Moon New", "Moon First Quart", "Moon Full", "Moon Last Quart  ",
};

constexpr const char *kZodiac[] = {
    "Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo       ", "Libra", "Scorpius", "Sagittarius",
    "Capricornus", "Aquarius", "Pisces",
};

constexpr const char *kPassword[] = {
    "Title", "Location", "User Name", "Password", "Account ID", "Text", "Show Password", "Select Password",
    "Old Password", "New Password", "Confirm Password", "Wrong Password",
};

// Event action names 0 to 8 in [events]; name 9 is "Synchronize Time" of [options].
constexpr const char *kActionKeys[] = {
    "Run application or open document", "Terminate application", "Show message", "Play sound", "Dial Up",
    "Shutdown PC", "Purge directory", "Send eMail", "Open internet link",
};

// Repeat kind names in [events].
constexpr const char *kRepeatKeys[] = {
    "Once", "Minutely", "Hourly", "Daily", "Weekly", "Monthly", "Annually",
};

// Options page captions in [options].
constexpr const char *kPageKeys[] = {
    "General", "Miscellaneous", "System Tray", "Interface", "Themes", "Format", "Directiories",
    "Mail Connections", "Exact Time", "Log File", "Tool Tip",
};

// clang-format on

struct SectionKeys {
    const char *section;
    std::span<const char *const> keys;
};

constexpr SectionKeys kSections[] = {
    {"strings", kStrings},
    {"datetime", kDateTime},
    {"actions", kActions},
    {"state", kState},
    {"events", kEvents},
    {"options", kOptions},
    {"mail", kMail},
    {"stickers", kStickers},
    {"interface", kInterface},
    {"contacts", kContacts},
    {"calendar", kCalendar},
    {"tips", kTips},
    {"zodiac", kZodiac},
    {"password", kPassword},
};

// The built-in value is the key itself but for these: texts the program shows whose key only
// names them (a hint that read "Moon Phase Hint" would say nothing). The tooltip's units keep
// their keys as English texts ("Days", "Hours", ...); the shipped English file shortens them.
// A caption whose key names another system's start menu says what it does here.
struct BuiltIn {
    const char *section;
    const char *key;
    const char *text;
};

constexpr BuiltIn kOtherBuiltIns[] = {
    {"tips", "TipsFile", ""},
    {"tips", "Kilometers", "Km."},
    {"tips", "Moon Phase Hint", "(0% - New, 100% - Full)"},
    {"options", "Run at windows start", "Run at login"},
    {"interface", "Frequency", "Frequency (Hz)"},
    {"interface", "Duration", "Duration (ms)"},
};

QString builtInValue(const QString &section, const QString &key)
{
    for (const BuiltIn &b : kOtherBuiltIns)
        if (section == QLatin1String(b.section) && key == QLatin1String(b.key))
            return QString::fromLatin1(b.text);
    return key;
}

QString indexKey(QStringView section, QStringView key)
{
    QString out = section.toString();
    out += QChar(0);
    out += key;
    return out;
}

// Key names are matched trimmed, as the INI reader stores them: "Virgo=" and "Virgo       ="
// in a file both name the zodiac key "Virgo       ". The blanks only matter in the values,
// which is why the English file quotes those.
QByteArray fileKey(const QString &key)
{
    return key.trimmed().toUtf8();
}

bool readValue(const IniFile &ini, const QByteArray &section, const QByteArray &key, QString *out)
{
    bool found = false;
    const QByteArray v = ini.readBytes(section, key, {}, &found);
    if (found)
        *out = QString::fromUtf8(v);
    return found;
}

QStringList namesFrom(const TMyStrings &t, const char *section, std::span<const char *const> keys)
{
    QStringList out;
    for (const char *k : keys)
        out << t.value(QString::fromLatin1(section), QString::fromUtf8(k));
    return out;
}

} // namespace

TMyStrings::TMyStrings()
{
    for (const SectionKeys &s : kSections) {
        const QString section = QString::fromLatin1(s.section);
        for (const char *k : s.keys) {
            const QString key = QString::fromUtf8(k);
            const QString builtIn = builtInValue(section, key);
            m_index.insert(indexKey(section, key), int(m_entries.size()));
            m_entries.push_back({section, key, builtIn, builtIn});
        }
    }
    fillTables();
}

int TMyStrings::indexOf(QStringView section, QStringView key) const
{
    return m_index.value(indexKey(section, key), -1);
}

bool TMyStrings::contains(QStringView section, QStringView key) const
{
    return indexOf(section, key) >= 0;
}

QString TMyStrings::value(QStringView section, QStringView key) const
{
    const int i = indexOf(section, key);
    Q_ASSERT_X(i >= 0, "TMyStrings::value", "key is not in the language table");
    return i >= 0 ? m_entries[i].value : key.toString();
}

void TMyStrings::reset()
{
    for (Entry &e : m_entries)
        e.value = e.builtIn;
    fillTables();
}

void TMyStrings::load(const IniFile &ini)
{
    const QByteArray shadowColor = QByteArray(kShadowColor);
    for (Entry &e : m_entries) {
        const QByteArray section = e.section.toUtf8();
        const QByteArray key = fileKey(e.key);
        e.value = e.builtIn;
        if (!readValue(ini, section, key, &e.value) && key == shadowColor)
            readValue(ini, section, kShadowColor1251, &e.value);
    }
    fillTables();
}

void TMyStrings::loadFile(const QString &path)
{
    // A missing or unreadable file reads as an empty one: English throughout.
    load(IniFile(path));
}

void TMyStrings::fillTables()
{
    ActionNames = namesFrom(*this, "events", kActionKeys);
    ActionNames << value(u"options", u"Synchronize Time");
    RepeatNames = namesFrom(*this, "events", kRepeatKeys);
    PageCaptions = namesFrom(*this, "options", kPageKeys);
    TipsFile = value(u"tips", u"TipsFile");
}

TMyStrings &MyStrings()
{
    static TMyStrings table;
    return table;
}

QString Lang(const char *section, const char *key)
{
    return MyStrings().value(QString::fromLatin1(section), QString::fromUtf8(key));
}

void LoadLanguageFile(const QString &path)
{
    MyStrings().loadFile(path);
}

} // namespace zt
