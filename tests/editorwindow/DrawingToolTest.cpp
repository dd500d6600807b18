// Creating figures with the drawing tools by dragging on the surface.

#include <cmath>

#include "EditorWindowTestSupport.h"
#include "barcodes/Barcode.h"
#include "barcodes/Barcode2D.h"
#include "fields/Zaehlerfeld.h"
#include "richtext/CharSymbol.h"
#include "richtext/RTFTabelle.h"
#include "figures/Ellipse.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "figures/Wordart.h"
#include "shapes/PixelWordart.h"

namespace {

TFigure* LastFigure(TEinzelEtikett& design)
{
    return design.FigureCount() > 0 ? design.Figures(design.FigureCount() - 1) : nullptr;
}

} // namespace

TEST_F(EditorWindowTest, RectangleToolLandsOnSnappedMillimetres)
{
    Child->SetTool(tcRectangle);
    Drag(Px(10.3, 10.4), Px(30.6, 20.2));
    ASSERT_EQ(Design().FigureCount(), 1);
    TFigure* f = LastFigure(Design());
    EXPECT_EQ(f->Kind(), fkRechteck);
    EXPECT_NEAR(f->GetLeft(), 10, 1e-4);
    EXPECT_NEAR(f->GetTop(), 10, 1e-4);
    EXPECT_NEAR(f->GetRight(), 31, 1e-4);
    EXPECT_NEAR(f->GetBottom(), 20, 1e-4);
    // The new figure alone is selected, the document changed, the tool went back.
    EXPECT_EQ(Design().SelectedCount(), 1);
    EXPECT_EQ(Design().Selected(0), f);
    EXPECT_TRUE(Child->Modified());
    EXPECT_EQ(Child->Tool(), tcSelect);
    // No preview is left on the surface.
    EXPECT_EQ(Child->OverlayRect().Width(), 0);
}

TEST_F(EditorWindowTest, ClickWithToolMakesHundredPixelFigure)
{
    struct Case {
        int tool;
        double expectWidthPx, expectHeightPx;
    };
    for (const Case& c : {Case{tcRectangle, 100, 100}, Case{tcEllipse, 100, 100}, Case{tcLine, 100, 0}}) {
        SCOPED_TRACE(c.tool);
        Child->SetTool(c.tool);
        const QPoint start = Px(20, 20);
        Press(start);
        Move(start + QPoint(2, 3));
        Release(start + QPoint(2, 3));
        TFigure* f = LastFigure(Design());
        ASSERT_NE(f, nullptr);
        // 100 pixels converted to mm and snapped to the 1 mm grid.
        EXPECT_NEAR(f->Width(), std::round(Canvas().PixelToLength(int(c.expectWidthPx))), 1e-4);
        EXPECT_NEAR(f->Height(), std::round(Canvas().PixelToLength(int(c.expectHeightPx))), 1e-4);
        EXPECT_NEAR(f->GetLeft(), 20, 1e-4);
    }
    EXPECT_EQ(Design().FigureCount(), 3);
}

// New rectangles and ellipses are unfilled: a click inside one selects the figure below.
TEST_F(EditorWindowTest, NewClosedFiguresAreUnfilled)
{
    Child->SetTool(tcRectangle);
    Drag(Px(20, 20), Px(30, 30));
    TFigure* below = LastFigure(Design());
    ASSERT_NE(below, nullptr);
    for (const int tool : {tcRectangle, tcEllipse}) {
        SCOPED_TRACE(tool);
        Child->SetTool(tool);
        Drag(Px(10, 10), Px(40, 40));
        auto* figure = dynamic_cast<TRechteck*>(LastFigure(Design()));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->Fill().Kind(), fkNone);
        const QPoint inside = Px(25, 20); // on the upper edge of the first rectangle
        const int hit = Design().FigureAt(inside.x(), inside.y());
        ASSERT_GE(hit, 0);
        EXPECT_EQ(Design().Figures(hit), below);
    }
}

