#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace zelvanor {

class SealError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A sealed copy exists but this machine cannot open it: its key is elsewhere, lost, or other.
class SealedCopyUnopenable : public std::runtime_error
{
public:
    SealedCopyUnopenable() : std::runtime_error("the stored copy cannot be opened on this machine")
    {
    }
};

// Seals the administrator's stored copies of the managers' passwords, so the database never
// holds them readable. The key lives only on the administrator's machine, in a file of mode
// 0600 created on first use. Every call does file I/O: run it off the GUI thread.
class StoredPasswordSeal
{
public:
    explicit StoredPasswordSeal(QString keyFile = defaultKeyFile());

    // ZELVANOR_PASSWORD_KEY_FILE when set, else a file in the user's config folder.
    static QString defaultKeyFile();
    const QString &keyFile() const { return m_keyFile; }

    // "sealed:v1:" and the base64 of a fresh nonce and the cipher text. Creates the key when it
    // does not exist yet; throws SealError when it cannot be read or created.
    QString seal(const QString &password) const;
    // A sealed copy opened with the key; any other text as it stands (written before sealing or
    // by another tool). nullopt when a sealed copy cannot be opened (no key, another key, damaged).
    std::optional<QString> open(const QString &stored) const;

    static bool isSealed(const QString &stored);

    // Copies the key to `destination`, a new file of mode 0600, to be imported on another
    // machine. Throws SealError when there is no key yet or the file cannot be written.
    void exportKey(const QString &destination) const;
    // Takes the key exported to `source` as this machine's, so the copies sealed under it open
    // here. A different key already here is never replaced (the copies sealed under it would
    // no longer open): SealError, as for a file that holds no key.
    void importKey(const QString &source) const;

private:
    QString m_keyFile;
};

} // namespace zelvanor
