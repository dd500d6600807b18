#pragma once
// The program's languages: index, code, the primary language identifier of a locale, the
// menu item, its German caption and the locale name. The language resource of index i is
// ":/lang/<100+i>.ini".

#include <QLocale>
#include <QString>
#include <functional>

struct TLanguageInfo {
    const char* Code;
    int LanguageId;
    const char* MenuItem;
    const char* Caption;
    // The language as a locale name ("de"), for the toolkit's own translations.
    const char* LocaleName;
};

constexpr int kLanguageCount = 22;
const TLanguageInfo& LanguageInfo(int index);

// The primary language identifier (low 8 bits of a locale identifier) of a Qt language;
// 0 for languages the table does not know.
int PrimaryLanguageId(QLocale::Language language);

// The start language: the stored index, or (stored = -99) the first language whose
// identifier matches the user's, counting only when allowed and available; a found but
// not allowed language gives the highest allowed index. -1 when there is none.
int ChooseStartLanguage(int stored, int userLanguageId, unsigned allowed,
                        const std::function<bool(int)>& available);
