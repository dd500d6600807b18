#include "figures/Ellipse.h"

#include <algorithm>

#include "figures/ScaleCanvas.h"
#include "shapes/AutoShape.h"

TEllipse::TEllipse(TFigureOwner* owner) : TRechteck(owner), FShape(CreateAutoShape(QStringLiteral("TEllipseShape")))
{
    FKind = fkEllipse;
}

TEllipse::~TEllipse() = default;

void TEllipse::UpdateShapeGeometry(const TCustomScaler& scaler)
{
    FShape->SetGeometry(scaler.XToPixel(FCenterX), scaler.YToPixel(FCenterY), scaler.WidthToPixel(FWidth),
                        scaler.HeightToPixel(FHeight), float(FAngle));
}

void TEllipse::RestoreScreenGeometry()
{
    if (const TScaleCanvas* canvas = ScreenCanvas())
        UpdateShapeGeometry(*canvas);
}

void TEllipse::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    UpdateShapeGeometry(*canvas);
    if (!RectsMeet(FShape->GetUpdateRect(), FWindow->UpdateRect()))
        return;
    SelectScreenLabelClip();
    ApplyPen(*canvas);
    FShape->Draw(*canvas->Canvas(), &FFill);
    canvas->Pen().Width = 1;
}

void TEllipse::DrawOn(TScaleCanvas& canvas)
{
    UpdateShapeGeometry(canvas);
    ApplyPen(canvas);
    FShape->Draw(*canvas.Canvas(), &FFill);
    canvas.Pen().Width = 1;
    RestoreScreenGeometry();
}

void TEllipse::PaintTo(TScaleCanvas& canvas)
{
    DrawOn(canvas);
}

void TEllipse::PaintClipped(TScaleCanvas& canvas)
{
    DrawOn(canvas);
}

void TEllipse::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    DrawOn(canvas);
}

void TEllipse::PaintOutline(TScaleCanvas& canvas)
{
    UpdateShapeGeometry(canvas);
    canvas.Pen().Width = 1;
    canvas.Pen().Style = TPenStyle::psSolid;
    FShape->DrawOutline(*canvas.Canvas());
    RestoreScreenGeometry();
}

bool TEllipse::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    UpdateShapeGeometry(*canvas);
    const int d = std::max(5, canvas->LengthToPixel(FPenWidth) / 2);
    const bool unfilled = FFill.Kind() == fkNone;
    if (FShape->HitTest(point.X, point.Y, d, unfilled))
        return true;
    return !unfilled && FShape->HitTest(point.X, point.Y, d, true);
}

bool TEllipse::TrackFeedback(const TRectTrackGeometry& g)
{
    SetCenterX(g.CenterX);
    SetCenterY(g.CenterY);
    SetWidth(g.Width);
    SetHeight(g.Height);
    SetAngle(g.Angle);
    Recalc();
    if (TScaleCanvas* canvas = ScreenCanvas()) {
        canvas->Pen().Width = 1;
        canvas->Pen().Color = RGB(0, 0, 255);
        PaintOutline(*canvas);
    }
    return true;
}

std::unique_ptr<TFigure> TEllipse::Clone() const
{
    auto copy = MakeFigure<TEllipse>(FChild);
    copy->Assign(*this);
    return copy;
}

QString TEllipse::ClassName() const
{
    return QStringLiteral("TEllipse");
}

std::uint8_t TEllipse::FileCode() const
{
    return fcEllipse;
}
