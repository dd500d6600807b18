#pragma once
// The print command of a document window: the engine with the real print dialogs and the
// cancel window, on the current printer.

#include <memory>

#include "printing/PrintJob.h"
#include "printing/TEtikettPrinter.h"

class QWidget;
class TDlgDruckauswahl;
class TLabelDocument;

// The three print dialogs; the sheet dialog lives as long as this object (one print command).
class TUiPrintDialogs : public TPrintDialogs {
public:
    explicit TUiPrintDialogs(QWidget* parent);
    ~TUiPrintDialogs() override;
    bool ExecuteSheet(const TSheetDialogInput& input, TPrintJobOptions& options) override;
    bool ExecuteSingle(const TSingleDialogInput& input, TPrintJobOptions& options) override;
    bool ExecuteDisc(const TDiscDialogInput& input, TPrintJobOptions& options) override;

private:
    QWidget* FParent;
    std::unique_ptr<TDlgDruckauswahl> FSelectDialog;
};

// Prints the document; the document window repaints afterwards, since counters and
// placeholders may have changed.
TEtikettPrinter::TResult PrintDocument(TLabelDocument& document, QWidget* window);
