#pragma once
// Lists a folder and everything below it into a tree of nodes. Runs in a worker thread:
// it touches no GUI object, reports the entries found so far through an atomic counter
// and stops soon after its cancel flag is set. Symbolic links are listed but never
// followed, and a folder reached twice (bind mounts) is listed only once, so a tree
// with loops ends.

#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct TDirNode {
    QString Name;
    QString Path;
    QString TypeName; // empty for folders
    QString MimeName; // the icon key of files
    qint64 Size = 0;
    QDateTime Modified;
    bool IsDir = false;
    bool IsLink = false;
    // Shows a plus sign even without children (the root).
    bool ForcePlus = false;
    bool Checked = true;
    bool Expanded = false;
    int ImageIndex = -1;
    TDirNode* Parent = nullptr;
    std::vector<std::unique_ptr<TDirNode>> Children;

    bool HasSubdirs() const;
    int Level() const;
};

struct TDirScanState {
    std::atomic<int> Entries{0};
    std::atomic<bool> Cancel{false};
    std::atomic<bool> Truncated{false};
    // Called in the listing thread after every entry found (tests pause the listing here).
    std::function<void(int entries)> OnEntry;
};

// More entries than this end the listing (marked truncated): a tree view of a whole disk
// would not be usable anyway.
inline constexpr int kMaxScanEntries = 200000;

// The folder with all its entries, folders first, each group by name without regard to
// case; null when cancelled. Entries that cannot be read are left out.
std::unique_ptr<TDirNode> ScanFolder(const QString& path, TDirScanState& state, int maxEntries = kMaxScanEntries);

// Checking a node checks its ancestors; unchecking it unchecks its descendants.
void SetNodeChecked(TDirNode& node, bool checked);
