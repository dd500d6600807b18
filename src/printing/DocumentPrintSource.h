#pragma once
// A label document as the print engine sees it: its sheet and its designs in tab order.

#include <memory>
#include <vector>

#include "printing/PrintJob.h"

class TEinzelEtikett;
class TLabelDocument;

// Prints one design figure by figure, so that a cancel takes effect after the figure in progress.
class TDesignPrintAdapter : public TPrintableDesign {
public:
    explicit TDesignPrintAdapter(TEinzelEtikett& design) : FDesign(design) {}
    TEinzelEtikett* Design() const override { return &FDesign; }
    bool HasSelection() const override;
    int PrintCount(bool selectionOnly) const override;
    void PrintFigure(int index, bool selectionOnly, TRegionScaleCanvas& canvas) override;
    TSuchTabelle& Placeholders() override;
    void StartPrintJob(bool preview) override;
    void EndPrintJob(bool preview) override;
    void BeforeLabel(bool preview) override;
    void AfterLabel(bool preview) override;
    void BindData(const TDataRecord* record) override;

private:
    TEinzelEtikett& FDesign;
};

class TDocumentPrintSource {
public:
    explicit TDocumentPrintSource(TLabelDocument& document);
    const TPrintSource& Source() const { return FSource; }

private:
    std::vector<std::unique_ptr<TDesignPrintAdapter>> FAdapters;
    TPrintSource FSource;
};
