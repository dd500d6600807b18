/*
 * Implements the printer operations on the current printer device. Each method fetches
 * CurrentPrinter() afresh, so after SelectPrinter or EnsureValidPrinter every later call works on
 * the new device. Whether the device writes PDF is read from its QPrinter output format on each
 * call, because a dialog may switch it, and PDF output takes its own branch for the name, port,
 * info and defaults. Paper changes go through a TQPrinterDriver built on the device's QPrinter,
 * and the papers it offers are kept in FPapers. Borders are measured in portrait when a printer
 * name has no entry yet, stored in an ini file and read back on later calls.
 */
#include "printing/TPrinterSupport.h"

#include <QDir>
#include <QPrinterInfo>
#include <QtGlobal>

#include "locale/Localizer.h"
#include "platform/PrinterDevice.h"
#include "settings/KtRegIniFile.h"
#include "settings/UserFolders.h"

namespace {

// CUPS takes up to this many copies of a job unless its administrator lowered the limit.
constexpr int kCupsMaxCopies = 9999;
constexpr double kMMPerInch = 25.4;

// The print dialog may turn a printer into PDF output and back; the output format tells.
bool IsPdfOutput(TPrinterDevice& device)
{
    return device.Printer().outputFormat() == QPrinter::PdfFormat;
}

// Converts printer pixels to millimetres; a resolution of 0 or less gives 0 instead of dividing by
// zero. Example: 600 pixels at 300 dpi are 2 inches, which is 50.8 mm.
float ToMM(int pixels, int pixelsPerInch)
{
    return pixelsPerInch > 0 ? float(pixels / double(pixelsPerInch) * kMMPerInch) : 0.0f;
}

// Makes the named printer current only when a device could be created for it; otherwise the
// current printer stays as it was and the result is false.
bool SelectInstalled(const QString& name)
{
    auto device = TPrinterDevice::ForPrinter(name);
    if (!device)
        return false;
    SetCurrentPrinter(std::move(device));
    return true;
}

// The default printer named the other way CUPS knows of: the environment's choice.
QString EnvironmentPrinter()
{
    for (const char* var : {"PRINTER", "LPDEST"}) {
        // PRINTER is tried before LPDEST, and a variable that is unset or blank falls through to
        // the next one. Only the part before the first comma is used, trimmed. Example: "
        // lab1,lab2" gives "lab1".
        const QString value = qEnvironmentVariable(var).section(QLatin1Char(','), 0, 0).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

QString TPrinterSupport::PdfPrinterName()
{
    return QStringLiteral("In Datei (PDF)");
}

QString TPrinterSupport::DefaultPdfFileName()
{
    return DocumentsFolder() + QStringLiteral("VornixLabel.pdf");
}

bool TPrinterSupport::SetPaperSize(double width, double height)
{
    TPrinterDevice& device = CurrentPrinter();
    // The driver is told whether the device writes PDF, and its offered papers are stored before
    // the size is applied, so Papers() shows the list from this call. The result is true whatever
    // happens.
    TQPrinterDriver driver(device.Printer(), IsPdfOutput(device));
    FPapers = driver.Papers();
    ::SetPaperSize(driver, width, height);
    return true;
}

int TPrinterSupport::MaxCopies() const
{
    // A printer whose QPrinter reports native multiple-copy support gets the CUPS limit. Any other
    // printer gets 1, and the caller must then print each copy itself.
    return CurrentPrinter().Printer().supportsMultipleCopies() ? kCupsMaxCopies : 1;
}

bool TPrinterSupport::IsColorPrinter() const
{
    const QPrinter& printer = CurrentPrinter().Printer();
    // An invalid printer counts as colour; only a valid printer set to grey scale gives false.
    return !(printer.isValid() && printer.colorMode() == QPrinter::GrayScale);
}

bool TPrinterSupport::HasDeviceSettings() const
{
    return CurrentPrinter().Printer().isValid();
}

TDeviceSettings TPrinterSupport::SaveDeviceSettings() const
{
    const QPrinter& printer = CurrentPrinter().Printer();
    TDeviceSettings settings;
    settings.Valid = printer.isValid();
    settings.Layout = printer.pageLayout();
    settings.Copies = printer.copyCount();
    settings.ColorMode = printer.colorMode();
    settings.Duplex = printer.duplex();
    return settings;
}

void TPrinterSupport::RestoreDeviceSettings(const TDeviceSettings& settings)
{
    // Settings taken from an invalid printer are skipped, so restoring them leaves the current
    // printer untouched.
    if (!settings.Valid)
        return;
    QPrinter& printer = CurrentPrinter().Printer();
    printer.setPageLayout(settings.Layout);
    printer.setCopyCount(settings.Copies);
    printer.setColorMode(settings.ColorMode);
    printer.setDuplex(settings.Duplex);
}

TPrinterInfo TPrinterSupport::GetPrinterInfo() const
{
    TPrinterDevice& device = CurrentPrinter();
    TPrinterInfo info;
    info.PrinterName = PrinterName();
    bool isDefault = false;
    int state = 0;
    // PDF output counts as the default only when the system names no default printer, and its
    // state stays 0.
    if (IsPdfOutput(device)) {
        // The file is where the PDF printer "prints to".
        info.PortName = device.OutputFileName();
        info.DriverName = QStringLiteral("PDF");
        isDefault = QPrinterInfo::defaultPrinterName().isEmpty();
    } else {
        const QPrinterInfo cups = QPrinterInfo::printerInfo(device.Printer().printerName());
        info.DriverName = cups.makeAndModel();
        info.Comment = cups.description();
        info.Location = cups.location();
        isDefault = cups.isDefault();
        // A printer the system does not know (null info) gets state 0, so it receives the same
        // status text as state 0.
        state = cups.isNull() ? 0 : int(cups.state());
    }
    const TLocalizer& texts = Localizer();
    QString status;
    if (isDefault)
        status += QStringLiteral("; ") + texts.GetText(QStringLiteral("IDS_PRINTSUPP2"));
    if (state != 0)
        status += QStringLiteral("; ") + texts.FormatText(QStringLiteral("IDS_PRINTSUPP4"), {state});
    else
        status += QStringLiteral("; ") + texts.GetText(QStringLiteral("IDS_PRINTSUPP3"));
    // Each part is prefixed with "; " and the first two characters are cut off here, so the parts
    // join without a leading separator. Example: a default printer in state 0 gives the PRINTSUPP2
    // text, "; " and then the PRINTSUPP3 text.
    info.Status = status.mid(2);
    return info;
}

QString TPrinterSupport::BordersFileName()
{
    return UserDataFile(QStringLiteral("PrinterBorders.ini"));
}

TPrinterBorders TPrinterSupport::GetBorders()
{
    TPrinterDevice& device = CurrentPrinter();
    TKtRegIniFile file(BordersFileName());
    const QString section = PrinterName();
    TPrinterBorders b;
    b.Width = file.ReadInteger(section, QStringLiteral("Width"), -1);
    // A Width of -1 means this printer name has no entry yet, so all six values are measured and
    // written. Otherwise they are read back, and any missing key reads as 0.
    if (b.Width == -1) {
        // Measured upright; the printer keeps the orientation it had.
        QPrinter& printer = device.Printer();
        const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
        printer.setPageOrientation(QPageLayout::Portrait);
        const TSize paper = device.PaperSizePixels();
        const TSize printable = device.PrintableSizePixels();
        const TPoint offset = device.PhysicalOffset();
        printer.setPageOrientation(orientation);
        b.Width = paper.cx;
        b.Height = paper.cy;
        b.Left = offset.X;
        b.Top = offset.Y;
        // The right and bottom borders are what is left of the paper after the left or top offset
        // and the printable area. Example: paper 2480 wide, left 50 and printable 2380 give a
        // right border of 50.
        b.Right = b.Width - b.Left - printable.cx;
        b.Bottom = b.Height - b.Top - printable.cy;
        file.WriteInteger(section, QStringLiteral("Width"), b.Width);
        file.WriteInteger(section, QStringLiteral("Height"), b.Height);
        file.WriteInteger(section, QStringLiteral("Left"), b.Left);
        file.WriteInteger(section, QStringLiteral("Top"), b.Top);
        file.WriteInteger(section, QStringLiteral("Right"), b.Right);
        file.WriteInteger(section, QStringLiteral("Bottom"), b.Bottom);
    } else {
        b.Height = file.ReadInteger(section, QStringLiteral("Height"), 0);
        b.Left = file.ReadInteger(section, QStringLiteral("Left"), 0);
        b.Top = file.ReadInteger(section, QStringLiteral("Top"), 0);
        b.Right = file.ReadInteger(section, QStringLiteral("Right"), 0);
        b.Bottom = file.ReadInteger(section, QStringLiteral("Bottom"), 0);
    }
    // The millimetre values are computed on every call from the device's current resolutions. The
    // horizontal one is used for left, right and width, and the vertical one for top, bottom and
    // height.
    const int h = device.ResolutionX();
    const int v = device.ResolutionY();
    b.LeftMM = ToMM(b.Left, h);
    b.RightMM = ToMM(b.Right, h);
    b.WidthMM = ToMM(b.Width, h);
    b.TopMM = ToMM(b.Top, v);
    b.BottomMM = ToMM(b.Bottom, v);
    b.HeightMM = ToMM(b.Height, v);
    return b;
}

bool TPrinterSupport::IsPdfPrinter() const
{
    return IsPdfOutput(CurrentPrinter());
}

QString TPrinterSupport::JobFailureText() const
{
    TPrinterDevice& device = CurrentPrinter();
    const QString reason =
        IsPdfOutput(device)
            ? Localizer().FormatText(QStringLiteral("IDS_CANNOTSAVEFILE"),
                                     {QDir::toNativeSeparators(device.OutputFileName())})
            : Localizer().FormatText(QStringLiteral("IDS_PRINTJOBREFUSED"), {device.Printer().printerName()});
    return Localizer().GetText(QStringLiteral("IDS_PRINTERERROR")) + QLatin1Char(' ') + reason;
}

QString TPrinterSupport::PrinterName() const
{
    TPrinterDevice& device = CurrentPrinter();
    return IsPdfOutput(device) ? PdfPrinterName() : device.Printer().printerName();
}

QString TPrinterSupport::PrinterPort() const
{
    return GetPrinterInfo().PortName;
}

QString TPrinterSupport::PrinterKey() const
{
    return PrinterKey(PrinterName());
}

QString TPrinterSupport::PrinterKey(const QString& deviceName)
{
    QString key = deviceName;
    // Every run of two consecutive backslashes is removed, while a single one stays. Example: two
    // backslashes, srv, a backslash and lab become srv\lab.
    return key.remove(QStringLiteral("\\\\"));
}

QString TPrinterSupport::OptionSection() const
{
    return QStringLiteral("Druckoption\\") + PrinterKey();
}

bool TPrinterSupport::NoRotate()
{
    // Any other value gives false, including a missing key, which reads as 0.
    return Settings().ReadInteger(QStringLiteral("Drucker"), QStringLiteral("NoRotate"), 0) == 1;
}

QStringList TPrinterSupport::InstalledPrinters() const
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << PdfPrinterName();
    return names;
}

bool TPrinterSupport::SelectPrinter(const QString& name)
{
    TPrinterDevice& current = CurrentPrinter();
    // The outgoing printer's settings are taken before the device is replaced, because
    // ReapplyPaper carries their paper and orientation over to the new device.
    const TDeviceSettings saved = SaveDeviceSettings();
    std::unique_ptr<TPrinterDevice> device;
    if (name == PdfPrinterName()) {
        // A PDF printer that already writes to a named file keeps that file; otherwise the default
        // PDF file name is used.
        const QString file = IsPdfOutput(current) && !current.OutputFileName().isEmpty() ? current.OutputFileName()
                                                                                       : DefaultPdfFileName();
        device = TPrinterDevice::ForPdf(file);
    } else {
        device = TPrinterDevice::ForPrinter(name);
    }
    // When no device can be created, nothing is replaced and the saved settings go unused.
    if (!device)
        return false;
    SetCurrentPrinter(std::move(device));
    ReapplyPaper(saved);
    return true;
}

void TPrinterSupport::ResetToDefaults()
{
    TPrinterDevice& device = CurrentPrinter();
    QPrinter& printer = device.Printer();
    // The copy count goes back to 1 on both PDF and system printers.
    printer.setCopyCount(1);
    if (IsPdfOutput(device)) {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                          QPageLayout::Millimeter));
        printer.setColorMode(QPrinter::Color);
        printer.setDuplex(QPrinter::DuplexNone);
        return;
    }
    const QPrinterInfo info(printer);
    // A driver with no valid default page size leaves the paper as it is. The margins are then set
    // to the layout's minimum, in the layout's own units.
    if (info.defaultPageSize().isValid())
        printer.setPageSize(info.defaultPageSize());
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
    printer.setColorMode(info.defaultColorMode());
    printer.setDuplex(info.defaultDuplexMode());
}

