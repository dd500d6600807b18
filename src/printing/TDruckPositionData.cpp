#include "printing/TDruckPositionData.h"

#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/TEtikett.h"
#include "figures/ScaleCanvas.h"
#include "locale/Localizer.h"
#include "platform/Canvas.h"
#include "platform/PrinterDevice.h"
#include "settings/KtRegIniFile.h"

namespace {

const QString kSection = QStringLiteral("Drucker");
constexpr TColor kArrowColor = RGB(255, 0, 0);
constexpr double kA4Width = 210;

double ReadOffset(const QString& name)
{
    const double v = Settings().ReadFloat(kSection, name, 0);
    return std::isfinite(v) ? v : 0;
}

QString OffsetText(double offset, const char* positive, const char* negative)
{
    if (offset == 0)
        return Localizer().GetText(QStringLiteral("IDS_DLGPOSDRUCKMSG3"));
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    const QString number = locale.toString(std::fabs(offset), 'f', QLocale::FloatingPointShortest);
    return number + QLatin1Char(' ')
        + Localizer().GetText(QString::fromLatin1(offset > 0 ? positive : negative));
}

// An arrow of 30 pixels from (cx, cy) in direction (sx, sy), one of (+-1, 0) and (0, +-1),
// on a white bar.
void Arrow(TCanvas& canvas, int cx, int cy, int sx, int sy)
{
    const auto at = [&](int along, int across) {
        return TPoint{cx + along * sx + across * std::abs(sy), cy + along * sy + across * std::abs(sx)};
    };
    const TPoint a = at(-2, -8);
    const TPoint b = at(32, 8);
    canvas.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    canvas.FillRect(TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
    const TPoint tip = at(30, 0);
    const TPoint head1 = at(20, -4);
    const TPoint head2 = at(20, 4);
    canvas.MoveTo(cx, cy);
    canvas.LineTo(tip.X, tip.Y);
    canvas.LineTo(head1.X, head1.Y);
    canvas.MoveTo(tip.X, tip.Y);
    canvas.LineTo(head2.X, head2.Y);
}

int Sign(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

TDruckPositionData::TDruckPositionData()
{
    Load();
}

void TDruckPositionData::Load()
{
    FOffsetX = ReadOffset(QStringLiteral("OffsetX"));
    FOffsetY = ReadOffset(QStringLiteral("OffsetY"));
}

void TDruckPositionData::Save() const
{
    Settings().WriteFloat(kSection, QStringLiteral("OffsetX"), FOffsetX);
    Settings().WriteFloat(kSection, QStringLiteral("OffsetY"), FOffsetY);
}

QString TDruckPositionData::HorizontalText() const
{
    return OffsetText(FOffsetX, "IDS_DLGPOSDRUCKMSG1", "IDS_DLGPOSDRUCKMSG2");
}

QString TDruckPositionData::VerticalText() const
{
    return OffsetText(FOffsetY, "IDS_DLGPOSDRUCKMSG4", "IDS_DLGPOSDRUCKMSG5");
}

void TDruckPositionData::PaintPreview(TCanvas& canvas, const TEtikett& sheet, int boxWidth, int boxHeight) const
{
    TScaleCanvas scaled(canvas);
    scaled.SetMode(TScaler::smScreen);
    const double paperPixels = double(sheet.PaperHeight()) * double(scaled.PixelsPerMMY());
    if (paperPixels > 0 && boxHeight > 1)
        scaled.SetZoom(float((boxHeight - 1) / paperPixels));
    // An A4-wide sheet sits in the middle of the box.
    scaled.SetOriginPixelX((scaled.WidthToPixel(kA4Width) - boxWidth) / 2);
    canvas.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    sheet.PaintSheet(scaled);

    const int cx = boxWidth / 2;
    const int cy = boxHeight / 2;
    canvas.Pen = TPen{kArrowColor, 2, TPenStyle::psSolid};
    if (const int sx = Sign(FOffsetX))
        Arrow(canvas, cx, cy, sx, 0);
    if (const int sy = Sign(FOffsetY))
        Arrow(canvas, cx, cy, 0, sy);
}

void TDruckPositionData::PaintTestSheet(TCanvas& printerCanvas, const TEtikett& sheet) const
{
    TScaleCanvas scaled(printerCanvas);
    scaled.SetMode(TScaler::smPrinter);
    scaled.SetOriginMMX(float(FOffsetX));
    scaled.SetOriginMMY(float(FOffsetY));
    sheet.PaintSheet(scaled);
}

bool TDruckPositionData::PrintTestSheet(const TEtikett& sheet, const QString& title) const
{
    TPrinterDevice& printer = CurrentPrinter();
    printer.Printer().setPageOrientation(QPageLayout::Portrait);
    if (!printer.BeginDoc(title))
        return false;
    PaintTestSheet(*printer.Canvas(), sheet);
    return printer.EndDoc();
}
