#pragma once
// The directories of the older outline figure: a list in tree order (each directory
// followed by its subtree) with the marks of its dialog.

#include <QString>
#include <cstdint>
#include <vector>

// Entries beyond this are never added nor read.
inline constexpr int kMaxOutlEntries = 16000;
// Deepest level an entry is drawn at; deeper values in a record are held to it.
inline constexpr int kMaxOutlLevel = 25;

struct TKtOutlData {
    QString Path;
    QString Caption;
    int Level = 0;
    bool Visible = true;
    bool HasChildren = false;
    bool Expanded = false;
    bool IsLastChild = false;
    std::uint8_t PrintMark = 2; // 2 printed, 0 left out
    bool IsLastShown = false;
    bool Reserved = false;

    // The text drawn: the last component of the path.
    QString DisplayName() const;
};

class TKtOutlDataList {
public:
    int Count() const { return int(FItems.size()); }
    TKtOutlData& Items(int i) { return FItems[std::size_t(i)]; }
    const TKtOutlData& Items(int i) const { return FItems[std::size_t(i)]; }
    // False when the list is full.
    bool Add(const TKtOutlData& item);
    bool Insert(int index, const TKtOutlData& item);
    void Clear() { FItems.clear(); }
    // The nearest entry before i with a smaller level; -1 for level 0.
    int ParentIndex(int i) const;
    void Assign(const TKtOutlDataList& other) { FItems = other.FItems; }
    // IsLastShown of the entries that are visible and printed: the last such among its
    // siblings.
    void ComputeLastShown();

private:
    std::vector<TKtOutlData> FItems;
};
