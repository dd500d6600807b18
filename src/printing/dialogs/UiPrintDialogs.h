#pragma once
// The print command of a document window: the engine with the real print dialogs and the
// cancel window, on the current printer. A job for the PDF printer asks for its file after
// the print dialog and tells where the file went afterwards.

#include <QString>
#include <memory>

#include "printing/PrintJob.h"
#include "printing/TEtikettPrinter.h"

class QWidget;
class TDlgDruckauswahl;
class TLabelDocument;

// The three print dialogs; the sheet dialog lives as long as this object (one print command).
// documentPath names the file the PDF printer offers (its name with ".pdf").
class TUiPrintDialogs : public TPrintDialogs {
public:
    explicit TUiPrintDialogs(QWidget* parent, QString documentPath = {});
    ~TUiPrintDialogs() override;
    bool ExecuteSheet(const TSheetDialogInput& input, TPrintJobOptions& options) override;
    bool ExecuteSingle(const TSingleDialogInput& input, TPrintJobOptions& options) override;
    bool ExecuteDisc(const TDiscDialogInput& input, TPrintJobOptions& options) override;

private:
    // After the print dialog's OK, for the PDF printer: where the file goes, in the folder
    // used last for PDF files (the documents folder at first), named like the document; an
    // existing file is replaced only after the file dialog's question. False, with nothing
    // changed, when the user cancelled.
    bool ChooseOutput();

    QWidget* FParent;
    QString FDocumentPath;
    std::unique_ptr<TDlgDruckauswahl> FSelectDialog;
};

// Prints the document; the document window repaints afterwards, since counters and
// placeholders may have changed.
TEtikettPrinter::TResult PrintDocument(TLabelDocument& document, QWidget* window);
