/*
 * Checks that each design command, when undone, gives back the figures byte for byte as
 * WrittenFigures writes them. The fixture adds five figures and clears the history: a line, a
 * turned rectangle, an ellipse, a group of two members and a barcode, at indices 0 to 4. One test
 * undoes each command on its own, and another stacks seven commands and undoes them all.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DesignTestSupport.h"
#include "figures/FillData.h"

namespace {

// Every command, undone, must give back the document byte for byte: a line, a rectangle,
// an ellipse, a group of a rectangle and an ellipse, and a barcode.
class DesignUndoTest : public DesignFixture {
protected:
    // The line and the rectangle are turned by 10 and 15 degrees, and the line has a non-default
    // pen width. This way rotation and pen commands change bytes that the comparison can see.
    void SetUp() override
    {
        DesignFixture::SetUp();
        Doc.Sheet().SetLabelWidth(120);
        Doc.Sheet().SetLabelHeight(80);
        auto* line = AddShape<TLinie>(Design(), 20, 15, 30, 0, 10);
        line->SetPenWidth(0.5f);
        AddShape<TRechteck>(Design(), 45, 30, 20, 12, 15);
        AddShape<TEllipse>(Design(), 80, 20, 16, 10);
        auto group = MakeFigure<TFigureGroup>(&Doc);
        group->SetWidth(40);
        group->SetHeight(20);
        group->SetCenterX(60);
        group->SetCenterY(60);
        auto member = MakeFigure<TRechteck>(&Doc);
        member->SetWidth(10);
        member->SetHeight(8);
        member->SetCenterX(50);
        member->SetCenterY(55);
        group->AddMember(std::move(member));
        auto member2 = MakeFigure<TEllipse>(&Doc);
        member2->SetWidth(12);
        member2->SetHeight(6);
        member2->SetCenterX(70);
        member2->SetCenterY(65);
        group->AddMember(std::move(member2));
        Design().AddFigure(std::move(group), false);
        AddShape<TBarcode>(Design(), 100, 60, 30, 15);
        Design().UndoList().Clear();
    }
};

// Each case sets its selection, takes a snapshot, runs the command and undoes it. Since every case
// ends back at the snapshot, the next case starts from the same five figures.
TEST_F(DesignUndoTest, EveryCommandIsUndoneExactly)
{
    using TCommand = std::function<void(TEinzelEtikett&)>;
    struct Case {
        const char* name;
        std::initializer_list<int> selected;
        TCommand command;
    } cases[] = {
        {"pen colour", {0, 1, 2, 3, 4}, [](TEinzelEtikett& d) { d.ApplyPenColor(RGB(200, 10, 10)); }},
        {"pen width", {0, 1, 3}, [](TEinzelEtikett& d) { d.ApplyPenWidth(1.25f); }},
        {"fill colour", {1, 2, 3}, [](TEinzelEtikett& d) { d.ApplyFillColor(RGB(0, 0, 255)); }},
        {"fill style", {1, 2}, [](TEinzelEtikett& d) { d.ApplyFillStyle(0); }},
        {"fill", {1, 2, 3},
         [](TEinzelEtikett& d) {
             // A solid fill with a colour of its own, applied to the rectangle, the ellipse and
             // the group.
             TFillData fill;
             fill.SetKind(fkSolid);
             fill.SetColor(RGB(12, 34, 56));
             d.ApplyFill(fill);
         }},
        {"barcode fill", {4}, [](TEinzelEtikett& d) { d.ApplyFillColor(RGB(0, 128, 0)); }},
        {"move", {0, 3, 4}, [](TEinzelEtikett& d) { d.MoveSelectionBy(3.3, -1.7); }},
        {"centre", {1, 3}, [](TEinzelEtikett& d) { d.CentreSelectionAt(33.3, 44.4); }},
        {"rotate", {0, 1, 2, 3, 4}, [](TEinzelEtikett& d) { d.RotateSelectionBy(37); }},
        {"resize", {0, 1, 2, 4}, [](TEinzelEtikett& d) { d.ResizeSelectionBy(2.5, -1.5); }},
        {"align", {0, 1, 2, 3, 4}, [](TEinzelEtikett& d) { d.Align(alRight | alCenterV | alRefSelection); }},
        {"distribute", {0, 1, 2, 3, 4},
         [](TEinzelEtikett& d) { d.Align(alDistGapH | alDistCenterV | alDistOverDesign); }},
        {"one up", {0, 2}, [](TEinzelEtikett& d) { d.OneUp(); }},
        {"to front", {0, 2}, [](TEinzelEtikett& d) { d.ToFront(); }},
        {"one down", {3, 4}, [](TEinzelEtikett& d) { d.OneDown(); }},
        {"to back", {4, 2}, [](TEinzelEtikett& d) { d.ToBack(); }},
        {"delete", {4, 0, 3}, [](TEinzelEtikett& d) { d.Delete(); }},
        {"duplicate", {3, 1}, [](TEinzelEtikett& d) { d.Duplicate(); }},
        {"group", {4, 1, 3}, [](TEinzelEtikett& d) { d.Group(); }},
        {"ungroup", {3}, [](TEinzelEtikett& d) { d.Ungroup(); }},
        {"add figure", {},
         [](TEinzelEtikett& d) {
             // Runs with an empty selection and adds a 5 wide rectangle as a selected, recorded
             // figure.
             auto figure = MakeFigure<TRechteck>(&d.Document());
             figure->SetWidth(5);
             d.AddFigure(std::move(figure), true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOnly(Design(), c.selected);
        const QByteArray before = WrittenFigures(Design());
        const int count = Design().FigureCount();
        c.command(Design());
        // The command must leave exactly one step, so that one Undo is enough to undo all of it.
        ASSERT_EQ(Design().UndoList().Count(), 1);
        // A command that changed nothing would pass the byte comparison after Undo trivially, so a
        // change must be seen first.
        EXPECT_NE(WrittenFigures(Design()), before) << "command changed nothing";
        Design().Undo();
        EXPECT_EQ(Design().UndoList().Count(), 0);
        // Commands such as delete, duplicate, group and ungroup change the figure count, and Undo
        // must restore it.
        EXPECT_EQ(Design().FigureCount(), count);
        EXPECT_EQ(WrittenFigures(Design()), before);
    }
}

// Group, move, rotate, ungroup, delete, duplicate and to-back each add one step, which makes
// seven. Ungroup leaves the former members selected, so Delete removes them. Undoing all seven
// steps must reproduce the starting bytes.
TEST_F(DesignUndoTest, StepsUndoneInReverseGiveTheStart)
{
    const QByteArray start = WrittenFigures(Design());
    SelectOnly(Design(), {1, 2});
    Design().Group();
    Design().MoveSelectionBy(5, 5);
    Design().RotateSelectionBy(90);
    Design().Ungroup();
    Design().Delete();
    SelectOnly(Design(), {0});
    Design().Duplicate();
    Design().ToBack();
    EXPECT_EQ(Design().UndoList().Count(), 7);
    while (Design().UndoList().CanUndo())
        Design().Undo();
    EXPECT_EQ(WrittenFigures(Design()), start);
}

} // namespace
