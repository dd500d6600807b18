#include "barcodes/Barcode.h"

#include <QJsonObject>
#include <algorithm>

#include "data/DataTable.h"
#include "figures/CustomTracker.h"
#include "figures/ScaleCanvas.h"

namespace {

TBarcodeDialogHandler& DialogHandler()
{
    static TBarcodeDialogHandler handler;
    return handler;
}

TRect GrownBy(const TRect& r, int d)
{
    return TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

TRect UnionOf(const TRect& a, const TRect& b)
{
    if (a.Left >= a.Right || a.Top >= a.Bottom)
        return b;
    if (b.Left >= b.Right || b.Top >= b.Bottom)
        return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

} // namespace

void SetBarcodeDialogHandler(TBarcodeDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}

bool ShowBarcodeDialog(TKtBarcode& barcode)
{
    const TBarcodeDialogHandler& handler = DialogHandler();
    return handler ? handler(barcode) : false;
}

TBarcode::TBarcode(TFigureOwner* owner) : TRechteck(owner)
{
    FKind = fkBarcode;
}

TBarcode::~TBarcode() = default;

void TBarcode::UpdateEngineGeometry()
{
    FBarcode.SetCenterX(float(FCenterX));
    FBarcode.SetCenterY(float(FCenterY));
    FBarcode.SetWidth(float(FWidth));
    FBarcode.SetHeight(float(FHeight));
    FBarcode.SetAngle(float(FAngle));
}

TRect TBarcode::GetPixelBounds()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return TRect{};
    UpdateEngineGeometry();
    return UnionOf(GetPixelRect(*canvas), FBarcode.GetBounds(*canvas));
}

void TBarcode::Invalidate()
{
    if (!ScreenCanvas())
        return;
    InvalidatePixelRect(GrownBy(GetPixelBounds(), 15));
}

void TBarcode::DrawOn(TScaleCanvas& canvas)
{
    UpdateEngineGeometry();
    FBarcode.Draw(canvas);
}

void TBarcode::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    if (!RectsMeet(GetPixelBounds(), FWindow->UpdateRect()))
        return;
    SelectScreenLabelClip();
    DrawOn(*canvas);
}

void TBarcode::PaintTo(TScaleCanvas& canvas)
{
    DrawOn(canvas);
}

void TBarcode::PaintClipped(TScaleCanvas& canvas)
{
    SelectCanvasLabelClip(canvas);
    DrawOn(canvas);
}

void TBarcode::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    DrawOn(canvas);
}

bool TBarcode::HitTest(TPoint point)
{
    if (TRechteck::HitTest(point))
        return true;
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    UpdateEngineGeometry();
    return canvas->PointInRegion(FBarcode.GetRegion(*canvas), point.X, point.Y);
}

void TBarcode::BindData(const TDataRecord* record)
{
    if (record == nullptr) {
        if (FOwnText && *FOwnText != FBarcode.Text())
            FBarcode.SetText(*FOwnText);
        FOwnText.reset();
        return;
    }
    if (!FOwnText)
        FOwnText = FBarcode.Text();
    QString text;
    if (FBarcode.DataField().isEmpty() || !record->Value(FBarcode.DataField(), text))
        text = SubstituteColumns(*FOwnText, *record);
    if (text != FBarcode.Text())
        FBarcode.SetText(text);
}

void TBarcode::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    FBarcode.WriteValues(filer);
}

void TBarcode::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    FBarcode.ReadValues(filer);
    UpdateEngineGeometry();
}

void TBarcode::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    FBarcode.WriteSnapshot(stream);
}

void TBarcode::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    FBarcode.ReadSnapshot(stream);
    UpdateEngineGeometry();
}

std::unique_ptr<TFigure> TBarcode::Clone() const
{
    auto copy = MakeFigure<TBarcode>(FChild);
    copy->Assign(*this);
    return copy;
}

void TBarcode::Assign(const TFigure& source)
{
    TRechteck::Assign(source);
    if (const auto* barcode = dynamic_cast<const TBarcode*>(&source))
        FBarcode.AssignSettings(barcode->FBarcode);
    UpdateEngineGeometry();
}

QString TBarcode::ClassName() const
{
    return QStringLiteral("TBarcode");
}

std::uint8_t TBarcode::FileCode() const
{
    return fcBarcode;
}

bool TBarcode::Edit()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (canvas)
        InvalidatePixelRect(GrownBy(GetPixelBounds(), 10));
    if (!ShowBarcodeDialog(FBarcode))
        return false;
    if (TCustomTracker* tracker = Tracker())
        tracker->HideHandles();
    if (canvas) {
        UpdateEngineGeometry();
        const TRect bounds = FBarcode.GetBounds(*canvas);
        if (bounds.Right > bounds.Left && bounds.Bottom > bounds.Top) {
            SetWidth(double(canvas->PixelToX(bounds.Width() + 1)) - canvas->PixelToX(0));
            SetHeight(double(canvas->PixelToY(bounds.Height() + 1)) - canvas->PixelToY(0));
        }
    }
    Recalc();
    Refresh();
    Invalidate();
    // The handles follow the size the symbol now needs.
    UpdateTracker();
    if (TCustomTracker* tracker = Tracker())
        tracker->ShowHandles();
    return true;
}

void TBarcode::DescribeFields(QJsonObject& fields) const
{
    TRechteck::DescribeFields(fields);
    fields["kind"] = int(FBarcode.Kind());
    fields["text"] = FBarcode.Text();
    fields["addOn"] = FBarcode.AddOn();
    fields["calcCheckDigit"] = FBarcode.CalcCheckDigit();
    fields["showText"] = FBarcode.ShowText();
    fields["aecoc"] = FBarcode.AECOC();
    fields["dataField"] = FBarcode.DataField();
}
