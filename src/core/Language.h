#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace zt {

class IniFile;

// The table of every text the windows show: captions, labels, menu items, list headings,
// action and repeat names, notice titles. Each string is named by its section and its English
// text, which is also its built-in value (a few keys have another one). A language file
// replaces any of them; windows copy the strings when they are created.
class TMyStrings {
public:
    struct Entry {
        QString section;
        QString key; // exactly as the program names it, trailing blanks and misspellings kept
        QString builtIn;
        QString value;
    };

    TMyStrings();

    // The current text of a key of the table. An unknown key is a programming error: it
    // asserts in debug builds and otherwise shows as the key itself.
    QString value(QStringView section, QStringView key) const;
    bool contains(QStringView section, QStringView key) const;
    const std::vector<Entry> &entries() const { return m_entries; }

    // Every entry from the file, or its built-in value when the file, its section or the key
    // is missing. Nothing of an earlier load survives, and no error is reported.
    void loadFile(const QString &path);
    void load(const IniFile &ini);
    // Built-in English everywhere.
    void reset();

    QStringList ActionNames; // by event action number; 9 is "Synchronize Time" of [options]
    QStringList RepeatNames; // by repeat kind
    QStringList PageCaptions; // the options pages, in page order
    QString TipsFile; // name of the tips file in the languages folder

private:
    void fillTables();
    int indexOf(QStringView section, QStringView key) const;

    std::vector<Entry> m_entries;
    QHash<QString, int> m_index;
};

// The one table of the program, in built-in English until a language file is loaded.
TMyStrings &MyStrings();

// Short form for call sites: Lang("actions", "Save").
QString Lang(const char *section, const char *key);

// Fills the program's table from a language file (a missing one gives English).
void LoadLanguageFile(const QString &path);

} // namespace zt
