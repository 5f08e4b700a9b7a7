/*
 * Reads an INI file into sections of line entries, answers lookups without regard to case, and
 * writes the lines back in their order. A parsed entry only marks a range of the shared buffer,
 * while a line that was written anew owns its bytes, so untouched lines keep their spelling,
 * comments included. Readers go from sectionIndex to findKey to valueOf, and the writers use the
 * same lookups before they change an entry. Both lookups remember their last hit, even in const
 * methods, and code that adds or erases sections must reset m_lastIndex. Changes stay in memory
 * until save() or writeTo().
 */
#include "core/IniFile.h"

#include "platform/FileSave.h"

#include <QDir>

#include <algorithm>
#include <climits>

namespace zt {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isAscii(const char *data, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

// The part of [begin, end) without leading and trailing blanks.
void trimRange(const char *data, qsizetype &begin, qsizetype &end)
{
    // A range of nothing but blanks ends with begin == end, which callers test as "empty".
    while (begin < end && isBlank(data[begin]))
        ++begin;
    while (end > begin && isBlank(data[end - 1]))
        --end;
}

QByteArray trimBlanks(const QByteArray &s)
{
    qsizetype b = 0, e = s.size();
    trimRange(s.constData(), b, e);
    return s.mid(b, e - b);
}

bool isBlankLine(QByteArrayView line)
{
    return std::all_of(line.cbegin(), line.cend(), isBlank);
}

// "[name]" -> name; a line that is not a section header gives a null array.
QByteArray sectionName(const QByteArray &line)
{
    // "[ Main ] ; note" and "[Main" both give "Main": text after the bracket is ignored, and a
    // missing bracket means the name runs to the end of the line. "[]" gives an empty array that
    // is not null.
    qsizetype b = 0, e = line.size();
    trimRange(line.constData(), b, e);
    if (b == e || line[b] != '[')
        return {};
    const qsizetype close = line.indexOf(']', b);
    qsizetype nb = b + 1, ne = close < 0 ? e : close;
    trimRange(line.constData(), nb, ne);
    return nb == ne ? QByteArray("") : line.mid(nb, ne - nb);
}

// Where the key name of a "key=value" line stands; false for comments, blanks and junk.
bool keyRange(QByteArrayView line, int *start, int *length)
{
    // For "  Name = x" the '=' stands at 7 and the trimmed name at 2 to 6, so start is 2 and
    // length 4. Both outputs are written only on success; parse() counts on that to leave an entry
    // without a key as it was. Only ';' opens a comment here, so a "#a=b" line has the key "#a".
    const char *d = line.data();
    qsizetype b = 0;
    while (b < line.size() && isBlank(d[b]))
        ++b;
    if (b == line.size() || d[b] == ';')
        return false;
    const qsizetype eq = line.indexOf('=', b);
    if (eq < 0)
        return false;
    qsizetype e = eq;
    trimRange(d, b, e);
    if (b == e)
        return false;
    *start = int(b);
    *length = int(e - b);
    return true;
}

// The value of a "key=value" line as it is read: blanks and one pair of quotes removed.
QByteArrayView valueOf(QByteArrayView line)
{
    // The line must hold a '='; the first one splits it, so a value may contain more of them. The
    // result points into the line and lives no longer than its bytes.
    const char *d = line.data();
    qsizetype b = line.indexOf('=') + 1, e = line.size();
    trimRange(d, b, e);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (e - b >= 2 && (d[b] == '"' || d[b] == '\'') && d[e - 1] == d[b])
        ++b, --e;
    return QByteArrayView(d + b, e - b);
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    QByteArray bytes;
    QString why;
    bool missing = false;
    // A missing file is no error and m_error stays unset; parse() runs in either case, so that
    // section 0 exists.
    if (!ReadDataFile(path, kMaxFileBytes, &bytes, &why, &missing) && !missing)
        m_error = path + QStringLiteral(": ") + why;
    parse(bytes);
}

QByteArray IniFile::fold(const QByteArray &name)
{
    // Names with other than ASCII bytes need Unicode case folding, which byte-wise lowering can't
    // do.
    if (!isAscii(name.constData(), name.size())) {
        const QString s = QString::fromUtf8(name);
        // Text in another 8-bit code page is folded in its ASCII letters only.
        if (!s.contains(QChar::ReplacementCharacter))
            return s.toCaseFolded().toUtf8();
    }
    QByteArray out = name;
    for (char &c : out)
        c = lower(c);
    return out;
}

quint64 IniFile::keyHash(const char *data, qsizetype length)
{
    // FNV-1a over the name with bit 5 set in every ASCII byte: names equal without regard to
    // case hash alike (a few other pairs do too, which the comparison after the hash sorts out).
    constexpr quint64 basis = 14695981039346656037ull, prime = 1099511628211ull;
    // The rule to keep: names that sameKey() calls equal must get equal hashes, or findKey()
    // misses them. Setting bit 5 makes 'A' and 'a' both 0x61, but also '@' and '`' both 0x60,
    // hence the comparison afterwards.
    quint64 h = basis;
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 0x80) {
            // The first non-ASCII byte starts the hash again over the folded name. Folding can
            // turn such a name into plain ASCII, and it must then hash like the ASCII name it
            // equals.
            h = basis;
            for (char f : fold(QByteArray(data, length)))
                h = (h ^ (static_cast<unsigned char>(f) | 0x20u)) * prime;
            return h;
        }
        h = (h ^ (c | 0x20u)) * prime;
    }
    return h;
}

