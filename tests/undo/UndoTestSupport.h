/*
 * Supplies the fake design the undo tests run against, plus a registry that tracks every test
 * figure while it exists. TLive wraps any figure type so its constructor adds it to the shared set
 * and its destructor removes it; IsLive and the tests read that set. TFakeDesign answers the
 * history's callbacks by counting or by touching its own lists, and its commands ask History for
 * an item before changing the lists, then fill it in. SnapshotOf and ListOf turn figures and lists
 * into plain values for comparison.
 */
#pragma once
// A fake design for the undo history: owns its figures like a design, records through the
// history the way the design's commands do, and keeps count of what undo asked of it.
// Test figures register while alive, so frees are checked exactly.

#include <QByteArray>
#include <set>
#include <utility>
#include <vector>

#include "../figures/FigureTestSupport.h"
#include "undo/KtUndo.h"

inline std::set<const TFigure*>& LiveFigures()
{
    // One set for the whole test process; tests compare its size with a count taken earlier, or
    // expect it empty once every design is gone.
    static std::set<const TFigure*> live;
    return live;
}

template <class TBase>
class TLive : public TBase {
public:
    template <class... TArgs>
    explicit TLive(TFigureOwner* owner, TArgs&&... args) : TBase(owner, std::forward<TArgs>(args)...)
    {
        // Registered after the base is built, so a figure counts as live from construction until
        // its destructor runs.
        LiveFigures().insert(this);
    }
    ~TLive() override { LiveFigures().erase(this); }
};

// A picture holding a bitmap (raster) or a vector image.
class TTestPicture : public TTestFigure {
public:
    explicit TTestPicture(TFigureOwner* owner) : TTestFigure(owner, fkBild32, fcBild32) {}
    QByteArray Bitmap;
    // False marks a vector image, which HoldsUndoBitmap refuses.
    bool Raster = true;
};

using TLiveFigure = TLive<TTestFigure>;
using TLiveGroup = TLive<TTestGroup>;
using TLivePicture = TLive<TTestPicture>;

inline bool IsLive(const TFigure* figure)
{
    return LiveFigures().count(figure) != 0;
}

class TFakeDesign : public TKtUndoDesign {
public:
    ~TFakeDesign() override
    {
        // Figures first, then the history, as the design does.
        for (TFigure* f : Figures)
            delete f;
        // Cleared before the history so that clearing the history only sees what the items
        // themselves hold.
        Figures.Clear();
        History.Clear();
    }

    // A figure with its own geometry, appended without recording.
    TFigure* AddTestFigure(double x)
    {
        auto f = MakeFigure<TLiveFigure>(&Doc);
        // Geometry follows x, so each figure's snapshot differs: for x = 10 the center is (10, 6),
        // the width 20, the height 5 and the angle 30.
        f->SetCenterX(x);
        f->SetCenterY(x / 2 + 1);
        f->SetWidth(10 + x);
        f->SetHeight(5);
        f->SetAngle(x * 3);
        TFigure* raw = f.release();
        Figures.Add(raw);
        return raw;
    }
    std::vector<TFigure*> AddTestFigures(int n)
    {
        std::vector<TFigure*> result;
        for (int i = 0; i < n; ++i)
            result.push_back(AddTestFigure(10.0 * (i + 1)));
        return result;
    }

    void Select(std::initializer_list<int> indices)
    {
        // Clearing first means the indices name positions in Figures and the selection follows
        // their order; each call also adds one to Deselects.
        DeselectAll();
        for (int i : indices)
            SelectFigure(i);
    }

