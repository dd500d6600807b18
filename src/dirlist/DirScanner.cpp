/*
 * Builds an in-memory tree of a folder and all of its contents, and keeps the tree's check marks
 * consistent. ScanFolder works depth-first from an explicit stack rather than by recursion. It
 * skips waste-basket names and lists each folder, identified by device and inode, at most once.
 * Each folder's children are sorted before its subfolders are queued. File types come from the
 * file's suffix and are cached for each scan. SetNodeChecked is called afterwards on a finished
 * tree: checking a node spreads upward, and unchecking it spreads downward.
 */
#include "dirlist/DirScanner.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <utility>

// True as soon as one direct child is a folder; a node holding only files, or nothing at all,
// gives false.
bool TDirNode::HasSubdirs() const
{
    return std::any_of(Children.begin(), Children.end(), [](const auto& c) { return c->IsDir; });
}

// Counts the steps up to a node without a parent, so the scanned root is 0 and its direct entries
// are 1.
int TDirNode::Level() const
{
    int level = 0;
    for (const TDirNode* p = Parent; p != nullptr; p = p->Parent)
        ++level;
    return level;
}

namespace {

// Only "Recycled" is compared without regard to case. ".Trash" must match exactly, and any name
// starting with ".Trash-" is skipped as well.
bool SkippedName(const QString& name)
{
    // The waste baskets: what was thrown away is not on the disc's label.
    return name.compare(QLatin1String("Recycled"), Qt::CaseInsensitive) == 0 || name == QLatin1String(".Trash")
           || name.startsWith(QLatin1String(".Trash-"));
}

using TFileId = std::pair<dev_t, ino_t>;

// stat follows symbolic links, so the id is that of the target. On failure the id is left
// unchanged and false tells the caller to skip the folder.
bool FileId(const QString& path, TFileId& id)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

} // namespace

std::unique_ptr<TDirNode> ScanFolder(const QString& path, TDirScanState& state, int maxEntries)
{
    auto root = std::make_unique<TDirNode>();
    const QFileInfo rootInfo(path);
    root->Path = rootInfo.absoluteFilePath();
    // A root such as "/" has an empty file name, so its full absolute path becomes the name shown.
    root->Name = rootInfo.fileName().isEmpty() ? root->Path : rootInfo.fileName();
    root->IsDir = true;
    root->ForcePlus = true;
    root->Modified = rootInfo.lastModified();

    QMimeDatabase mimes;
    // Caches a suffix, lower-cased, to its type description and MIME name, so the database is
    // asked once per suffix. All files without a suffix share the empty key and therefore the
    // first such file's answer.
    QHash<QString, std::pair<QString, QString>> typeBySuffix;
    std::set<TFileId> visited;
    // Used as a LIFO stack, which gives a depth-first order.
    std::vector<TDirNode*> pending{root.get()};
    int entries = 0;
    while (!pending.empty()) {
        // The cancel flag is checked before each folder and before each entry. Returning null
        // destroys the partial tree along with root.
        if (state.Cancel.load(std::memory_order_relaxed))
            return nullptr;
        TDirNode* folder = pending.back();
        pending.pop_back();
        TFileId id;
        // An unreadable root still comes back, with no children.
        if (!FileId(folder->Path, id) || !visited.insert(id).second)
            continue; // unreadable, or reached before through another way in
        // Entry by entry, so that a cancel is seen at once in huge folders too.
        QDirIterator entry(folder->Path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (entry.hasNext()) {
            if (state.Cancel.load(std::memory_order_relaxed))
                return nullptr;
            entry.next();
            const QFileInfo info = entry.fileInfo();
            const QString name = info.fileName();
            if (SkippedName(name))
                continue;
            // Checked after the skip test, so skipped names never count toward the limit. The
            // break ends only this folder's loop. Every later folder then stops at its first
            // counted entry, so no more nodes are added, but the remaining folders are still
            // popped.
            if (entries >= maxEntries) {
                state.Truncated = true;
                break;
            }
            auto node = std::make_unique<TDirNode>();
            node->Name = name;
            node->Path = info.filePath();
            node->IsLink = info.isSymLink();
            node->IsDir = info.isDir();
            node->Modified = info.lastModified();
            node->Parent = folder;
            // Folders keep Size 0 and empty TypeName and MimeName.
            if (!node->IsDir) {
                node->Size = info.size();
                // By the name only: reading contents could block on pipes and devices.
                const QString suffix = info.suffix().toLower();
                auto it = typeBySuffix.find(suffix);
                if (it == typeBySuffix.end()) {
                    const QMimeType type = mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
                    it = typeBySuffix.insert(suffix, {type.comment(), type.name()});
                }
                node->TypeName = it->first;
                node->MimeName = it->second;
            }
            folder->Children.push_back(std::move(node));
            ++entries;
            // Relaxed store for a progress display in another thread; OnEntry runs synchronously
            // in this scanning thread.
            state.Entries.store(entries, std::memory_order_relaxed);
            if (state.OnEntry)
                state.OnEntry(entries);
        }
        // Folders come before files; within each group names are compared without case. A
        // case-sensitive compare breaks ties such as "a" and "A", so the order is fixed.
        std::sort(folder->Children.begin(), folder->Children.end(), [](const auto& a, const auto& b) {
            if (a->IsDir != b->IsDir)
                return a->IsDir;
            const int c = a->Name.compare(b->Name, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a->Name < b->Name;
        });
        // Links are shown, not followed.
        for (auto it = folder->Children.rbegin(); it != folder->Children.rend(); ++it)
            if ((*it)->IsDir && !(*it)->IsLink)
                pending.push_back(it->get());
    }
    return root;
}

// Checking walks up through Parent and leaves descendants as they are. Unchecking walks the whole
// subtree with a stack and leaves ancestors as they are.
void SetNodeChecked(TDirNode& node, bool checked)
{
    if (checked) {
        for (TDirNode* p = &node; p != nullptr; p = p->Parent)
            p->Checked = true;
        return;
    }
    std::vector<TDirNode*> stack{&node};
    while (!stack.empty()) {
        TDirNode* n = stack.back();
        stack.pop_back();
        n->Checked = false;
        for (auto& c : n->Children)
            stack.push_back(c.get());
    }
}