void TPrinterSupport::ReapplyPaper()
{
    ReapplyPaper(SaveDeviceSettings());
}

void TPrinterSupport::ReapplyPaper(const TDeviceSettings& saved)
{
    // The paper falls back to A4 portrait when the saved settings are invalid or hold no valid
    // page size.
    QPageSize paper(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (saved.Valid && saved.Layout.pageSize().isValid()) {
        paper = saved.Layout.pageSize();
        orientation = saved.Layout.orientation();
    }
    // The reset can change paper and orientation, so both are captured before it and set again
    // afterwards.
    ResetToDefaults();
    TPrinterDevice& device = CurrentPrinter();
    device.Printer().setPageOrientation(orientation);
    TQPrinterDriver driver(device.Printer(), IsPdfOutput(device));
    FPapers = driver.Papers();
    // An offered paper equivalent to the wanted size is tried first, and the first one the driver
    // accepts ends the search.
    for (const TPaperInfo& offered : FPapers)
        if (offered.Size.isEquivalentTo(paper) && driver.SelectPaper(offered))
            return;
    // A user-defined paper: the same again, else the nearest the printer has.
    const TPaperInfo wanted = TQPrinterDriver::PaperOf(paper);
    if (driver.SelectCustomPaper(paper.name(), wanted.Width, wanted.Length))
        return;
    ::SetPaperSize(driver, wanted.Width / 10.0, wanted.Length / 10.0);
}

QString TPrinterSupport::EnsureValidPrinter()
{
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    // An empty default name, or a default that cannot be opened, moves on to the environment and
    // then to the installed list.
    if (!defaultName.isEmpty() && SelectInstalled(defaultName))
        return PrinterName();
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    // No default known to the spooler ("Zur Zeit ist kein Standard-Drucker gewählt"): the one
    // the environment names, then the first installed.
    const QString named = EnvironmentPrinter();
    // The environment's printer is used only when it is among the installed printers.
    if (!named.isEmpty() && installed.contains(named) && SelectInstalled(named))
        return PrinterName();
    for (const QString& name : installed)
        if (SelectInstalled(name))
            return PrinterName();
    // When no installed printer can be opened, the PDF printer writing to the default file becomes
    // current.
    SetCurrentPrinter(TPrinterDevice::ForPdf(DefaultPdfFileName()));
    return PrinterName();
}

TPrinterSupport& PrinterSupport()
{
    // This static is built on the first call and then shared by every caller.
    static TPrinterSupport support;
    return support;
}
