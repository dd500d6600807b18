/*
 * Implements the undo items and the two-list history that replays them. Restoring an item puts the
 * design back and usually returns the opposite item: creation and insertion items become deletion
 * items, deletion items become insertion items, grouping and ungrouping items become each other,
 * and property, order and bitmap items become copies of the state they replace. TKtUndoList keeps
 * an undo and a redo list, each pairing its items with the byte size measured when they were
 * pushed, and keeps FMemoryUsed as the sum of both. Undo and Redo pop an item, restore it, push
 * its result onto the other list and then trim both lists to the cap.
 */
#include "undo/KtUndo.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "figures/Figures.h"
#include "locale/Localizer.h"

namespace {
// A stored index is valid as long as the history is undone newest first; should the list
// have changed anyway, the figure goes to the nearest valid place instead of being lost.
int InsertPlace(const TFigureList& list, int index)
{
    // Example: with 3 figures in the list, a stored 5 becomes 3 (appended) and -1 becomes 0.
    return std::clamp(index, 0, list.Count());
}
} // namespace

QString UndoCaption(const char* key)
{
    return Localizer().GetText(QString::fromLatin1(key));
}

// TKtUndoFigureList

TKtUndoFigureData& TKtUndoFigureList::Add()
{
    // Entries are held by pointer, so the returned reference stays valid when later Adds grow the
    // vector.
    FItems.push_back(std::make_unique<TKtUndoFigureData>());
    return *FItems.back();
}

TKtUndoFigureData& TKtUndoFigureList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("undo figure list index");
    return *FItems[std::size_t(index)];
}

void TKtUndoFigureList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("undo figure list index");
    // Frees the entry only; the figure it names is left alone.
    FItems.erase(FItems.begin() + index);
}

// Items

std::unique_ptr<TKtUndoItem> TKtUndoPropertyItem::Restore(TKtUndoDesign& design)
{
    // For each figure still in the design, the current state is first written into the redo entry,
    // then the old snapshot is read back, so the two items swap states.
    auto redo = std::make_unique<TKtUndoPropertyItem>(FCaption);
    design.DeselectAll();
    TFigureList& figures = design.FigureList();
    for (int i = 0; i < FFigures.Count(); ++i) {
        TKtUndoFigureData& data = FFigures.Items(i);
        // A figure that left the design since is skipped; the others are still restored.
        const int index = figures.IndexOf(data.FFigure);
        if (index < 0)
            continue;
        TKtUndoFigureData& now = redo->FFigures.Add();
        now.FFigure = data.FFigure;
        now.FIndex = index;
        data.FFigure->WriteSnapshot(now.FSnapshot);
        data.FFigure->Invalidate();
        // Writing left the stream at its end; reading must start from the beginning.
        data.FSnapshot.SetPosition(0);
        data.FFigure->ReadSnapshot(data.FSnapshot);
        design.SelectFigure(index);
        data.FFigure->Invalidate();
    }
    design.ShowTrackers(1);
    return redo;
}

std::size_t TKtUndoPropertyItem::MemorySize() const
{
    std::size_t total = 0;
    // The history measures this once, when the item is pushed, and counts that value from then on.
    for (int i = 0; i < FFigures.Count(); ++i)
        total += std::size_t(FFigures.Items(i).FSnapshot.Size());
    return total;
}

std::unique_ptr<TKtUndoItem> TKtUndoCreateItem::Restore(TKtUndoDesign& design)
{
    // Example: with FCount 4 and 6 figures, indices 5 and then 4 are removed and recorded in that
    // order; the deletion item re-inserts them last first, at 4 and then 5. A negative FCount acts
    // as 0.
    auto redo = std::make_unique<TKtUndoDeleteItem>(FCaption);
    design.DeselectAll();
    TFigureList& figures = design.FigureList();
    while (figures.Count() > std::max(FCount, 0)) {
        const int last = figures.Count() - 1;
        TFigure* figure = figures[last];
        figure->Invalidate();
        figures.Delete(last);
        redo->AddFigure(figure, last);
    }
    return redo;
}

