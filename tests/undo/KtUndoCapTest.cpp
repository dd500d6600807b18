#include <gtest/gtest.h>

#include "UndoTestSupport.h"

namespace {

std::size_t SnapshotBytes(TFigure* figure)
{
    return std::size_t(SnapshotOf(*figure).size());
}

TEST(KtUndoCapTest, OldestItemsGoBeyondTheCap)
{
    TFakeDesign design;
    auto f = design.AddTestFigures(3);
    const std::size_t one = SnapshotBytes(f[0]);
    ASSERT_GT(one, 0u);
    EXPECT_EQ(design.History.MemoryLimit(), kDefaultUndoMemoryLimit);
    design.History.SetMemoryLimit(3 * one);

    design.Select({0});
    for (int i = 0; i < 5; ++i) {
        design.History.RecordProperties(QString::number(i));
        design.History.RecordCreation(QStringLiteral("c") + QString::number(i)); // holds no stream
    }
    // Three snapshots fit: those of "2" on are left; items without streams go with the
    // next trim after them.
    ASSERT_EQ(design.History.Count(), 7);
    EXPECT_EQ(design.History.Items(0).Caption(), QStringLiteral("c1"));
    EXPECT_EQ(design.History.Items(1).Caption(), QStringLiteral("2"));
    EXPECT_EQ(design.History.MemoryUsed(), 3 * one);

    // Undone steps leave what redoes them, counted alike.
    design.History.Undo();
    design.History.Undo();
    EXPECT_EQ(design.History.MemoryUsed(), 3 * one);
    design.History.DropLastUndo();
    design.History.DropLastUndo();
    EXPECT_EQ(design.History.MemoryUsed(), 2 * one);
    design.History.Clear();
    EXPECT_EQ(design.History.MemoryUsed(), 0u);
}

TEST(KtUndoCapTest, NewestItemStaysHoweverLarge)
{
    TFakeDesign design;
    design.AddTestFigures(4);
    design.History.SetMemoryLimit(1);
    design.Select({0, 1, 2, 3});
    design.History.RecordProperties(QStringLiteral("a"));
    design.History.RecordProperties(QStringLiteral("b"));
    ASSERT_EQ(design.History.Count(), 1);
    EXPECT_EQ(design.History.LastUndoCaption(), QStringLiteral("b"));
    // Lowering the cap later trims at once; raising it keeps what is there.
    design.History.SetMemoryLimit(kDefaultUndoMemoryLimit);
    design.History.RecordProperties(QStringLiteral("c"));
    EXPECT_EQ(design.History.Count(), 2);
    design.History.SetMemoryLimit(0);
    EXPECT_EQ(design.History.Count(), 1);
    EXPECT_EQ(design.History.LastUndoCaption(), QStringLiteral("c"));
}

TEST(KtUndoCapTest, DroppedItemsFreeWhatTheyOwnAndNothingElse)
{
    TFakeDesign design;
    auto f = design.AddTestFigures(4);
    const std::size_t one = SnapshotBytes(f[3]);
    design.History.SetMemoryLimit(2 * one);

    design.Select({0});
    design.Delete(); // owns f[0]
    design.Select({0, 1});
    TTestGroup* group = design.Group();
    design.Select({design.Figures.IndexOf(group)});
    design.Ungroup(); // owns the group, not its members
    ASSERT_TRUE(IsLive(f[0]));
    ASSERT_TRUE(IsLive(group));

    design.Select({0});
    design.History.RecordProperties(QStringLiteral("p1"));
    design.History.RecordProperties(QStringLiteral("p2"));
    design.History.RecordProperties(QStringLiteral("p3"));
    // The structure items were the oldest and are gone with what they held.
    EXPECT_EQ(design.History.Count(), 2);
    EXPECT_FALSE(IsLive(f[0]));
    EXPECT_FALSE(IsLive(group));
    EXPECT_TRUE(IsLive(f[1]));
    EXPECT_TRUE(IsLive(f[2]));
    EXPECT_EQ(design.Figures.Count(), 3);

    // What is left still undoes.
    design.History.Undo();
    design.History.Undo();
    EXPECT_FALSE(design.History.CanUndo());
}

TEST(KtUndoCapTest, BitmapCopiesCount)
{
    TFakeDesign design;
    auto picture = MakeFigure<TLivePicture>(&design.Doc);
    picture->Bitmap = QByteArray(1000, 'x');
    design.Figures.Add(picture.release());
    design.Select({0});
    design.History.SetMemoryLimit(2500);
    for (int i = 0; i < 4; ++i)
        design.History.SaveUndoBitmapEffekt(QStringLiteral("Bild"));
    EXPECT_EQ(design.History.Count(), 2);
    EXPECT_EQ(design.History.MemoryUsed(), 2000u);
}

} // namespace
