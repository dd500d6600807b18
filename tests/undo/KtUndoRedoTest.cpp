#include <gtest/gtest.h>

#include <memory>

#include "UndoTestSupport.h"

namespace {

struct TDesignState {
    std::vector<TFigure*> Order;
    std::vector<QByteArray> Snapshots;
    bool operator==(const TDesignState&) const = default;
};

TDesignState StateOf(TFakeDesign& d)
{
    TDesignState state{ListOf(d.Figures), {}};
    for (TFigure* x : state.Order)
        state.Snapshots.push_back(SnapshotOf(*x));
    return state;
}

// Every kind of step, in a row that builds on itself (groups of pasted figures, deletion
// after reordering, and so on).
void EditEveryWay(TFakeDesign& d)
{
    d.Select({1, 3});
    d.History.RecordProperties(UndoCaption("IDS_UNDOPOSITION"));
    for (TFigure* s : d.Selection)
        s->MoveBy(1.5, -0.25);
    d.History.RecordOrder(UndoCaption("IDS_UNDOTOBACK"));
    d.Figures.Move(3, 0);
    d.Select({2, 4});
    d.Delete();
    d.Select({0, 1});
    d.Group();
    d.Paste(2);
    d.Select({3, 0});
    d.Group();
    d.Select({0});
    d.History.RecordProperties(UndoCaption("IDS_UNDOANGLE"));
    d.Selection[0]->RotateBy(45);
    d.Select({2});
    d.Ungroup();
    d.Select({0});
    d.Delete();
}

TEST(KtUndoRedo, RedoingEveryUndoneStepGivesTheEditedDesignBackAndUndoStillWorks)
{
    const std::size_t liveBefore = LiveFigures().size();
    {
        TFakeDesign d;
        d.AddTestFigures(5);
        auto* pic = MakeFigure<TLivePicture>(&d.Doc).release();
        pic->Bitmap = "original";
        d.Figures.Add(pic);
        const TDesignState original = StateOf(d);

        EditEveryWay(d);
        d.Select({d.Figures.IndexOf(pic)});
        d.History.SaveUndoBitmapEffekt(kUndoCaptionPictureChange);
        pic->Bitmap = "filtered";
        const TDesignState edited = StateOf(d);
        const int steps = d.History.Count();

        while (d.History.CanUndo())
            d.History.Undo();
        EXPECT_EQ(StateOf(d), original);
        EXPECT_EQ(pic->Bitmap, QByteArray("original"));
        EXPECT_EQ(d.History.RedoCount(), steps);

        while (d.History.CanRedo())
            d.History.Redo();
        EXPECT_EQ(StateOf(d), edited);
        EXPECT_EQ(pic->Bitmap, QByteArray("filtered"));
        EXPECT_EQ(d.History.Count(), steps);

        // Half way back and forth again: the items redo made undo as well as the first ones.
        for (int i = 0; i < steps / 2; ++i)
            d.History.Undo();
        for (int i = 0; i < steps / 2; ++i)
            d.History.Redo();
        EXPECT_EQ(StateOf(d), edited);
        while (d.History.CanUndo())
            d.History.Undo();
        EXPECT_EQ(StateOf(d), original);
    }
    // Whatever the lists held at the end (deleted figures, the pasted ones, groups) is freed.
    EXPECT_EQ(LiveFigures().size(), liveBefore);
}

TEST(KtUndoRedo, CaptionsFollowTheListsAndANewStepClearsTheRedoList)
{
    TFakeDesign d;
    std::vector<TFigure*> f = d.AddTestFigures(3);
    EXPECT_FALSE(d.History.CanRedo());
    EXPECT_EQ(d.History.RedoMenuCaption(), QStringLiteral("Wiederholen"));

    d.Paste(2);
    const std::vector<TFigure*> pasted(d.Figures.begin() + 3, d.Figures.end());
    d.Select({0});
    d.Delete();
    d.History.Undo();
    d.History.Undo();
    EXPECT_EQ(ListOf(d.Figures), f);
    EXPECT_EQ(d.History.RedoMenuCaption(), QString::fromUtf8("Wiederholen - Aus Zwischenablage einfügen"));
    d.History.Redo();
    EXPECT_EQ(d.History.RedoMenuCaption(), QStringLiteral("Wiederholen - Löschen"));
    EXPECT_EQ(d.History.MenuCaption(), QString::fromUtf8("Rückgängig - Aus Zwischenablage einfügen"));
    EXPECT_EQ(ListOf(d.Selection), pasted); // a redone creation selects what it brings back

    d.History.Undo(); // the pasted figures now live only in the redo list
    d.Select({1});
    d.History.RecordProperties(UndoCaption("IDS_UNDOANGLE"));
    d.History.RecordOrder(UndoCaption("IDS_UNDOTOFRONT"));
    EXPECT_FALSE(d.History.CanRedo());
    EXPECT_EQ(d.History.LastRedoCaption(), QString());
    for (TFigure* p : pasted)
        EXPECT_FALSE(IsLive(p));
    d.History.Redo(); // nothing to take again
    EXPECT_EQ(ListOf(d.Figures), f);
}

// A step opened and dropped at once (a click on a handle without a drag, a cancelled
// dialog) changed nothing, so the redo list is still valid.
TEST(KtUndoRedo, AStepDroppedAtOnceKeepsTheRedoList)
{
    TFakeDesign d;
    d.AddTestFigures(2);
    d.Select({0});
    d.History.RecordProperties(UndoCaption("IDS_UNDOPOSITION"));
    d.Selection[0]->MoveBy(3, 3);
    const QByteArray moved = SnapshotOf(*d.Figures[0]);
    d.History.Undo();

    d.History.RecordProperties(UndoCaption("IDS_UNDOSIZE"));
    EXPECT_FALSE(d.History.CanRedo()); // not offered while the new step may change something
    d.History.DropLastUndo();
    ASSERT_TRUE(d.History.CanRedo());
    d.History.Redo();
    EXPECT_EQ(SnapshotOf(*d.Figures[0]), moved);

    // A step that stays clears it for good, even when a later one is dropped.
    d.History.Undo();
    d.History.RecordProperties(UndoCaption("IDS_UNDOSIZE"));
    d.History.RecordProperties(UndoCaption("IDS_UNDOANGLE"));
    d.History.DropLastUndo();
    EXPECT_FALSE(d.History.CanRedo());
}

TEST(KtUndoRedo, BothListsShareTheMemoryCap)
{
    TFakeDesign d;
    auto f = d.AddTestFigures(1);
    const std::size_t one = std::size_t(SnapshotOf(*f[0]).size());
    d.History.SetMemoryLimit(3 * one);
    d.Select({0});
    for (int i = 0; i < 3; ++i) {
        d.History.RecordProperties(QString::number(i));
        d.Selection[0]->MoveBy(1, 0);
    }
    d.History.Undo();
    d.History.Undo();
    EXPECT_EQ(d.History.MemoryUsed(), 3 * one); // one left to undo, two to redo
    EXPECT_EQ(d.History.Count(), 1);
    EXPECT_EQ(d.History.RedoCount(), 2);

    // Over the cap the redo steps furthest away go after the old undo steps.
    d.History.SetMemoryLimit(one);
    EXPECT_EQ(d.History.Count(), 1);
    EXPECT_EQ(d.History.RedoCount(), 1);
    EXPECT_EQ(d.History.LastRedoCaption(), QStringLiteral("1"));
    EXPECT_EQ(d.History.MemoryUsed(), 2 * one);

    d.History.Clear();
    EXPECT_EQ(d.History.MemoryUsed(), 0u);
    EXPECT_FALSE(d.History.CanRedo());
}

} // namespace