TEST_F(EditorWindowTest, ModifiersMakeCirclesAndCentreOnFirstPoint)
{
    struct Case {
        Qt::KeyboardModifiers mods;
        double left, top, width, height;
    };
    // Dragged from (20, 20) to (30, 26) mm.
    const Case cases[] = {
        {Qt::NoModifier, 20, 20, 10, 6},
        {Qt::ControlModifier, 20, 20, 10, 10},
        {Qt::ShiftModifier, 10, 14, 20, 12},
        {Qt::ControlModifier | Qt::ShiftModifier, 10, 10, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mods));
        Child->SetTool(tcEllipse);
        Drag(Px(20, 20), Px(30, 26), c.mods);
        TFigure* f = LastFigure(Design());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Kind(), fkEllipse);
        EXPECT_NEAR(f->GetLeft(), c.left, 1e-4);
        EXPECT_NEAR(f->GetTop(), c.top, 1e-4);
        EXPECT_NEAR(f->Width(), c.width, 1e-4);
        EXPECT_NEAR(f->Height(), c.height, 1e-4);
    }
}

TEST_F(EditorWindowTest, LineToolFollowsTheDragDirection)
{
    Child->SetTool(tcLine);
    Drag(Px(30.2, 10.1), Px(12.4, 25.3));
    TFigure* f = LastFigure(Design());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Kind(), fkLinie);
    EXPECT_NEAR(f->GetLeft(), 12, 1e-4);
    EXPECT_NEAR(f->GetRight(), 30, 1e-4);
    EXPECT_NEAR(f->GetTop(), 10, 1e-4);
    EXPECT_NEAR(f->GetBottom(), 25, 1e-4);
    // Ctrl and Shift do not change lines.
    Child->SetTool(tcLine);
    Drag(Px(10, 10), Px(14, 30), Qt::ControlModifier | Qt::ShiftModifier);
    f = LastFigure(Design());
    EXPECT_NEAR(f->Width(), 4, 1e-4);
    EXPECT_NEAR(f->Height(), 20, 1e-4);
}

TEST_F(EditorWindowTest, PreviewIsOverlayStateDuringTheDrag)
{
    Child->SetTool(tcRectangle);
    Press(Px(10, 10));
    Move(Px(20, 15));
    const TRect overlay = Child->OverlayRect();
    EXPECT_GT(overlay.Width(), 100);
    // Width and height of the preview are even.
    EXPECT_EQ((overlay.Width() - 1) % 2, 0);
    EXPECT_EQ((overlay.Height() - 1) % 2, 0);
    EXPECT_EQ(Design().FigureCount(), 0);
    // Escape drops the drag without a figure.
    Key(Qt::Key_Escape);
    Release(Px(20, 15));
    EXPECT_EQ(Design().FigureCount(), 0);
    EXPECT_EQ(Child->OverlayRect().Width(), 0);
}

TEST_F(EditorWindowTest, ToolsWithoutFiguresStayUnavailable)
{
    EXPECT_TRUE(Child->ToolAvailable(tcRectangle));
    EXPECT_TRUE(Child->ToolAvailable(tcWordart));
    EXPECT_FALSE(Child->ToolAvailable(tcClipart));
    Child->SetTool(tcClipart);
    EXPECT_EQ(Child->Tool(), tcSelect);
    Key(Qt::Key_F2);
    EXPECT_EQ(Child->Tool(), tcZoom);
    Key(Qt::Key_Space);
    EXPECT_EQ(Child->Tool(), tcSelect);
}

TEST_F(EditorWindowTest, BarcodeToolOpensItsDialogFirst)
{
    bool accept = false;
    int asked = 0;
    SetBarcodeDialogHandler([&](TKtBarcode&) {
        ++asked;
        return accept;
    });
    Child->SetTool(tcBarcode);
    Drag(Px(10, 10), Px(40, 25));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Design().FigureCount(), 0);
    accept = true;
    Child->SetTool(tcBarcode);
    Drag(Px(10, 10), Px(40, 25));
    SetBarcodeDialogHandler(nullptr);
    ASSERT_EQ(Design().FigureCount(), 1);
    EXPECT_EQ(Design().Figures(0)->Kind(), fkBarcode);
    EXPECT_EQ(Child->Tool(), tcSelect);
}