std::unique_ptr<TKtUndoItem> TKtUndoInsertItem::Restore(TKtUndoDesign& design)
{
    auto redo = std::make_unique<TKtUndoDeleteItem>(FCaption);
    design.DeselectAll();
    TFigureList& figures = design.FigureList();
    std::vector<std::pair<int, TFigure*>> placed;
    // Figures no longer in the design are skipped. Example: figures at 2 and 5 are deleted 5
    // first, then 2; the deletion item re-inserts 2, then 5, and both land at their old indices.
    for (TFigure* figure : FFigures) {
        const int index = figures.IndexOf(figure);
        if (index >= 0)
            placed.emplace_back(index, figure);
    }
    // Highest first, so the deletion item puts each back at its place.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [index, figure] : placed) {
        figure->Invalidate();
        figures.Delete(index);
        redo->AddFigure(figure, index);
    }
    return redo;
}

std::unique_ptr<TKtUndoItem> TKtUndoSchichtenItem::Restore(TKtUndoDesign& design)
{
    // The current order goes into the redo item before the stored order replaces it, so undo and
    // redo swap the same two orders.
    auto redo = std::make_unique<TKtUndoSchichtenItem>(FCaption);
    redo->FOrder.Assign(design.FigureList());
    design.FigureList().Assign(FOrder);
    design.RepaintAll();
    return redo;
}

TKtUndoDeleteItem::~TKtUndoDeleteItem()
{
    // Figures that Restore has put back were taken out of FFigures, so only those still outside
    // the design are freed.
    for (int i = 0; i < FFigures.Count(); ++i)
        delete FFigures.Items(i).FFigure;
}

// The order of calls matters: Restore re-inserts the figures in reverse.
void TKtUndoDeleteItem::AddFigure(TFigure* figure, int index)
{
    TKtUndoFigureData& data = FFigures.Add();
    data.FFigure = figure;
    data.FIndex = index;
}

std::unique_ptr<TKtUndoItem> TKtUndoDeleteItem::Restore(TKtUndoDesign& design)
{
    auto redo = std::make_unique<TKtUndoInsertItem>(FCaption);
    design.DeselectAll();
    TFigureList& figures = design.FigureList();
    // Last removed first, so every figure returns to its former place.
    for (int i = FFigures.Count() - 1; i >= 0; --i) {
        TKtUndoFigureData& data = FFigures.Items(i);
        TFigure* figure = data.FFigure;
        const int index = InsertPlace(figures, data.FIndex);
        figures.Insert(index, figure);
        // From here on the design owns it again.
        FFigures.Delete(i);
        // The insertion item names the figure without owning it.
        redo->FFigures.Add(figure);
        design.SelectFigure(index);
        figure->Invalidate();
    }
    design.ShowTrackers(1);
    return redo;
}

void TKtUndoSelectionToGroupItem::AddMember(TFigure* member, int index)
{
    TKtUndoFigureData& data = FFigures.Add();
    data.FFigure = member;
    data.FIndex = index;
}

std::unique_ptr<TKtUndoItem> TKtUndoSelectionToGroupItem::Restore(TKtUndoDesign& design)
{
    std::unique_ptr<TKtUndoItem> redo;
    design.DeselectAll();
    TFigureList& figures = design.FigureList();
    // Without a group, no redo item is made and Undo pushes nothing onto the redo list.
    if (FGroup) {
        FGroup->Invalidate();
        const int groupIndex = figures.IndexOf(FGroup);
        figures.Remove(FGroup);
        // The group keeps naming its members while it waits for the redo, as after an
        // ungroup; the redo item owns it.
        redo = std::make_unique<TKtUndoGroupToSelectionItem>(FCaption, design, FGroup, std::max(groupIndex, 0));
        // The redo item now owns the group; this item must not hand it on a second time.
        FGroup = nullptr;
    }
    // Members were recorded lowest index first, so each insert sees the list as it was at that
    // point. Example: members at 1 and 3 go back to 1, then 3.
    for (int i = 0; i < FFigures.Count(); ++i) {
        TKtUndoFigureData& data = FFigures.Items(i);
        const int index = InsertPlace(figures, data.FIndex);
        figures.Insert(index, data.FFigure);
        design.SelectFigure(index);
        data.FFigure->Invalidate();
    }
    // The members belong to the design again; only the entries are dropped.
    FFigures.Clear();
    design.ShowTrackers(1);
    return redo;
}

