#pragma once
// The undo history of a design: items, newest last, each holding what puts the design back
// after one editing step. Restoring an item yields the item that takes the step again, so
// undoing fills a redo list and redoing fills the undo list; a new step clears the redo list.
// The snapshots and picture copies the items of both lists hold share one cap
// (kDefaultUndoMemoryLimit): beyond it the oldest steps are dropped. Items refer to figures
// of the design; deletion and ungroup items own the figures that exist nowhere else while
// they are in a list.

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "undo/KtUndoDesign.h"
#include "figures/FigureList.h"
#include "platform/MemoryStream.h"

class TFigure;

// Holds one figure snapshot or one copy of a picture's bitmap.
using TKtUndoStream = TMemoryStream;

// Bytes of snapshot and picture streams a history keeps before dropping its oldest items.
constexpr std::size_t kDefaultUndoMemoryLimit = 64u * 1024u * 1024u;

// Captions that are not looked up in the language texts.
inline const QString kUndoCaptionFieldText = QStringLiteral("Feldtext ändern");
inline const QString kUndoCaptionPictureChange = QStringLiteral("Bildänderung");

// The caption of a text key in the current language.
QString UndoCaption(const char* key);

struct TKtUndoFigureData {
    TFigure* FFigure = nullptr;
    TKtUndoStream FSnapshot; // filled by property items only
    int FIndex = 0;
};

// Owns its entries.
class TKtUndoFigureList {
public:
    // Appends a new, empty entry.
    TKtUndoFigureData& Add();
    TKtUndoFigureData& Items(int index) const;
    int Count() const { return int(FItems.size()); }
    void Delete(int index);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TKtUndoFigureData>> FItems;
};

class TKtUndoItem {
public:
    explicit TKtUndoItem(const QString& caption) : FCaption(caption) {}
    virtual ~TKtUndoItem() = default;
    TKtUndoItem(const TKtUndoItem&) = delete;
    TKtUndoItem& operator=(const TKtUndoItem&) = delete;

    const QString& Caption() const { return FCaption; }
    // Puts the design back and returns the item (same caption) that takes the step again;
    // the history frees this item afterwards.
    virtual std::unique_ptr<TKtUndoItem> Restore(TKtUndoDesign& design) = 0;
    // Bytes of the streams the item holds (what the history's cap counts).
    virtual std::size_t MemorySize() const { return 0; }

    QString FCaption;
};

// The snapshots of the selected figures.
class TKtUndoPropertyItem : public TKtUndoItem {
public:
    using TKtUndoItem::TKtUndoItem;
    std::unique_ptr<TKtUndoItem> Restore(TKtUndoDesign& design) override;
    std::size_t MemorySize() const override;
    TKtUndoFigureList FFigures;
};

// The figure count before new figures were appended.
class TKtUndoCreateItem : public TKtUndoItem {
public:
    TKtUndoCreateItem(const QString& caption, int count) : TKtUndoItem(caption), FCount(count) {}
    std::unique_ptr<TKtUndoItem> Restore(TKtUndoDesign& design) override;
    int FCount;
};

// Figures that are in the design again (an undone deletion or a redone creation); restoring
// takes them out into a deletion item. The figures are not owned.
class TKtUndoInsertItem : public TKtUndoItem {
public:
    using TKtUndoItem::TKtUndoItem;
    std::unique_ptr<TKtUndoItem> Restore(TKtUndoDesign& design) override;
    TFigureList FFigures;
};

// The whole stacking order; the figures are not owned.
class TKtUndoSchichtenItem : public TKtUndoItem {
public:
    using TKtUndoItem::TKtUndoItem;
    std::unique_ptr<TKtUndoItem> Restore(TKtUndoDesign& design) override;
    TFigureList FOrder;
};

// The removed figures with the index each had when it was removed. Owns the figures
// still named in its list.
class TKtUndoDeleteItem : public TKtUndoItem {
public:
    using TKtUndoItem::TKtUndoItem;
    ~TKtUndoDeleteItem() override;
    // Called by the design for each figure as it removes it.
    void AddFigure(TFigure* figure, int index);
    std::unique_ptr<TKtUndoItem> Restore(TKtUndoDesign& design) override;
    TKtUndoFigureList FFigures;
};

// The members of a new group with their indices before grouping, in stacking order.
// Owns neither the group nor the members.
class TKtUndoSelectionToGroupItem : public TKtUndoItem {
public:
    using TKtUndoItem::TKtUndoItem;
    void AddMember(TFigure* member, int index);
    std::unique_ptr<TKtUndoItem> Restore(TKtUndoDesign& design) override;
    TKtUndoFigureList FFigures;
    TFigure* FGroup = nullptr;
};

