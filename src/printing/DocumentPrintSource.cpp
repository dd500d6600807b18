#include "printing/DocumentPrintSource.h"

#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/Figures.h"

bool TDesignPrintAdapter::HasSelection() const
{
    return FDesign.SelectedCount() > 0;
}

int TDesignPrintAdapter::PrintCount(bool selectionOnly) const
{
    if (!selectionOnly)
        return FDesign.FigureCount();
    int count = 0;
    for (int i = 0; i < FDesign.FigureCount(); ++i)
        if (FDesign.Figures(i)->Selected())
            ++count;
    return count;
}

void TDesignPrintAdapter::PrintFigure(int index, bool selectionOnly, TRegionScaleCanvas& canvas)
{
    if (!selectionOnly) {
        ::PrintFigure(*FDesign.Figures(index), canvas);
        return;
    }
    // The selected figures in list order, not in the order they were selected.
    for (int i = 0; i < FDesign.FigureCount(); ++i) {
        TFigure* figure = FDesign.Figures(i);
        if (figure->Selected() && index-- == 0) {
            ::PrintFigure(*figure, canvas);
            return;
        }
    }
}

TSuchTabelle& TDesignPrintAdapter::Placeholders()
{
    return FDesign.SearchTable();
}

void TDesignPrintAdapter::StartPrintJob(bool preview)
{
    FDesign.StartPrintJob(preview);
}

void TDesignPrintAdapter::EndPrintJob(bool preview)
{
    FDesign.EndPrintJob(preview);
}

void TDesignPrintAdapter::BeforeLabel(bool preview)
{
    FDesign.BeforeLabel(preview);
}

void TDesignPrintAdapter::AfterLabel(bool preview)
{
    FDesign.AfterLabel(preview);
}

void TDesignPrintAdapter::BindData(const TDataRecord* record)
{
    FDesign.BindData(record);
}

TDocumentPrintSource::TDocumentPrintSource(TLabelDocument& document)
{
    FSource.Sheet = &document.Sheet();
    FSource.CurrentIndex = document.CurrentIndex();
    FSource.ClipToRegions = document.ClipOptionVisible() && document.ClipToLabels();
    for (int i = 0; i < document.DesignCount(); ++i) {
        FAdapters.push_back(std::make_unique<TDesignPrintAdapter>(document.Design(i)));
        FSource.Designs.push_back({document.DesignName(i), FAdapters.back().get()});
    }
}
