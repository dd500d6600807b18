#include "figures/AutoForm.h"

#include <algorithm>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "trackers/TRectTracker.h"
#include "figures/ScaleCanvas.h"
#include "platform/MemoryStream.h"
#include "shapes/AutoShape.h"

namespace {

// The preview pen of a parameter drag.
constexpr TColor kPreviewPen = RGB(128, 128, 255);

} // namespace

TAutoForm::TAutoForm(TFigureOwner* owner) : TEllipse(owner)
{
    FKind = fkAutoForm;
    AdoptShape(CreateAutoShape(NewShapeClass()));
}

void TAutoForm::AdoptShape(std::unique_ptr<TAbstractAutoShape> shape)
{
    FShape = std::move(shape);
    FShape->OnChange = [this] { UpdateTracker(); };
    RestoreScreenGeometry();
    UpdateTracker();
}

void TAutoForm::SetShapeClass(const QString& className)
{
    if (className.compare(FShape->ClassName(), Qt::CaseInsensitive) == 0)
        return;
    Invalidate();
    AdoptShape(CreateAutoShape(className));
    Invalidate();
}

QString TAutoForm::ShapeClass() const
{
    return FShape->ClassName();
}

void TAutoForm::CreateTracker()
{
    TRechteck::CreateTracker();
    auto* tracker = dynamic_cast<TRectTracker*>(FTracker.get());
    if (!tracker)
        return;
    tracker->OnAdjust = [this](TRectTracker&, int index, const THotTrackItem& item) { PreviewHandle(index, item); };
    tracker->OnAdjustEnd = [this](TRectTracker&, int index, const THotTrackItem& item) { CommitHandle(index, item); };
    UpdateTracker();
}

void TAutoForm::UpdateTracker()
{
    TRechteck::UpdateTracker();
    if (auto* tracker = dynamic_cast<TRectTracker*>(FTracker.get()))
        tracker->SetHotTrack(FShape->HotTrack());
}

int TAutoForm::PenPixels() const
{
    const TScaleCanvas* canvas = ScreenCanvas();
    return canvas ? canvas->LengthToPixel(FPenWidth) : 0;
}

TRect TAutoForm::GetRepaintBounds()
{
    TRect r = TRechteck::GetRepaintBounds();
    if (ScreenCanvas()) {
        RestoreScreenGeometry();
        TRect s = FShape->GetUpdateRect();
        const int grow = 2 * PenPixels() + 2;
        s = TRect{s.Left - grow, s.Top - grow, s.Right + grow, s.Bottom + grow};
        r = TRect{std::min(r.Left, s.Left), std::min(r.Top, s.Top), std::max(r.Right, s.Right),
                  std::max(r.Bottom, s.Bottom)};
    }
    return r;
}

void TAutoForm::Invalidate()
{
    TRechteck::Invalidate();
    if (ScreenCanvas())
        InvalidatePixelRect(GetRepaintBounds());
}

void TAutoForm::PreviewHandle(int index, const THotTrackItem& item)
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    const THotTrackBlock kept = FShape->HotTrack();
    FShape->SetHotTrackItem(index, item);
    canvas->Pen().Color = kPreviewPen;
    PaintOutline(*canvas);
    FShape->SetHotTrack(kept);
}

void TAutoForm::CommitHandle(int index, const THotTrackItem& item)
{
    Invalidate();
    FShape->SetHotTrackItem(index, item);
    Invalidate();
    UpdateTracker();
}

void TAutoForm::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    filer.WriteString(FShape->ClassName());
    FShape->HotTrack().Write(*filer.FStream);
}

void TAutoForm::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    const QString className = filer.ReadString();
    auto shape = CreateAutoShape(className);
    THotTrackBlock block;
    block.Read(*filer.FStream); // consumed even for an unknown class
    shape->SetHotTrack(block);
    AdoptShape(std::move(shape));
}

void TAutoForm::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    StreamWriteString(stream, FShape->ClassName());
    FShape->HotTrack().Write(stream);
}

void TAutoForm::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    const QString className = StreamReadString(stream);
    THotTrackBlock block;
    block.Read(stream);
    if (className.compare(FShape->ClassName(), Qt::CaseInsensitive) != 0)
        FShape = CreateAutoShape(className);
    FShape->SetHotTrack(block);
    AdoptShape(std::move(FShape));
}

std::unique_ptr<TFigure> TAutoForm::Clone() const
{
    auto copy = MakeFigure<TAutoForm>(FChild);
    copy->Assign(*this);
    return copy;
}

void TAutoForm::Assign(const TFigure& source)
{
    TRechteck::Assign(source);
    if (const auto* form = dynamic_cast<const TAutoForm*>(&source)) {
        auto shape = form->ShapeClass() == ShapeClass() ? std::move(FShape) : CreateAutoShape(form->ShapeClass());
        shape->SetHotTrack(form->FShape->HotTrack());
        AdoptShape(std::move(shape));
    }
}

QString TAutoForm::ClassName() const
{
    return QStringLiteral("TAutoForm");
}

std::uint8_t TAutoForm::FileCode() const
{
    return fcAutoForm;
}
