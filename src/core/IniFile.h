#pragma once

#include "platform/FileSave.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <vector>

namespace zt {

// An INI file held in memory with the semantics of the Windows profile functions that the
// data files rely on: section and key names match without regard to letter case, a write
// changes one line in place and keeps every other line (comments and order included), and
// values are read as they stand with surrounding blanks and one pair of quotes removed.
// Bytes are kept as they are; the QString accessors read and write UTF-8.
//
// Nothing reaches the disk before save(), which replaces the file atomically.
class IniFile {
public:
    // The largest file loaded: a data file holds a few megabytes at most, and each of its
    // lines costs some memory more when held.
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;

    IniFile() = default;
    // Loads the file when it exists; a missing file is an empty one, an unreadable one (or
    // one that is no regular file or larger than kMaxFileBytes) leaves error() set
    // ("<path>: <why>") and the contents empty.
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }
    const QString &error() const { return m_error; }
    bool ok() const { return m_error.isEmpty(); }

    void parse(const QByteArray &bytes);
    QByteArray serialize() const;

    bool sectionExists(const QString &section) const;
    bool keyExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    // Key lines in the section, twins included; 0 when there is no such section.
    int keyCount(const QByteArray &section) const;

    QByteArray readBytes(
        const QByteArray &section, const QByteArray &key, const QByteArray &def, bool *found = nullptr) const;
    // The value as readBytes reads it, without a copy: valid until the file is next changed.
    // False, and the view left alone, when there is no such key.
    bool findValue(QByteArrayView section, QByteArrayView key, QByteArrayView *value) const;
    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    // Signed decimal; a missing or unreadable value gives the default.
    int readInteger(const QString &section, const QString &key, int def) const;
    qint64 readInt64(const QString &section, const QString &key, qint64 def) const;
    // True when the value is a non-zero number.
    bool readBool(const QString &section, const QString &key, bool def) const;

    void writeBytes(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint64 value);
    void writeBool(const QString &section, const QString &key, bool value);

    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);
    // Erases the sections named `prefix` and a number that is not a position below `count`
    // ("Event7" once a collection holds 5): what a shrunk collection left behind. Returns how
    // many went.
    int eraseNumberedSections(const QByteArray &prefix, int count);

    // Writes the whole file through SaveFile: on failure the old file is untouched and the
    // error returned. Data files keep their previous version as "NAME.bak" once a run.
    bool save(
        QString *errorText = nullptr, const SaveOptions &options = {.backup = true, .makeFolder = true});
    // The same bytes to any device; used by save() and by tests with failing devices.
    bool writeTo(QIODevice &device, QString *errorText = nullptr) const;

private:
    // A line, without its line ending: a stretch of the loaded bytes until it is rewritten,
    // so loading a large file makes no copy of each line.
    struct Entry {
        qsizetype offset = 0;
        int length = 0;
        QByteArray own; // the rewritten line
        bool owned = false;
        int keyStart = -1; // where the key name starts in the line; -1 for comments and blanks
        int keyLength = 0;
    };
    struct KeyRef {
        quint64 hash;
        int entry;
        bool operator<(const KeyRef &o) const { return hash != o.hash ? hash < o.hash : entry < o.entry; }
    };
    struct Section {
        QByteArray header; // raw "[name]" line; empty for the lines before the first section
        QByteArray nameFold;
        std::vector<Entry> entries;
        std::vector<KeyRef> keys; // sorted; the first of equal keys is the one that counts
        bool twins = false; // a key stands more than once
        bool erased = false;
    };

    QByteArrayView lineOf(const Entry &e) const
    {
        return e.owned ? QByteArrayView(e.own) : QByteArrayView(m_buffer.constData() + e.offset, e.length);
    }
    static Entry ownedEntry(QByteArray line, int keyStart, int keyLength);

    static QByteArray fold(const QByteArray &name);
    static quint64 keyHash(const char *data, qsizetype length);
    static bool sameKey(const char *a, qsizetype aLength, const char *b, qsizetype bLength);
    void indexKeys(Section &s) const;
    int findKey(const Section &s, QByteArrayView key) const;
    int sectionIndex(QByteArrayView name) const;
    Section &addSection(const QByteArray &name);

    QString m_path;
    QString m_error;
    QByteArray m_buffer; // the bytes as loaded
    QByteArray m_eol = "\r\n";
    std::vector<Section> m_sections;
    QHash<QByteArray, int> m_sectionIndex;
    bool m_duplicateSections = false; // a name stood on more than one section when loaded
    // The last section looked up by its raw name: collection files read key after key of
    // one section, and folding its name for every key would cost more than the lookup.
    mutable QByteArray m_lastName;
    mutable int m_lastIndex = -1;
    // The line after the last key found: readers ask for a record's keys in file order.
    mutable int m_nextEntry = -1;
};

} // namespace zt
