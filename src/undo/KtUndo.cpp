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
    FItems.erase(FItems.begin() + index);
}

// Items

void TKtUndoPropertyItem::Restore(TKtUndoDesign& design)
{
    design.DeselectAll();
    TFigureList& figures = design.FigureList();
    for (int i = 0; i < FFigures.Count(); ++i) {
        TKtUndoFigureData& data = FFigures.Items(i);
        // A figure that left the design since is skipped; the others are still restored.
        const int index = figures.IndexOf(data.FFigure);
        if (index < 0)
            continue;
        data.FFigure->Invalidate();
        data.FSnapshot.SetPosition(0);
        data.FFigure->ReadSnapshot(data.FSnapshot);
        design.SelectFigure(index);
        data.FFigure->Invalidate();
    }
    design.ShowTrackers(1);
}

std::size_t TKtUndoPropertyItem::MemorySize() const
{
    std::size_t total = 0;
    for (int i = 0; i < FFigures.Count(); ++i)
        total += std::size_t(FFigures.Items(i).FSnapshot.Size());
    return total;
}

void TKtUndoCreateItem::Restore(TKtUndoDesign& design)
{
    design.DeselectAll();
    TFigureList& figures = design.FigureList();
    while (figures.Count() > std::max(FCount, 0)) {
        const int last = figures.Count() - 1;
        TFigure* figure = figures[last];
        figure->Invalidate();
        figures.Delete(last);
        delete figure;
    }
}

void TKtUndoSchichtenItem::Restore(TKtUndoDesign& design)
{
    design.FigureList().Assign(FOrder);
    design.RepaintAll();
}

TKtUndoDeleteItem::~TKtUndoDeleteItem()
{
    for (int i = 0; i < FFigures.Count(); ++i)
        delete FFigures.Items(i).FFigure;
}

void TKtUndoDeleteItem::AddFigure(TFigure* figure, int index)
{
    TKtUndoFigureData& data = FFigures.Add();
    data.FFigure = figure;
    data.FIndex = index;
}

void TKtUndoDeleteItem::Restore(TKtUndoDesign& design)
{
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
        design.SelectFigure(index);
        figure->Invalidate();
    }
    design.ShowTrackers(1);
}

void TKtUndoSelectionToGroupItem::AddMember(TFigure* member, int index)
{
    TKtUndoFigureData& data = FFigures.Add();
    data.FFigure = member;
    data.FIndex = index;
}

void TKtUndoSelectionToGroupItem::Restore(TKtUndoDesign& design)
{
    design.DeselectAll();
    TFigureList& figures = design.FigureList();
    if (FGroup) {
        FGroup->Invalidate();
        figures.Remove(FGroup);
        // The members survive the group.
        design.ReleaseGroupMembers(*FGroup);
        delete FGroup;
        FGroup = nullptr;
    }
    for (int i = 0; i < FFigures.Count(); ++i) {
        TKtUndoFigureData& data = FFigures.Items(i);
        const int index = InsertPlace(figures, data.FIndex);
        figures.Insert(index, data.FFigure);
        design.SelectFigure(index);
        data.FFigure->Invalidate();
    }
    FFigures.Clear();
    design.ShowTrackers(1);
}

TKtUndoGroupToSelectionItem::~TKtUndoGroupToSelectionItem()
{
    if (FGroup) {
        FDesign.ReleaseGroupMembers(*FGroup);
        delete FGroup;
    }
}

void TKtUndoGroupToSelectionItem::Restore(TKtUndoDesign& design)
{
    design.DeselectAll();
    if (!FGroup)
        return;
    TFigureList& figures = design.FigureList();
    const TFigureList members = design.GroupMembers(*FGroup);
    for (TFigure* member : members) {
        member->Invalidate();
        figures.Remove(member);
    }
    const int index = InsertPlace(figures, FIndex);
    figures.Insert(index, FGroup);
    TFigure* group = FGroup;
    // The design owns the group again.
    FGroup = nullptr;
    design.SelectFigure(index);
    group->Invalidate();
    design.ShowTrackers(1);
}

void TKtUndoBitmapEffektItem::Restore(TKtUndoDesign& design)
{
    design.DeselectAll();
    if (!FFigure || design.FigureList().IndexOf(FFigure) < 0)
        return;
    FImage.SetPosition(0);
    design.LoadUndoBitmap(*FFigure, FImage);
    FFigure->Invalidate();
}

// TKtUndoList

void TKtUndoList::RecordProperties(const QString& caption)
{
    if (FSuspended)
        return;
    auto item = std::make_unique<TKtUndoPropertyItem>(caption);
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
    const std::size_t size = item->MemorySize();
    FItems.push_back(std::move(item));
    FSizes.push_back(size);
    FMemoryUsed += size;
    Trim();
}

void TKtUndoList::SetMemoryLimit(std::size_t bytes)
{
    FMemoryLimit = bytes;
    Trim();
}

void TKtUndoList::Trim()
{
    std::size_t drop = 0;
    std::size_t used = FMemoryUsed;
    while (used > FMemoryLimit && FItems.size() - drop > 1)
        used -= FSizes[drop++];
    if (drop == 0)
        return;
    // Out of the list before they are freed: a dropped item may hand figures back to the
    // design (dissolved groups) and must not find itself in the history then.
    std::vector<std::unique_ptr<TKtUndoItem>> dropped(std::make_move_iterator(FItems.begin()),
                                                      std::make_move_iterator(FItems.begin() + std::ptrdiff_t(drop)));
    FItems.erase(FItems.begin(), FItems.begin() + std::ptrdiff_t(drop));
    FSizes.erase(FSizes.begin(), FSizes.begin() + std::ptrdiff_t(drop));
    FMemoryUsed = used;
    // Oldest first, as they were made.
    for (auto& item : dropped)
        item.reset();
}

std::unique_ptr<TKtUndoItem> TKtUndoList::TakeLast()
{
    std::unique_ptr<TKtUndoItem> item = std::move(FItems.back());
    FItems.pop_back();
    FMemoryUsed -= FSizes.back();
    FSizes.pop_back();
    return item;
}

void TKtUndoList::Undo()
{
    if (FItems.empty())
        return;
    // Out of the history first: whatever happens while restoring, it is freed once.
    std::unique_ptr<TKtUndoItem> item = TakeLast();
    struct TRefresh {
        TKtUndoDesign& design;
        ~TRefresh() { design.RefreshToolbar(); }
    } refresh{FDesign};
    item->Restore(FDesign);
}

void TKtUndoList::DropLastUndo()
{
    if (!FItems.empty())
        TakeLast();
}

void TKtUndoList::Clear()
{
    while (!FItems.empty())
        TakeLast();
}

TKtUndoItem& TKtUndoList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("undo list index");
    return *FItems[std::size_t(index)];
}

QString TKtUndoList::LastUndoCaption() const
{
    return FItems.empty() ? QString() : FItems.back()->FCaption;
}

QString TKtUndoList::MenuCaption() const
{
    QString text = Localizer().GetText(QStringLiteral("IDS_MNURUECKGAENGIG"));
    if (!FItems.empty())
        text += QStringLiteral(" - ") + FItems.back()->FCaption;
    return text;
}
