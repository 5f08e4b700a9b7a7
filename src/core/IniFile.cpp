#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>

namespace zt {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimBlanks(const QByteArray &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// "[name]" -> name; a line that is not a section header gives a null array.
QByteArray sectionName(const QByteArray &line)
{
    const QByteArray t = trimBlanks(line);
    if (!t.startsWith('['))
        return {};
    const qsizetype close = t.indexOf(']');
    QByteArray name = trimBlanks(t.mid(1, close < 0 ? -1 : close - 1));
    return name.isNull() ? QByteArray("") : name;
}

QByteArray keyOf(const QByteArray &line)
{
    const QByteArray t = trimBlanks(line);
    if (t.isEmpty() || t.startsWith(';'))
        return {};
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return {};
    return trimBlanks(line.left(eq));
}

QByteArray valueOf(const QByteArray &line)
{
    QByteArray v = trimBlanks(line.mid(line.indexOf('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    QFile f(path);
    if (!f.exists()) {
        parse({});
        return;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = f.errorString();
        parse({});
        return;
    }
    parse(f.readAll());
    if (f.error() != QFileDevice::NoError)
        m_error = f.errorString();
}

QByteArray IniFile::fold(const QByteArray &name)
{
    bool ascii = true;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) {
        const QString s = QString::fromUtf8(name);
        // Text in another 8-bit code page is folded in its ASCII letters only.
        if (!s.contains(QChar::ReplacementCharacter))
            return s.toCaseFolded().toUtf8();
    }
    QByteArray out = name;
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

void IniFile::parse(const QByteArray &input)
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_sections.push_back(Section {});
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3), m_sections.back().entries.push_back({"\xEF\xBB\xBF", {}});
    const qsizetype firstNl = bytes.indexOf('\n');
    m_eol = (firstNl > 0 && bytes[firstNl - 1] == '\r') || firstNl < 0 ? "\r\n" : "\n";
    m_finalEol = bytes.isEmpty() || bytes.endsWith('\n');

    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', pos);
        if (nl < 0)
            nl = bytes.size();
        QByteArray line = bytes.mid(pos, nl - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = nl + 1;

        const QByteArray name = sectionName(line);
        if (!name.isNull()) {
            Section s;
            s.header = line;
            s.nameFold = fold(name);
            m_sections.push_back(std::move(s));
            continue;
        }
        Section &cur = m_sections.back();
        const QByteArray key = keyOf(line);
        Entry e {line, key.isNull() ? QByteArray() : fold(key)};
        if (!e.keyFold.isEmpty() && !cur.keyIndex.contains(e.keyFold))
            cur.keyIndex.insert(e.keyFold, int(cur.entries.size()));
        cur.entries.push_back(std::move(e));
    }
    // Of two sections with the same name the first is the one that is read and written.
    for (int i = 1; i < int(m_sections.size()); ++i)
        if (!m_sectionIndex.contains(m_sections[i].nameFold))
            m_sectionIndex.insert(m_sections[i].nameFold, i);
}

QByteArray IniFile::serialize() const
{
    QByteArray out;
    for (const Section &s : m_sections) {
        if (s.erased)
            continue;
        if (!s.header.isEmpty())
            out += s.header + m_eol;
        for (const Entry &e : s.entries)
            out += e.line + m_eol;
    }
    return out;
}

const IniFile::Section *IniFile::findSection(const QByteArray &f) const
{
    const auto it = m_sectionIndex.constFind(f);
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

IniFile::Section *IniFile::findSection(const QByteArray &f)
{
    const auto it = m_sectionIndex.constFind(f);
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

IniFile::Section &IniFile::addSection(const QByteArray &name)
{
    Section s;
    s.header = '[' + name + ']';
    s.nameFold = fold(name);
    m_sections.push_back(std::move(s));
    m_sectionIndex.insert(m_sections.back().nameFold, int(m_sections.size() - 1));
    return m_sections.back();
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(fold(section.toUtf8())) != nullptr;
}

bool IniFile::keyExists(const QString &section, const QString &key) const
{
    const Section *s = findSection(fold(section.toUtf8()));
    return s && s->keyIndex.contains(fold(key.toUtf8()));
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        if (!s.erased && !s.header.isEmpty())
            out << QString::fromUtf8(sectionName(s.header));
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(fold(section.toUtf8())))
        for (const Entry &e : s->entries)
            if (!e.keyFold.isEmpty())
                out << QString::fromUtf8(keyOf(e.line));
    return out;
}

QByteArray IniFile::readBytes(
    const QByteArray &section, const QByteArray &key, const QByteArray &def, bool *found) const
{
    if (found)
        *found = false;
    const Section *s = findSection(fold(section));
    if (!s)
        return def;
    const auto it = s->keyIndex.constFind(fold(key));
    if (it == s->keyIndex.cend())
        return def;
    if (found)
        *found = true;
    return valueOf(s->entries[*it].line);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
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
    bool ok = false;
    // Hexadecimal in the toolkit's "$" form is accepted as the toolkit's reader did.
    const qint64 n = v.startsWith('$') ? v.mid(1).toLongLong(&ok, 16) : v.toLongLong(&ok, 10);
    return ok ? n : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const qint64 n = readInt64(section, key, def);
    return (n < INT_MIN || n > INT_MAX) ? def : int(n);
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeBytes(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    Section *s = findSection(fold(section));
    if (!s)
        s = &addSection(section);
    const QByteArray kf = fold(key);
    const auto it = s->keyIndex.constFind(kf);
    if (it != s->keyIndex.cend()) {
        Entry &e = s->entries[*it];
        e.line = keyOf(e.line) + '=' + value;
        return;
    }
    // A new key goes after the last key of its section, so blank separator lines stay last.
    qsizetype at = qsizetype(s->entries.size());
    while (at > 0 && trimBlanks(s->entries[at - 1].line).isEmpty())
        --at;
    s->entries.insert(s->entries.begin() + at, Entry {key + '=' + value, kf});
    if (at != qsizetype(s->entries.size()) - 1)
        for (auto &idx : s->keyIndex)
            if (idx >= at)
                ++idx;
    s->keyIndex.insert(kf, int(at));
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
    const QByteArray f = fold(section.toUtf8());
    const auto it = m_sectionIndex.constFind(f);
    if (it == m_sectionIndex.cend())
        return;
    const int i = *it;
    m_sections[i].erased = true;
    m_sectionIndex.remove(f);
    for (int j = i + 1; j < int(m_sections.size()); ++j)
        if (!m_sections[j].erased && m_sections[j].nameFold == f) {
            m_sectionIndex.insert(f, j);
            break;
        }
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    Section *s = findSection(fold(section.toUtf8()));
    if (!s)
        return;
    const QByteArray kf = fold(key.toUtf8());
    const auto it = s->keyIndex.constFind(kf);
    if (it == s->keyIndex.cend())
        return;
    const int at = *it;
    s->entries.erase(s->entries.begin() + at);
    s->keyIndex.clear();
    for (int i = 0; i < int(s->entries.size()); ++i)
        if (!s->entries[i].keyFold.isEmpty() && !s->keyIndex.contains(s->entries[i].keyFold))
            s->keyIndex.insert(s->entries[i].keyFold, i);
}

bool IniFile::writeTo(QIODevice &device, QString *errorText) const
{
    const QByteArray bytes = serialize();
    if (device.write(bytes) != bytes.size()) {
        if (errorText)
            *errorText = device.errorString();
        return false;
    }
    return true;
}

bool IniFile::save(QString *errorText)
{
    QString err;
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        err = QStringLiteral("Cannot create folder %1").arg(info.absolutePath());
    } else {
        QSaveFile f(m_path);
        if (!f.open(QIODevice::WriteOnly))
            err = f.errorString();
        else if (!writeTo(f, &err))
            f.cancelWriting();
        else if (!f.commit())
            err = f.errorString();
    }
    if (!err.isEmpty()) {
        err = m_path + QStringLiteral(": ") + err;
        if (errorText)
            *errorText = err;
        return false;
    }
    return true;
}

} // namespace zt
