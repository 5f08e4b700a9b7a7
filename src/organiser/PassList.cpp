/*
 * Turns a list of password records into an encrypted file and back, and reads an older compressed
 * plain form as well. On loading, the leading bytes decide between the two forms; a protected file
 * is kept sealed in memory until a password, hashed with the file's salt, yields the stored
 * verifier and the key that decrypts the text. On saving, the records become escaped text lines,
 * which are encrypted under a fresh salt and nonce behind an authenticated header. Records exist
 * only while the state is Open, and temporary copies of secrets are overwritten as soon as they
 * have served.
 */
#include "organiser/PassList.h"

#include "compress/TavrelCompressor.h"
#include "core/Encodings.h"
#include "platform/Error.h"
#include "platform/FileSave.h"

#include <QDir>
#include <QFileInfo>
#include <QStringView>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <sodium.h>
#include <utility>

namespace zt {

namespace {

const QLatin1String kSeparator("|TAVREL|");
constexpr quint8 kKdfArgon2id13 = 1;
constexpr quint8 kCipherXChaCha20Poly1305 = 1;
// Old plain lists are a few kilobytes; anything near this is not one.
constexpr qsizetype kMaxPlainExpanded = 64 * 1024 * 1024;
// The largest file ReadPassHeader can accept: 96 header bytes plus 67108864 sealed ones, 67108960
// in all.
constexpr qint64 kMaxFileSize = TPassHeader::Size + qint64(TPassHeader::MaxSealedSize);

// The header file spells these sizes as plain numbers. Should the library's sizes differ, the
// build stops here instead of the copies and key pointers below running past their buffers.
static_assert(TPassHeader::SaltSize == crypto_pwhash_SALTBYTES);
static_assert(TPassHeader::NonceSize == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(TPassKeys::Size - TPassHeader::VerifierSize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

void ensureSodium()
{
    // sodium_init is thread-safe and idempotent; the static only saves the repeated calls.
    static const bool ready = sodium_init() >= 0;
    // A failed start is remembered as well: later calls throw again without another attempt.
    if (!ready)
        throw Error(QStringLiteral("The cryptography library could not be initialised"));
}

// Wipes a temporary secret string when it goes out of scope.
struct StringWiper {
    QString &text;
    ~StringWiper() { WipeString(text); }
};
// Holds a reference, so declare it after the array it wipes; it is then destroyed first, while the
// array still exists.
struct BytesWiper {
    QByteArray &bytes;
    ~BytesWiper() { WipeBytes(bytes); }
};

// Used both for values read from a file and for those handed to Derive. The product is taken in 64
// bits because 4194304 KiB times 1024 would wrap to 0 in 32 bits.
bool kdfParamsSane(const TPassKdfParams &p)
{
    return p.opsLimit >= crypto_pwhash_argon2id_OPSLIMIT_MIN && p.opsLimit <= TPassHeader::MaxOpsLimit
        && quint64(p.memLimitKiB) * 1024 >= crypto_pwhash_argon2id_MEMLIMIT_MIN
        && p.memLimitKiB <= TPassHeader::MaxMemLimitKiB;
}

// A damaged magic still marks the file as ours: it must not be taken for a plain list.
bool looksLikeOurs(const QByteArray &bytes)
{
    if (bytes.size() < 8)
        return false;
    // Matches are counted by position and two wrong bytes are tolerated: "ZTPWLIXX" has six
    // matches and counts as ours, "ZTPWLXXX" has five and goes on to be tried as a plain list.
    int same = 0;
    for (int i = 0; i < 8; ++i)
        same += bytes.at(i) == TPassHeader::Magic[i];
    return same >= 6;
}

// The expanded text of a plain list, or false when the bytes are not one: the writer always
// put a zero byte behind the text, and a text holds no control characters but line breaks
// and tabs.
bool expandPlain(const QByteArray &bytes, QByteArray *text)
{
    TTavrelCompressor lzw;
    lzw.setMaxExpandedSize(kMaxPlainExpanded);
    QByteArray expanded;
    // Bytes of another format may make the expander throw; here that is an answer, not a failure.
    try {
        expanded = lzw.expandBytes(bytes);
    } catch (const std::exception &) {
        return false;
    }
    BytesWiper wipeExpanded {expanded};
    const qsizetype zero = expanded.indexOf('\0');
    if (zero < 0)
        return false;
    for (qsizetype i = 0; i < zero; ++i) {
        // The cast matters: where char is signed, UTF-8 bytes from 0x80 up would be negative, fall
        // below 0x20 and get lists with accented letters refused.
        const uchar c = uchar(expanded.at(i));
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t')
            return false;
    }
    // The zero byte lies inside the array, so left copies a shorter piece and expanded stays
    // unshared, which its wiper needs to overwrite it. The caller wipes *text; a null text only
    // asks for the verdict.
    if (text)
        *text = expanded.left(zero);
    return true;
}

// Tries the words, then an integer, then a real number: "-1" and "0.5" are true, "0" is false.
// Empty or other text gives the caller's default.
bool readBoolean(QStringView value, bool unreadable)
{
    value = value.trimmed();
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok)
        return number != 0;
    const double real = value.toDouble(&ok);
    return ok ? real != 0 : unreadable;
}

// Garbage, an empty field or a number outside 32 bits, such as "2147483648", gives 0.
qint32 readInteger(QStringView value)
{
    bool ok = false;
    const qint32 number = value.trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

// The return value is built before the wiper runs. Were it to share its characters with raw,
// WipeString would see a shared string and leave them alone.
QString readText(QStringView value)
{
    QString raw = value.toString();
    StringWiper wipe {raw};
    return UnescapeIniText(raw);
}

// ReadListText cuts at separators and line breaks before it unescapes, so the escaped form must
// contain neither or the fields would shift.
void appendEscaped(QString &out, const QString &text)
{
    QString escaped = EscapeIniText(text);
    out += escaped;
    WipeString(escaped);
    out += kSeparator;
}

void appendValue(QString &out, qint32 value)
{
    out += QString::number(value);
    out += kSeparator;
}

// Layout: magic at 0, version at 8, hash and cipher numbers at 10 and 11, cost at 12 and 16,
// sealed size at 20, salt at 24, nonce at 40, verifier at 64, end at 96. Numbers are little endian
// on every machine. ReadPassHeader uses the same offsets, so change both together. Salt and nonce
// must have their full length, as fixed counts are copied.
QByteArray buildHeader(const TPassKdfParams &kdf, quint32 sealedSize, const QByteArray &salt,
    const QByteArray &nonce, const unsigned char *verifier)
{
    QByteArray h(TPassHeader::Size, '\0');
    uchar *p = reinterpret_cast<uchar *>(h.data());
    std::memcpy(p, TPassHeader::Magic, 8);
    qToLittleEndian<quint16>(TPassHeader::Version, p + 8);
    p[10] = kKdfArgon2id13;
    p[11] = kCipherXChaCha20Poly1305;
    qToLittleEndian<quint32>(kdf.opsLimit, p + 12);
    qToLittleEndian<quint32>(kdf.memLimitKiB, p + 16);
    qToLittleEndian<quint32>(sealedSize, p + 20);
    std::memcpy(p + 24, salt.constData(), TPassHeader::SaltSize);
    std::memcpy(p + 24 + TPassHeader::SaltSize, nonce.constData(), TPassHeader::NonceSize);
    std::memcpy(p + 24 + TPassHeader::SaltSize + TPassHeader::NonceSize, verifier, TPassHeader::VerifierSize);
    return h;
}

// Altered means that the verifier matched but the authentication failed. openWithKeys needs the
// difference to tell a damaged list from one that merely has a password.
enum class Opened { Ok, WrongPassword, Altered };

// The header must come from ReadPassHeader on this same file: its checks guarantee that sealedSize
// bytes follow the header and that they cover at least the tag. *text is set only on Ok.
Opened openSealed(const QByteArray &file, const TPassHeader &header, const TPassKeys &keys, QByteArray *text)
{
    ensureSodium();
    // Compared in constant time, and before decrypting, so a wrong password costs no decryption of
    // the list.
    if (sodium_memcmp(keys.verifier(), header.verifier.constData(), TPassHeader::VerifierSize) != 0)
        return Opened::WrongPassword;
    const auto *sealed = reinterpret_cast<const uchar *>(file.constData()) + TPassHeader::Size;
    // The tag takes 16 bytes of the sealed part: a sealedSize of 116 leaves 100 bytes of text.
    QByteArray plain(qsizetype(header.sealedSize) - crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    unsigned long long plainSize = 0;
    // The raw first 96 bytes of the file go in as additional data, not the parsed values, so a
    // flipped bit anywhere in the header fails the authentication too.
    const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<uchar *>(plain.data()),
        &plainSize, nullptr, sealed, header.sealedSize, reinterpret_cast<const uchar *>(file.constData()),
        TPassHeader::Size, reinterpret_cast<const uchar *>(header.nonce.constData()), keys.key());
    if (rc != 0) {
        WipeBytes(plain);
        return Opened::Altered;
    }
    plain.truncate(qsizetype(plainSize));
    *text = plain;
    return Opened::Ok;
}

} // namespace

// Copied records share their characters, so those are overwritten only by the last owner to go.
TMyPassItem::~TMyPassItem()
{
    WipeString(Title);
    WipeString(Location);
    WipeString(UserName);
    WipeString(Password);
    WipeString(AccountID);
    WipeString(Text);
}

// The library counts memory in bytes and the header in KiB: 67108864 becomes 65536.
TPassKdfParams TPassKdfParams::Interactive()
{
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE / 1024};
}

TPassKdfParams TPassKdfParams::Lowest()
{
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN / 1024};
}

void WipeString(QString &text)
{
    // Only a string we hold alone: detaching a shared one would wipe a fresh copy and leave
    // the original. The free space around the characters may hold older contents too.
    if (text.isDetached()) {
        // A null string or a literal has no block of its own and does not count as detached, so
        // read-only memory is not written to here.
        auto &d = text.data_ptr();
        const qsizetype before = d.freeSpaceAtBegin();
        const qsizetype after = d.freeSpaceAtEnd();
        // Sizes are in characters of two bytes: 12 in use with 20 free behind them clear 64 bytes.
        // The block must be cleared before the assignment below releases it.
        sodium_memzero(text.data() - before, size_t(before + text.size() + after) * sizeof(QChar));
    }
    text = QString();
}

void WipeBytes(QByteArray &bytes)
{
    if (bytes.isDetached()) {
        auto &d = bytes.data_ptr();
        const qsizetype before = d.freeSpaceAtBegin();
        const qsizetype after = d.freeSpaceAtEnd();
        sodium_memzero(bytes.data() - before, size_t(before + bytes.size() + after));
    }
    bytes = QByteArray();
}

// Checks form and bounds only, without a key; whether the contents are genuine shows when they are
// decrypted. *header is written only after all checks pass, and may be null.
bool ReadPassHeader(const QByteArray &file, TPassHeader *header)
{
    if (file.size() < TPassHeader::Size || std::memcmp(file.constData(), TPassHeader::Magic, 8) != 0)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(file.constData());
    TPassHeader h;
    h.version = qFromLittleEndian<quint16>(p + 8);
    if (h.version != TPassHeader::Version || p[10] != kKdfArgon2id13 || p[11] != kCipherXChaCha20Poly1305)
        return false;
    h.kdf.opsLimit = qFromLittleEndian<quint32>(p + 12);
    h.kdf.memLimitKiB = qFromLittleEndian<quint32>(p + 16);
    h.sealedSize = qFromLittleEndian<quint32>(p + 20);
    // The size must fit exactly, so both a cut file and one with extra bytes at the end are
    // refused. The smallest possible file has 96 + 16 = 112 bytes, an empty list with just its
    // tag.
    if (!kdfParamsSane(h.kdf) || h.sealedSize < crypto_aead_xchacha20poly1305_ietf_ABYTES
        || h.sealedSize > TPassHeader::MaxSealedSize
        || file.size() != TPassHeader::Size + qsizetype(h.sealedSize))
        return false;
    h.salt = file.mid(24, TPassHeader::SaltSize);
    h.nonce = file.mid(24 + TPassHeader::SaltSize, TPassHeader::NonceSize);
    h.verifier = file.mid(24 + TPassHeader::SaltSize + TPassHeader::NonceSize, TPassHeader::VerifierSize);
    if (header)
        *header = h;
    return true;
}

// The magic is tried first, so a container with a broken header is reported as Damaged and never
// expanded as a plain list. Protected says only that the header is well formed.
TPassFileForm ClassifyPassData(const QByteArray &bytes)
{
    if (looksLikeOurs(bytes))
        return ReadPassHeader(bytes, nullptr) ? TPassFileForm::Protected : TPassFileForm::Damaged;
    return expandPlain(bytes, nullptr) ? TPassFileForm::Plain : TPassFileForm::Damaged;
}

TPassFileForm ClassifyPassFile(const QString &fileName, QString *errorText)
{
    QByteArray bytes;
    bool missing = false;
    if (!ReadDataFile(fileName, kMaxFileSize, &bytes, errorText, &missing))
        return missing ? TPassFileForm::Missing : TPassFileForm::Damaged;
    return ClassifyPassData(bytes);
}

TPassKeys::~TPassKeys()
{
    // A plain memset on an object about to die could be optimised away; this call is not.
    sodium_memzero(m_bytes, sizeof m_bytes);
}

// Hashes the password exactly as given, so callers trim it first; otherwise a stray blank would
// yield other keys. The UTF-8 encoding and the algorithm are part of the file format: changing
// either would lock out existing files.
void TPassKeys::Derive(
    const QString &password, const QByteArray &salt, const TPassKdfParams &params, TPassKeys *keys)
{
    ensureSodium();
    // The hash reads 16 salt bytes through a bare pointer, so a shorter salt has to be stopped
    // here.
    if (salt.size() != TPassHeader::SaltSize || !kdfParamsSane(params))
        throw Error(QStringLiteral("Invalid password hash parameters"));
    QByteArray utf8 = password.toUtf8();
    BytesWiper wipe {utf8};
    if (crypto_pwhash(keys->m_bytes, Size, utf8.constData(), quint64(utf8.size()),
            reinterpret_cast<const uchar *>(salt.constData()), params.opsLimit,
            size_t(params.memLimitKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw Error(QStringLiteral("Not enough memory to check the password"));
}

// Folds a wrong password and altered contents into one false; *text is then untouched.
bool OpenPassData(const QByteArray &file, const TPassHeader &header, const TPassKeys &keys, QByteArray *text)
{
    return openSealed(file, header, keys, text) == Opened::Ok;
}

TMyPass::TMyPass() = default;

TMyPass::~TMyPass()
{
    clear();
}

// Leaves an empty Open list, the same state as for a missing file. Dropping the records runs their
// destructors, which wipe their texts.
void TMyPass::clear()
{
    m_items.clear();
    WipeString(m_passKey);
    m_sealed.clear();
    m_error.clear();
    m_changed = false;
    m_backupHasOldKey = false;
    m_backupFate = TBackupFate::None;
    m_state = TState::Open;
    m_form = TPassFileForm::Missing;
}

void TMyPass::requireOpen() const
{
    if (m_state != TState::Open)
        throw Error(QStringLiteral("The password list is locked"));
}

// The message must not refer to m_error, since clear empties that before it is copied.
void TMyPass::setDamaged(const QString &error)
{
    clear();
    m_state = TState::Damaged;
    m_form = TPassFileForm::Damaged;
    m_error = error;
}

// Records are allocated singly, so the reference stays valid while the list grows, until that
// record is removed or the list is cleared.
TMyPassItem &TMyPass::Add()
{
    requireOpen();
    m_items.push_back(std::make_unique<TMyPassItem>());
    return *m_items.back();
}

void TMyPass::Remove(int position)
{
    // Called for its range check alone: a bad position throws before erase can touch the list.
    Items(position);
    m_items.erase(m_items.begin() + position);
}

// While Locked or Damaged the list is empty, so any position throws.
TMyPassItem &TMyPass::Items(int position) const
{
    if (position < 0 || position >= Count())
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(position));
    return *m_items[size_t(position)];
}

// Records marked Deleted are found too; among duplicate IDs the first one wins.
int TMyPass::IndexOfID(qint32 id) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->ID == id)
            return int(i);
    return -1;
}

// An empty list gives 3, and IDs 3 and 5 give 7. Records marked Deleted still count, so their IDs
// are not handed out again while they are in the list.
qint32 TMyPass::NextID() const
{
    qint32 largest = 1;
    for (const auto &item : m_items)
        largest = std::max(largest, item->ID);
    return largest + 2;
}

TMyPassItem &TMyPass::AddCategory(const QString &title)
{
    const qint32 id = NextID();
    TMyPassItem &item = Add();
    item.ID = id;
    item.Root = true;
    item.RootID = 0;
    item.Title = title;
    const QString none = QStringLiteral("//");
    item.Location = item.UserName = item.Password = item.AccountID = item.Text = none;
    return item;
}

TMyPassItem &TMyPass::AddEntry(qint32 categoryId)
{
    const qint32 id = NextID();
    TMyPassItem &item = Add();
    item.ID = id;
    item.Root = false;
    item.RootID = categoryId;
    return item;
}

void TMyPass::DeleteCategory(int position)
{
    // The ID is copied because the record it belongs to is destroyed below. With category 3 at
    // position 0 and its entries 5 and 7 behind it, both entries get marked and then move up to
    // positions 0 and 1; ListText leaves them out at the next save.
    const qint32 id = Items(position).ID;
    for (const auto &item : m_items)
        if (!item->Root && item->RootID == id)
            item->Deleted = true;
    Remove(position);
}

// Locked counts without the password being known, because loading has already tried the empty one.
bool TMyPass::HasMasterPassword() const
{
    return m_state == TState::Locked || (m_state == TState::Open && !m_passKey.trimmed().isEmpty());
}

// A blank text matches when no master password is set. Trimming may return a string that shares
// the original's characters; the wipers then leave the original intact.
bool TMyPass::CheckPassKey(const QString &typed) const
{
    if (m_state != TState::Open)
        return false;
    QString a = typed.trimmed();
    QString b = m_passKey.trimmed();
    StringWiper wa {a}, wb {b};
    return a == b;
}

bool TMyPass::SetPassKey(const QString &newKey)
{
    if (m_state != TState::Open)
        return false;
    QString key = newKey.trimmed();
    // Going back to the earlier password before a save does not clear the flag; only a successful
    // save or clearing the list does.
    if (key != m_passKey)
        m_backupHasOldKey = true;
    // The key was taken from newKey before this wipe, so passing PassKey() itself works: the
    // shared characters survive in key.
    WipeString(m_passKey);
    m_passKey = std::move(key);
    m_changed = true;
    return true;
}

void TMyPass::Reset()
{
    clear();
}

void TMyPass::LoadFromFile(const QString &fileName)
{
    QByteArray bytes;
    QString why;
    bool missing = false;
    if (!ReadDataFile(fileName, kMaxFileSize, &bytes, &why, &missing)) {
        // No file is the normal state before the first save, not an error.
        if (missing)
            return clear();
        return setDamaged(QStringLiteral("Unable to read %1: %2").arg(fileName, why));
    }
    LoadFromData(bytes);
    // Replaces the general message of LoadFromData with one that names the file.
    if (m_state == TState::Damaged)
        m_error = QStringLiteral("The password list %1 is damaged").arg(fileName);
}

void TMyPass::LoadFromData(const QByteArray &bytes)
{
    clear();
    if (looksLikeOurs(bytes)) {
        if (!ReadPassHeader(bytes, nullptr))
            return setDamaged(QStringLiteral("The password list is damaged"));
        m_state = TState::Locked;
        m_form = TPassFileForm::Protected;
        // Must be set before the attempt below, which reads the header and the sealed list from
        // here.
        m_sealed = bytes;
        // A list without master password opens at once.
        try {
            unlockProtected(QString());
        } catch (const Error &) {
            // The hash could not run; the list stays locked and Unlock reports it.
        }
        return;
    }
    QByteArray utf8;
    if (!expandPlain(bytes, &utf8))
        return setDamaged(QStringLiteral("The password list is damaged"));
    QString text = QString::fromUtf8(utf8);
    WipeBytes(utf8);
    StringWiper wipe {text};
    m_items = ReadListText(text, true, &m_passKey);
    m_form = TPassFileForm::Plain;
    // The older form keeps the master password and the entries readable by anyone who can
    // expand the file: the next save is due at once, so it is replaced by the protected form.
    m_changed = true;
}

// Expects a trimmed password. The hash runs in the calling thread; UnlockHeader and UnlockWith
// split the work for callers that cannot wait.
bool TMyPass::unlockProtected(const QString &password)
{
    TPassHeader header;
    if (!ReadPassHeader(m_sealed, &header)) {
        setDamaged(QStringLiteral("The password list is damaged"));
        return false;
    }
    TPassKeys keys;
    TPassKeys::Derive(password, header.salt, header.kdf, &keys);
    return openWithKeys(password, header, keys);
}

bool TMyPass::openWithKeys(const QString &password, const TPassHeader &header, const TPassKeys &keys)
{
    QByteArray utf8;
    const Opened opened = openSealed(m_sealed, header, keys, &utf8);
    if (opened == Opened::Altered && password.isEmpty()) {
        // The empty password is the right one, so the list itself was changed.
        setDamaged(QStringLiteral("The password list is damaged"));
        return false;
    }
    // Nothing was touched, so the list stays Locked with its sealed bytes, ready for another try.
    // With a non-empty password, altered contents end here as well.
    if (opened != Opened::Ok)
        return false;
    QString text = QString::fromUtf8(utf8);
    WipeBytes(utf8);
    StringWiper wipe {text};
    m_items = ReadListText(text, false, nullptr);
    // Shares its characters with the caller's string, whose wiper then only lets go of its share
    // and does not erase the stored password.
    m_passKey = password;
    m_sealed.clear();
    m_state = TState::Open;
    m_changed = false;
    return true;
}

bool TMyPass::Unlock(const QString &typed)
{
    switch (m_state) {
    case TState::Open:
        return CheckPassKey(typed);
    case TState::Locked: {
        QString password = typed.trimmed();
        StringWiper wipe {password};
        return unlockProtected(password);
    }
    case TState::Damaged:
        break;
    }
    return false;
}

bool TMyPass::UnlockHeader(TPassHeader *header) const
{
    return m_state == TState::Locked && ReadPassHeader(m_sealed, header);
}

// The typed text becomes the stored master password without being compared with the keys, so it
// must be the very text they were derived from; the next save encrypts under it.
bool TMyPass::UnlockWith(const QString &typed, const TPassKeys &keys)
{
    TPassHeader header;
    // The header is read afresh: if another file was loaded while the hash ran, its salt differs,
    // the verifier does not match and the result is false.
    if (!UnlockHeader(&header))
        return false;
    QString password = typed.trimmed();
    StringWiper wipe {password};
    return openWithKeys(password, header, keys);
}

QUrl PassLocationUrl(const QString &location)
{
    const QString text = location.trimmed();
    // "//" is what a category holds in its unused texts: no location.
    if (text.isEmpty() || text == QLatin1String("//") || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        return {};
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url.host().isEmpty() ? QUrl() : url;
    if (url.isValid() && scheme == QLatin1String("file"))
        return url.isLocalFile() && QFileInfo::exists(url.toLocalFile()) ? url : QUrl();
    // Does not ask for an empty scheme, because the drive letter of a path like C:/Docs can parse
    // as one.
    if (QDir::isAbsolutePath(text) && QFileInfo::exists(text))
        return QUrl::fromLocalFile(text);
    // A bare host name, as people note web sites: a dot, no blanks, no slash before the host.
    if (scheme.isEmpty() && !text.contains(QLatin1Char(' ')) && !text.startsWith(QLatin1Char('/'))
        && text.section(QLatin1Char('/'), 0, 0).contains(QLatin1Char('.'))) {
        const QUrl web(QStringLiteral("https://") + text, QUrl::StrictMode);
        if (web.isValid() && !web.host().isEmpty())
            return web;
    }
    return {};
}

QString TMyPass::ListText() const
{
    // Reserved once for the worst case (every character escaped to seven) so that growing
    // leaves no copies of the entries behind in freed memory.
    qsizetype reserve = 0;
    // Per record 7 times its characters, plus 80 for ten separators, 36 for the numbers and 2 for
    // the line end. A 32-bit number has at most 11 characters, so 12 each suffices. Deleted
    // records only make the reserve larger.
    for (const auto &item : m_items)
        reserve += 7
                * (item->Title.size() + item->Location.size() + item->UserName.size() + item->Password.size()
                    + item->AccountID.size() + item->Text.size())
            + 10 * kSeparator.size() + 3 * 12 + 2;
    QString out;
    out.reserve(reserve);
    for (const auto &item : m_items) {
        if (item->Deleted)
            continue;
        // The order of these ten fields is the file format; ReadListText picks them up by index.
        appendEscaped(out, item->Title);
        appendValue(out, item->Root ? -1 : 0);
        appendValue(out, item->ID);
        appendValue(out, item->RootID);
        appendEscaped(out, item->Location);
        appendEscaped(out, item->UserName);
        appendEscaped(out, item->Password);
        appendEscaped(out, item->AccountID);
        appendEscaped(out, item->Text);
        // The Deleted field is constantly 0, as marked records were skipped above.
        appendValue(out, 0);
        out += QLatin1String("\r\n");
    }
    return out;
}

// Works on views into the text, so splitting makes no further copies of secrets. An empty text
// gives no records and leaves *passKey as it was.
std::vector<std::unique_ptr<TMyPassItem>> TMyPass::ReadListText(
    const QString &text, bool firstLineIsPassKey, QString *passKey)
{
    std::vector<std::unique_ptr<TMyPassItem>> items;
    const QStringView all(text);
    bool first = firstLineIsPassKey;
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != QLatin1Char('\r') && all[end] != QLatin1Char('\n'))
            ++end;
        const QStringView line = all.mid(pos, end - pos);
        pos = end;
        // CR LF counts as one line end, a lone CR or LF as one too: in "a", CR, LF, "b" the
        // position moves from 1 to 3.
        if (pos < all.size())
            pos += all[pos] == QLatin1Char('\r') && pos + 1 < all.size() && all[pos + 1] == QLatin1Char('\n')
                ? 2
                : 1;

        // Comes before the test for blank lines: a blank first line means no master password and
        // must not be skipped, or the first record would be taken for it.
        if (first) {
            first = false;
            if (passKey) {
                // Typed passwords are compared trimmed, so blanks here could never match.
                WipeString(*passKey);
                *passKey = line.trimmed().toString();
            }
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;

        // The ten fields, each followed by the separator; missing ones read as empty.
        QStringView field[10];
        qsizetype from = 0;
        // For "a|TAVREL|b" field 0 is "a" and from becomes 9; field 1 is "b", no separator
        // follows, and from becomes 11, past the size of 10, which ends the loop. Text behind a
        // tenth separator is ignored.
        for (int k = 0; k < 10 && from <= line.size(); ++k) {
            const qsizetype sep = line.indexOf(kSeparator, from);
            const qsizetype to = sep < 0 ? line.size() : sep;
            field[k] = line.mid(from, to - from);
            from = sep < 0 ? line.size() + 1 : sep + kSeparator.size();
        }
        auto item = std::make_unique<TMyPassItem>();
        item->Title = readText(field[0]);
        // A line without this flag becomes a category, while one without the last flag counts as
        // not deleted.
        item->Root = readBoolean(field[1], true);
        item->ID = readInteger(field[2]);
        item->RootID = readInteger(field[3]);
        item->Location = readText(field[4]);
        item->UserName = readText(field[5]);
        item->Password = readText(field[6]);
        item->AccountID = readText(field[7]);
        item->Text = readText(field[8]);
        item->Deleted = readBoolean(field[9], false);
        items.push_back(std::move(item));
    }
    return items;
}

QByteArray TMyPass::SaveToData(const TPassKdfParams &params) const
{
    // Without this a Locked list, which holds no records, would be written out as an empty one.
    requireOpen();
    ensureSodium();
    // Both are drawn anew for each save: a nonce used twice under one key would undo the cipher's
    // protection.
    QByteArray salt(TPassHeader::SaltSize, '\0');
    QByteArray nonce(TPassHeader::NonceSize, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    randombytes_buf(nonce.data(), size_t(nonce.size()));

    TPassKeys keys;
    {
        QString password = m_passKey.trimmed();
        StringWiper wipe {password};
        // Derived before the list text exists, so a failing hash throws with no readable copy of
        // the entries made.
        TPassKeys::Derive(password, salt, params, &keys);
    }

    QString text = ListText();
    QByteArray plain = text.toUtf8();
    WipeString(text);
    BytesWiper wipePlain {plain};
    const quint64 sealedSize = quint64(plain.size()) + crypto_aead_xchacha20poly1305_ietf_ABYTES;
    if (sealedSize > TPassHeader::MaxSealedSize)
        throw Error(QStringLiteral("The password list is too large"));

    // The header is authenticated with the list, so it has to be complete before the encryption
    // below. The narrowing is covered by the size check above.
    QByteArray file = buildHeader(params, quint32(sealedSize), salt, nonce, keys.verifier());
    file.resize(TPassHeader::Size + qsizetype(sealedSize));
    // Taken after the resize, which may move the buffer.
    auto *out = reinterpret_cast<uchar *>(file.data());
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + TPassHeader::Size, &written,
        reinterpret_cast<const uchar *>(plain.constData()), quint64(plain.size()), out, TPassHeader::Size,
        nullptr, reinterpret_cast<const uchar *>(nonce.constData()), keys.key());
    return file;
}

bool TMyPass::SaveToFile(const QString &fileName)
{
    return SaveToFile(fileName, TPassKdfParams::Interactive());
}

bool TMyPass::SaveToFile(const QString &fileName, const TPassKdfParams &params)
{
    if (m_state != TState::Open)
        return false;
    QByteArray bytes;
    try {
        bytes = SaveToData(params);
    } catch (const Error &) {
        return false;
    }
    // Owner-only whatever the old file allowed. The backup is kept only of a protected list,
    // so converting an older plain list leaves no readable copy behind, and not of one under
    // a master password that is being replaced.
    const SaveOptions options {
        .backup = m_form == TPassFileForm::Protected && !m_backupHasOldKey, .secret = true};
    // On failure Changed and the backup flag keep their values, so a later save does the whole
    // work again.
    if (!SaveFile(fileName, bytes, nullptr, options))
        return false;
    m_changed = false;
    m_form = TPassFileForm::Protected;
    // Runs only once the new list is on disk, so a failed save does not cost the user the old
    // backup.
    m_backupFate = m_backupHasOldKey ? rekeyBackup(fileName, bytes) : TBackupFate::None;
    // Stays set only if the old backup could be neither replaced nor removed; the next save then
    // tries again.
    m_backupHasOldKey = m_backupFate == TBackupFate::Left;
    return true;
}

TMyPass::TBackupFate TMyPass::rekeyBackup(const QString &fileName, const QByteArray &bytes)
{
    // A person who changes a leaked master password expects the old one to open nothing, so
    // the backup becomes the list just written; where it cannot be, it goes. The backup lies
    // beside the file the links lead to, as the save routine keeps it.
    const QString real = QFileInfo(fileName).canonicalFilePath();
    const QString backup = (real.isEmpty() ? fileName : real) + QStringLiteral(".bak");
    const QFileInfo info(backup);
    // exists follows links and is false for one whose target is gone; the second test catches such
    // a link so that it is dealt with too.
    if (!info.exists() && !info.isSymLink())
        return TBackupFate::None;
    if (SaveFile(backup, bytes, nullptr, {.secret = true}))
        return TBackupFate::Replaced;
    return QFile::remove(backup) ? TBackupFate::Removed : TBackupFate::Left;
}

} // namespace zt