TKtUndoGroupToSelectionItem::~TKtUndoGroupToSelectionItem()
{
    // Only a group still held here is freed; the members belong to the design, so the group's hold
    // on them is released through the design first.
    if (FGroup) {
        FDesign.ReleaseGroupMembers(*FGroup);
        delete FGroup;
    }
}

std::unique_ptr<TKtUndoItem> TKtUndoGroupToSelectionItem::Restore(TKtUndoDesign& design)
{
    design.DeselectAll();
    // Nothing to take again once the group has gone back to the design.
    if (!FGroup)
        return nullptr;
    TFigureList& figures = design.FigureList();
    auto redo = std::make_unique<TKtUndoSelectionToGroupItem>(FCaption);
    redo->FGroup = FGroup;
    std::vector<std::pair<int, TFigure*>> members;
    // A member missing from the design gets index -1; the sort puts it first and it is not
    // recorded for re-insertion.
    for (TFigure* member : design.GroupMembers(*FGroup))
        members.emplace_back(figures.IndexOf(member), member);
    // In stacking order, as grouping records them.
    std::sort(members.begin(), members.end());
    for (const auto& [index, member] : members) {
        member->Invalidate();
        figures.Remove(member);
        if (index >= 0)
            redo->AddMember(member, index);
    }
    // The recorded indices are those from before any member was removed, which is what the
    // grouping item's Restore re-inserts in ascending order.
    const int index = InsertPlace(figures, FIndex);
    figures.Insert(index, FGroup);
    TFigure* group = FGroup;
    // The design owns the group again.
    FGroup = nullptr;
    design.SelectFigure(index);
    group->Invalidate();
    design.ShowTrackers(1);
    return redo;
}

std::unique_ptr<TKtUndoItem> TKtUndoBitmapEffektItem::Restore(TKtUndoDesign& design)
{
    design.DeselectAll();
    // A figure that has left the design cannot be restored, so there is no redo either.
    if (!FFigure || design.FigureList().IndexOf(FFigure) < 0)
        return nullptr;
    auto redo = std::make_unique<TKtUndoBitmapEffektItem>(FCaption);
    redo->FFigure = FFigure;
    // The current bitmap goes into the redo item before the old copy is loaded, so undo and redo
    // swap the two bitmaps.
    design.SaveUndoBitmap(*FFigure, redo->FImage);
    redo->FImage.SetPosition(0);
    FImage.SetPosition(0);
    design.LoadUndoBitmap(*FFigure, FImage);
    FFigure->Invalidate();
    return redo;
}

// TKtUndoList

void TKtUndoList::RecordProperties(const QString& caption)
{
    if (FSuspended)
        return;
    auto item = std::make_unique<TKtUndoPropertyItem>(caption);
    // FIndex is kept for reference; Restore looks up each figure's current index instead.
    for (TFigure* figure : FDesign.SelectionList()) {
        TKtUndoFigureData& data = item->FFigures.Add();
        data.FFigure = figure;
        data.FIndex = FDesign.FigureList().IndexOf(figure);
        figure->WriteSnapshot(data.FSnapshot);
    }
    Add(std::move(item));
}

void TKtUndoList::RecordCreation(const QString& caption)
{
    if (FSuspended)
        return;
    // Undo removes every figure appended beyond this count.
    Add(std::make_unique<TKtUndoCreateItem>(caption, FDesign.FigureList().Count()));
}

void TKtUndoList::RecordOrder(const QString& caption)
{
    if (FSuspended)
        return;
    auto item = std::make_unique<TKtUndoSchichtenItem>(caption);
    item->FOrder.Assign(FDesign.FigureList());
    Add(std::move(item));
}

