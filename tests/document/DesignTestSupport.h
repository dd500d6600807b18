/*
 * Gives the design tests a document of real figures and ways to read back a design's figure list,
 * its selection and the bytes its figures write.
 */
#pragma once
// A headless document with a design of real figures, and the bytes its figures write.

#include <QByteArray>
#include <vector>

#include "barcodes/Barcode.h"
#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/Ellipse.h"
#include "figures/FigureGroup.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "support/FakeUiServices.h"

// Writes every figure through a filer onto an in-memory stream. Tests compare these bytes before
// and after a command to prove that Undo restores it exactly.
inline QByteArray WrittenFigures(TEinzelEtikett& design)
{
    TMemoryStream stream;
    TEtikettFiler filer;
    filer.FStream = &stream;
    design.WriteFigures(filer);
    return stream.Data();
}

// Returns the figures in list order, index 0 first.
inline std::vector<TFigure*> FiguresOf(const TEinzelEtikett& design)
{
    std::vector<TFigure*> result;
    for (int i = 0; i < design.FigureCount(); ++i)
        result.push_back(design.Figures(i));
    return result;
}

// Returns the figures in selection order, which follows the order of the select calls.
inline std::vector<TFigure*> SelectionOf(const TEinzelEtikett& design)
{
    std::vector<TFigure*> result;
    for (int i = 0; i < design.SelectedCount(); ++i)
        result.push_back(design.Selected(i));
    return result;
}

// Builds a figure with the given size, centre and angle and adds it with false, so it is
// unselected and the document stays unmodified. The design then owns the figure, and the returned
// pointer stays valid only as long as the design keeps it.
template <class T>
T* AddShape(TEinzelEtikett& design, double x, double y, double w, double h, double angle = 0)
{
    auto figure = MakeFigure<T>(&design.Document());
    figure->SetWidth(w);
    figure->SetHeight(h);
    figure->SetCenterX(x);
    figure->SetCenterY(y);
    figure->SetAngle(angle);
    T* raw = figure.get();
    design.AddFigure(std::move(figure), false);
    return raw;
}

// Clears the selection first, so afterwards exactly the given indices are selected, in the given
// order. An empty list leaves nothing selected.
inline void SelectOnly(TEinzelEtikett& design, std::initializer_list<int> indices)
{
    design.DeselectAll();
    for (int i : indices)
        design.SelectFigure(i);
}

class DesignFixture : public ::testing::Test {
protected:
    // Resets the beep counter, so a test sees only its own beeps.
    void SetUp() override { TFakeUiServices::Instance().Clear(); }

    // A, B, C, D: rectangles side by side, bottom to top; the history starts empty.
    std::vector<TFigure*> AddFour()
    {
        // The centres lie at 20, 50, 80 and 110, with y = 40. At 20 wide, each rectangle leaves a
        // gap of 10 to the next. The history is then cleared, so a test counts only its own steps.
        std::vector<TFigure*> figures;
        for (int i = 0; i < 4; ++i)
            figures.push_back(AddShape<TRechteck>(Design(), 20.0 + 30 * i, 40, 20, 10));
        Design().UndoList().Clear();
        return figures;
    }
    TEinzelEtikett& Design() { return Doc.CurrentDesign(); }

    // Design() always works on this document's current design.
    TLabelDocument Doc;
};
