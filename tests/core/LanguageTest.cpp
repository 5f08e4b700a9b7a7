/*
 * Checks the table of interface texts, which starts with built-in English and takes over whatever
 * a language file translates. Small files are written to a temporary folder, loaded, and compared
 * entry by entry with the built-in values, so a change that spills over to another key is noticed.
 * Lists of names that are filled from the same entries are checked beside them. One test compares
 * the shipped English file with the table in both directions, and the last uses the program-wide
 * table, which it has to leave in English.
 */
#include "core/Language.h"
#include "core/IniFile.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using zt::TMyStrings;

namespace {

// The shipped English file in the source tree.
QString repoEnglishFile()
{
    // ZT_SOURCE_DIR must be a string literal supplied by the build, as it is joined to the rest of
    // the path at compile time.
    return QStringLiteral(ZT_SOURCE_DIR "/languages/english.lng");
}

// Loads the bytes as a language file into a fresh table.
TMyStrings loaded(const QByteArray &bytes)
{
    // The folder object ends with this call, so the returned table must hold its texts itself.
    zt::test::TempDir dir;
    dir.write(QStringLiteral("test.lng"), bytes);
    TMyStrings t;
    t.loadFile(dir.file(QStringLiteral("test.lng")));
    return t;
}

// Every entry but the named ones holds its built-in value.
void expectBuiltInExcept(const TMyStrings &t, const QSet<QString> &changed)
{
    // Names in the set are written "section/key" with the table's own spelling, trailing blanks
    // included, as in "tips/Moon Distance    ".
    for (const TMyStrings::Entry &e : t.entries())
        if (!changed.contains(e.section + u'/' + e.key)) {
            EXPECT_EQ(e.value, e.builtIn) << qPrintable(e.section) << "/" << qPrintable(e.key);
        }
}

} // namespace

TEST(Language, KeysAreDistinctAsTheFileMatchesThem)
{
    // A file key is trimmed and matched without regard to case: two such keys would read one line.
    const TMyStrings t;
    QSet<QString> seen;
    for (const TMyStrings::Entry &e : t.entries()) {
        // "Moon Distance    " becomes "moon distance" here. The section stays in front, so the
        // same key in two sections is no clash.
        const QString name = e.section + u'/' + e.key.trimmed().toCaseFolded();
        EXPECT_FALSE(seen.contains(name)) << qPrintable(name);
        seen.insert(name);
    }
}

TEST(Language, NoFileGivesEnglishEverywhere)
{
    zt::test::TempDir dir;
    dir.write(QStringLiteral("empty.lng"), {});
    // An empty LANGUAGE setting names the languages folder itself.
    for (const QString &path : {dir.file(QStringLiteral("missing.lng")),
             dir.file(QStringLiteral("empty.lng")), dir.path() + u'/', QString()}) {
        SCOPED_TRACE(qPrintable(path));
        // The table begins translated, so the checks show that a load without usable content
        // brings English back, and not merely that a new table is English.
        TMyStrings t = loaded("[options]\nOptions=Optionen\n[tips]\nKilometers=km\n");
        t.loadFile(path);
        expectBuiltInExcept(t, {});
        // A key and its built-in text may differ: Kilometers shows as "Km.".
        EXPECT_EQ(t.value(u"tips", u"Kilometers"), u"Km.");
        EXPECT_EQ(t.value(u"tips", u"TipsFile"), QString());
        EXPECT_EQ(t.value(u"tips", u"Moon Phase Hint"), u"(0% - New, 100% - Full)");
        EXPECT_EQ(t.value(u"interface", u"Frequency"), u"Frequency (Hz)");
        EXPECT_EQ(t.value(u"interface", u"Duration"), u"Duration (ms)");
        // The blanks at the end belong to both the key and its text, so callers have to pass them
        // too.
        EXPECT_EQ(t.value(u"tips", u"Moon Distance    "), u"Moon Distance    ");
        EXPECT_EQ(t.value(u"zodiac", u"Virgo       "), u"Virgo       ");
        // U+0421 is the Cyrillic capital Es. It looks like a Latin C but does not match one.
        EXPECT_EQ(t.value(u"interface", u"Shadow \u0421olor"), u"Shadow \u0421olor");
        // The order matters as much as the texts, because names are looked up by position: place 4
        // is Dial Up and place 9 is Synchronize Time.
        EXPECT_EQ(t.ActionNames,
            QStringList({"Run application or open document", "Terminate application", "Show message",
                "Play sound", "Dial Up", "Shutdown PC", "Purge directory", "Send eMail", "Open internet link",
                "Synchronize Time"}));
        EXPECT_EQ(t.RepeatNames,
            QStringList({"Once", "Minutely", "Hourly", "Daily", "Weekly", "Monthly", "Annually"}));
        EXPECT_EQ(t.PageCaptions,
            QStringList({"General", "Miscellaneous", "System Tray", "Interface", "Themes", "Format",
                "Directiories", "Mail Connections", "Exact Time", "Log File", "Tool Tip"}));
        EXPECT_TRUE(t.TipsFile.isEmpty());
    }
}

