/*
 * Exercises the design commands of TEinzelEtikett without a window: selection, adding, stepping
 * through figures, capability queries, stacking, grouping, deleting, duplicating, property
 * commands, bounds, alignment, distribution, sheet regions and writing. Each test builds
 * rectangles and other shapes with the helpers of DesignTestSupport.h, runs one command and then
 * reads the result back as list order, selection order, undo step count and often the state after
 * Undo. Commands that find nothing to act on are detected through the beep counter of
 * TFakeUiServices, which the fixture resets before each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>

#include "../figures/FigureTestSupport.h"
#include "DesignTestSupport.h"
#include "settings/KtRegIniFile.h"

namespace {

using DesignTest = DesignFixture;

// The selection keeps the order of the select calls, not list order, so rect2 comes first.
// Selecting a figure that is already selected neither adds an entry nor fires the change event.
TEST_F(DesignTest, SelectionKeepsOrderCountsKindsAndFiresEvents)
{
    int events = 0;
    Design().FOnSelectionChange = [&] { ++events; };
    auto* line = AddShape<TLinie>(Design(), 10, 10, 20, 0);
    auto* rect = AddShape<TRechteck>(Design(), 30, 10, 10, 10);
    auto* rect2 = AddShape<TRechteck>(Design(), 50, 10, 10, 10);

    Design().SelectFigure(2);
    Design().SelectFigure(0);
    Design().SelectFigure(2); // again: no second entry
    EXPECT_EQ(SelectionOf(Design()), (std::vector<TFigure*>{rect2, line}));
    EXPECT_EQ(Design().KindCount(fkRechteck), 1);
    EXPECT_EQ(Design().KindCount(fkLinie), 1);
    EXPECT_TRUE(rect2->Selected());
    EXPECT_EQ(Design().SelectionKind(), 2);

    // Toggling index 1 appends rect to the selection, and toggling index 2 removes rect2, so line
    // stays in first place.
    Design().ToggleFigure(1);
    Design().ToggleFigure(2);
    EXPECT_EQ(SelectionOf(Design()), (std::vector<TFigure*>{line, rect}));
    EXPECT_FALSE(rect2->Selected());
    EXPECT_EQ(Design().KindCount(fkRechteck), 1);
    // Two effective selections plus two toggles make the four events.
    EXPECT_EQ(events, 4); // the repeated selection fired nothing

    Design().DeselectAll();
    EXPECT_EQ(Design().SelectedCount(), 0);
    EXPECT_EQ(Design().KindCount(fkRechteck), 0);
    EXPECT_EQ(Design().SelectionKind(), 0);
    EXPECT_FALSE(line->Selected());
}

// Adding with false leaves the figure unselected and the document unmodified. Adding with true
// selects the new figure, marks the document modified and names the step "Neues Element".
TEST_F(DesignTest, AddFigureRecordsCreationAndSelectsOnRequest)
{
    EXPECT_FALSE(Doc.Modified());
    AddShape<TRechteck>(Design(), 10, 10, 5, 5);
    EXPECT_EQ(Design().SelectedCount(), 0);
    EXPECT_FALSE(Doc.Modified()); // loading adds this way

    auto figure = MakeFigure<TEllipse>(&Doc);
    TFigure* raw = figure.get();
    Design().AddFigure(std::move(figure), true);
    EXPECT_EQ(SelectionOf(Design()), std::vector<TFigure*>{raw});
    EXPECT_TRUE(Doc.Modified());
    EXPECT_EQ(Design().LastUndoCaption(), QStringLiteral("Neues Element"));
    // At this point the history holds two steps, and one Undo takes back only the ellipse, leaving
    // the rectangle.
    EXPECT_EQ(Design().UndoList().Count(), 2);

    Design().Undo();
    EXPECT_EQ(Design().FigureCount(), 1);
    EXPECT_EQ(Design().SelectedCount(), 0);
}

// With nothing selected, SelectNext picks the first figure and SelectPrevious the last. With {D,
// B} selected, SelectNext starts after D, the first selected figure, and wraps round to A.
// SelectPrevious from A wraps back to D.
TEST_F(DesignTest, NextAndPreviousWrapAround)
{
    auto f = AddFour();
    Design().SelectNext();
    EXPECT_EQ(SelectionOf(Design()), std::vector<TFigure*>{f[0]});
    SelectOnly(Design(), {3, 1});
    Design().SelectNext();
    EXPECT_EQ(SelectionOf(Design()), std::vector<TFigure*>{f[0]}); // after the first selected (D)
    Design().SelectPrevious();
    EXPECT_EQ(SelectionOf(Design()), std::vector<TFigure*>{f[3]});
    Design().DeselectAll();
    Design().SelectPrevious();
    EXPECT_EQ(SelectionOf(Design()), std::vector<TFigure*>{f[3]});
    Design().SelectAll();
    EXPECT_EQ(SelectionOf(Design()), f);
    EXPECT_EQ(Design().TrackerState(), 1);
}

// Each row adds figures of the given kinds, selects all of them and checks six capability queries.
// In the mixed rows the answer is not simply that of one member: a barcode alone offers a
// properties dialog, but a barcode together with a line does not. No row, not even fkBild32,
// allows the image filter.
TEST_F(DesignTest, CapabilityQueriesFollowTheSelectedKinds)
{
    struct Case {
        std::vector<std::uint8_t> kinds;
        bool textAlign, props, fill, pen, editText, font;
    } cases[] = {
        {{fkLinie}, false, false, false, true, false, false},
        {{fkRechteck}, false, false, true, true, false, false},
        {{fkText}, true, false, false, false, true, true},
        {{fkFieldText}, true, false, false, false, false, true},
        {{fkBarcode}, false, true, false, false, false, false},
        {{fkBarcode, fkLinie}, false, false, false, true, false, false},
        {{fkWordart}, false, true, true, true, false, false},
        {{fkZaehlerfeld, fkLinie}, true, true, true, true, false, true},
        {{fkDirOutline, fkLinie}, false, true, false, true, false, true},
        {{fkRotateRTFText}, false, false, false, false, true, true},
        {{fkBild32}, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        TLabelDocument doc;
        TEinzelEtikett& d = doc.CurrentDesign();
        for (std::uint8_t kind : c.kinds) {
            d.AddFigure(MakeFigure<TTestFigure>(&doc, kind), false);
            d.SelectFigure(d.FigureCount() - 1);
        }
        SCOPED_TRACE(::testing::PrintToString(c.kinds));
        EXPECT_EQ(d.HasTextAlignment(), c.textAlign);
        EXPECT_EQ(d.HasPropertiesDialog(), c.props);
        EXPECT_EQ(d.HasFill(), c.fill);
        EXPECT_EQ(d.HasPen(), c.pen);
        EXPECT_EQ(d.CanEditText(), c.editText);
        EXPECT_EQ(d.HasFont(), c.font);
        EXPECT_FALSE(d.CanApplyImageFilter());
    }
}

// Each case starts from four rectangles A to D with an empty history and applies one stacking
// command. The order field lists which original index stands at each list position afterwards. For
// example, with "OneUp B C" both B and C move above D as a block, giving A D B C. With "OneUp C D"
// nothing can move, because D is already on top.
TEST_F(DesignTest, StackingCommands)
{
    struct Case {
        const char* name;
        std::initializer_list<int> selected;
        void (TEinzelEtikett::*command)();
        std::vector<int> order; // indices of A B C D afterwards
    } cases[] = {
        {"OneUp B D", {1, 3}, &TEinzelEtikett::OneUp, {0, 2, 1, 3}},
        {"OneUp B C", {1, 2}, &TEinzelEtikett::OneUp, {0, 3, 1, 2}},
        {"OneUp C D", {2, 3}, &TEinzelEtikett::OneUp, {0, 1, 2, 3}},
        {"ToFront A C", {0, 2}, &TEinzelEtikett::ToFront, {1, 3, 0, 2}},
        {"ToFront C A", {2, 0}, &TEinzelEtikett::ToFront, {1, 3, 0, 2}},
        {"ToBack B D", {1, 3}, &TEinzelEtikett::ToBack, {1, 3, 0, 2}},
        {"OneDown A", {0}, &TEinzelEtikett::OneDown, {0, 1, 2, 3}},
        {"OneDown B D", {1, 3}, &TEinzelEtikett::OneDown, {1, 0, 3, 2}},
        {"OneDown nothing", {}, &TEinzelEtikett::OneDown, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelDocument doc;
        TEinzelEtikett& d = doc.CurrentDesign();
        std::vector<TFigure*> f;
        for (int i = 0; i < 4; ++i)
            f.push_back(AddShape<TRechteck>(d, 10.0 * i, 5, 4, 4));
        d.UndoList().Clear();
        SelectOnly(d, c.selected);
        (d.*c.command)();
        std::vector<TFigure*> expected;
        for (int i : c.order)
            expected.push_back(f[std::size_t(i)]);
        EXPECT_EQ(FiguresOf(d), expected);
        // Any command run on a non-empty selection records exactly one step, and one run on an
        // empty selection records none. Undo then restores the original order in every case.
        EXPECT_EQ(d.UndoList().Count(), c.selected.size() ? 1 : 0);
        d.Undo();
        EXPECT_EQ(FiguresOf(d), f);
    }
}

TEST_F(DesignTest, GroupAndUngroupKeepStackingAndSelection)
{
    auto f = AddFour();
    SelectOnly(Design(), {1});
    // Grouping a single figure is refused with a beep and leaves all four figures in place.
    Design().Group();
    EXPECT_EQ(Design().FigureCount(), 4);
    EXPECT_EQ(TFakeUiServices::Instance().Beeps, 1);

    SelectOnly(Design(), {3, 1});
    // Although D was selected before B, the group lists its members in list order, B then D. The
    // group takes the top position, after A and C.
    Design().Group();
    ASSERT_EQ(Design().FigureCount(), 3);
    EXPECT_EQ(Design().Figures(0), f[0]);
    EXPECT_EQ(Design().Figures(1), f[2]);
    auto* group = dynamic_cast<TFigureGroup*>(Design().Figures(2));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Member(0), f[1]);
    EXPECT_EQ(group->Member(1), f[3]);
    EXPECT_EQ(SelectionOf(Design()), std::vector<TFigure*>{group});
    EXPECT_TRUE(group->FreeRotation());
    // The group spans both members: B at 50 and D at 110, each 20 wide.
    EXPECT_NEAR(group->CenterX(), 80, 0.02);
    EXPECT_NEAR(group->Width(), 80, 0.02);

    // Neither A nor C is a group, so ungrouping them changes nothing.
    SelectOnly(Design(), {0, 1});
    Design().Ungroup();
    EXPECT_EQ(Design().FigureCount(), 3);

    SelectOnly(Design(), {2});
    Design().Ungroup();
    // Ungrouping puts the members back at the group's place, in member order, and selects them.
    EXPECT_EQ(FiguresOf(Design()), (std::vector<TFigure*>{f[0], f[2], f[1], f[3]}));
    EXPECT_EQ(SelectionOf(Design()), (std::vector<TFigure*>{f[1], f[3]}));

    // Back through both steps: the group returns, then the original order.
    Design().Undo();
    ASSERT_EQ(Design().FigureCount(), 3);
    EXPECT_EQ(Design().Figures(2), group);
    EXPECT_EQ(group->MemberCount(), 2);
    Design().Undo();
    EXPECT_EQ(FiguresOf(Design()), f);
    EXPECT_EQ(SelectionOf(Design()), (std::vector<TFigure*>{f[1], f[3]}));
}

// The inner group is empty and has free rotation switched off. It is added at index 4 and grouped
// together with A, and its fixed rotation carries over to the new outer group.
TEST_F(DesignTest, GroupOfAFixedGroupIsNotFreelyRotatable)
{
    auto f = AddFour();
    auto inner = MakeFigure<TFigureGroup>(&Doc);
    inner->SetFreeRotation(false);
    Design().AddFigure(std::move(inner), false);
    SelectOnly(Design(), {0, 4});
    Design().Group();
    auto* group = dynamic_cast<TFigureGroup*>(Design().Selected(0));
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->FreeRotation());
}

// With nothing selected, Delete beeps and records no step. Deleting {D, A, C} leaves only B, and
// Undo puts each figure back at its old index and reselects all three.
TEST_F(DesignTest, DeleteAndUndoRestorePlaces)
{
    auto f = AddFour();
    Design().Delete();
    EXPECT_EQ(TFakeUiServices::Instance().Beeps, 1);
    EXPECT_EQ(Design().UndoList().Count(), 0);

    SelectOnly(Design(), {3, 0, 2});
    Design().Delete();
    EXPECT_EQ(FiguresOf(Design()), std::vector<TFigure*>{f[1]});
    EXPECT_EQ(Design().SelectedCount(), 0);
    EXPECT_EQ(Design().KindCount(fkRechteck), 0);
    EXPECT_TRUE(Doc.Modified());
    Design().Undo();
    EXPECT_EQ(FiguresOf(Design()), f);
    EXPECT_EQ(Design().SelectedCount(), 3);
}

// The clones are appended on top, at indices 4 and 5, in selection order: the first copies C,
// which was selected first, and the second copies A. The originals lose their selection.
TEST_F(DesignTest, DuplicateSelectsTheClonesOnTopOfTheOriginals)
{
    auto f = AddFour();
    SelectOnly(Design(), {2, 0});
    Design().Duplicate();
    ASSERT_EQ(Design().FigureCount(), 6);
    const auto selection = SelectionOf(Design());
    EXPECT_EQ(selection, (std::vector<TFigure*>{Design().Figures(4), Design().Figures(5)}));
    EXPECT_FALSE(f[0]->Selected());
    EXPECT_FALSE(f[2]->Selected());
    EXPECT_EQ(selection[0]->CenterX(), f[2]->CenterX());
    EXPECT_EQ(selection[1]->CenterX(), f[0]->CenterX());
    // One step, although every clone was added.
    EXPECT_EQ(Design().UndoList().Count(), 1);
    EXPECT_FALSE(Design().UndoSuspended());
    Design().Undo();
    EXPECT_EQ(FiguresOf(Design()), f);
}

// A rectangle takes no font, so ApplyFontName returns false, beeps and leaves the history
// untouched.
TEST_F(DesignTest, PropertyCommandNobodyTakesBeepsAndLeavesNoStep)
{
    AddFour();
    SelectOnly(Design(), {0});
    EXPECT_FALSE(Design().ApplyFontName(QStringLiteral("Liberation Sans")));
    EXPECT_EQ(TFakeUiServices::Instance().Beeps, 1);
    EXPECT_EQ(Design().UndoList().Count(), 0);

    // With recording suspended the step of an earlier command must survive.
    EXPECT_TRUE(Design().ApplyPenColor(RGB(1, 2, 3)));
    Design().SetUndoSuspended(true);
    EXPECT_FALSE(Design().ApplyFontSize(12));
    Design().SetUndoSuspended(false);
    EXPECT_EQ(Design().UndoList().Count(), 1);
    EXPECT_EQ(Design().LastUndoCaption(), QStringLiteral("Stiftfarbe"));

    Design().DeselectAll();
    // With an empty selection the command returns false and adds no step.
    EXPECT_FALSE(Design().ApplyPenColor(RGB(1, 2, 3)));
    EXPECT_EQ(Design().UndoList().Count(), 1);
}

// A rectangle centred at (20, 30) with size 10 by 6 spans 15 to 25 and 27 to 33. The one at (50,
// 40) with size 10 by 10 spans 45 to 55 and 35 to 45, so together they span 15..55 by 27..45. An
// empty selection gives all-zero bounds.
TEST_F(DesignTest, BoundsInMillimetresWithoutAWindow)
{
    AddShape<TRechteck>(Design(), 20, 30, 10, 6);
    AddShape<TRechteck>(Design(), 50, 40, 10, 10);
    const TMMBounds all = Design().FiguresBoundsMM();
    EXPECT_NEAR(all.Left, 15, 0.02);
    EXPECT_NEAR(all.Top, 27, 0.02);
    EXPECT_NEAR(all.Right, 55, 0.02);
    EXPECT_NEAR(all.Bottom, 45, 0.02);
    const TMMBounds none = Design().SelectionBoundsMM();
    EXPECT_EQ(none.Left, 0);
    EXPECT_EQ(none.Right, 0);
    SelectOnly(Design(), {1});
    EXPECT_NEAR(Design().SelectionBoundsMM().Left, 45, 0.02);
}

// Here is a trace of "left to selection": the leftmost edge of the selection is min(15, 40, 28) =
// 15. Each figure's left edge goes there, so the centres become 15 + 5 = 20, 15 + 10 = 25 and 15 +
// 2 = 17. For "bottom to last" the ellipse's bottom edge at 83 is the line, which puts a at 81 and
// b at 78. Every alignment is recorded under the caption "Position".
TEST_F(DesignTest, AlignToReferences)
{
    struct Case {
        const char* name;
        unsigned flags;
        double x[3], y[3]; // expected centres
    } cases[] = {
        // Widths 10, 20, 4; heights 4, 10, 6; centres (20,20) (50,40) (30,80); the last
        // selected is the third.
        {"left to selection", alLeft | alRefSelection, {20, 25, 17}, {20, 40, 80}},
        {"right to selection", alRight | alRefSelection, {55, 50, 58}, {20, 40, 80}},
        {"centres to selection", alCenterH | alRefSelection, {37.5, 37.5, 37.5}, {20, 40, 80}},
        {"top to design", alTop | alRefDesign, {20, 50, 30}, {2, 5, 3}},
        {"bottom to last", alBottom | alRefLastSelected, {20, 50, 30}, {81, 78, 80}},
        {"centre both to design", alCenterH | alCenterV | alRefDesign, {50, 50, 50}, {25, 25, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelDocument doc;
        doc.Sheet().SetLabelWidth(100);
        doc.Sheet().SetLabelHeight(50);
        TEinzelEtikett& d = doc.CurrentDesign();
        auto* a = AddShape<TRechteck>(d, 20, 20, 10, 4);
        auto* b = AddShape<TRechteck>(d, 50, 40, 20, 10);
        auto* e = AddShape<TEllipse>(d, 30, 80, 4, 6);
        SelectOnly(d, {0, 1, 2});
        d.Align(c.flags);
        const TFigure* figures[] = {a, b, e};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(figures[i]->CenterX(), c.x[i], 0.02) << i;
            EXPECT_NEAR(figures[i]->CenterY(), c.y[i], 0.02) << i;
        }
        EXPECT_EQ(d.LastUndoCaption(), QStringLiteral("Position"));
    }
}

// Turned by 90 degrees, the 20 by 6 rectangle covers 6 across and 20 down. Aligning it to the top
// left of the design therefore puts its centre at (3, 10).
TEST_F(DesignTest, AlignUsesTheVisibleExtentOfTurnedFigures)
{
    auto* turned = AddShape<TRechteck>(Design(), 50, 50, 20, 6, 90);
    SelectOnly(Design(), {0});
    Design().Align(alLeft | alTop | alRefDesign);
    EXPECT_NEAR(turned->CenterX(), 3, 0.02);
    EXPECT_NEAR(turned->CenterY(), 10, 0.02);
}

// Distribution orders the figures by position (a at 10, c at 20, b at 50), so the outer two stay
// put. The middle figure c moves to (10 + 50) / 2 = 30.
TEST_F(DesignTest, DistributeByCentresMovesOnlyTheMiddleFigure)
{
    auto* a = AddShape<TRechteck>(Design(), 10, 10, 4, 4);
    auto* b = AddShape<TRechteck>(Design(), 50, 10, 4, 4);
    auto* c = AddShape<TRechteck>(Design(), 20, 10, 4, 4);
    SelectOnly(Design(), {0, 1, 2});
    Design().Align(alDistCenterH | alRefSelection);
    EXPECT_DOUBLE_EQ(a->CenterX(), 10);
    EXPECT_DOUBLE_EQ(b->CenterX(), 50);
    EXPECT_DOUBLE_EQ(c->CenterX(), 30);
}

TEST_F(DesignTest, DistributeEqualGapsAndOverTheDesign)
{
    Doc.Sheet().SetLabelWidth(100);
    Doc.Sheet().SetLabelHeight(100);
    auto* a = AddShape<TRechteck>(Design(), 10, 10, 10, 4);  // 5..15
    auto* b = AddShape<TRechteck>(Design(), 30, 20, 20, 4);  // 20..40
    auto* c = AddShape<TRechteck>(Design(), 80, 30, 10, 4);  // 75..85
    // The selection order is deliberately shuffled, because distribution follows position rather
    // than the order of selection.
    SelectOnly(Design(), {2, 0, 1});
    Design().Align(alDistGapH);
    // Gap (85 - 5 - 40) / 2 = 20: b from 35 to 55.
    EXPECT_NEAR(b->CenterX(), 45, 0.02);
    EXPECT_NEAR(a->CenterX(), 10, 0.02);
    EXPECT_NEAR(c->CenterX(), 80, 0.02);

    // Spread over the 100 high design, three 4 high figures leave (100 - 12) / 2 = 44 between
    // them. The figures then fill 0..4, 48..52 and 96..100.
    Design().Align(alDistGapV | alDistOverDesign);
    EXPECT_NEAR(a->CenterY(), 2, 0.02);
    EXPECT_NEAR(c->CenterY(), 98, 0.02);
    EXPECT_NEAR(b->CenterY(), 50, 0.02);
}

// With two figures or one selected, none of these flag sets moves anything, not even when the
// whole design is the reference.
TEST_F(DesignTest, DistributionWithFewerThanThreeFiguresDoesNothing)
{
    Doc.Sheet().SetLabelWidth(100);
    auto* a = AddShape<TRechteck>(Design(), 30, 10, 4, 4);
    auto* b = AddShape<TRechteck>(Design(), 60, 10, 4, 4);
    for (unsigned flags : {alDistCenterH | alDistOverDesign, alDistGapH | alDistOverDesign, unsigned(alDistLeft)}) {
        SelectOnly(Design(), {0, 1});
        Design().Align(flags);
        EXPECT_DOUBLE_EQ(a->CenterX(), 30);
        EXPECT_DOUBLE_EQ(b->CenterX(), 60);
        SelectOnly(Design(), {0});
        Design().Align(flags);
        EXPECT_DOUBLE_EQ(a->CenterX(), 30);
    }
}

// The article number loads a sheet with three regions. Centring on region 0 gives (62, 67), and
// moving or copying shifts a figure by the offset between two regions. A copy becomes the
// selection, and the original stays where it is. Without a selection the region is -1.
TEST_F(DesignTest, RegionsOfTheDiscRingSheet)
{
    Doc.Sheet().SetArticle(QStringLiteral("TX-7310"));
    Doc.Sheet().Update();
    ASSERT_EQ(Doc.Sheet().Regions().Count(), 3) << "ring sheet not known";
    auto* figure = AddShape<TRechteck>(Design(), 60, 70, 10, 10);
    SelectOnly(Design(), {0});
    EXPECT_EQ(Design().RegionOfSelection(), 0);

    Design().MoveSelectionToRegion(2);
    EXPECT_NEAR(figure->CenterX(), 60, 0.01);
    EXPECT_NEAR(figure->CenterY(), 70 + (230 - 67), 0.01);
    EXPECT_EQ(Design().RegionOfSelection(), 2);

    Design().CopySelectionToRegion(1);
    ASSERT_EQ(Design().FigureCount(), 2);
    EXPECT_NEAR(Design().Selected(0)->CenterX(), 60 + (146 - 62), 0.01);
    EXPECT_NEAR(figure->CenterY(), 70 + (230 - 67), 0.01);

    Design().CentreSelectionOnRegion(0);
    EXPECT_NEAR(Design().Selected(0)->CenterX(), 62, 0.01);
    EXPECT_NEAR(Design().Selected(0)->CenterY(), 67, 0.01);

    Design().DeselectAll();
    EXPECT_EQ(Design().RegionOfSelection(), -1);
}

// AddFour adds only rectangles, so the template counts no figures and FigCount is 0. The default
// of -1 would show up if the key were missing altogether.
TEST_F(DesignTest, SaveTemplateCountsRichTextsOnly)
{
    AddFour();
    const QString path = QDir::temp().filePath(QStringLiteral("design-template.ini"));
    QFile::remove(path);
    TKtRegIniFile ini(path);
    Design().SaveTemplate(ini);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Template"), QStringLiteral("FigCount"), -1), 0);
}

// WriteSelected writes in selection order: its bytes must equal writing D and then A one after the
// other.
TEST_F(DesignTest, PrintHooksAndWritingFollowListOrSelectionOrder)
{
    auto f = AddFour();
    const QByteArray all = WrittenFigures(Design());
    EXPECT_FALSE(all.isEmpty());
    SelectOnly(Design(), {3, 0});
    TMemoryStream selected;
    TEtikettFiler filer;
    filer.FStream = &selected;
    Design().WriteSelected(filer);
    TMemoryStream expected;
    TEtikettFiler expectedFiler;
    expectedFiler.FStream = &expected;
    f[3]->WriteToFiler(expectedFiler);
    f[0]->WriteToFiler(expectedFiler);
    EXPECT_EQ(selected.Data(), expected.Data());
}

} // namespace
