#include "settings/KtRegIniFile.h"

#include <QRegularExpression>
#include <QVariant>

#include "settings/UserFolders.h"

namespace {

QString JoinPath(const QString& group, const QString& name)
{
    return group.isEmpty() ? name : group + u'/' + name;
}

// Opens group for the lifetime of the object; the empty group is the root.
class TGroupScope {
public:
    TGroupScope(QSettings& settings, const QString& group) : FSettings(settings), FOpen(!group.isEmpty())
    {
        if (FOpen)
            FSettings.beginGroup(group);
    }
    ~TGroupScope()
    {
        if (FOpen)
            FSettings.endGroup();
    }
    TGroupScope(const TGroupScope&) = delete;
    TGroupScope& operator=(const TGroupScope&) = delete;

private:
    QSettings& FSettings;
    bool FOpen;
};

QStringList ChildGroups(QSettings& settings, const QString& group)
{
    TGroupScope scope(settings, group);
    return settings.childGroups();
}

QStringList ChildKeys(QSettings& settings, const QString& group)
{
    TGroupScope scope(settings, group);
    return settings.childKeys();
}

// The spelling in candidates that matches name: the exact one, else the first that differs
// only in letter case; empty when none does.
QString FindName(const QStringList& candidates, const QString& name)
{
    if (candidates.contains(name))
        return name;
    for (const QString& c : candidates)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

// QSettings removes a key together with a group of the same name (and the reverse); the
// store treats values and sections as separate, so the other one is put back.
void RemoveEntry(QSettings& settings, const QString& path, bool keepValue, bool keepGroup)
{
    QList<std::pair<QString, QVariant>> saved;
    if (keepValue && settings.contains(path))
        saved.append({path, settings.value(path)});
    if (keepGroup) {
        TGroupScope scope(settings, path);
        const QStringList below = settings.allKeys();
        for (const QString& key : below)
            saved.append({path + u'/' + key, settings.value(key)});
    }
    settings.remove(path);
    for (const auto& [key, value] : saved)
        settings.setValue(key, value);
}

} // namespace

TKtRegIniFile::TKtRegIniFile()
    : FRegIni(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pellmark"),
              QStringLiteral("VornixLabel")),
      FNumberLocale(QLocale::system())
{
    // System-wide files would shadow deleted values; the store is the user's alone.
    FRegIni.setFallbacksEnabled(false);
}

TKtRegIniFile::TKtRegIniFile(const QString& iniFile)
    : FRegIni(iniFile, QSettings::IniFormat), FNumberLocale(QLocale::system())
{
    FRegIni.setFallbacksEnabled(false);
}

QString TKtRegIniFile::FileName() const
{
    return FRegIni.fileName();
}

bool TKtRegIniFile::ResolveGroup(const QString& section, bool create, QString& group) const
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    group.clear();
    const QStringList parts = section.split(separators, Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString found = FindName(ChildGroups(FRegIni, group), part);
        if (found.isEmpty()) {
            if (!create)
                return false;
            found = part;
        }
        group = JoinPath(group, found);
    }
    return true;
}

QStringList TKtRegIniFile::MatchingKeys(const QString& group, const QString& name) const
{
    QStringList result;
    const QStringList keys = ChildKeys(FRegIni, group);
    const QString first = FindName(keys, name);
    if (first.isEmpty())
        return result;
    result << JoinPath(group, first);
    for (const QString& k : keys)
        if (k != first && k.compare(name, Qt::CaseInsensitive) == 0)
            result << JoinPath(group, k);
    return result;
}

bool TKtRegIniFile::ReadText(const QString& section, const QString& name, QString& text) const
{
    // Picks up changes of other objects and processes; cheap when the file is unchanged.
    FRegIni.sync();
    QString group;
    if (!ResolveGroup(section, false, group))
        return false;
    const QStringList keys = MatchingKeys(group, name);
    if (keys.isEmpty())
        return false;
    const QVariant v = FRegIni.value(keys.first());
    // An unquoted text with commas, edited by hand, comes back as a list.
    if (v.typeId() == QMetaType::QStringList)
        text = v.toStringList().join(QStringLiteral(", "));
    else
        text = v.toString();
    return true;
}

