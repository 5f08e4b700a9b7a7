#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

namespace zt {

// One record of the password list: a category (Root) or an account entry of a category.
// The texts are overwritten when the record goes away.
struct TMyPassItem {
    QString Title;
    bool Root = false;
    qint32 ID = 0;
    qint32 RootID = 0; // an entry's category ID; 0 for a category
    QString Location;
    QString UserName;
    QString Password;
    QString AccountID;
    QString Text;
    bool Deleted = false;

    TMyPassItem() = default;
    TMyPassItem(const TMyPassItem &) = default;
    TMyPassItem &operator=(const TMyPassItem &) = default;
    ~TMyPassItem();
};

// Cost of the password hash. Files are always written with at least the interactive limits;
// lower ones exist so tests and the fuzzer need not spend a second per save.
struct TPassKdfParams {
    quint32 opsLimit = 0;
    quint32 memLimitKiB = 0;

    static TPassKdfParams Interactive();
    static TPassKdfParams Lowest(); // tests only: the smallest limits the hash accepts
};

// What a password list file holds, told apart without any password.
enum class TPassFileForm {
    Missing, // no file: an empty list without master password
    Plain, // the older compressed text with the master password on its first line
    Protected, // our encrypted container
    Damaged, // neither, or cut short, or unreadable
};

// The fixed part in front of the encrypted list. It is authenticated together with the list,
// so a change to any of it fails like a wrong password.
struct TPassHeader {
    static constexpr char Magic[9] = "ZTPWLIST";
    static constexpr quint16 Version = 1;
    static constexpr int SaltSize = 16;
    static constexpr int NonceSize = 24;
    static constexpr int VerifierSize = 32;
    static constexpr int Size = 24 + SaltSize + NonceSize + VerifierSize; // 96
    // Sanity bounds for what a header may ask for: a damaged one must not make us allocate
    // gigabytes or spin for minutes.
    static constexpr quint32 MaxOpsLimit = 16;
    static constexpr quint32 MaxMemLimitKiB = 256 * 1024;
    static constexpr quint32 MaxSealedSize = 64 * 1024 * 1024;

    quint16 version = Version;
    TPassKdfParams kdf;
    quint32 sealedSize = 0; // encrypted list including its authentication tag
    QByteArray salt;
    QByteArray nonce;
    QByteArray verifier;
};

// Reads the header of a protected file; false when the bytes are not one of ours or its
// values or sizes are out of bounds.
bool ReadPassHeader(const QByteArray &file, TPassHeader *header);
TPassFileForm ClassifyPassData(const QByteArray &bytes);
// Missing when there is no file, Damaged when it cannot be read (then `errorText` says why:
// a FIFO, a device or a file over the size a list may have is not read).
TPassFileForm ClassifyPassFile(const QString &fileName, QString *errorText = nullptr);

// The 64 bytes derived from a master password and a salt: the first half is stored in the
// file to check a typed password, the second half is the cipher key. Wiped when destroyed.
class TPassKeys {
public:
    static constexpr int Size = 64;
    TPassKeys() = default;
    TPassKeys(const TPassKeys &) = delete;
    TPassKeys &operator=(const TPassKeys &) = delete;
    ~TPassKeys();

    // Throws zt::Error when the hash cannot run (out of memory).
    static void Derive(
        const QString &password, const QByteArray &salt, const TPassKdfParams &params, TPassKeys *keys);
    const unsigned char *verifier() const { return m_bytes; }
    const unsigned char *key() const { return m_bytes + 32; }

private:
    unsigned char m_bytes[Size] = {};
};

// Decrypts the list text of a protected file with derived keys; false when the verifier or
// the authentication does not match. The caller wipes *text.
bool OpenPassData(const QByteArray &file, const TPassHeader &header, const TPassKeys &keys, QByteArray *text);

// Overwrites the characters of a string or byte array we hold alone, then empties it. A copy
// shared with another owner is left to that owner.
void WipeString(QString &text);
void WipeBytes(QByteArray &bytes);

// What an entry's location opens: a web address (http or https; a bare host name such as
// "www.example.com" is taken as https), a file URL, or the path of a file or folder that
// exists. Anything else gives an empty URL: a location is never run as a command.
QUrl PassLocationUrl(const QString &location);

// The password list: categories and entries in creation order, behind a master password.
// After loading a protected file whose master password is not empty the list is Locked: no
// records are available until Unlock gets the right password.
class TMyPass {
public:
    enum class TState {
        Open, // records available
        Locked, // protected file waiting for its master password
        Damaged, // the file could not be read; nothing available and nothing will be saved
    };

    TMyPass();
    ~TMyPass();
    TMyPass(const TMyPass &) = delete;
    TMyPass &operator=(const TMyPass &) = delete;