// A dissolved group and its former index. Owns the group until undone; its member list
// still names the members, which belong to the design.
class TKtUndoGroupToSelectionItem : public TKtUndoItem {
public:
    TKtUndoGroupToSelectionItem(const QString& caption, TKtUndoDesign& design, TFigure* group, int index)
        : TKtUndoItem(caption), FGroup(group), FIndex(index), FDesign(design)
    {
    }
    ~TKtUndoGroupToSelectionItem() override;
    std::unique_ptr<TKtUndoItem> Restore(TKtUndoDesign& design) override;
    TFigure* FGroup;
    int FIndex;

private:
    TKtUndoDesign& FDesign;
};

// A copy of a picture's bitmap, positioned at 0.
class TKtUndoBitmapEffektItem : public TKtUndoItem {
public:
    using TKtUndoItem::TKtUndoItem;
    std::unique_ptr<TKtUndoItem> Restore(TKtUndoDesign& design) override;
    std::size_t MemorySize() const override { return std::size_t(FImage.Size()); }
    TFigure* FFigure = nullptr;
    TKtUndoStream FImage;
};

// The history of one design (its FUndoList). Owns its items.
class TKtUndoList {
public:
    explicit TKtUndoList(TKtUndoDesign& design) : FDesign(design) {}
    ~TKtUndoList() { Clear(); }
    TKtUndoList(const TKtUndoList&) = delete;
    TKtUndoList& operator=(const TKtUndoList&) = delete;

    // While suspended (compound commands), the property, creation, order and bitmap
    // recordings record nothing.
    bool Suspended() const { return FSuspended; }
    void SetSuspended(bool value) { FSuspended = value; }

    void RecordProperties(const QString& caption);
    void RecordCreation(const QString& caption);
    void RecordOrder(const QString& caption);
    // Only when the first selected figure holds a bitmap.
    void SaveUndoBitmapEffekt(const QString& caption);

    // Structure commands always record: their items carry the figures they take away.
    // The design fills the returned item while it changes its figure list.
    TKtUndoDeleteItem& RecordDeletion(const QString& caption);
    TKtUndoSelectionToGroupItem& RecordGrouping(const QString& caption, TFigure* group);
    void RecordUngrouping(const QString& caption, TFigure* group, int index);

    // Appends an item made elsewhere. The redo list is cleared, unless the step is dropped
    // again at once (a step that held no change leaves the redo list as it was).
    void Add(std::unique_ptr<TKtUndoItem> item);
    // Restores and frees the newest item, keeping what redoes it; nothing on an empty history.
    void Undo();
    // Takes the last undone step again; nothing when there is none.
    void Redo();
    void DropLastUndo();
    // Frees every item of both lists, newest first.
    void Clear();

    int Count() const { return int(FUndo.Items.size()); }
    // The cap on the bytes the items' streams hold. The newest item always stays, however
    // large; lowering the cap drops old items at once.
    std::size_t MemoryLimit() const { return FMemoryLimit; }
    void SetMemoryLimit(std::size_t bytes);
    std::size_t MemoryUsed() const { return FMemoryUsed; }
    bool CanUndo() const { return !FUndo.Items.empty(); }
    TKtUndoItem& Items(int index) const;
    // Empty when there is nothing to undo.
    QString LastUndoCaption() const;
    // The Edit menu's undo entry: "Rückgängig", followed by " - " and the newest caption.
    QString MenuCaption() const;

    bool CanRedo() const { return !FRedo.Items.empty() && !FRedoHeldBy; }
    int RedoCount() const { return CanRedo() ? int(FRedo.Items.size()) : 0; }
    // Empty when there is nothing to redo.
    QString LastRedoCaption() const;
    // The Edit menu's redo entry: "Wiederholen", followed by " - " and the caption of the
    // step it takes again.
    QString RedoMenuCaption() const;

private:
    // Items with what each counted when it was added; the back is the next to undo or redo.
    struct TStack {
        std::vector<std::unique_ptr<TKtUndoItem>> Items;
        std::vector<std::size_t> Sizes;
    };
    void Push(TStack& stack, std::unique_ptr<TKtUndoItem> item);
    // Pops the back item out of a list (and out of the count).
    std::unique_ptr<TKtUndoItem> TakeLast(TStack& stack);
    // Frees a list's front items, oldest first.
    void DropFront(TStack& stack, std::size_t count);
    // Frees the redo list that a new step has replaced for good.
    void DiscardHeldRedo();
    void ClearStack(TStack& stack);
    // Frees the oldest undo items, then the redo items furthest away, until the rest fit the
    // cap (the newest undo item and the next redo item always stay).
    void Trim();

    TKtUndoDesign& FDesign;
    TStack FUndo;
    TStack FRedo;
    // The step that cleared the redo list; the list is kept until that step is known to
    // stay, so dropping it (it held no change) gives the redo list back.
    const TKtUndoItem* FRedoHeldBy = nullptr;
    std::size_t FMemoryLimit = kDefaultUndoMemoryLimit;
    std::size_t FMemoryUsed = 0;
    bool FSuspended = false;
};