void TKtRegIniFile::WriteText(const QString& section, const QString& name, const QString& text)
{
    FRegIni.sync();
    QString group;
    ResolveGroup(section, true, group);
    const QStringList keys = MatchingKeys(group, name);
    // Replace the value whatever the case of its stored name; drop any other spellings.
    for (qsizetype i = 1; i < keys.size(); ++i)
        RemoveEntry(FRegIni, keys[i], false, true);
    FRegIni.setValue(keys.isEmpty() ? JoinPath(group, name) : keys.first(), text);
    FRegIni.sync();
}

QString TKtRegIniFile::ReadString(const QString& section, const QString& name, const QString& def) const
{
    QString text;
    return ReadText(section, name, text) ? text : def;
}

int TKtRegIniFile::ReadInteger(const QString& section, const QString& name, int def) const
{
    QString text;
    if (!ReadText(section, name, text))
        return def;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : def;
}

bool TKtRegIniFile::ReadBool(const QString& section, const QString& name, bool def) const
{
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

double TKtRegIniFile::ReadFloat(const QString& section, const QString& name, double def) const
{
    QString text;
    double v = def;
    if (!ReadText(section, name, text) || !TextToFloat(text, FNumberLocale, v))
        return def;
    return v;
}

void TKtRegIniFile::WriteString(const QString& section, const QString& name, const QString& value)
{
    WriteText(section, name, value);
}

void TKtRegIniFile::WriteInteger(const QString& section, const QString& name, int value)
{
    WriteText(section, name, QString::number(value));
}

void TKtRegIniFile::WriteBool(const QString& section, const QString& name, bool value)
{
    WriteText(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TKtRegIniFile::WriteFloat(const QString& section, const QString& name, double value)
{
    WriteText(section, name, FloatToText(value));
}

void TKtRegIniFile::ReadSection(const QString& section, QStringList& list) const
{
    list.clear();
    FRegIni.sync();
    QString group;
    if (ResolveGroup(section, false, group))
        list = ChildKeys(FRegIni, group);
}

void TKtRegIniFile::DeleteValue(const QString& section, const QString& name)
{
    FRegIni.sync();
    QString group;
    if (!ResolveGroup(section, false, group))
        return;
    const QStringList keys = MatchingKeys(group, name);
    if (keys.isEmpty())
        return;
    for (const QString& key : keys)
        RemoveEntry(FRegIni, key, false, true);
    FRegIni.sync();
}

void TKtRegIniFile::DeleteSection(const QString& section)
{
    FRegIni.sync();
    QString group;
    if (!ResolveGroup(section, false, group))
        return;
    if (group.isEmpty())
        FRegIni.clear();
    else
        RemoveEntry(FRegIni, group, true, false);
    FRegIni.sync();
}

QString TKtRegIniFile::FloatToText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool TKtRegIniFile::TextToFloat(const QString& text, const QLocale& fallback, double& value)
{
    // Group separators are refused: "1,5" must not read as 15 in the C locale, nor "1.500"
    // as 1500 in a German one; the store never wrote group separators.
    const QString t = text.trimmed();
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double v = c.toDouble(t, &ok);
    if (!ok) {
        QLocale user = fallback;
        user.setNumberOptions(user.numberOptions() | QLocale::RejectGroupSeparator);
        v = user.toDouble(t, &ok);
    }
    if (ok)
        value = v;
    return ok;
}

TKtRegIniFile& Settings()
{
    static TKtRegIniFile store;
    return store;
}

void WriteProgramStartValues(TKtRegIniFile& store, const QString& programFolder)
{
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    store.WriteString(QString(), QStringLiteral("InstallDir"), folder);
    store.WriteString(QString(), QStringLiteral("Version"),
                      QString::asprintf("Version %d.%.2d", VORNIX_VERSION_MAJOR, VORNIX_VERSION_MINOR));
    // The build number is not tracked; it stays 0.
    store.WriteString(QString(), QStringLiteral("VersionDetail"),
                      QString::asprintf("%d.%.2d.%.2d.%.4d", VORNIX_VERSION_MAJOR, VORNIX_VERSION_MINOR,
                                        VORNIX_VERSION_PATCH, 0));
}

void WriteProgramStartValues()
{
    WriteProgramStartValues(Settings(), ProgramFolder());
}
