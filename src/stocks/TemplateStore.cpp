/*
 * Keeps saved templates as numbered files STILn.sty in a folder, with their descriptions in an ini
 * file under IniPath. Save claims the next unused number by creating its file exclusively and lets
 * the caller write the document there. Only after that does it record the number in Max and the
 * description. Templates lists the descriptions ordered by number, Rename changes one, and Delete
 * removes the file and its entry.
 */
#include "stocks/TemplateStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "platform/Errors.h"
#include "settings/KtRegIniFile.h"
#include "settings/UserFolders.h"

namespace {
const QString kStylesSection = QStringLiteral("Styles");
const QString kGeneralSection = QStringLiteral("Allgemein");
const QString kMaxName = QStringLiteral("Max");
// Enough to step over any files left behind, few enough to end on a broken folder.
constexpr int kMaxSkippedNumbers = 10000;

const QRegularExpression& KeyPattern()
{
    // At most nine digits, so every number that NumberOf parses fits in an int.
    static const QRegularExpression pattern(QStringLiteral("^STIL([0-9]{1,9})\\.sty$"));
    return pattern;
}

int NumberOf(const QString& key)
{
    const QRegularExpressionMatch m = KeyPattern().match(key);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
} // namespace

QString TemplateFolder()
{
    // A trailing slash is added so file names can be appended directly.
    QString folder = Settings().ReadString(QStringLiteral("StyleDir"), QStringLiteral("StyleDir"),
                                           UserDataFolder() + QStringLiteral("Styles/"));
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

TTemplateStore::TTemplateStore(const QString& folder) : FFolder(folder)
{
    if (!FFolder.isEmpty() && !FFolder.endsWith('/'))
        FFolder += '/';
}

bool TTemplateStore::IsTemplateKey(const QString& key)
{
    return KeyPattern().match(key).hasMatch();
}

std::vector<TTemplateInfo> TTemplateStore::Templates() const
{
    TKtRegIniFile ini(IniPath());
    QStringList keys;
    ini.ReadSection(kStylesSection, keys);
    std::vector<TTemplateInfo> result;
    for (const QString& key : keys)
        result.push_back({key, ini.ReadString(kStylesSection, key, QString())});
    // STIL2 before STIL10; keys of another form after the numbered ones, by name.
    std::stable_sort(result.begin(), result.end(), [](const TTemplateInfo& a, const TTemplateInfo& b) {
        // Keys of another form keep the order in which the section lists them, since their numbers
        // compare equal.
        const int na = NumberOf(a.Key), nb = NumberOf(b.Key);
        if ((na < 0) != (nb < 0))
            return na >= 0;
        return na < nb;
    });
    return result;
}

QString TTemplateStore::Save(const QString& description, const std::function<void(const QString&)>& saveDocument)
{
    if (description.isEmpty())
        throw EValidationError(QStringLiteral("IDS_TEMPLATENONAME"));
    QDir().mkpath(FFolder);
    TKtRegIniFile ini(IniPath());
    // Counting starts after the stored Max, which is read as 0 when it is absent or negative.
    int number = std::max(0, ini.ReadInteger(kGeneralSection, kMaxName, 0));

    // Claims the next free number by creating its file, so nothing is ever overwritten.
    QStringList described;
    ini.ReadSection(kStylesSection, described);
    QString key, path;
    for (int attempt = 0;; ++attempt) {
        // 999999999 is the largest nine-digit number, so the number never outgrows the key
        // pattern.
        if (attempt == kMaxSkippedNumbers || number >= 999999999)
            throw ELocalizedError(QStringLiteral("IDS_CANNOTSAVEFILE"), {FFolder + KeyOf(number)});
        ++number;
        key = KeyOf(number);
        path = FFolder + key;
        // QFileInfo::exists reports a dangling symlink as absent, so symlinks are checked
        // separately; a key that already has a description is skipped even without a file.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink() 
            || described.contains(key, Qt::CaseInsensitive))
            continue;
        QFile claim(path);
        // NewOnly fails if the file appeared after the check, and the loop moves on; if the open
        // fails and no file exists, the folder itself cannot be written.
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!QFileInfo::exists(path))
            throw ELocalizedError(QStringLiteral("IDS_CANNOTSAVEFILE"), {path});
    }

    try {
        // If saving fails, the claimed file is removed and neither Max nor the description is
        // written, so the number stays free.
        saveDocument(path);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    ini.WriteInteger(kGeneralSection, kMaxName, number);
    ini.WriteString(kStylesSection, key, description);
    return key;
}

bool TTemplateStore::Rename(const QString& key, const QString& description)
{
    TKtRegIniFile ini(IniPath());
    QStringList keys;
    ini.ReadSection(kStylesSection, keys);
    // Only keys already listed can be renamed; the match is case sensitive.
    if (!keys.contains(key))
        return false;
    ini.WriteString(kStylesSection, key, description);
    return true;
}

bool TTemplateStore::Delete(const QString& key)
{
    // Files are removed only for keys of the STILn.sty form; other keys just lose their
    // description. A file that is already gone is not an error, but a failed removal returns false
    // and keeps the entry.
    if (IsTemplateKey(key)) {
        const QString path = FFolder + key;
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !QFile::remove(path))
            return false;
    }
    TKtRegIniFile ini(IniPath());
    ini.DeleteValue(kStylesSection, key);
    return true;
}
