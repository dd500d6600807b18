#include "richtext/CharSymbol.h"

#include <QJsonObject>
#include <cmath>

#include "document/Etifiler.h"
#include "figures/ScaleCanvas.h"
#include "platform/MemoryStream.h"
#include "shapes/TTTFConverter.h"

namespace {

// The size characters are converted at: large enough that rounding to whole font pixels
// does not show.
constexpr int kConversionSize = 288;
constexpr int kHitReach = 5;

TCharSymbolDialogHandler& DialogHandler()
{
    static TCharSymbolDialogHandler handler;
    return handler;
}

} // namespace

void SetCharSymbolDialogHandler(TCharSymbolDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}

TCharSymbol::TCharSymbol(TFigureOwner* owner) : TRechteck(owner)
{
    FKind = fkCharSymbol;
    SetCrossedSquare();
}

void TCharSymbol::SetCrossedSquare()
{
    FContours.Clear();
    TKontur& square = FContours.Add();
    square.MoveTo(0, 0);
    square.LineTo(1, 0);
    square.LineTo(1, 1);
    square.LineTo(0, 1);
    square.LineTo(0, 0);
    TKontur& down = FContours.Add();
    down.MoveTo(0, 0);
    down.LineTo(1, 1);
    TKontur& up = FContours.Add();
    up.MoveTo(1, 0);
    up.LineTo(0, 1);
    FPixPos.Changed = true;
}

void TCharSymbol::SetContours(const TKonturList& contours)
{
    FContours.Assign(contours);
    FPixPos.Changed = true;
}

double TCharSymbol::SetCharacter(const QString& fontName, char32_t code)
{
    TTTFConverter converter;
    TFont font;
    font.Name = fontName;
    font.Height = -kConversionSize;
    converter.SetFont(font);
    TKonturList contours;
    converter.CharToContours(contours, code);
    if (contours.Count() == 0) {
        SetCrossedSquare();
        return 1.0;
    }
    const TSingleRect bounds = contours.Bounds();
    const double width = double(bounds.Right) - bounds.Left;
    const double height = double(bounds.Bottom) - bounds.Top;
    contours.Normalize();
    SetContours(contours);
    return height > 0 && std::isfinite(width / height) ? width / height : 1.0;
}

void TCharSymbol::FitToRatio(double ratio)
{
    if (!(ratio > 0) || !std::isfinite(ratio))
        return;
    if (FWidth / ratio >= FHeight)
        FWidth = ratio * FHeight;
    else
        FHeight = FWidth / ratio;
    Recalc();
}

bool TCharSymbol::Edit()
{
    const TCharSymbolDialogHandler& handler = DialogHandler();
    TCharSymbolChoice choice;
    if (!handler || !handler(choice))
        return false;
    Invalidate();
    FitToRatio(SetCharacter(choice.FontName, choice.Code));
    UpdateTracker();
    Invalidate();
    return true;
}

void TCharSymbol::RenderFor(const TCustomScaler& scaler)
{
    const int left = scaler.XToPixel(FCenterX - FWidth / 2);
    const int top = scaler.YToPixel(FCenterY - FHeight / 2);
    const int right = scaler.XToPixel(FCenterX + FWidth / 2);
    const int bottom = scaler.YToPixel(FCenterY + FHeight / 2);
    const TPixPos box{scaler.XToPixel(FCenterX), scaler.YToPixel(FCenterY), right - left, bottom - top, float(FAngle),
                      false};
    if (!FPixPos.Changed && box.X == FPixPos.X && box.Y == FPixPos.Y && box.Width == FPixPos.Width
        && box.Height == FPixPos.Height && box.Angle == FPixPos.Angle)
        return;
    FPixPos = box;
    FRenderer.SetBox(float(box.X), float(box.Y), float(box.Width), float(box.Height), box.Angle);
    FRenderer.Render(FContours, FPolygons, nullptr);
}

void TCharSymbol::DrawSymbol(TScaleCanvas& canvas)
{
    RenderFor(canvas);
    if (FPolygons.PolygonCount() == 0)
        return;
    TCanvas& device = *canvas.Canvas();
    const auto points = FPolygons.Points();
    const auto counts = FPolygons.Counts();
    FFill.FillPolyPolygon(device, points.data(), counts.data(), FPolygons.PolygonCount(), FPolygons.Bounds());
    ApplyPen(canvas);
    device.Brush.Style = TBrushStyle::bsClear;
    device.PolyPolygon(points.data(), counts.data(), FPolygons.PolygonCount());
    canvas.Pen().Width = 1;
}

void TCharSymbol::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    if (!RectsMeet(GetPixelRect(*canvas), FWindow->UpdateRect()))
        return;
    SelectScreenLabelClip();
    DrawSymbol(*canvas);
}

void TCharSymbol::PaintTo(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    DrawSymbol(canvas);
}

void TCharSymbol::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    DrawSymbol(canvas);
}

void TCharSymbol::PaintClipped(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    SelectCanvasLabelClip(canvas);
    DrawSymbol(canvas);
}

bool TCharSymbol::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    RenderFor(*canvas);
    return FPolygons.HitTest(point.X, point.Y, kHitReach, FFill.Kind() == fkNone);
}

void TCharSymbol::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    FContours.SaveToStream(*filer.FStream);
}

void TCharSymbol::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    FContours.LoadFromStream(*filer.FStream);
    FPixPos.Changed = true;
}

void TCharSymbol::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    FContours.SaveToStream(stream);
}

void TCharSymbol::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    FContours.LoadFromStream(stream);
    FPixPos.Changed = true;
}

std::unique_ptr<TFigure> TCharSymbol::Clone() const
{
    auto copy = MakeFigure<TCharSymbol>(FChild);
    copy->Assign(*this);
    return copy;
}

void TCharSymbol::Assign(const TFigure& source)
{
    TRechteck::Assign(source);
    if (const auto* symbol = dynamic_cast<const TCharSymbol*>(&source))
        SetContours(symbol->FContours);
}

QString TCharSymbol::ClassName() const
{
    return QStringLiteral("TCharSymbol");
}

std::uint8_t TCharSymbol::FileCode() const
{
    return fcCharSymbol;
}

void TCharSymbol::DescribeFields(QJsonObject& fields) const
{
    TRechteck::DescribeFields(fields);
    int strokes = 0;
    for (int i = 0; i < FContours.Count(); ++i)
        strokes += FContours.Contour(i).Count();
    fields["contours"] = FContours.Count();
    fields["strokes"] = strokes;
}