IniFile::Entry IniFile::ownedEntry(QByteArray line, int keyStart, int keyLength)
{
    // The length has to match the owned line, since serialize() sums the lengths to reserve its
    // output.
    Entry e;
    e.own = std::move(line);
    e.length = int(e.own.size());
    e.owned = true;
    e.keyStart = keyStart;
    e.keyLength = keyLength;
    return e;
}

bool IniFile::sameKey(const char *a, qsizetype aLength, const char *b, qsizetype bLength)
{
    // Pure ASCII names are compared in place, which spares the two copies that folding makes.
    if (isAscii(a, aLength) && isAscii(b, bLength)) {
        if (aLength != bLength)
            return false;
        for (qsizetype i = 0; i < aLength; ++i)
            if (lower(a[i]) != lower(b[i]))
                return false;
        return true;
    }
    return fold(QByteArray(a, aLength)) == fold(QByteArray(b, bLength));
}

void IniFile::indexKeys(Section &s) const
{
    // The index holds positions in s.entries, so it must be rebuilt whenever an insertion or
    // removal shifts entries. Sorting by hash and then by position puts the earliest of several
    // equal keys first, and that is the one findKey() returns.
    s.keys.clear();
    for (int i = 0; i < int(s.entries.size()); ++i) {
        const Entry &e = s.entries[size_t(i)];
        if (e.keyStart >= 0)
            s.keys.push_back({keyHash(lineOf(e).data() + e.keyStart, e.keyLength), i});
    }
    std::sort(s.keys.begin(), s.keys.end());
    // Equal keys share a hash and so meet in the sorted list, where neighbours are compared by
    // name. The flag turns off the shortcut in findKey().
    s.twins = false;
    for (size_t i = 1; i < s.keys.size() && !s.twins; ++i) {
        if (s.keys[i].hash != s.keys[i - 1].hash)
            continue;
        const Entry &a = s.entries[size_t(s.keys[i - 1].entry)], &b = s.entries[size_t(s.keys[i].entry)];
        s.twins
            = sameKey(lineOf(a).data() + a.keyStart, a.keyLength, lineOf(b).data() + b.keyStart, b.keyLength);
    }
}

int IniFile::findKey(const Section &s, QByteArrayView key) const
{
    qsizetype b = 0, e = key.size();
    trimRange(key.data(), b, e);
    const char *k = key.data() + b;
    const qsizetype kLength = e - b;
    // The line after the last key found is tried first; without twins, a key found there is
    // the one that counts.
    const int next = m_nextEntry;
    // Reading keys in file order takes one comparison each: a hit at entry 4 leaves 5 to be tried
    // next. The hint may stem from another section, so its range and the key's name are both
    // checked. With twins it could land on the later one, so the index decides then.
    if (!s.twins && next >= 0 && next < int(s.entries.size())) {
        const Entry &entry = s.entries[size_t(next)];
        if (entry.keyStart >= 0
            && sameKey(lineOf(entry).data() + entry.keyStart, entry.keyLength, k, kLength)) {
            m_nextEntry = next + 1;
            return next;
        }
    }
    const quint64 h = keyHash(k, kLength);
    // INT_MIN sorts before every real position, so the search starts at the first entry with this
    // hash.
    auto it = std::lower_bound(s.keys.begin(), s.keys.end(), KeyRef {h, INT_MIN});
    for (; it != s.keys.end() && it->hash == h; ++it) {
        const Entry &entry = s.entries[size_t(it->entry)];
        if (sameKey(lineOf(entry).data() + entry.keyStart, entry.keyLength, k, kLength)) {
            m_nextEntry = it->entry + 1;
            return it->entry;
        }
    }
    return -1;
}

