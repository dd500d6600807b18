#include "locale/Languages.h"

#include <stdexcept>

namespace {
constexpr TLanguageInfo kLanguages[kLanguageCount] = {
    {"deu", 0x07, "mnuSpracheDeutsch", "Deutsch", "de", "Deutsch"},
    {"eng", 0x09, "mnuSpracheEnglisch", "Englisch", "en", "English"},
    {"fra", 0x0C, "mnuSpracheFranzoesisch", "Französisch", "fr", "Français"},
    {"ita", 0x10, "mnuSpracheItalienisch", "Italienisch", "it", "Italiano"},
    {"spa", 0x0A, "mnuSpracheSpanisch", "Spanisch", "es", "Español"},
    {"por", 0x16, "mnuSprachePortugisisch", "Portugisisch", "pt", "Português"},
    {"pol", 0x15, "mnuSprachePolnisch", "Polnisch", "pl", "Polski"},
    {"ung", 0x0E, "mnuSpracheUngarisch", "Ungarisch", "hu", "Magyar"},
    {"cze", 0x05, "mnuSpracheTschechisch", "Tschechisch", "cs", "Čeština"},
    {"ned", 0x13, "mnuSpracheHollaendisch", "Holländisch", "nl", "Nederlands"},
    {"fin", 0x0B, "mnuSpracheFinnisch", "Finnisch", "fi", "Suomi"},
    {"cro", 0x1A, "mnuSpracheKroatisch", "Kroatisch", "hr", "Hrvatski"},
    {"ser", 0x1A, "mnuSpracheSerbisch", "Serbisch", "sr", "Српски"},
    {"rum", 0x18, "mnuSpracheRumaenisch", "Rumänisch", "ro", "Română"},
    {"gre", 0x08, "mnuSpracheGriechisch", "Griechisch", "el", "Ελληνικά"},
    {"rus", 0x19, "mnuSpracheRussisch", "Russisch", "ru", "Русский"},
    {"swe", 0x1D, "mnuSpracheSchweden", "Schweden", "sv", "Svenska"},
    {"nor", 0x14, "mnuSpracheNorwegen", "Norwegen", "nb", "Norsk bokmål"},
    {"dan", 0x06, "mnuSpracheDaenemark", "Dänemark", "da", "Dansk"},
    {"slo", 0x24, "mnuSpracheSlowenien", "Slowenien", "sl", "Slovenščina"},
    {"slk", 0x1B, "mnuSpracheSlowakei", "Slowakei", "sk", "Slovenčina"},
    {"trk", 0x1F, "mnuSpracheTuerkei", "Türkei", "tr", "Türkçe"},
};
} // namespace

const TLanguageInfo& LanguageInfo(int index)
{
    if (index < 0 || index >= kLanguageCount)
        throw std::out_of_range("language index");
    return kLanguages[index];
}

int PrimaryLanguageId(QLocale::Language language)
{
    switch (language) {
    case QLocale::German: return 0x07;
    case QLocale::English: return 0x09;
    case QLocale::French: return 0x0C;
    case QLocale::Italian: return 0x10;
    case QLocale::Spanish: return 0x0A;
    case QLocale::Portuguese: return 0x16;
    case QLocale::Polish: return 0x15;
    case QLocale::Hungarian: return 0x0E;
    case QLocale::Czech: return 0x05;
    case QLocale::Dutch: return 0x13;
    case QLocale::Finnish: return 0x0B;
    // Croatian, Serbian and Bosnian share one primary identifier.
    case QLocale::Croatian:
    case QLocale::Serbian:
    case QLocale::Bosnian: return 0x1A;
    case QLocale::Romanian: return 0x18;
    case QLocale::Greek: return 0x08;
    case QLocale::Russian: return 0x19;
    case QLocale::Swedish: return 0x1D;
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk: return 0x14;
    case QLocale::Danish: return 0x06;
    case QLocale::Slovenian: return 0x24;
    case QLocale::Slovak: return 0x1B;
    case QLocale::Turkish: return 0x1F;
    default: return 0;
    }
}

int UserLanguageIndex(const QLocale& locale)
{
    // The exact language first: Serbian users get Serbian, not the first language that
    // shares its old primary identifier.
    const QString code = locale.name().section(QLatin1Char('_'), 0, 0);
    for (int i = 0; i < kLanguageCount; ++i)
        if (code == QLatin1String(kLanguages[i].LocaleName))
            return i;
    const int id = PrimaryLanguageId(locale.language());
    for (int i = 0; id != 0 && i < kLanguageCount; ++i)
        if (kLanguages[i].LanguageId == id)
            return i;
    return -1;
}

int ChooseStartLanguage(int stored, int userIndex, unsigned allowed, const std::function<bool(int)>& available)
{
    int found = -1;
    if (stored == -99) {
        if (userIndex >= 0 && userIndex < kLanguageCount && (allowed >> userIndex & 1U) && available(userIndex))
            found = userIndex;
    } else {
        found = stored;
    }
    if (found >= 0 && (found >= 32 || !(allowed >> found & 1U))) {
        found = -1;
        for (int i = 31; i >= 0; --i)
            if (allowed >> i & 1U) {
                found = i;
                break;
            }
    }
    return found;
}