// The 2D code tool opens its dialog first; the new code's box is square.
TEST_F(EditorWindowTest, Code2DToolOpensItsDialogFirstAndMakesASquareBox)
{
    bool accept = false;
    int asked = 0;
    SetBarcode2DDialogHandler([&](TCode2D& code) {
        ++asked;
        code.SetData(QStringLiteral("https://example.org"));
        return accept;
    });
    ASSERT_TRUE(Child->ToolAvailable(tcCode2D));
    Child->SetTool(tcCode2D);
    Drag(Px(10, 10), Px(40, 25));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Design().FigureCount(), 0);
    accept = true;
    Child->SetTool(tcCode2D);
    Drag(Px(10, 10), Px(40, 25));
    SetBarcode2DDialogHandler(nullptr);
    ASSERT_EQ(Design().FigureCount(), 1);
    TFigure* figure = Design().Figures(0);
    ASSERT_EQ(figure->Kind(), fkBarcode2D);
    EXPECT_EQ(static_cast<TBarcode2D*>(figure)->Code().Data(), "https://example.org");
    EXPECT_NEAR(figure->Width(), 30, 0.5);
    EXPECT_NEAR(figure->Height(), figure->Width(), 1e-9);
    EXPECT_EQ(Child->Tool(), tcSelect);
}

// The counter and symbol tools open their dialogs first; cancelling creates nothing.
TEST_F(EditorWindowTest, CounterAndSymbolToolsOpenTheirDialogsFirst)
{
    bool accept = false;
    int asked = 0;
    SetCounterDialogHandler([&](TCounterSettings& settings) {
        ++asked;
        settings.Prefix = QStringLiteral("Nr. ");
        return accept;
    });
    SetCharSymbolDialogHandler([&](TCharSymbolChoice& choice) {
        ++asked;
        choice.FontName = QStringLiteral("DejaVu Sans");
        choice.Code = U'-';
        return accept;
    });
    for (int tool : {tcCounter, tcSymbol}) {
        SCOPED_TRACE(tool);
        while (Design().FigureCount() > 0) {
            Design().SelectAll();
            Design().Delete();
        }
        accept = false;
        asked = 0;
        Child->SetTool(tool);
        Drag(Px(10, 10), Px(50, 30));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(Design().FigureCount(), 0);
        accept = true;
        Child->SetTool(tool);
        Drag(Px(10, 10), Px(50, 30));
        ASSERT_EQ(Design().FigureCount(), 1);
        EXPECT_EQ(Child->Tool(), tcSelect);
    }
    SetCounterDialogHandler(nullptr);
    SetCharSymbolDialogHandler(nullptr);
    // The symbol's box took the flat hyphen's ratio inside the dragged 40 x 20 mm.
    EXPECT_EQ(Design().Figures(0)->Kind(), fkCharSymbol);
    EXPECT_NEAR(Design().Figures(0)->Width(), 40, 0.01);
    EXPECT_LT(Design().Figures(0)->Height(), 20);
}

