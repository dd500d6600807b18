#include "printing/dialogs/UiPrintDialogs.h"

#include "document/TLabelDocument.h"
#include "printing/DocumentPrintSource.h"
#include "printing/dialogs/TCILDruckDlg.h"
#include "printing/dialogs/TDlgDruckAbbrechen.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "printing/dialogs/TKtDruckDlg.h"

TUiPrintDialogs::TUiPrintDialogs(QWidget* parent) : FParent(parent) {}

TUiPrintDialogs::~TUiPrintDialogs() = default;

bool TUiPrintDialogs::ExecuteSheet(const TSheetDialogInput& input, TPrintJobOptions& options)
{
    if (!FSelectDialog)
        FSelectDialog = std::make_unique<TDlgDruckauswahl>(FParent);
    if (input.Sheet)
        FSelectDialog->SetSheet(*input.Sheet);
    FSelectDialog->SetDesigns(input.DesignNames);
    if (FSelectDialog->exec() != QDialog::Accepted)
        return false;
    options = FSelectDialog->Options();
    return true;
}

bool TUiPrintDialogs::ExecuteSingle(const TSingleDialogInput& input, TPrintJobOptions& options)
{
    TKtDruckDlg dialog(FParent);
    dialog.SetSelectionEnabled(input.SelectionEnabled);
    if (input.PagesShown)
        dialog.ShowPages(input.DesignCount);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options.Copies = dialog.Copies();
    options.Range = dialog.Range();
    options.From = dialog.From();
    options.To = dialog.To();
    return true;
}

bool TUiPrintDialogs::ExecuteDisc(const TDiscDialogInput& input, TPrintJobOptions& options)
{
    TCILDruckDlg dialog(FParent);
    dialog.SetSelectionEnabled(input.SelectionEnabled);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options.Copies = dialog.Copies();
    options.Range = dialog.Range();
    options.AsBitmap = dialog.AsBitmap();
    return true;
}

TEtikettPrinter::TResult PrintDocument(TLabelDocument& document, QWidget* window)
{
    TDocumentPrintSource source(document);
    TUiPrintDialogs dialogs(window);
    TDlgDruckAbbrechen progress(window);
    TCurrentPrinterOutput output;
    TEtikettPrinter printer(source.Source(), output, dialogs, &progress);
    return printer.Print();
}
