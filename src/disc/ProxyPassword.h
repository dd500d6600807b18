#pragma once
// The proxy password of the CD database client. It lives in the system keychain; settings
// files never hold it. A value in the old scrambled form ("freedb"/"ProxyPWD") is moved to the
// keychain once and deleted. Without a keychain the password is asked for once per run and
// kept in memory only.

#include <QString>
#include <functional>

class TKtRegIniFile;

// A store of secrets by name.
class TSecretStore {
public:
    virtual ~TSecretStore() = default;
    // False when the store cannot be reached (no keychain service); found tells whether a
    // value exists.
    virtual bool Read(const QString& key, QString& value, bool& found) = 0;
    virtual bool Write(const QString& key, const QString& value) = 0;
    virtual bool Remove(const QString& key) = 0;
};

// The system keychain through QtKeychain (service "VornixLabel").
class TKeychainSecretStore : public TSecretStore {
public:
    bool Read(const QString& key, QString& value, bool& found) override;
    bool Write(const QString& key, const QString& value) override;
    bool Remove(const QString& key) override;
};

// The process-wide store; the keychain unless a test installs another (not owned; nullptr
// restores the keychain).
TSecretStore& SecretStore();
void SetSecretStore(TSecretStore* store);

// Asks the user for the proxy user's password; false when cancelled. The program installs a
// dialog; without one nothing is asked.
using TPasswordPrompt = std::function<bool(const QString& user, QString& password)>;
void SetProxyPasswordPrompt(TPasswordPrompt prompt);

// The old settings form: hexadecimal pairs of the scrambled bytes. Odd lengths and invalid
// digits decode as empty.
QString DecodeOldProxyPassword(const QString& hex);
QString EncodeOldProxyPassword(const QString& plain);

// The password for the proxy user: the keychain's, after moving an old settings value there;
// else the one given earlier in this run; else the prompt's answer (kept for this run).
QString ProxyPassword(TKtRegIniFile& settings, const QString& user);
// Keeps the password in the keychain, or for this run only when there is none. Deletes any
// old settings value.
void StoreProxyPassword(TKtRegIniFile& settings, const QString& password);
// Forgets what this run remembered (tests).
void ResetProxyPasswordSession();