// The table tool opens the dialog on a new 3 x 3 table; OK places it at the dragged corner
// at its own size (60 x 15 mm), without an outline, and cancelling creates nothing.
TEST_F(EditorWindowTest, TableToolOpensTheTableDialogFirst)
{
    bool accept = false;
    int asked = 0;
    SetRTFTableDialogHandler([&](TRTFTabelleData& table) {
        ++asked;
        EXPECT_EQ(table.TotalWidth(), 60);
        return accept;
    });
    Child->SetTool(tcRTFTable);
    Drag(Px(10.2, 10.3), Px(50, 40));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Design().FigureCount(), 0);
    accept = true;
    Child->SetTool(tcRTFTable);
    Drag(Px(10.2, 10.3), Px(50, 40));
    SetRTFTableDialogHandler(nullptr);
    ASSERT_EQ(Design().FigureCount(), 1);
    auto* table = dynamic_cast<TRTFTabelle*>(Design().Figures(0));
    ASSERT_NE(table, nullptr);
    EXPECT_NEAR(table->GetLeft(), 10, 1e-4);
    EXPECT_NEAR(table->GetTop(), 10, 1e-4);
    EXPECT_NEAR(table->Width(), 60, 1e-4);
    EXPECT_NEAR(table->Height(), 15, 1e-4);
    EXPECT_EQ(table->PenStyle(), 5);
    EXPECT_EQ(Child->Tool(), tcSelect);
}

TEST_F(EditorWindowTest, WordartToolOpensTheTextEffectDialogFirst)
{
    bool accept = false;
    SetWordartDialogHandler([&](TPixelWordart& w) {
        w.SetLines({QStringLiteral("Hallo")});
        return accept;
    });
    Child->SetTool(tcWordart);
    Drag(Px(10, 10), Px(50, 25));
    EXPECT_EQ(Design().FigureCount(), 0);
    accept = true;
    Child->SetTool(tcWordart);
    Drag(Px(10, 10), Px(50, 25));
    SetWordartDialogHandler(nullptr);
    ASSERT_EQ(Design().FigureCount(), 1);
    auto* f = dynamic_cast<TWordart*>(Design().Figures(0));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Wordart().Lines(), QStringList{"Hallo"});
    EXPECT_NEAR(f->GetLeft(), 10, 1e-4);
    EXPECT_NEAR(f->GetRight(), 50, 1e-4);
    EXPECT_NEAR(f->GetBottom(), 25, 1e-4);
    EXPECT_EQ(Child->Tool(), tcSelect);
}

// The handles on a selected table's top and left edges drag column and row boundaries: the
// column grows by the snapped distance, the others keep their widths, the figure grows and
// its top-left corner stays; one undo step takes it back. A drag to the left stops at 0.
TEST_F(EditorWindowTest, TableBoundariesAreDraggedByTheirHandles)
{
    auto made = MakeFigure<TRTFTabelle>(&Child->Document());
    made->SetCenterX(40);
    made->SetCenterY(17.5);
    TRTFTabelle* table = made.get();
    Design().AddFigure(std::move(made), false);
    SelectWithHandles(table);
    QCoreApplication::processEvents();
    const int steps = Design().UndoList().Count();

    Move(Px(30, 10), {}, Qt::NoButton);
    Press(Px(30, 10));
    Move(Px(33, 10.5));
    Move(Px(35.2, 11));
    Release(Px(35.2, 11));
    const TRTFTabelleData& t = table->TableData();
    EXPECT_NEAR(t.ColWidth(0), 25, 1e-4);
    EXPECT_NEAR(t.ColWidth(1), 20, 1e-4);
    EXPECT_NEAR(t.ColWidth(2), 20, 1e-4);
    EXPECT_NEAR(table->Width(), 65, 1e-4);
    EXPECT_NEAR(table->GetLeft(), 10, 1e-4);
    EXPECT_NEAR(table->GetTop(), 10, 1e-4);
    EXPECT_EQ(Design().UndoList().Count(), steps + 1);

    // The second row's bottom boundary, dragged far up, stops at a height of 0.
    Drag(Px(10, 20), Px(10, 2));
    EXPECT_NEAR(t.RowHeight(1), 0, 1e-4);
    EXPECT_NEAR(table->Height(), 10, 1e-4);

    Design().Undo();
    Design().Undo();
    auto* restored = dynamic_cast<TRTFTabelle*>(Design().Figures(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_NEAR(restored->TableData().ColWidth(0), 20, 1e-4);
    EXPECT_NEAR(restored->Width(), 60, 1e-4);
}
