#pragma once
// A small document with one figure of every kind that can be read from files, shared by
// the file, clipboard, preview and command-line tests.

#include "barcodes/Barcode.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/Ellipse.h"
#include "figures/FigureGroup.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"

template <class T>
T* AddSampleFigure(TLabelDocument& doc, TEinzelEtikett& design, double cx, double cy, double w, double h)
{
    auto figure = MakeFigure<T>(&doc);
    figure->SetCenterX(cx);
    figure->SetCenterY(cy);
    figure->SetWidth(w);
    figure->SetHeight(h);
    T* raw = figure.get();
    design.AddFigure(std::move(figure), false);
    return raw;
}

// Sheet 80 x 50 mm; design "Vorderseite": line, black rectangle at (20, 15) 10 x 6 mm,
// ellipse with a gradient, group of two rectangles, barcode; design "Rückseite": one
// rectangle.
inline void BuildSampleDocument(TLabelDocument& doc)
{
    doc.Sheet().SetName("Musteretikett");
    doc.Sheet().SetLabelWidth(80);
    doc.Sheet().SetLabelHeight(50);
    doc.Sheet().SetColumns(2);
    doc.Sheet().SetRows(5);
    doc.Sheet().SetMarginLeft(20);
    doc.Sheet().SetMarginTop(20);
    doc.SetDesignName(0, "Vorderseite");
    TEinzelEtikett& front = doc.Design(0);

    auto* line = AddSampleFigure<TLinie>(doc, front, 40, 40, 60, 0);
    line->SetPenWidth(0.5f);
    line->SetPenColor(RGB(200, 0, 0));

    auto* rect = AddSampleFigure<TRechteck>(doc, front, 20, 15, 10, 6);
    rect->SetFillColor(RGB(0, 0, 0));
    rect->SetPenColor(RGB(0, 0, 0));

    auto* ellipse = AddSampleFigure<TEllipse>(doc, front, 55, 15, 20, 10);
    ellipse->SetAngle(30);
    ellipse->Fill().SetKind(fkGradient);
    ellipse->Fill().Palette().AddStop(40, RGB(255, 128, 0));

    auto group = MakeFigure<TFigureGroup>(&doc);
    group->SetCenterX(40);
    group->SetCenterY(30);
    group->SetWidth(20);
    group->SetHeight(10);
    for (double cx : {35.0, 45.0}) {
        auto member = MakeFigure<TRechteck>(&doc);
        member->SetCenterX(cx);
        member->SetCenterY(30);
        member->SetWidth(8);
        member->SetHeight(8);
        group->AddMember(std::move(member));
    }
    front.AddFigure(std::move(group), false);

    auto* barcode = AddSampleFigure<TBarcode>(doc, front, 60, 40, 30, 10);
    barcode->Barcode().SetKind(bkEAN13);
    barcode->Barcode().SetText("400638133393");

    const int back = doc.AppendDesign(QString::fromUtf8("Rückseite"));
    AddSampleFigure<TRechteck>(doc, doc.Design(back), 5, 5, 4, 4);
    front.DeselectAll();
}