void IniFile::parse(const QByteArray &input)
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_duplicateSections = false;
    m_lastIndex = -1;
    // Section 0 has no header and takes the lines that stand before the first one.
    m_sections.push_back(Section {});
    // Entry offsets count from the start of this buffer, so it must stay unchanged as long as
    // entries refer to it.
    m_buffer = input;
    qsizetype pos = 0;
    if (input.startsWith("\xEF\xBB\xBF")) {
        Entry bom;
        bom.length = 3;
        m_sections.back().entries.push_back(bom);
        pos = 3;
    }
    const qsizetype firstNl = input.indexOf('\n');
    // The first line break decides for the whole file, and a file without one gets CR LF.
    // serialize() ends each line this way, so mixed line ends become uniform.
    m_eol = (firstNl > 0 && input[firstNl - 1] == '\r') || firstNl < 0 ? "\r\n" : "\n";

    while (pos < input.size()) {
        qsizetype nl = input.indexOf('\n', pos);
        if (nl < 0)
            nl = input.size();
        qsizetype end = nl;
        if (end > pos && input[end - 1] == '\r')
            --end;
        const QByteArrayView line(input.constData() + pos, end - pos);
        Entry e;
        e.offset = pos;
        e.length = int(end - pos);
        // For a last line without a break nl is input.size(), so this steps past the end and stops
        // the loop.
        pos = nl + 1;

        qsizetype b = 0, t = line.size();
        trimRange(line.data(), b, t);
        // The bracket is tested before the key, so "[a]=b" is a header and never a key.
        if (b < t && line[b] == '[') {
            Section s;
            // The header is kept as written for saving; lookups use only the folded name.
            s.header = line.toByteArray();
            s.nameFold = fold(sectionName(s.header));
            m_sections.push_back(std::move(s));
            continue;
        }
        keyRange(line, &e.keyStart, &e.keyLength);
        m_sections.back().entries.push_back(std::move(e));
    }
    for (Section &s : m_sections)
        indexKeys(s);
    // Of two sections with the same name the first is the one that is read and written.
    for (int i = 1; i < int(m_sections.size()); ++i) {
        if (!m_sectionIndex.contains(m_sections[size_t(i)].nameFold))
            m_sectionIndex.insert(m_sections[size_t(i)].nameFold, i);
        else
            m_duplicateSections = true;
    }
}

QByteArray IniFile::serialize() const
{
    // This pass only sizes the reservation. It counts a line end for section 0 as well, though
    // that has no header, so the sum is slightly high.
    qsizetype size = 0;
    for (const Section &s : m_sections)
        if (!s.erased) {
            size += s.header.size() + m_eol.size();
            for (const Entry &e : s.entries)
                size += e.length + m_eol.size();
        }
    QByteArray out;
    out.reserve(size);
    for (const Section &s : m_sections) {
        if (s.erased)
            continue;
        if (!s.header.isEmpty())
            out.append(s.header).append(m_eol);
        for (const Entry &e : s.entries)
            out.append(lineOf(e)).append(m_eol);
    }
    return out;
}

int IniFile::keyCount(const QByteArray &section) const
{
    const int i = sectionIndex(section);
    // Counts lines that have a key, repeated keys included, but no comments or blank lines.
    return i < 0 ? 0 : int(m_sections[size_t(i)].keys.size());
}

int IniFile::sectionIndex(QByteArrayView name) const
{
    // Calls mostly come in runs for one section, so the last name is compared byte for byte before
    // any folding. A name that was not found leaves -1 and is looked up afresh, so it is found
    // once the section has been added.
    if (m_lastIndex >= 0 && name == m_lastName)
        return m_lastIndex;
    m_lastName = name.toByteArray();
    const int i = m_sectionIndex.value(fold(trimBlanks(m_lastName)), -1);
    m_lastIndex = i;
    return i;
}

