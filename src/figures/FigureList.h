#pragma once
// An ordered list of figures: index 0 is the bottom of the stacking order, figures are
// drawn from index 0 upwards. The list never owns its figures: clearing it or deleting an
// entry frees nothing.

#include <functional>
#include <vector>

class TFigure;

class TFigureList {
public:
    // Negative when a sorts before b, 0 when equal, positive after.
    using TCompare = std::function<int(TFigure* a, TFigure* b)>;

    // Appends; returns the new index.
    int Add(TFigure* figure);
    // 0 <= index <= Count; std::out_of_range otherwise (as for every bad index below).
    void Insert(int index, TFigure* figure);
    void Delete(int index);
    // Removes the first entry of the figure; returns its former index, -1 when absent.
    int Remove(TFigure* figure);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    TFigure* Items(int index) const;
    TFigure* operator[](int index) const { return Items(index); }
    int IndexOf(const TFigure* figure) const;
    // Takes the entry out of from and puts it at to.
    void Move(int fromIndex, int toIndex);
    // Order of equal entries is kept.
    void Sort(const TCompare& compare);
    // Clears, then appends the other list's entries in order.
    void Assign(const TFigureList& other);

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    void CheckIndex(int index, int limit) const;
    std::vector<TFigure*> FItems;
};