TEST(Language, OneTranslatedKeyChangesOnlyThatKey)
{
    // C3 BC is the UTF-8 form of U+00FC, so this also shows that values are decoded as UTF-8.
    const TMyStrings t = loaded("[options]\r\nOptions=Einstellungen \xC3\xBC\r\n");
    EXPECT_EQ(t.value(u"options", u"Options"), u"Einstellungen \u00FC");
    expectBuiltInExcept(t, {QStringLiteral("options/Options")});
}

TEST(Language, SectionsAndKeysMatchWithoutRegardToCaseOrSurroundingBlanks)
{
    // The file's keys need no trailing blanks to match the table's padded ones. A translated value
    // brings its own padding: Jungfrau has none, and the two blanks after Entfernung survive only
    // because of the quotes.
    const TMyStrings t = loaded("[OPTIONS]\n"
                                "options=A\n"
                                "[Zodiac]\n"
                                "VIRGO=Jungfrau\n"
                                "[tips]\n"
                                "  moon distance    = \"Entfernung  \"\n"
                                "Moon Last Quart=Letztes Viertel\n");
    EXPECT_EQ(t.value(u"options", u"Options"), u"A");
    EXPECT_EQ(t.value(u"zodiac", u"Virgo       "), u"Jungfrau");
    EXPECT_EQ(t.value(u"tips", u"Moon Distance    "), u"Entfernung  ");
    EXPECT_EQ(t.value(u"tips", u"Moon Last Quart  "), u"Letztes Viertel");
    expectBuiltInExcept(
        t, {"options/Options", "zodiac/Virgo       ", "tips/Moon Distance    ", "tips/Moon Last Quart  "});
}