void TKtUndoList::SaveUndoBitmapEffekt(const QString& caption)
{
    if (FSuspended)
        return;
    const TFigureList& selection = FDesign.SelectionList();
    // Only the first selected figure is recorded; nothing happens without a selection or when that
    // figure holds no bitmap.
    if (selection.Count() == 0)
        return;
    TFigure* figure = selection[0];
    if (!FDesign.HoldsUndoBitmap(*figure))
        return;
    auto item = std::make_unique<TKtUndoBitmapEffektItem>(caption);
    item->FFigure = figure;
    FDesign.SaveUndoBitmap(*figure, item->FImage);
    item->FImage.SetPosition(0);
    Add(std::move(item));
}

TKtUndoDeleteItem& TKtUndoList::RecordDeletion(const QString& caption)
{
    auto item = std::make_unique<TKtUndoDeleteItem>(caption);
    // Add's Trim never drops the newest undo item, so this reference is valid when the call
    // returns.
    TKtUndoDeleteItem& result = *item;
    Add(std::move(item));
    return result;
}

TKtUndoSelectionToGroupItem& TKtUndoList::RecordGrouping(const QString& caption, TFigure* group)
{
    auto item = std::make_unique<TKtUndoSelectionToGroupItem>(caption);
    item->FGroup = group;
    TKtUndoSelectionToGroupItem& result = *item;
    Add(std::move(item));
    return result;
}

void TKtUndoList::RecordUngrouping(const QString& caption, TFigure* group, int index)
{
    Add(std::make_unique<TKtUndoGroupToSelectionItem>(caption, FDesign, group, index));
}

void TKtUndoList::Add(std::unique_ptr<TKtUndoItem> item)
{
    if (!item)
        return;
    // A redo list held by the previous step is freed for good. If a redo list still exists, this
    // step holds it instead of freeing it: CanRedo stays false, and DropLastUndo on this step
    // gives it back.
    DiscardHeldRedo();
    if (!FRedo.Items.empty())
        FRedoHeldBy = item.get();
    Push(FUndo, std::move(item));
    Trim();
}

void TKtUndoList::Push(TStack& stack, std::unique_ptr<TKtUndoItem> item)
{
    // TakeLast and DropFront subtract the size stored here, so FMemoryUsed stays equal to the sum
    // of both Sizes lists.
    const std::size_t size = item->MemorySize();
    stack.Items.push_back(std::move(item));
    stack.Sizes.push_back(size);
    FMemoryUsed += size;
}

void TKtUndoList::SetMemoryLimit(std::size_t bytes)
{
    FMemoryLimit = bytes;
    Trim();
}

void TKtUndoList::Trim()
{
    // The counts are worked out first and the items dropped afterwards. Example: cap 10, undo
    // sizes 4, 4, 4 and one redo item of 3 make 15; dropping two undo items leaves 7, so one undo
    // item and the redo item remain.
    std::size_t used = FMemoryUsed;
    std::size_t dropUndo = 0;
    while (used > FMemoryLimit && FUndo.Items.size() - dropUndo > 1)
        used -= FUndo.Sizes[dropUndo++];
    std::size_t dropRedo = 0;
    while (used > FMemoryLimit && FRedo.Items.size() - dropRedo > 1)
        used -= FRedo.Sizes[dropRedo++];
    DropFront(FUndo, dropUndo);
    DropFront(FRedo, dropRedo);
}

void TKtUndoList::DropFront(TStack& stack, std::size_t count)
{
    if (count == 0)
        return;
    // Out of the list before they are freed: a dropped item may hand figures back to the
    // design (dissolved groups) and must not find itself in the history then.
    std::vector<std::unique_ptr<TKtUndoItem>> dropped(
        std::make_move_iterator(stack.Items.begin()),
        std::make_move_iterator(stack.Items.begin() + std::ptrdiff_t(count)));
    stack.Items.erase(stack.Items.begin(), stack.Items.begin() + std::ptrdiff_t(count));
    for (std::size_t i = 0; i < count; ++i)
        FMemoryUsed -= stack.Sizes[i];
    stack.Sizes.erase(stack.Sizes.begin(), stack.Sizes.begin() + std::ptrdiff_t(count));
    // Oldest first, as they were made.
    for (auto& item : dropped)
        item.reset();
}

