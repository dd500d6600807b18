/*
 * Holds the directory entries of the outline figure in tree order and derives from them the
 * entries' display names, their parents and which entry is the last one shown among its siblings.
 */
#include "dirlist/KtOutlData.h"

#include <algorithm>
#include <array>

// Trailing separators are removed first, so "C:\Data\" gives "Data". Both slash kinds count, and a
// lone "\" stays as it is.
QString TKtOutlData::DisplayName() const
{
    QString p = Path;
    while (p.size() > 1 && (p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/'))))
        p.chop(1);
    const qsizetype cut = std::max(p.lastIndexOf(QLatin1Char('\\')), p.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? p : p.mid(cut + 1);
}

bool TKtOutlDataList::Add(const TKtOutlData& item)
{
    if (Count() >= kMaxOutlEntries)
        return false;
    FItems.push_back(item);
    return true;
}

bool TKtOutlDataList::Insert(int index, const TKtOutlData& item)
{
    if (Count() >= kMaxOutlEntries || index < 0 || index > Count())
        return false;
    FItems.insert(FItems.begin() + index, item);
    return true;
}

// Scans backward for the first smaller level, so an entry at level 0 always gets -1.
int TKtOutlDataList::ParentIndex(int i) const
{
    if (i < 0 || i >= Count())
        return -1;
    const int level = FItems[std::size_t(i)].Level;
    for (int k = i - 1; k >= 0; --k)
        if (FItems[std::size_t(k)].Level < level)
            return k;
    return -1;
}

// A single pass. A new entry at a level takes the mark from the previous one there and clears the
// deeper slots, so the siblings under a new parent start fresh. Hidden or unprinted entries are
// skipped and end up false.
void TKtOutlDataList::ComputeLastShown()
{
    // The last shown entry seen at each level since its parent was met.
    std::array<int, kMaxOutlLevel + 1> last;
    last.fill(-1);
    for (int i = 0; i < Count(); ++i) {
        TKtOutlData& item = FItems[std::size_t(i)];
        item.IsLastShown = false;
        if (!item.Visible || item.PrintMark == 0)
            continue;
        const int level = std::clamp(item.Level, 0, kMaxOutlLevel);
        if (last[std::size_t(level)] >= 0)
            FItems[std::size_t(last[std::size_t(level)])].IsLastShown = false;
        item.IsLastShown = true;
        last[std::size_t(level)] = i;
        for (int deeper = level + 1; deeper <= kMaxOutlLevel; ++deeper)
            last[std::size_t(deeper)] = -1;
    }
}
