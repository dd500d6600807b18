#include "richtext/InstalledFonts.h"

#include <fontconfig/fontconfig.h>

#include <QHash>
#include <QSet>
#include <mutex>

namespace {
// Family names compare as fontconfig compares them: without case and blanks.
QString FamilyKey(const QString& name)
{
    QString key = name.toLower();
    key.remove(QLatin1Char(' '));
    return key;
}

QString FamilyKey(const FcChar8* name)
{
    return FamilyKey(QString::fromUtf8(reinterpret_cast<const char*>(name)));
}

QSet<QString> InstalledFamilies(FcConfig* config)
{
    QSet<QString> families;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
                families.insert(FamilyKey(family));
        }
        FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return families;
}

// Metric twins are bound strongly to the name by the configuration; the generic fallback
// faces it appends for any name are bound weakly and do not count.
bool HasInstalledTwin(FcConfig* config, const QSet<QString>& families, const QString& face)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    const QByteArray name = face.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    bool found = false;
    FcPatternIter iter;
    if (FcPatternFindIter(pattern, &iter, FC_FAMILY)) {
        const int count = FcPatternIterValueCount(pattern, &iter);
        for (int i = 1; !found && i < count; ++i) {
            FcValue value;
            FcValueBinding binding;
            if (FcPatternIterGetValue(pattern, &iter, i, &value, &binding) != FcResultMatch)
                break;
            if (binding != FcValueBindingWeak && value.type == FcTypeString)
                found = families.contains(FamilyKey(value.u.s));
        }
    }
    FcPatternDestroy(pattern);
    return found;
}
} // namespace

bool IsFontInstalled(const QString& face, int* aliasBudget)
{
    const QString name = face.trimmed();
    if (name.isEmpty() || name.contains(QChar(0)))
        return false;
    static std::mutex mutex;
    static bool loaded = false;
    static QSet<QString> families;
    static QHash<QString, bool> twins;
    std::lock_guard lock(mutex);
    FcConfig* config = FcConfigGetCurrent();
    if (!config)
        return false;
    if (!loaded) {
        families = InstalledFamilies(config);
        loaded = true;
    }
    const QString key = FamilyKey(name);
    if (families.contains(key))
        return true;
    const auto it = twins.constFind(key);
    if (it != twins.constEnd())
        return *it;
    if (aliasBudget) {
        if (*aliasBudget <= 0)
            return false;
        --*aliasBudget;
    }
    const bool installed = HasInstalledTwin(config, families, name);
    if (twins.size() > 4096)
        twins.clear();
    twins.insert(key, installed);
    return installed;
}
