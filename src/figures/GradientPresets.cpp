#include "figures/GradientPresets.h"

#include "figures/FillData.h"
#include "figures/GradientIniFile.h"
#include "platform/Errors.h"
#include "settings/UserFolders.h"

TGradientPresets::TGradientPresets() : FFileName(UserDataFile(QStringLiteral("Gradient.ini"))) {}

TGradientPresets::TGradientPresets(QString fileName) : FFileName(std::move(fileName)) {}

QStringList TGradientPresets::Names() const
{
    QStringList names = TGradientIniFile(FFileName).Sections();
    names.removeIf([](const QString& n) { return n.compare(kLastGradient, Qt::CaseInsensitive) == 0; });
    return names;
}

bool TGradientPresets::Exists(const QString& name) const
{
    return TGradientIniFile(FFileName).SectionExists(name);
}

bool TGradientPresets::Load(const QString& name, TFillData& fill) const
{
    return fill.LoadGradientFromIni(TGradientIniFile(FFileName), name);
}

bool TGradientPresets::Save(const QString& name, const TFillData& fill) const
{
    TGradientIniFile ini(FFileName);
    ini.EraseSection(name);
    fill.SaveGradientToIni(ini, name);
    return ini.UpdateFile();
}

bool TGradientPresets::Erase(const QString& name) const
{
    TGradientIniFile ini(FFileName);
    if (!ini.SectionExists(name))
        return true;
    ini.EraseSection(name);
    return ini.UpdateFile();
}

QString TGradientPresets::CheckName(const QString& typed)
{
    QString name = typed.trimmed();
    // A line break would end the section header in the file.
    name.remove(u'\r').remove(u'\n');
    if (name.isEmpty())
        throw EValidationError(QStringLiteral("IDS_GRADIENT4"));
    return name;
}
