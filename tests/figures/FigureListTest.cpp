#include <gtest/gtest.h>

#include "FigureTestSupport.h"
#include "figures/FigureList.h"

namespace {

class FigureListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) {
            FOwned.push_back(MakeFigure<TTestFigure>(nullptr));
            FOwned.back()->SetCenterX(i);
        }
    }
    TFigure* F(int i) const { return FOwned[std::size_t(i)].get(); }
    std::vector<TFigure*> Entries(const TFigureList& list) const { return {list.begin(), list.end()}; }

    std::vector<std::unique_ptr<TTestFigure>> FOwned; // the list never frees them
};

TEST_F(FigureListTest, AddInsertDeleteRemove)
{
    TFigureList list;
    EXPECT_EQ(list.Add(F(0)), 0);
    EXPECT_EQ(list.Add(F(2)), 1);
    list.Insert(1, F(1));
    list.Insert(3, F(3));
    EXPECT_EQ(Entries(list), (std::vector<TFigure*>{F(0), F(1), F(2), F(3)}));
    EXPECT_EQ(list.IndexOf(F(2)), 2);
    EXPECT_EQ(list[3], F(3));

    list.Delete(0);
    EXPECT_EQ(list.Remove(F(2)), 1);
    EXPECT_EQ(list.Remove(F(2)), -1);
    EXPECT_EQ(list.IndexOf(F(0)), -1);
    EXPECT_EQ(Entries(list), (std::vector<TFigure*>{F(1), F(3)}));

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(F(3)->CenterX(), 3); // still alive
}

TEST_F(FigureListTest, BadIndexesThrow)
{
    TFigureList list;
    list.Add(F(0));
    EXPECT_THROW(list.Items(1), std::out_of_range);
    EXPECT_THROW(list.Items(-1), std::out_of_range);
    EXPECT_THROW(list.Insert(2, F(1)), std::out_of_range);
    EXPECT_THROW(list.Delete(1), std::out_of_range);
    EXPECT_THROW(list.Move(0, 1), std::out_of_range);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(FigureListTest, MoveTakesOutAndPutsBack)
{
    TFigureList list;
    for (int i = 0; i < 4; ++i)
        list.Add(F(i));
    list.Move(0, 3);
    EXPECT_EQ(Entries(list), (std::vector<TFigure*>{F(1), F(2), F(3), F(0)}));
    list.Move(3, 1);
    EXPECT_EQ(Entries(list), (std::vector<TFigure*>{F(1), F(0), F(2), F(3)}));
}

TEST_F(FigureListTest, SortByComparison)
{
    TFigureList list;
    for (int i : {2, 0, 3, 1})
        list.Add(F(i));
    list.Sort([](TFigure* a, TFigure* b) { return int(b->CenterX()) - int(a->CenterX()); });
    EXPECT_EQ(Entries(list), (std::vector<TFigure*>{F(3), F(2), F(1), F(0)}));
}

TEST_F(FigureListTest, AssignCopiesEntriesInOrder)
{
    TFigureList three, target;
    for (int i : {2, 0, 1})
        three.Add(F(i));
    target.Add(F(3));
    target.Assign(three);
    EXPECT_EQ(Entries(target), (std::vector<TFigure*>{F(2), F(0), F(1)}));

    target.Assign(target);
    EXPECT_EQ(target.Count(), 3);

    target.Assign(TFigureList{});
    EXPECT_EQ(target.Count(), 0);
    EXPECT_EQ(three.Count(), 3);
}

} // namespace