    // The structure commands, recording as the design does.
    void Delete()
    {
        // The item is requested first and filled in afterwards; each index is taken after the
        // earlier removals, and the figure then lives only in the item.
        TKtUndoDeleteItem& item = History.RecordDeletion(UndoCaption("IDS_UNDODELETE"));
        for (TFigure* f : Selection) {
            const int index = Figures.IndexOf(f);
            item.AddFigure(f, index);
            Figures.Delete(index);
        }
        Selection.Clear();
    }
    TTestGroup* Group()
    {
        auto owned = MakeFigure<TLiveGroup>(&Doc);
        TTestGroup* group = owned.release();
        TKtUndoSelectionToGroupItem& item = History.RecordGrouping(UndoCaption("IDS_UNDOGROUP"), group);
        // top ends as the highest index of a selected figure; the group goes in just above it
        // before its members are taken out.
        int top = -1;
        for (int i = 0; i < Figures.Count(); ++i) {
            if (Selection.IndexOf(Figures[i]) < 0)
                continue;
            // The group's Members take ownership, so a member sits in both lists until it is
            // removed from Figures below.
            group->Members.emplace_back(Figures[i]);
            item.AddMember(Figures[i], i);
            top = i;
        }
        Figures.Insert(top + 1, group);
        for (auto& m : group->Members)
            Figures.Remove(m.get());
        DeselectAll();
        SelectFigure(Figures.IndexOf(group));
        return group;
    }
    void Ungroup()
    {
        // Assumes the first selected figure is a TTestGroup.
        auto* group = static_cast<TTestGroup*>(Selection[0]);
        const int a = Figures.IndexOf(group);
        History.RecordUngrouping(UndoCaption("IDS_UNDOUNGROUP"), group, a);
        DeselectAll();
        // Members go in right after the group, in member order, each selected; the group's Members
        // keep owning them.
        int at = a + 1;
        for (auto& m : group->Members) {
            Figures.Insert(at, m.get());
            SelectFigure(at++);
        }
        Figures.Remove(group);
    }
    // Paste of n figures: one creation step, the additions themselves record nothing.
    void Paste(int n)
    {
        // The paste step is recorded before suspending, so the per-figure creation calls inside
        // are ignored.
        History.RecordCreation(UndoCaption("IDS_UNDOPASTE"));
        History.SetSuspended(true);
        for (int i = 0; i < n; ++i) {
            History.RecordCreation(UndoCaption("IDS_UNDONEWELEMENT"));
            AddTestFigure(100.0 + i);
        }
        History.SetSuspended(false);
    }

    // TKtUndoDesign
    TFigureList& FigureList() override { return Figures; }
    const TFigureList& SelectionList() const override { return Selection; }
    void DeselectAll() override
    {
        for (TFigure* f : Selection)
            f->SetSelected(false);
        Selection.Clear();
        ++Deselects;
    }
    void SelectFigure(int index) override
    {
        Selection.Add(Figures[index]);
        Figures[index]->SetSelected(true);
    }
    void ShowTrackers(int state) override { TrackerStates.push_back(state); }
    void RepaintAll() override { ++Repaints; }
    void RefreshToolbar() override { ++ToolbarRefreshes; }
    TFigureList GroupMembers(TFigure& group) override
    {
        TFigureList list;
        for (auto& m : static_cast<TTestGroup&>(group).Members)
            list.Add(m.get());
        return list;
    }
    void ReleaseGroupMembers(TFigure& group) override
    {
        // Ownership is given up without freeing, since the figures live on in the design.
        for (auto& m : static_cast<TTestGroup&>(group).Members)
            (void)m.release();
        static_cast<TTestGroup&>(group).Members.clear();
    }
    bool HoldsUndoBitmap(TFigure& figure) override
    {
        auto* p = dynamic_cast<TTestPicture*>(&figure);
        // Only a raster picture with a non-empty bitmap qualifies.
        return p && p->Raster && !p->Bitmap.isEmpty();
    }
    void SaveUndoBitmap(TFigure& figure, TMemoryStream& stream) override
    {
        const QByteArray& b = static_cast<TTestPicture&>(figure).Bitmap;
        stream.WriteBuffer(b.constData(), b.size());
    }
    void LoadUndoBitmap(TFigure& figure, TMemoryStream& stream) override
    {
        // Everything left in the stream is taken as the bitmap.
        QByteArray b(stream.Remaining(), '\0');
        stream.ReadBuffer(b.data(), b.size());
        static_cast<TTestPicture&>(figure).Bitmap = b;
    }

    TFakeFigureDocument Doc;
    TFigureList Figures;
    TFigureList Selection;
    int Deselects = 0;
    int Repaints = 0;
    int ToolbarRefreshes = 0;
    std::vector<int> TrackerStates;
    // Declared last, so it is built after the lists and counters it reaches through the design.
    TKtUndoList History{*this};
};

inline QByteArray SnapshotOf(TFigure& figure)
{
    TMemoryStream s;
    figure.WriteSnapshot(s);
    return s.Data();
}

inline std::vector<TFigure*> ListOf(const TFigureList& list)
{
    return std::vector<TFigure*>(list.begin(), list.end());
}
