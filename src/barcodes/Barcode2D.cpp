#include "barcodes/Barcode2D.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "document/Etifiler.h"
#include "fields/TSuchTabelle.h"
#include "figures/ScaleCanvas.h"
#include "figures/Text.h"
#include "figures/Transf.h"

namespace {
TBarcode2DDialogHandler& DialogHandler()
{
    static TBarcode2DDialogHandler handler;
    return handler;
}
} // namespace

void SetBarcode2DDialogHandler(TBarcode2DDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}

bool ShowBarcode2DDialog(TCode2D& code)
{
    const TBarcode2DDialogHandler& handler = DialogHandler();
    return handler ? handler(code) : false;
}

TBarcode2D::TBarcode2D(TFigureOwner* owner) : TRechteck(owner)
{
    FKind = fkBarcode2D;
}

TBarcode2D::~TBarcode2D() = default;

QString TBarcode2D::ResolvedData(const TScaleCanvas* canvas) const
{
    const TSuchTabelle* table = PlaceholderTableOf(*this, canvas);
    return table ? TSuchTabelle::Substitute(FCode.Data(), *table) : FCode.Data();
}

void TBarcode2D::DrawOn(TScaleCanvas& canvas)
{
    FCode.Draw(canvas, ResolvedData(&canvas), FCenterX, FCenterY, FWidth, FHeight, FAngle);
}

void TBarcode2D::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    TPoint points[5];
    TRect bounds;
    GetPolygon(*canvas, points, bounds);
    if (!RectsMeet(bounds, FWindow->UpdateRect()))
        return;
    SelectScreenLabelClip();
    DrawOn(*canvas);
}

void TBarcode2D::PaintTo(TScaleCanvas& canvas)
{
    DrawOn(canvas);
}

void TBarcode2D::PaintClipped(TScaleCanvas& canvas)
{
    SelectCanvasLabelClip(canvas);
    DrawOn(canvas);
}

void TBarcode2D::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    DrawOn(canvas);
}

bool TBarcode2D::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    TTransform pixels;
    pixels.SetCentre(canvas->XToPixel(FCenterX), canvas->YToPixel(FCenterY));
    pixels.Rotate(FAngle);
    const TPoint q = pixels.MapInverse(point);
    const int left = canvas->XToPixel(FCenterX - FWidth / 2) - 1;
    const int top = canvas->YToPixel(FCenterY - FHeight / 2) - 1;
    const int right = canvas->XToPixel(FCenterX + FWidth / 2);
    const int bottom = canvas->YToPixel(FCenterY + FHeight / 2);
    return q.X >= left && q.X <= right && q.Y >= top && q.Y <= bottom;
}

void TBarcode2D::KeepSquare()
{
    if (!FCode.IsSquare() || FWidth == FHeight)
        return;
    const double side = std::max(FWidth, FHeight);
    SetWidth(side);
    SetHeight(side);
}

void TBarcode2D::ApplyTrackerGeometry(const TRectTrackGeometry& geometry)
{
    TRectTrackGeometry g = geometry;
    if (FCode.IsSquare()) {
        // The side the user dragged decides; a corner handle takes the longer one.
        const bool widthChanged = std::abs(double(g.Width) - FWidth) > 1e-6;
        const bool heightChanged = std::abs(double(g.Height) - FHeight) > 1e-6;
        float side = std::max(g.Width, g.Height);
        if (widthChanged && !heightChanged)
            side = g.Width;
        else if (heightChanged && !widthChanged)
            side = g.Height;
        g.Width = side;
        g.Height = side;
    }
    TRechteck::ApplyTrackerGeometry(g);
}

void TBarcode2D::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    FCode.WriteValues(filer);
}

void TBarcode2D::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    FCode.ReadValues(filer);
}

void TBarcode2D::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    FCode.WriteSnapshot(stream);
}

void TBarcode2D::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    FCode.ReadSnapshot(stream);
}

std::unique_ptr<TFigure> TBarcode2D::Clone() const
{
    auto copy = MakeFigure<TBarcode2D>(FChild);
    copy->Assign(*this);
    return copy;
}

void TBarcode2D::Assign(const TFigure& source)
{
    TRechteck::Assign(source);
    if (const auto* code = dynamic_cast<const TBarcode2D*>(&source))
        FCode.AssignSettings(code->FCode);
}

QString TBarcode2D::ClassName() const
{
    return QStringLiteral("TBarcode2D");
}

std::uint8_t TBarcode2D::FileCode() const
{
    return fcBarcode2D;
}

bool TBarcode2D::Edit()
{
    Invalidate();
    if (!ShowBarcode2DDialog(FCode))
        return false;
    KeepSquare();
    Recalc();
    Refresh();
    Invalidate();
    UpdateTracker();
    return true;
}

void TBarcode2D::DescribeFields(QJsonObject& fields) const
{
    TRechteck::DescribeFields(fields);
    fields["symbology"] = Code2DSymbologyName(FCode.Symbology());
    fields["data"] = FCode.Data();
    fields["gs1"] = FCode.GS1();
    fields["errorLevel"] = FCode.ErrorLevel();
    fields["size"] = FCode.Size();
    fields["quietZone"] = FCode.QuietZone();
    fields["foreground"] = qint64(FCode.Foreground());
    fields["background"] = qint64(FCode.Background());
}
