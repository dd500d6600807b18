#include "printing/dialogs/UiPrintDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "document/TLabelDocument.h"
#include "document/dialogs/LabelFileDialogs.h"
#include "locale/Localizer.h"
#include "platform/PrinterDevice.h"
#include "platform/UiServices.h"
#include "printing/DocumentPrintSource.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/TCILDruckDlg.h"
#include "printing/dialogs/TDlgDruckAbbrechen.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "printing/dialogs/TKtDruckDlg.h"
#include "settings/KtRegIniFile.h"
#include "settings/UserFolders.h"

namespace {
const QString kPdfSection = QStringLiteral("Drucker");
const QString kPdfFolderKey = QStringLiteral("PdfDir");
const QString kPdfExtension = QStringLiteral("pdf");

bool ChoosePdfOutputFile(QWidget* parent, const QString& documentPath)
{
    QFileDialog dialog(parent, Localizer().GetText(QStringLiteral("IDS_PDFSAVE")));
    dialog.setObjectName(QStringLiteral("TSavePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(kPdfExtension);
    const QStringList filters = ExtensionNameFilters(kPdfExtension);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    const QString folder = Settings().ReadString(kPdfSection, kPdfFolderKey, DocumentsFolder());
    dialog.setDirectory(QFileInfo(folder).isDir() ? folder : DocumentsFolder());
    QString name = QFileInfo(documentPath).completeBaseName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("VornixLabel");
    dialog.selectFile(name + QLatin1Char('.') + kPdfExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString file = dialog.selectedFiles().constFirst();
    CurrentPrinter().SetOutputFileName(file);
    Settings().WriteString(kPdfSection, kPdfFolderKey, QFileInfo(file).absolutePath());
    return true;
}
} // namespace

TUiPrintDialogs::TUiPrintDialogs(QWidget* parent, QString documentPath)
    : FParent(parent), FDocumentPath(std::move(documentPath))
{
}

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
    return ChooseOutput();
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
    return ChooseOutput();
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
    return ChooseOutput();
}

bool TUiPrintDialogs::ChooseOutput()
{
    // The print dialogs may have chosen another printer: ask only now.
    if (!PrinterSupport().IsPdfPrinter())
        return true;
    return ChoosePdfOutputFile(FParent, FDocumentPath);
}

TEtikettPrinter::TResult PrintDocument(TLabelDocument& document, QWidget* window)
{
    TDocumentPrintSource source(document);
    TUiPrintDialogs dialogs(window, document.FileName());
    TDlgDruckAbbrechen progress(window);
    TCurrentPrinterOutput output;
    TEtikettPrinter printer(source.Source(), output, dialogs, &progress);
    const TEtikettPrinter::TResult result = printer.Print();
    if (result == TEtikettPrinter::TResult::Printed && PrinterSupport().IsPdfPrinter())
        UiServices().ShowMessage(Localizer().FormatText(QStringLiteral("IDS_PDFSAVED"),
                                                        {QDir::toNativeSeparators(CurrentPrinter().OutputFileName())}));
    return result;
}