std::unique_ptr<TKtUndoItem> TKtUndoList::TakeLast(TStack& stack)
{
    // The list must not be empty; every caller checks first.
    std::unique_ptr<TKtUndoItem> item = std::move(stack.Items.back());
    stack.Items.pop_back();
    FMemoryUsed -= stack.Sizes.back();
    stack.Sizes.pop_back();
    return item;
}

void TKtUndoList::DiscardHeldRedo()
{
    if (!FRedoHeldBy)
        return;
    FRedoHeldBy = nullptr;
    ClearStack(FRedo);
}

void TKtUndoList::ClearStack(TStack& stack)
{
    // Pops from the back, so the newest items are freed first.
    while (!stack.Items.empty())
        TakeLast(stack);
}

void TKtUndoList::Undo()
{
    // A held redo list is freed before undoing, so afterwards redo offers only the step undone
    // here.
    DiscardHeldRedo();
    if (FUndo.Items.empty())
        return;
    // Out of the history first: whatever happens while restoring, it is freed once.
    std::unique_ptr<TKtUndoItem> item = TakeLast(FUndo);
    // The toolbar is refreshed on every way out, including an exception thrown by Restore.
    struct TRefresh {
        TKtUndoDesign& design;
        ~TRefresh() { design.RefreshToolbar(); }
    } refresh{FDesign};
    if (std::unique_ptr<TKtUndoItem> redo = item->Restore(FDesign))
        Push(FRedo, std::move(redo));
    item.reset();
    // The pushed redo item counts against the cap too.
    Trim();
}

void TKtUndoList::Redo()
{
    // False while a new step holds the redo list.
    if (!CanRedo())
        return;
    std::unique_ptr<TKtUndoItem> item = TakeLast(FRedo);
    struct TRefresh {
        TKtUndoDesign& design;
        ~TRefresh() { design.RefreshToolbar(); }
    } refresh{FDesign};
    // The result is pushed directly rather than through Add, so the remaining redo items stay.
    if (std::unique_ptr<TKtUndoItem> undo = item->Restore(FDesign))
        Push(FUndo, std::move(undo));
    item.reset();
    Trim();
}

void TKtUndoList::DropLastUndo()
{
    if (FUndo.Items.empty())
        return;
    // The step that held the redo list is going away, so the redo list becomes available again.
    if (FUndo.Items.back().get() == FRedoHeldBy)
        FRedoHeldBy = nullptr;
    TakeLast(FUndo);
}

void TKtUndoList::Clear()
{
    // The redo list first, then the undo list, each newest first.
    FRedoHeldBy = nullptr;
    ClearStack(FRedo);
    ClearStack(FUndo);
}

TKtUndoItem& TKtUndoList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("undo list index");
    // Index 0 is the oldest undo item.
    return *FUndo.Items[std::size_t(index)];
}

QString TKtUndoList::LastUndoCaption() const
{
    return FUndo.Items.empty() ? QString() : FUndo.Items.back()->FCaption;
}

QString TKtUndoList::MenuCaption() const
{
    QString text = Localizer().GetText(QStringLiteral("IDS_MNURUECKGAENGIG"));
    if (!FUndo.Items.empty())
        text += QStringLiteral(" - ") + FUndo.Items.back()->FCaption;
    return text;
}

QString TKtUndoList::LastRedoCaption() const
{
    // A held redo list counts as empty here.
    return CanRedo() ? FRedo.Items.back()->FCaption : QString();
}

QString TKtUndoList::RedoMenuCaption() const
{
    QString text = Localizer().GetText(QStringLiteral("IDS_MNUWIEDERHOLEN"));
    if (CanRedo())
        text += QStringLiteral(" - ") + FRedo.Items.back()->FCaption;
    return text;
}
