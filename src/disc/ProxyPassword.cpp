/*
 * Keeps the CD database proxy password in a secret store, normally the system keychain, with an
 * in-memory fallback for the current run. ProxyPassword first moves any old scrambled settings
 * value into the store through StoreProxyPassword, then answers from the session value, the store
 * or the installed prompt, in that order. Two globals tie the calls together: gSessionPassword
 * holds a value for this run, and gKeychainMissing stops keychain attempts after one has failed,
 * until ResetProxyPasswordSession clears both.
 */
#include "disc/ProxyPassword.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <qt6keychain/keychain.h>

#include "settings/KtRegIniFile.h"

Q_LOGGING_CATEGORY(lcProxyPwd, "vornix.cddb.password")

namespace {

const QString kSection = QStringLiteral("freedb");
const QString kOldValue = QStringLiteral("ProxyPWD");
const QString kKeychainService = QStringLiteral("VornixLabel");
const QString kKeychainKey = QStringLiteral("freedb/ProxyPassword");

// The old scramble: each byte combined with the high byte of a running key, the key advanced
// from the scrambled byte.
constexpr std::uint16_t kScrambleStart = 48871;
constexpr std::uint16_t kScrambleMul = 52845;
constexpr std::uint16_t kScrambleAdd = 22719;

// Not owned; nullptr selects the keychain.
TSecretStore* gStore = nullptr;
TPasswordPrompt gPrompt;
std::optional<QString> gSessionPassword; // asked or given this run
bool gKeychainMissing = false;            // seen unreachable this run

// Runs a keychain job to its end; a job that does not finish in time counts as failed.
bool RunJob(QKeychain::Job& job)
{
    // The job lives on the stack, so it must not delete itself once finished.
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // Ends the wait after 10 seconds, in which case finished stays false.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    job.start();
    // A job that finished inside start() needs no event loop.
    if (!finished)
        loop.exec();
    return finished;
}

} // namespace

bool TKeychainSecretStore::Read(const QString& key, QString& value, bool& found)
{
    found = false;
    QKeychain::ReadPasswordJob job(kKeychainService);
    job.setKey(key);
    if (!RunJob(job))
        return false;
    // A reachable store without the entry is a success with found false.
    if (job.error() == QKeychain::EntryNotFound)
        return true;
    if (job.error() != QKeychain::NoError) {
        qCDebug(lcProxyPwd) << "keychain read:" << job.errorString();
        return false;
    }
    value = job.textData();
    found = true;
    return true;
}

bool TKeychainSecretStore::Write(const QString& key, const QString& value)
{
    QKeychain::WritePasswordJob job(kKeychainService);
    job.setKey(key);
    job.setTextData(value);
    if (!RunJob(job) || job.error() != QKeychain::NoError) {
        qCDebug(lcProxyPwd) << "keychain write:" << job.errorString();
        return false;
    }
    return true;
}

bool TKeychainSecretStore::Remove(const QString& key)
{
    QKeychain::DeletePasswordJob job(kKeychainService);
    job.setKey(key);
    // Removing a missing entry counts as success.
    return RunJob(job) && (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound);
}

TSecretStore& SecretStore()
{
    static TKeychainSecretStore keychain;
    // The keychain object is built on first call and serves whenever no other store is set.
    return gStore ? *gStore : keychain;
}

void SetSecretStore(TSecretStore* store)
{
    gStore = store;
}

void SetProxyPasswordPrompt(TPasswordPrompt prompt)
{
    gPrompt = std::move(prompt);
}

QString DecodeOldProxyPassword(const QString& hex)
{
    if (hex.size() % 2 != 0)
        return {};
    const QByteArray raw = QByteArray::fromHex(hex.toLatin1());
    // fromHex skips characters that are not hexadecimal digits, so the length check and the round
    // trip through toHex reject such input instead of decoding a shorter value. Case is ignored,
    // so Encode's upper-case output decodes.
    if (raw.size() * 2 != hex.size() || raw.toHex().compare(hex.toLatin1(), Qt::CaseInsensitive) != 0)
        return {};
    QByteArray plain;
    std::uint16_t key = kScrambleStart;
    for (char c : raw) {
        const auto b = std::uint8_t(c);
        plain += char(b ^ std::uint8_t(key >> 8));
        // The key advances from the scrambled byte, the same byte Encode advances from, which
        // makes the two functions inverses.
        key = std::uint16_t((std::uint32_t(b) + key) * kScrambleMul + kScrambleAdd);
    }
    return QString::fromLatin1(plain);
}

QString EncodeOldProxyPassword(const QString& plain)
{
    QByteArray scrambled;
    std::uint16_t key = kScrambleStart;
    for (char c : plain.toLatin1()) {
        // Same key schedule as Decode, advanced from the scrambled byte just produced.
        const auto b = std::uint8_t(std::uint8_t(c) ^ std::uint8_t(key >> 8));
        scrambled += char(b);
        key = std::uint16_t((std::uint32_t(b) + key) * kScrambleMul + kScrambleAdd);
    }
    return QString::fromLatin1(scrambled.toHex().toUpper());
}

QString ProxyPassword(TKtRegIniFile& settings, const QString& user)
{
    const QString old = settings.ReadString(kSection, kOldValue, QString());
    if (!old.isEmpty()) {
        // Moved once: the scrambled value is as good as plain text, so it goes in any case.
        const QString plain = DecodeOldProxyPassword(old);
        settings.DeleteValue(kSection, kOldValue);
        // A value that does not decode is deleted without being stored.
        if (!plain.isEmpty())
            StoreProxyPassword(settings, plain);
    }
    // The session value wins over the keychain, so a password kept for this run is reused without
    // another keychain call.
    if (gSessionPassword)
        return *gSessionPassword;
    // Once found unreachable, the keychain is skipped for the rest of the run, sparing a new wait
    // of up to 10 seconds per call.
    if (!gKeychainMissing) {
        QString value;
        bool found = false;
        if (SecretStore().Read(kKeychainKey, value, found)) {
            if (found)
                return value;
        } else
            gKeychainMissing = true;
    }
    QString asked;
    // Without a prompt, or when it is cancelled, the result is empty.
    if (gPrompt && gPrompt(user, asked)) {
        gSessionPassword = asked;
        return asked;
    }
    return {};
}

void StoreProxyPassword(TKtRegIniFile& settings, const QString& password)
{
    settings.DeleteValue(kSection, kOldValue);
    if (!gKeychainMissing) {
        // An empty password removes the keychain entry instead of storing an empty one.
        const bool ok = password.isEmpty() ? SecretStore().Remove(kKeychainKey)
                                           : SecretStore().Write(kKeychainKey, password);
        if (ok) {
            // After a keychain success the session copy is dropped, so later reads come from the
            // keychain.
            gSessionPassword.reset();
            return;
        }
        gKeychainMissing = true;
    }
    // Without a reachable keychain the password lives only in memory for this run.
    gSessionPassword = password;
}

void ResetProxyPasswordSession()
{
    gSessionPassword.reset();
    gKeychainMissing = false;
}
