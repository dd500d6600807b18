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
    // The language's name in itself, shown beside the caption so that anyone finds theirs.
    const char* NativeName;
};

constexpr int kLanguageCount = 22;
const TLanguageInfo& LanguageInfo(int index);

// The primary language identifier (low 8 bits of a locale identifier) of a Qt language;
// 0 for languages the table does not know.
int PrimaryLanguageId(QLocale::Language language);

// The language of a locale: the one of the same language code, else the first whose primary
// identifier matches; -1 when there is none.
int UserLanguageIndex(const QLocale& locale);

// The start language: the stored index, or (stored = -99) the user's language (see
// UserLanguageIndex), counting only when allowed and available; a stored but not allowed
// language gives the highest allowed index. -1 when there is none.
int ChooseStartLanguage(int stored, int userIndex, unsigned allowed, const std::function<bool(int)>& available);