TEST(Language, ShadowColorKeyInBothFileForms)
{
    struct Case {
        const char *file;
        const char *expected;
    };
    // Each hex escape ends where it should because the letter after it, o or O, is not a hex
    // digit. In the last case both spellings are present, and the UTF-8 line gives the value
    // although it comes second.
    const Case cases[] = {
        {"[interface]\nShadow \xD1olor=cp1251", "cp1251"}, // the Es as one code page byte
        {"[Interface]\nSHADOW \xD0\xA1OLOR=utf8", "utf8"}, // the Es in UTF-8
        {"[interface]\nShadow Color=latin", "Shadow \xD0\xA1olor"}, // a Latin C is another key
        {"[interface]\nShadow \xD1olor=old\nShadow \xD0\xA1olor=new", "new"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(loaded(c.file).value(u"interface", u"Shadow \u0421olor"), QString::fromUtf8(c.expected));
    }
}

TEST(Language, NameTablesFollowTheFile)
{
    const TMyStrings t = loaded("[options]\nSynchronize Time=Zeit abgleichen\nDirectiories=Ordner\n"
                                "[events]\nDial Up=Anrufen\nAnnually=J\xC3\xA4hrlich\n"
                                "[tips]\nTipsFile=tips_de.txt\n");
    // The name lists draw on more than one section: place 9 of ActionNames comes from [options],
    // place 4 from [events]. Loading therefore has to refill the lists as well as the entries.
    EXPECT_EQ(t.value(u"options", u"Synchronize Time"), u"Zeit abgleichen");
    EXPECT_EQ(t.ActionNames.value(9), u"Zeit abgleichen");
    EXPECT_EQ(t.ActionNames.value(4), u"Anrufen");
    EXPECT_EQ(t.RepeatNames.value(6), u"J\u00E4hrlich");
    EXPECT_EQ(t.PageCaptions.value(6), u"Ordner");
    EXPECT_EQ(t.TipsFile, u"tips_de.txt");
}

TEST(Language, EachLoadStartsFromEnglish)
{
    zt::test::TempDir dir;
    dir.write(QStringLiteral("a.lng"), "[options]\nOptions=A\nSynchronize Time=Sync A\n");
    dir.write(QStringLiteral("b.lng"), "[actions]\nSave=B\n");
    TMyStrings t;
    t.loadFile(dir.file(QStringLiteral("a.lng")));
    t.loadFile(dir.file(QStringLiteral("b.lng")));
    EXPECT_EQ(t.value(u"actions", u"Save"), u"B");
    // Checked apart from the entries, since expectBuiltInExcept() does not look at the name lists,
    // where "Sync A" from the first file could linger.
    EXPECT_EQ(t.ActionNames.value(9), u"Synchronize Time");
    expectBuiltInExcept(t, {QStringLiteral("actions/Save")});
    t.reset();
    expectBuiltInExcept(t, {});
}

TEST(Language, ShippedEnglishFileGivesEveryKeyAnEnglishText)
{
    const QString path = repoEnglishFile();
    ASSERT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
    // The file is read twice on purpose. The table falls back to its built-in text when a key is
    // missing, so only the plain INI reading can tell that a key is really there.
    zt::IniFile ini(path);
    ASSERT_TRUE(ini.ok()) << qPrintable(ini.error());
    TMyStrings english;
    english.loadFile(path);
    QSet<QString> known;
    for (const TMyStrings::Entry &e : english.entries()) {
        SCOPED_TRACE(qPrintable(e.section + u'/' + e.key));
        known.insert(e.section + u'/' + e.key.trimmed().toCaseFolded());
        EXPECT_TRUE(ini.keyExists(e.section, e.key.trimmed()));
        // Only the tips file's name may be empty, as it is by default.
        EXPECT_EQ(e.value.isEmpty(), e.builtIn.isEmpty());
        // A key that only names its text must not show as itself.
        if (e.builtIn != e.key) {
            EXPECT_NE(e.value, e.key);
        }
    }
    // Now the other direction: a key that no entry matches, such as a misspelt one, would have no
    // effect. Only the key is folded, so section names must be spelled as in the table.
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            EXPECT_TRUE(known.contains(section + u'/' + key.toCaseFolded()))
                << "unknown key " << qPrintable(key);
}

TEST(Language, ProgramTableAndShortAccessor)
{
    zt::test::TempDir dir;
    dir.write(QStringLiteral("de.lng"), "[actions]\nSave=Speichern\n");
    EXPECT_EQ(zt::Lang("actions", "Save"), u"Save");
    zt::LoadLanguageFile(dir.file(QStringLiteral("de.lng")));
    EXPECT_EQ(zt::Lang("actions", "Save"), u"Speichern");
    EXPECT_EQ(zt::Lang("interface", "Shadow \u0421olor"), u"Shadow \u0421olor");
    // Lang() reads one table shared by the whole program, so a load without a file puts English
    // back for whatever runs next.
    zt::LoadLanguageFile(QString());
    EXPECT_EQ(zt::Lang("actions", "Save"), u"Save");
#ifdef QT_NO_DEBUG
    EXPECT_EQ(zt::Lang("actions", "No such key"), u"No such key");
#else
    // EXPECT_DEATH makes the call in a child process, so the abort does not end the test run. The
    // second argument is a pattern that the child's error output must match.
    EXPECT_DEATH(zt::Lang("actions", "No such key"), "language table");
#endif
}