IniFile::Section &IniFile::addSection(const QByteArray &name)
{
    // The caller passes a trimmed name that the index doesn't hold yet; insert() would otherwise
    // redirect the name away from the existing section.
    Section s;
    s.header = '[' + name + ']';
    s.nameFold = fold(name);
    m_sections.push_back(std::move(s));
    m_sectionIndex.insert(m_sections.back().nameFold, int(m_sections.size() - 1));
    m_lastIndex = -1;
    return m_sections.back();
}

bool IniFile::sectionExists(const QString &section) const
{
    return sectionIndex(section.toUtf8()) >= 0;
}

bool IniFile::keyExists(const QString &section, const QString &key) const
{
    const int si = sectionIndex(section.toUtf8());
    return si >= 0 && findKey(m_sections[size_t(si)], key.toUtf8()) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    // Names come in file order and as spelled there; one that heads two sections is listed twice.
    for (const Section &s : m_sections)
        if (!s.erased && !s.header.isEmpty())
            out << QString::fromUtf8(sectionName(s.header));
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    const int si = sectionIndex(section.toUtf8());
    if (si >= 0)
        for (const Entry &e : m_sections[size_t(si)].entries)
            if (e.keyStart >= 0)
                out << QString::fromUtf8(lineOf(e).data() + e.keyStart, e.keyLength);
    return out;
}

bool IniFile::findValue(QByteArrayView section, QByteArrayView key, QByteArrayView *value) const
{
    const int si = sectionIndex(section);
    if (si < 0)
        return false;
    // The value handed out is a view of the entry's line, to be used or copied before that entry
    // changes.
    const Section &s = m_sections[size_t(si)];
    const int ki = findKey(s, key);
    if (ki < 0)
        return false;
    *value = valueOf(lineOf(s.entries[size_t(ki)]));
    return true;
}

QByteArray IniFile::readBytes(
    const QByteArray &section, const QByteArray &key, const QByteArray &def, bool *found) const
{
    QByteArrayView v;
    const bool there = findValue(section, key, &v);
    if (found)
        *found = there;
    return there ? v.toByteArray() : def;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    // The flag tells an empty value from a missing one: "Key=" gives an empty string, not the
    // default.
    bool found = false;
    const QByteArray v = readBytes(section.toUtf8(), key.toUtf8(), {}, &found);
    return found ? QString::fromUtf8(v) : def;
}

qint64 IniFile::readInt64(const QString &section, const QString &key, qint64 def) const
{
    bool found = false;
    const QByteArray v = readBytes(section.toUtf8(), key.toUtf8(), {}, &found);
    if (!found)
        return def;
    // "$1F" reads as 31. Text that isn't wholly a number, such as "12abc" or a bare "$", gives the
    // default.
    bool ok = false;
    // Hexadecimal in the toolkit's "$" form is accepted as the toolkit's reader did.
    const qint64 n = v.startsWith('$') ? v.mid(1).toLongLong(&ok, 16) : v.toLongLong(&ok, 10);
    return ok ? n : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const qint64 n = readInt64(section, key, def);
    // A number outside the int range is not clamped: 3000000000 gives the default.
    return (n < INT_MIN || n > INT_MAX) ? def : int(n);
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // Any number but 0 is true; a word such as "true" is no number and gives the default.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeBytes(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    int si = sectionIndex(section);
    Section &s = si >= 0 ? m_sections[size_t(si)] : addSection(trimBlanks(section));
    const int ki = findKey(s, key);
    if (ki >= 0) {
        Entry &e = s.entries[size_t(ki)];
        const QByteArrayView line = lineOf(e);
        // Rewriting a collection mostly writes what is there already: leave such lines be.
        if (valueOf(line) == QByteArrayView(value))
            return;
        // The key keeps its spelling but loses its indentation and the blanks around '='. The
        // bytes are copied before the entry is replaced, as the line may belong to that entry.
        // Name and position stay the same, so the index remains valid.
        QByteArray rewritten = QByteArray(line.data() + e.keyStart, e.keyLength) + '=' + value;
        e = ownedEntry(std::move(rewritten), 0, e.keyLength);
        return;
    }
    // A new key goes after the last key of its section, so blank separator lines stay last.
    const QByteArray name = trimBlanks(key);
    // With the entries "A=1", "B=2" and a blank line, at goes from 3 to 2 and the new key lands
    // before the blank line.
    qsizetype at = qsizetype(s.entries.size());
    while (at > 0 && isBlankLine(lineOf(s.entries[size_t(at - 1)])))
        --at;
    s.entries.insert(s.entries.begin() + at, ownedEntry(name + '=' + value, 0, int(name.size())));
    // An entry added at the very end shifts no other, so one sorted insertion will do; findKey()
    // has just shown the key to be new, so twins can't change either. Anywhere else the later
    // positions move and the index is rebuilt.
    if (at == qsizetype(s.entries.size()) - 1) {
        const KeyRef ref {keyHash(name.constData(), name.size()), int(at)};
        s.keys.insert(std::upper_bound(s.keys.begin(), s.keys.end(), ref), ref);
    } else {
        indexKeys(s);
    }
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writeBytes(section.toUtf8(), key.toUtf8(), value.toUtf8());
}

