/*
 * Lists the scalable font families through fontconfig and marks which ones count as symbol fonts.
 * ListFamilies asks for each scalable face's family, symbol flag and language set. It sorts the
 * faces case-insensitively and merges entries whose names differ only in case. Both public
 * functions build a fresh list on every call.
 */
#include "richtext/SymbolFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace {

struct TFamily {
    QString Name;
    bool Symbol = false;
};

std::vector<TFamily> ListFamilies()
{
    std::vector<TFamily> families;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SYMBOL, FC_LANG, nullptr);
    // A null configuration means fontconfig's current default; a failed listing gives an empty
    // list.
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (set == nullptr)
        return families;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* family = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr)
            continue;
        FcBool symbol = FcFalse;
        FcPatternGetBool(font, FC_SYMBOL, 0, &symbol);
        FcLangSet* langs = nullptr;
        // A face counts as language-free only when it has a language set and that set names no
        // language; a face without FC_LANG does not count.
        const bool noLanguage = FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs != nullptr
            && [&] {
                   FcStrSet* set = FcLangSetGetLangs(langs);
                   FcStrList* list = FcStrListCreate(set);
                   const bool empty = FcStrListNext(list) == nullptr;
                   FcStrListDone(list);
                   FcStrSetDestroy(set);
                   return empty;
               }();
        families.push_back({QString::fromUtf8(reinterpret_cast<const char*>(family)), symbol == FcTrue || noLanguage});
    }
    FcFontSetDestroy(set);
    // Ties in the case-insensitive order are broken case-sensitively, so the order is total and
    // names equal up to case end up next to each other for the merge.
    std::sort(families.begin(), families.end(), [](const TFamily& a, const TFamily& b) {
        const int c = a.Name.compare(b.Name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.Name < b.Name;
    });
    // One entry per name; a name is a symbol font when any of its faces is one.
    std::vector<TFamily> unique;
    for (const TFamily& f : families) {
        if (!unique.empty() && unique.back().Name.compare(f.Name, Qt::CaseInsensitive) == 0)
            unique.back().Symbol = unique.back().Symbol || f.Symbol;
        else
            unique.push_back(f);
    }
    return unique;
}

} // namespace

QStringList ScalableFontFamilies(bool onlySymbols)
{
    QStringList names;
    for (const TFamily& f : ListFamilies())
        if (!onlySymbols || f.Symbol)
            names << f.Name;
    return names;
}

QString SymbolFontOrFallback(const QString& wanted)
{
    const std::vector<TFamily> families = ListFamilies();
    const auto named = [&](const QString& name) {
        return std::find_if(families.begin(), families.end(), [&](const TFamily& f) {
            return f.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    // The installed spelling is returned, which can differ in case from wanted.
    if (auto it = named(wanted); it != families.end())
        return it->Name;
    if (auto it = std::find_if(families.begin(), families.end(), [](const TFamily& f) { return f.Symbol; });
        it != families.end())
        return it->Name;
    if (auto it = named(QStringLiteral("DejaVu Sans")); it != families.end())
        return it->Name;
    // With no family installed at all, wanted is returned unchanged.
    return families.empty() ? wanted : families.front().Name;
}
