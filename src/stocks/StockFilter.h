#pragma once
// Narrowing the stock list as the user types: by name, article and search words, or by the
// label size ("70 x 37", "70x37 mm", "63,5 x 38").

#include <QString>
#include <QStringList>

class TEtikett;

// True when the sheet matches the filter text; the empty filter matches everything.
// A size ("W x H") matches labels of that width and a height that begins with the typed
// digits, in either orientation, so "70 x 3" already finds 70 x 37. Any other text matches
// when every word of it occurs in the name, the article, the size or the tags, regardless of
// letter case.
bool StockMatchesFilter(const TEtikett& sheet, const QStringList& tags, const QString& filter);