void IniFile::writeInteger(const QString &section, const QString &key, qint64 value)
{
    writeBytes(section.toUtf8(), key.toUtf8(), QByteArray::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeBytes(section.toUtf8(), key.toUtf8(), value ? "1" : "0");
}

void IniFile::eraseSection(const QString &section)
{
    const QByteArray f = fold(trimBlanks(section.toUtf8()));
    const auto it = m_sectionIndex.constFind(f);
    if (it == m_sectionIndex.cend())
        return;
    // The position is copied out before remove() makes the iterator invalid. The section is only
    // marked, not taken out, because the index refers to the others by position.
    const int i = *it;
    m_sections[size_t(i)].erased = true;
    m_sectionIndex.remove(f);
    m_lastIndex = -1;
    // Rewriting a collection erases thousands of sections: look for a later one of the same
    // name only when the file had such twins.
    if (!m_duplicateSections)
        return;
    // The next section of that name now becomes the one that is read and written.
    for (int j = i + 1; j < int(m_sections.size()); ++j)
        if (!m_sections[size_t(j)].erased && m_sections[size_t(j)].nameFold == f) {
            m_sectionIndex.insert(f, j);
            break;
        }
}

int IniFile::eraseNumberedSections(const QByteArray &prefix, int count)
{
    // Erases the sections named prefix plus digits, except those numbered below count in plain
    // form. With "Msg" and 3, "Msg0" and "Msg2" stay while "Msg3" and "Msg02" go; "Msg" and "MsgX"
    // are not touched.
    const QByteArray pf = fold(prefix);
    int erased = 0;
    for (int i = 0; i < int(m_sections.size()); ++i) {
        Section &s = m_sections[size_t(i)];
        if (s.erased || s.header.isEmpty() || !s.nameFold.startsWith(pf))
            continue;
        const QByteArray digits = s.nameFold.mid(pf.size());
        if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit))
            continue;
        bool ok = false;
        const qint64 n = digits.toLongLong(&ok);
        // A number too large for qint64 leaves ok false, so its section is erased too.
        if (ok && n < count && digits == QByteArray::number(n))
            continue;
        s.erased = true;
        ++erased;
        // A later twin needs no new index entry, as it has the same folded name and is erased by
        // this same loop.
        if (m_sectionIndex.value(s.nameFold, -1) == i)
            m_sectionIndex.remove(s.nameFold);
    }
    if (erased)
        m_lastIndex = -1;
    return erased;
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    const int si = sectionIndex(section.toUtf8());
    if (si < 0)
        return;
    Section &s = m_sections[size_t(si)];
    const int ki = findKey(s, key.toUtf8());
    if (ki < 0)
        return;
    // Removal shifts the entries behind it, hence the new index. If the key stood twice, the
    // second line is the one read from now on.
    s.entries.erase(s.entries.begin() + ki);
    indexKeys(s);
}

bool IniFile::writeTo(QIODevice &device, QString *errorText) const
{
    const QByteArray bytes = serialize();
    // A short write counts as a failure, just like an error.
    if (device.write(bytes) != bytes.size()) {
        if (errorText)
            *errorText = device.errorString();
        return false;
    }
    return true;
}

bool IniFile::save(QString *errorText, const SaveOptions &options)
{
    QString err;
    if (SaveFile(m_path, serialize(), &err, options))
        return true;
    if (errorText)
        *errorText = m_path + QStringLiteral(": ") + err;
    return false;
}

} // namespace zt
