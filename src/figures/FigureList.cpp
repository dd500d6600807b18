#include "figures/FigureList.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void TFigureList::CheckIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw std::out_of_range("figure list index out of bounds (" + std::to_string(index) + ")");
}

int TFigureList::Add(TFigure* figure)
{
    FItems.push_back(figure);
    return Count() - 1;
}

void TFigureList::Insert(int index, TFigure* figure)
{
    CheckIndex(index, Count() + 1);
    FItems.insert(FItems.begin() + index, figure);
}

void TFigureList::Delete(int index)
{
    CheckIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}

int TFigureList::Remove(TFigure* figure)
{
    const int index = IndexOf(figure);
    if (index >= 0)
        Delete(index);
    return index;
}

TFigure* TFigureList::Items(int index) const
{
    CheckIndex(index, Count());
    return FItems[std::size_t(index)];
}

int TFigureList::IndexOf(const TFigure* figure) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), figure);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TFigureList::Move(int fromIndex, int toIndex)
{
    CheckIndex(fromIndex, Count());
    CheckIndex(toIndex, Count());
    TFigure* figure = FItems[std::size_t(fromIndex)];
    FItems.erase(FItems.begin() + fromIndex);
    FItems.insert(FItems.begin() + toIndex, figure);
}

void TFigureList::Sort(const TCompare& compare)
{
    std::stable_sort(FItems.begin(), FItems.end(), [&](TFigure* a, TFigure* b) { return compare(a, b) < 0; });
}

void TFigureList::Assign(const TFigureList& other)
{
    if (&other == this)
        return;
    FItems = other.FItems;
}
