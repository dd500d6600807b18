/*
 * Exercises the undo history through the fake design. Each test runs design commands or records
 * steps directly, changes figures, then undoes, drops or clears, and checks figure order, byte
 * snapshots, the selection, the counters the design keeps and which figures are still registered
 * as live. The item kinds are covered one at a time (properties, creation, stacking order,
 * deletion, grouping, ungrouping, bitmap effect), then as a mixed run undone back to the start.
 * Ownership of figures passed between design and items is checked only through the live registry,
 * so every freed or surviving pointer is seen there.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UndoTestSupport.h"

namespace {

TEST(KtUndoList, EmptyHistoryOffersNothingAndUndoDoesNothing)
{
    TFakeDesign d;
    d.AddTestFigures(2);
    d.Select({1});
    // Taken after Select, which itself deselects once, so any further deselect caused by Undo or
    // DropLastUndo would show as a difference.
    const int deselects = d.Deselects;

    EXPECT_FALSE(d.History.CanUndo());
    EXPECT_EQ(d.History.LastUndoCaption(), QString());
    // With no item the menu caption is the bare word, with no separator or step name.
    EXPECT_EQ(d.History.MenuCaption(), QString::fromUtf8("Rückgängig"));

    d.History.Undo();
    d.History.DropLastUndo();
    EXPECT_EQ(d.Deselects, deselects);
    EXPECT_EQ(d.Selection.Count(), 1);
    EXPECT_EQ(d.Figures.Count(), 2);
}

TEST(KtUndoList, HasNoLengthLimitAndUndoesNewestFirst)
{
    TFakeDesign d;
    d.AddTestFigures(1);
    // Creation items with no figures added after them; a thousand are all kept.
    for (int i = 0; i < 1000; ++i)
        d.History.RecordCreation(QString::number(i));
    EXPECT_EQ(d.History.Count(), 1000);
    EXPECT_EQ(d.History.Items(0).Caption(), QStringLiteral("0"));
    for (int i = 999; i >= 0; --i) {
        EXPECT_EQ(d.History.LastUndoCaption(), QString::number(i));
        d.History.Undo();
    }
    EXPECT_FALSE(d.History.CanUndo());
    // Each undo refreshes the toolbar once, so 1000 undos give exactly 1000 refreshes.
    EXPECT_EQ(d.ToolbarRefreshes, 1000);
    // No figure was added after any of the creation items, so undoing them takes nothing out and
    // the one figure stays.
    EXPECT_EQ(d.Figures.Count(), 1);
}

TEST(KtUndoList, SuspendedRecordingRecordsNothing)
{
    TFakeDesign d;
    auto* pic = MakeFigure<TLivePicture>(&d.Doc).release();
    pic->Bitmap = "pixels";
    d.Figures.Add(pic);
    d.Select({0});

    // The picture is raster, non-empty and selected, so only the suspension keeps the bitmap step
    // out of the history.
    d.History.SetSuspended(true);
    d.History.RecordProperties(QStringLiteral("p"));
    d.History.RecordCreation(QStringLiteral("c"));
    d.History.RecordOrder(QStringLiteral("o"));
    d.History.SaveUndoBitmapEffekt(kUndoCaptionPictureChange);
    EXPECT_EQ(d.History.Count(), 0);

    d.History.SetSuspended(false);
    // The same call records once recording resumes, which shows the earlier miss came from the
    // suspension alone.
    d.History.SaveUndoBitmapEffekt(kUndoCaptionPictureChange);
    EXPECT_EQ(d.History.Count(), 1);
}

TEST(KtUndoList, MenuCaptionAndDropFollowTheNewestItem)
{
    TFakeDesign d;
    d.AddTestFigures(1);
    d.History.RecordCreation(UndoCaption("IDS_UNDONEWELEMENT"));
    d.History.RecordOrder(UndoCaption("IDS_UNDOTOFRONT"));
    // The caption is the prefix followed by the newest item's caption.
    EXPECT_EQ(d.History.MenuCaption(), QString::fromUtf8("Rückgängig - Ganz nach vorne"));
    d.History.DropLastUndo();
    EXPECT_EQ(d.History.MenuCaption(), QString::fromUtf8("Rückgängig - Neues Element"));
    EXPECT_EQ(d.Repaints, 0); // dropping restores nothing
}

// Property items: the snapshots come back byte for byte, groups with their members.
TEST(KtUndoPropertyItem, RestoresSnapshotsExactlyAndSelectsInSelectionOrder)
{
    TFakeDesign d;
    std::vector<TFigure*> f = d.AddTestFigures(3);
    auto* group = MakeFigure<TLiveGroup>(&d.Doc).release();
    // The second member is moved so the group's snapshot can only match after undo if its members
    // come back too.
    group->Members.push_back(MakeFigure<TLiveFigure>(&d.Doc));
    group->Members.push_back(MakeFigure<TLiveFigure>(&d.Doc));
    group->Members[1]->SetCenterX(7.25);
    group->SetCenterX(3.1);
    // Values such as 1/3, 17.3 and 1/7 are not exact in binary, so an item that stored rounded
    // text instead of the exact bytes would fail the comparisons.
    group->SetAngle(1.0 / 3.0);
    d.Figures.Add(group);

    // Selection order is group, f[2], f[0], which is the order the restored selection must have.
    d.Select({3, 2, 0});
    const QByteArray before0 = SnapshotOf(*f[0]), before2 = SnapshotOf(*f[2]),
                     beforeG = SnapshotOf(*group), before1 = SnapshotOf(*f[1]);
    d.History.RecordProperties(UndoCaption("IDS_UNDOANGLE"));
    for (TFigure* s : d.Selection) {
        s->RotateBy(17.3);
        s->MoveBy(0.1, -2.7);
        s->ResizeBy(1.0 / 7.0, 3);
    }
    // Selecting another figure before undo shows the item sets the selection itself rather than
    // keeping whatever is current.
    d.DeselectAll();
    d.SelectFigure(1);
    ASSERT_NE(SnapshotOf(*group), beforeG);

    d.History.Undo();
    EXPECT_EQ(SnapshotOf(*f[0]), before0);
    EXPECT_EQ(SnapshotOf(*f[2]), before2);
    EXPECT_EQ(SnapshotOf(*group), beforeG);
    // f[1] was never recorded and never changed, so the item must leave it alone.
    EXPECT_EQ(SnapshotOf(*f[1]), before1);
    EXPECT_EQ(ListOf(d.Selection), (std::vector<TFigure*>{group, f[2], f[0]}));
    // Trackers are shown again with state 1 once the selection is back.
    EXPECT_EQ(d.TrackerStates.back(), 1);
    EXPECT_FALSE(d.History.CanUndo());
    EXPECT_EQ(d.ToolbarRefreshes, 1);
}

TEST(KtUndoPropertyItem, SkipsFiguresNoLongerInTheDesign)
{
    TFakeDesign d;
    std::vector<TFigure*> f = d.AddTestFigures(2);
    d.Select({0, 1});
    const QByteArray before1 = SnapshotOf(*f[1]);
    d.History.RecordProperties(UndoCaption("IDS_UNDOPOSITION"));
    for (TFigure* s : d.Selection)
        s->MoveBy(5, 5);
    // The design no longer owns f[0] after Remove, so the test frees it itself at the end.
    std::unique_ptr<TFigure> gone(f[0]);
    d.Figures.Remove(f[0]);
    const QByteArray goneMoved = SnapshotOf(*gone);

    d.History.Undo();
    EXPECT_EQ(SnapshotOf(*f[1]), before1);
    // The removed figure keeps its moved state and is left out of the restored selection.
    EXPECT_EQ(SnapshotOf(*gone), goneMoved);
    EXPECT_EQ(ListOf(d.Selection), (std::vector<TFigure*>{f[1]}));
}

TEST(KtUndoCreateItem, UndoingAPasteOfThreeTakesOutExactlyThoseThree)
{
    TFakeDesign d;
    std::vector<TFigure*> f = d.AddTestFigures(2);
    d.Paste(3);
    ASSERT_EQ(d.Figures.Count(), 5);
    ASSERT_EQ(d.History.Count(), 1); // the additions during the paste recorded nothing
    EXPECT_EQ(d.History.LastUndoCaption(), QString::fromUtf8("Aus Zwischenablage einfügen"));
    const std::vector<TFigure*> pasted(d.Figures.begin() + 2, d.Figures.end());
    // The pasted figures are selected so the test can see that undo leaves none of the removed
    // figures selected.
    d.Select({3, 4});

    d.History.Undo();
    EXPECT_EQ(ListOf(d.Figures), f);
    EXPECT_EQ(d.Selection.Count(), 0);
    // Kept for the redo; freed once new steps have replaced it.
    for (TFigure* p : pasted)
        EXPECT_TRUE(IsLive(p));
    // Recording new steps ends the chance of a redo, so the figures kept for it are freed.
    d.History.RecordOrder(UndoCaption("IDS_UNDOTOFRONT"));
    d.History.RecordOrder(UndoCaption("IDS_UNDOTOBACK"));
    for (TFigure* p : pasted)
        EXPECT_FALSE(IsLive(p));
    EXPECT_TRUE(IsLive(f[0]) && IsLive(f[1]));
}

TEST(KtUndoSchichtenItem, RestoresTheStackingOrder)
{
    TFakeDesign d;
    std::vector<TFigure*> f = d.AddTestFigures(4);
    d.History.RecordOrder(UndoCaption("IDS_UNDOTOFRONT"));
    // Two moves reorder the list; undo must give back the recorded order with one repaint.
    d.Figures.Move(0, 3);
    d.Figures.Move(1, 0);

    d.History.Undo();
    EXPECT_EQ(ListOf(d.Figures), f);
    EXPECT_EQ(d.Repaints, 1);
}

// Deletion: the figures live only in the item, come back at their places, and are freed
// exactly once whichever way the item goes.
TEST(KtUndoDeleteItem, UndoPutsFiguresBackAtTheirPlacesSelected)
{
    TFakeDesign d;
    std::vector<TFigure*> f = d.AddTestFigures(4);
    // Recorded first so that, once the deletion is undone, the menu shows this older item.
    d.History.RecordCreation(UndoCaption("IDS_UNDONEWELEMENT"));
    // Delete records each index after the earlier removals; in the order D, B, A these are 3, 1,
    // 0, still the original places.
    d.Select({3, 1, 0}); // D, B, A in selection order
    d.Delete();
    EXPECT_EQ(ListOf(d.Figures), (std::vector<TFigure*>{f[2]}));
    EXPECT_EQ(d.History.MenuCaption(), QString::fromUtf8("Rückgängig - Löschen"));

    d.History.Undo();
    EXPECT_EQ(ListOf(d.Figures), f);
    EXPECT_EQ(d.Selection.Count(), 3);
    for (int i : {0, 1, 3})
        EXPECT_TRUE(f[std::size_t(i)]->Selected());
    EXPECT_EQ(d.TrackerStates.back(), 1);
    EXPECT_EQ(d.History.MenuCaption(), QString::fromUtf8("Rückgängig - Neues Element"));
    for (TFigure* x : f)
        EXPECT_TRUE(IsLive(x));
}

TEST(KtUndoDeleteItem, DroppingOrClosingFreesTheDeletedFiguresOnce)
{
    {
        TFakeDesign d;
        std::vector<TFigure*> f = d.AddTestFigures(3);
        d.Select({0, 2});
        d.Delete();
        // Dropping the item frees the two figures it holds and nothing still in the design.
        d.History.DropLastUndo();
        EXPECT_FALSE(IsLive(f[0]));
        EXPECT_FALSE(IsLive(f[2]));
        EXPECT_TRUE(IsLive(f[1]));
    }
    {
        auto d = std::make_unique<TFakeDesign>();
        std::vector<TFigure*> f = d->AddTestFigures(3);
        d->Select({1});
        d->Delete();
        // Closing with the deletion still pending: the design frees f[0] and f[2], the history
        // frees f[1].
        d.reset();
        for (TFigure* x : f)
            EXPECT_FALSE(IsLive(x));
    }
    {
        auto d = std::make_unique<TFakeDesign>();
        std::vector<TFigure*> f = d->AddTestFigures(3);
        d->Select({1, 2});
        d->Delete();
        d->History.Undo();
        d.reset(); // the design frees them; the item no longer names them
        for (TFigure* x : f)
            EXPECT_FALSE(IsLive(x));
    }
    // Every design in this test is gone by now, so the registry must be empty.
    EXPECT_TRUE(LiveFigures().empty());
}

TEST(KtUndoGroupItems, GroupUndoRestoresMembersAtTheirIndicesAndKeepsTheGroupForTheRedo)
{
    TFakeDesign d;
    std::vector<TFigure*> f = d.AddTestFigures(6);
    // Group takes members in list order, so the members are f[1], f[3], f[4] at indices 1, 3, 4;
    // the group goes in at 5, and after the three are removed it sits at 2.
    d.Select({4, 1, 3});
    TTestGroup* group = d.Group();
    EXPECT_EQ(ListOf(d.Figures), (std::vector<TFigure*>{f[0], f[2], group, f[5]}));
    EXPECT_EQ(d.History.LastUndoCaption(), QStringLiteral("Gruppieren"));

    d.History.Undo();
    EXPECT_EQ(ListOf(d.Figures), f);
    // The restored selection follows list order, not the order 4, 1, 3 used to select.
    EXPECT_EQ(ListOf(d.Selection), (std::vector<TFigure*>{f[1], f[3], f[4]}));
    EXPECT_TRUE(IsLive(group)); // kept for the redo
    d.History.Clear();
    // Clearing frees the group but none of the figures, which are back in the design.
    EXPECT_FALSE(IsLive(group));
    for (TFigure* x : f)
        EXPECT_TRUE(IsLive(x));
}

TEST(KtUndoGroupItems, UngroupUndoGivesBackTheSameGroupAtItsIndex)
{
    TFakeDesign d;
    std::vector<TFigure*> f = d.AddTestFigures(4);
    d.Select({1, 3});
    TTestGroup* group = d.Group(); // A C G
    d.History.Clear();             // the group item frees nothing
    ASSERT_TRUE(IsLive(group));
    ASSERT_EQ(d.Figures.IndexOf(group), 2);
    // Moves the group between A and C, so ungrouping must remember index 1 rather than the index
    // it was created at.
    d.Figures.Move(2, 1); // A G C
    d.Select({1});

    d.Ungroup();
    // Ungroup inserts B and D right after the group at 2 and 3, then removes the group, giving A B
    // D C.
    EXPECT_EQ(ListOf(d.Figures), (std::vector<TFigure*>{f[0], f[1], f[3], f[2]}));
    EXPECT_EQ(d.History.LastUndoCaption(), QStringLiteral("Gruppierung aufheben"));

    d.History.Undo();
    EXPECT_EQ(ListOf(d.Figures), (std::vector<TFigure*>{f[0], group, f[2]}));
    EXPECT_EQ(ListOf(d.Selection), (std::vector<TFigure*>{group}));
    ASSERT_EQ(group->Members.size(), 2u);
    // The group gets back the same member pointers, in their order.
    EXPECT_EQ(group->Members[0].get(), f[1]);
    EXPECT_EQ(group->Members[1].get(), f[3]);
}

TEST(KtUndoGroupItems, AnUngroupItemLeftInTheHistoryFreesOnlyTheGroup)
{
    for (bool closeDesign : {false, true}) {
        auto d = std::make_unique<TFakeDesign>();
        std::vector<TFigure*> f = d->AddTestFigures(3);
        d->Select({0, 2});
        TTestGroup* group = d->Group();
        d->History.Clear();
        d->Select({d->Figures.IndexOf(group)});
        d->Ungroup();
        if (closeDesign) {
            // On close the design frees the three figures and the history item frees the group,
            // leaving nothing registered.
            d.reset();
            EXPECT_TRUE(LiveFigures().empty());
            continue;
        }
        // After Ungroup the group's Members still own f[0] and f[2], yet dropping the item must
        // leave them alive in the design.
        d->History.DropLastUndo();
        EXPECT_FALSE(IsLive(group));
        for (TFigure* x : f)
            EXPECT_TRUE(IsLive(x));
        // f[0] and f[2] took the group's place at index 1, after f[1].
        EXPECT_EQ(ListOf(d->Figures), (std::vector<TFigure*>{f[1], f[0], f[2]}));
    }
    // The design from the second pass is freed when its unique_ptr goes out of scope at the end of
    // the loop body.
    EXPECT_TRUE(LiveFigures().empty());
}

TEST(KtUndoBitmapEffektItem, RestoresTheBitmapOfARasterPictureOnly)
{
    TFakeDesign d;
    auto* pic = MakeFigure<TLivePicture>(&d.Doc).release();
    // The explicit length keeps the leading zero bytes, so restoring must copy all ten bytes, not
    // stop at the first zero.
    pic->Bitmap = QByteArray("\x00\x01\x02 bitmap", 10);
    auto* vector = MakeFigure<TLivePicture>(&d.Doc).release();
    vector->Raster = false;
    vector->Bitmap = "metafile";
    d.Figures.Add(pic);
    d.Figures.Add(vector);

    d.History.SaveUndoBitmapEffekt(kUndoCaptionPictureChange); // nothing selected
    d.Select({1, 0});                                          // first selected is the vector image
    // Only the first selected figure is considered; it is the vector image, so nothing is recorded
    // even though the raster picture is selected too.
    d.History.SaveUndoBitmapEffekt(kUndoCaptionPictureChange);
    EXPECT_EQ(d.History.Count(), 0);

    d.Select({0, 1});
    d.History.SaveUndoBitmapEffekt(kUndoCaptionPictureChange);
    ASSERT_EQ(d.History.Count(), 1);
    auto& item = static_cast<TKtUndoBitmapEffektItem&>(d.History.Items(0));
    // The stream is left at its start, ready to be read back on undo.
    EXPECT_EQ(item.FImage.Position(), 0);
    EXPECT_EQ(item.FFigure, pic);
    pic->Bitmap = "filtered";

    d.History.Undo();
    EXPECT_EQ(pic->Bitmap, QByteArray("\x00\x01\x02 bitmap", 10));
    // Undoing a bitmap step leaves nothing selected.
    EXPECT_EQ(d.Selection.Count(), 0);
}

// A run of different steps undone back to the start leaves the design as it was.
TEST(KtUndoList, UndoingEveryStepRestoresTheWholeDesign)
{
    TFakeDesign d;
    d.AddTestFigures(5);
    const std::vector<TFigure*> order = ListOf(d.Figures);
    std::vector<QByteArray> snapshots;
    for (TFigure* x : order)
        snapshots.push_back(SnapshotOf(*x));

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
    d.Select({0});
    d.History.RecordProperties(UndoCaption("IDS_UNDOANGLE"));
    d.Selection[0]->RotateBy(45);
    // Ungroup works on the first selected figure; after the steps above, index 0 is the group.
    d.Ungroup();
    // Seven steps: properties, order, delete, group, paste (one step for both figures),
    // properties, ungroup.
    ASSERT_EQ(d.History.Count(), 7);

    while (d.History.CanUndo())
        d.History.Undo();
    EXPECT_EQ(ListOf(d.Figures), order);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(SnapshotOf(*order[i]), snapshots[i]) << i;
    // The pasted figures and the groups wait for a redo until the history goes.
    d.History.Clear();
    // Only the five original figures remain registered; the two pasted figures and the group were
    // freed by Clear.
    EXPECT_EQ(LiveFigures().size(), order.size());
}

} // namespace