    // Records. Add and the helpers below throw zt::Error unless the list is Open; they do not
    // set Changed, the caller does once its edit is complete.
    TMyPassItem &Add();
    void Remove(int position);
    TMyPassItem &Items(int position) const;
    int Count() const { return int(m_items.size()); }
    int IndexOfID(qint32 id) const; // by stored ID; -1 when none
    qint32 NextID() const; // the largest stored ID (at least 1) plus 2
    // A category titled title: Root, RootID 0, the five other texts "//", ID from NextID.
    TMyPassItem &AddCategory(const QString &title);
    // An empty entry of the category with ID categoryId, ID from NextID.
    TMyPassItem &AddEntry(qint32 categoryId);
    // Marks the category's entries Deleted and removes the category record.
    void DeleteCategory(int position);

    // The master password; empty while Locked or when none is set.
    const QString &PassKey() const { return m_passKey; }
    // Whether a password must be typed to see the list: Locked, or Open with a master
    // password that is not blank.
    bool HasMasterPassword() const;
    // Trimmed equality with the master password; false unless Open.
    bool CheckPassKey(const QString &typed) const;
    // Sets the trimmed text as master password and Changed; false unless Open.
    bool SetPassKey(const QString &newKey);
    // Whether the file's backup ("NAME.bak") may still open with a master password the list no
    // longer has: from a change of master password until a save has replaced the backup with
    // the list under the new one, or removed it.
    bool BackupHasOldKey() const { return m_backupHasOldKey; }
    // What the last successful save did with the backup for a changed master password: None
    // when there was no change or no backup.
    enum class TBackupFate { None, Replaced, Removed, Left };
    TBackupFate BackupFate() const { return m_backupFate; }

    // Also true right after loading a file of the older plain form, so that it is written
    // protected at the next save.
    bool Changed() const { return m_changed; }
    void SetChanged(bool changed = true) { m_changed = changed; }

    TState State() const { return m_state; }
    bool IsOpen() const { return m_state == TState::Open; }
    TPassFileForm LoadedForm() const { return m_form; }
    // Why the list is Damaged.
    const QString &ErrorText() const { return m_error; }

    // Replaces the list with the file's. A missing file gives an empty open list without
    // master password; a plain file opens with the master password of its first line; a
    // protected file opens when its master password is empty and is Locked otherwise; a
    // file that is neither leaves the list Damaged. Never throws and never writes.
    void LoadFromFile(const QString &fileName);
    void LoadFromData(const QByteArray &bytes);
    // Locked: checks the trimmed text through the file's verifier, decrypts and fills the
    // list; false (still Locked) for a wrong password or a file altered since it was
    // written. Open: the same as CheckPassKey. Damaged: false. Throws zt::Error only when
    // the password hash cannot run.
    bool Unlock(const QString &typed);
    // Unlock in two steps, so that the slow hash can run away from the windows' thread:
    // UnlockHeader gives the salt and cost to derive the keys of the trimmed typed password
    // with (false unless Locked); UnlockWith then opens the list with those keys, like
    // Unlock.
    bool UnlockHeader(TPassHeader *header) const;
    bool UnlockWith(const QString &typed, const TPassKeys &keys);
    // An empty open list without master password, e.g. to start over from a damaged file.
    void Reset();

    // Writes the protected form atomically with a new salt and nonce: the old file stays
    // as it was until the new one is complete. Records marked Deleted are left out. False,
    // with nothing written, while the list is not Open or when writing fails; Changed is
    // cleared on success. After a change of master password an existing backup is written
    // anew with the same bytes, or removed when that fails (see BackupHasOldKey).
    bool SaveToFile(const QString &fileName);
    bool SaveToFile(const QString &fileName, const TPassKdfParams &params);
    // The protected file contents; throws zt::Error while the list is not Open.
    QByteArray SaveToData(const TPassKdfParams &params) const;

    // The list text: one line per record that is not Deleted, fields escaped and each
    // followed by "|TAVREL|", lines ended by CR LF.
    QString ListText() const;
    // Reads record lines of the list text. With firstLineIsPassKey (the plain file) the
    // first line is the master password; returns the records and sets *passKey.
    static std::vector<std::unique_ptr<TMyPassItem>> ReadListText(
        const QString &text, bool firstLineIsPassKey, QString *passKey);

private:
    void clear();
    void requireOpen() const;
    void setDamaged(const QString &error);
    bool unlockProtected(const QString &password);
    bool openWithKeys(const QString &password, const TPassHeader &header, const TPassKeys &keys);
    TBackupFate rekeyBackup(const QString &fileName, const QByteArray &bytes);

    std::vector<std::unique_ptr<TMyPassItem>> m_items;
    QString m_passKey;
    bool m_changed = false;
    bool m_backupHasOldKey = false;
    TBackupFate m_backupFate = TBackupFate::None;
    TState m_state = TState::Open;
    TPassFileForm m_form = TPassFileForm::Missing;
    QString m_error;
    QByteArray m_sealed; // the protected file while Locked
};

} // namespace zt
