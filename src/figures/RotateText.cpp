/*
 * Draws, hit-tests, stores and copies the circular text figure, which adds a ring style and a
 * spacing factor to the text figure. Screen painting clips to the label, draws a silver frame and
 * records the ring geometry in FCircleGeometry. HitTest reads that geometry, so it depends on an
 * earlier screen Paint. Printing and off-screen painting draw with a clear brush into a geometry
 * that is thrown away. File, snapshot and copy methods first call the text figure's version, then
 * handle style and spacing in that order.
 */
#include "figures/RotateText.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "trackers/TRectTracker.h"
#include "figures/PositionDialog.h"
#include "figures/ScaleCanvas.h"
#include "figures/TextDrawing.h"
#include "printing/TPrinterSupport.h"

namespace {
constexpr std::uint8_t kCornersAndRotation = 5;
} // namespace

TRotateText::TRotateText(TFigureOwner* owner) : TText(owner)
{
    FKind = fkRotateText;
}

void TRotateText::CreateTracker()
{
    TText::CreateTracker();
    // Only a rectangle tracker takes a handle set; any other tracker keeps the base handles.
    if (auto* tracker = dynamic_cast<TRectTracker*>(FTracker.get()))
        tracker->SetHandleSet(kCornersAndRotation);
}

void TRotateText::SetFromPixelRect(int x1, int y1, int x2, int y2)
{
    TText::SetFromPixelRect(x1, y1, x2, y2);
    // The longer side shrinks to the shorter one, so a 30 x 20 box becomes 20 x 20; equal sides
    // stay unchanged.
    if (FWidth >= FHeight)
        FWidth = FHeight;
    else
        FHeight = FWidth;
    Recalc();
}

TRect TRotateText::CircleSquare(const TCustomScaler& scaler) const
{
    // The shorter side still decides, so an unequal box (for example one read from a file) gives a
    // square about the centre: centre (50, 40) with sides 20 and 30 gives 40..60 by 30..50 mm
    // before scaling.
    const double s = std::min(FWidth, FHeight);
    return TRect{scaler.XToPixel(FCenterX - s / 2), scaler.YToPixel(FCenterY - s / 2),
                 scaler.XToPixel(FCenterX + s / 2), scaler.YToPixel(FCenterY + s / 2)};
}

void TRotateText::DrawCircle(TScaleCanvas& canvas, bool noRotate, TRTFRing& geometry)
{
    canvas.SetFont(FFont);
    // A font whose device height rounds to zero is skipped entirely.
    if (canvas.FontTooSmall())
        return;
    DrawCircularText(*canvas.Canvas(), CircleSquare(canvas), FRotTextStyle, geometry, FKerning, FText, FAngle,
                     noRotate);
}

void TRotateText::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    TPoint points[5];
    TRect bounds;
    GetPolygon(*canvas, points, bounds);
    // Nothing is drawn when the turned box misses the window's update area.
    if (!RectsMeet(bounds, FWindow->UpdateRect()))
        return;
    SelectScreenLabelClip();
    DrawFrame(*canvas, kFrameSilver);
    FDisplayText = FText;
    // Only screen painting fills the geometry that HitTest reads.
    DrawCircle(*canvas, false, FCircleGeometry);
}

void TRotateText::PaintTo(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    canvas.Brush().Style = TBrushStyle::bsClear;
    TRTFRing geometry;
    DrawCircle(canvas, false, geometry);
}

void TRotateText::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    canvas.Brush().Style = TBrushStyle::bsClear;
    const bool printer = canvas.Canvas()->Kind() == TDeviceKind::Printer;
    TRTFRing geometry;
    // The text is drawn unturned only on a printer, and only when printer support asks for it.
    DrawCircle(canvas, printer && TPrinterSupport::NoRotate(), geometry);
}

void TRotateText::PaintClipped(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    // The label clip must be selected before PaintTo, which repeats the rectangle test.
    SelectCanvasLabelClip(canvas);
    PaintTo(canvas);
}

bool TRotateText::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    // The offsets are pixels from the circle's centre, and style 1 is passed as the bottom-ring
    // flag.
    const double dx = double(point.X) - canvas->XToPixel(FCenterX);
    const double dy = double(point.Y) - canvas->YToPixel(FCenterY);
    return PointInRing(FCircleGeometry, FRotTextStyle == 1, dx, dy);
}

bool TRotateText::EditPosition()
{
    return EditPositionWith(pmCentre | pmFixedRatio | pmAngle, 5000.0);
}

void TRotateText::WriteData(TEtikettFiler& filer)
{
    TText::WriteData(filer);
    filer.WriteInteger(FRotTextStyle);
    filer.WriteDouble(FKerning);
}

void TRotateText::ReadData(TEtikettFiler& filer)
{
    TText::ReadData(filer);
    // The read order must match WriteData: the style as an integer narrowed to a byte, then the
    // spacing.
    FRotTextStyle = std::uint8_t(filer.ReadInteger());
    FKerning = filer.ReadDouble();
    Recalc();
}

void TRotateText::WriteSnapshot(TMemoryStream& stream)
{
    TText::WriteSnapshot(stream);
    StreamWriteInt(stream, FRotTextStyle);
    StreamWriteDouble(stream, FKerning);
}

void TRotateText::ReadSnapshot(TMemoryStream& stream)
{
    TText::ReadSnapshot(stream);
    // This follows the same order as WriteSnapshot.
    FRotTextStyle = std::uint8_t(StreamReadInt(stream));
    FKerning = StreamReadDouble(stream);
    Recalc();
}

std::unique_ptr<TFigure> TRotateText::Clone() const
{
    // The copy gets FChild as its owner, and Assign fills in everything else.
    auto copy = MakeFigure<TRotateText>(FChild);
    copy->Assign(*this);
    return copy;
}

void TRotateText::Assign(const TFigure& source)
{
    TText::Assign(source);
    // A source that is not circular text copies only the base fields, and style and spacing keep
    // their current values.
    if (const auto* text = dynamic_cast<const TRotateText*>(&source)) {
        FRotTextStyle = text->FRotTextStyle;
        FKerning = text->FKerning;
    }
}

QString TRotateText::ClassName() const
{
    return QStringLiteral("TRotateText");
}

std::uint8_t TRotateText::FileCode() const
{
    return fcRotateText;
}

void TRotateText::DescribeFields(QJsonObject& fields) const
{
    TText::DescribeFields(fields);
    fields["rotTextStyle"] = FRotTextStyle;
    fields["kerning"] = FKerning;
}
