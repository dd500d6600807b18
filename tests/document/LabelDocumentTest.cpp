#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

#include "../figures/FigureTestSupport.h"
#include "DesignTestSupport.h"
#include "document/DocumentHost.h"

namespace {

class TFakeHost : public TDocumentHost {
public:
    TFigureWindow* Window() override { return &Surface; }
    void SetStatusText(const QString& text) override { Status << text; }
    void RefreshToolbar() override { ++Refreshes; }
    void DocumentModified() override { ++ModifiedCalls; }
    void SetSurfaceCursor(int cursor) override { Cursors.push_back(cursor); }
    void SelectArrowTool() override { ++ArrowTools; }
    void DesignsChanged() override { ++DesignChanges; }
    double SnapStep() const override { return 2.5; }

    TFakeFigureDocument Surface;
    QStringList Status;
    int Refreshes = 0, ModifiedCalls = 0, ArrowTools = 0, DesignChanges = 0;
    std::vector<int> Cursors;
};

QStringList Names(const TLabelDocument& doc)
{
    QStringList names;
    for (int i = 0; i < doc.DesignCount(); ++i)
        names << doc.DesignName(i);
    return names;
}

TEST(LabelDocumentTest, NewDesignsTakeTheSmallestFreeNumber)
{
    TLabelDocument doc;
    EXPECT_EQ(Names(doc), QStringList{QStringLiteral("Design 1")});
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.AddDesign(), 1);
    EXPECT_EQ(doc.AddDesign(), 2);
    EXPECT_EQ(doc.CurrentIndex(), 2);
    doc.SetDesignName(0, QStringLiteral("Vorderseite"));
    doc.RemoveDesign(2);
    doc.AddDesign();
    doc.AddDesign();
    EXPECT_EQ(Names(doc), (QStringList{QStringLiteral("Vorderseite"), QStringLiteral("Design 2"),
                                       QStringLiteral("Design 1"), QStringLiteral("Design 3")}));
    EXPECT_EQ(doc.AppendDesign(QStringLiteral("Rückseite")), 4);
    EXPECT_EQ(doc.CurrentIndex(), 3);
    EXPECT_THROW(doc.Design(5), std::out_of_range);
}

TEST(LabelDocumentTest, RemovingAndMovingKeepTheCurrentDesign)
{
    TLabelDocument doc;
    doc.AddDesign();
    doc.AddDesign();
    TEinzelEtikett* second = &doc.Design(1);
    doc.SetCurrentIndex(1);
    doc.MoveDesign(1, 2);
    EXPECT_EQ(&doc.CurrentDesign(), second);
    EXPECT_EQ(doc.CurrentIndex(), 2);
    doc.MoveDesign(0, 2);
    EXPECT_EQ(doc.CurrentIndex(), 1);

    EXPECT_TRUE(doc.RemoveDesign(0));
    EXPECT_EQ(&doc.CurrentDesign(), second);
    EXPECT_TRUE(doc.RemoveDesign(0)); // the current one: the one now at its place
    EXPECT_EQ(doc.CurrentIndex(), 0);
    EXPECT_FALSE(doc.RemoveDesign(0)); // the last stays
    EXPECT_EQ(doc.DesignCount(), 1);
}

TEST(LabelDocumentTest, HostReceivesWhatTheDesignsAsk)
{
    TFakeHost host; // outlives the document's figures
    TLabelDocument doc;
    EXPECT_EQ(doc.Window(), nullptr);
    EXPECT_EQ(doc.SnapStep(), 0.0);
    doc.SetStatusText(QStringLiteral("ohne Fenster")); // nothing to do, nothing breaks

    doc.SetHost(&host);
    EXPECT_EQ(doc.Window(), &host.Surface);
    EXPECT_EQ(doc.SnapStep(), 2.5);
    doc.SetStatusText(QStringLiteral("Drucke"));
    EXPECT_EQ(host.Status, QStringList{QStringLiteral("Drucke")});

    TEinzelEtikett& design = doc.CurrentDesign();
    AddShape<TRechteck>(design, 10, 10, 8, 8);
    design.SelectAll();
    EXPECT_EQ(host.ArrowTools, 1);
    EXPECT_GT(host.Refreshes, 0);
    design.CursorAt(-500, -500);
    EXPECT_EQ(host.Cursors.back(), 0);
    doc.AddDesign();
    EXPECT_EQ(host.DesignChanges, 1);
    doc.SetHost(nullptr);
}

TEST(LabelDocumentTest, WithAWindowEdgesAndRectanglesAreScreenPixels)
{
    TFakeHost host; // 4 pixels per mm
    TLabelDocument doc;
    doc.SetHost(&host);
    TEinzelEtikett& design = doc.CurrentDesign();
    auto* a = AddShape<TRechteck>(design, 45, 20, 10.1, 4);
    auto* b = AddShape<TRechteck>(design, 80, 20, 10, 4);

    // Dragging a frame around the first one only; again it toggles back.
    design.SelectInRect(TRect{300, 120, 100, 40});
    EXPECT_EQ(SelectionOf(design), std::vector<TFigure*>{a});
    design.SelectInRect(TRect{100, 40, 400, 120});
    EXPECT_EQ(SelectionOf(design), std::vector<TFigure*>{b});

    // Aligned by the pixels seen on screen (whole quarter millimetres here), not by the
    // 10.1 mm of the figure.
    SelectOnly(design, {0});
    const TRect seen = a->GetPixelBounds();
    design.Align(alLeft | alRefDesign);
    EXPECT_NEAR(a->CenterX(), (seen.Right - seen.Left) / 4.0 / 2, 1e-4);
    EXPECT_GT(std::fabs(a->CenterX() - 5.05), 0.01);
    doc.SetHost(nullptr);
}

TEST(LabelDocumentTest, ModifiedIsMarkedAgainAfterSaving)
{
    TFakeHost host;
    TLabelDocument doc;
    doc.SetHost(&host);
    TEinzelEtikett& design = doc.CurrentDesign();
    AddShape<TRechteck>(design, 10, 10, 8, 8);
    design.SelectFigure(0);
    design.MoveSelectionBy(1, 0);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(host.ModifiedCalls, 1);

    doc.SetModified(false); // saved: the window drops its mark
    EXPECT_EQ(host.ModifiedCalls, 2);
    design.MoveSelectionBy(1, 0);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(host.ModifiedCalls, 3);

    // Undoing leaves the flag as it is.
    doc.SetModified(false);
    design.Undo();
    EXPECT_FALSE(doc.Modified());
    doc.SetHost(nullptr);
}

TEST(LabelDocumentTest, OwnerRecordsUndoForTheCurrentDesign)
{
    TLabelDocument doc;
    doc.AddDesign();
    TEinzelEtikett& design = doc.CurrentDesign();
    AddShape<TRechteck>(design, 10, 10, 8, 8);
    design.UndoList().Clear();
    design.SelectFigure(0);
    doc.RecordUndo(QStringLiteral("Größe"));
    EXPECT_EQ(design.LastUndoCaption(), QStringLiteral("Größe"));
    EXPECT_FALSE(doc.Design(0).UndoList().CanUndo());
}

} // namespace
