#pragma once
// A fake document with a recording screen canvas, a small concrete figure and a figure that
// holds members the way a group does, for the tests of the figure base.

#include <QStringList>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "figures/FigureFactory.h"
#include "figures/Figures.h"
#include "figures/ScaleCanvas.h"
#include "platform/RecordingCanvas.h"

// Document and drawing surface in one; the screen canvas has 4 pixels per mm.
class TFakeFigureDocument : public TFigureOwner, public TFigureWindow {
public:
    TFakeFigureDocument() : Canvas(Device)
    {
        Canvas.SetPixelsPerMMX(4);
        Canvas.SetPixelsPerMMY(4);
    }

    TFigureWindow* Window() override { return this; }
    bool ClipOptionVisible() const override { return OptionVisible; }
    bool ClipToLabels() const override { return ClipOn; }
    const TDeviceRegionList& ScreenClipRegions() override { return Regions; }
    void RecordUndo(const QString& caption) override { UndoCaptions << caption; }
    double SnapStep() const override { return 1.0; }

    TScaleCanvas& ScreenCanvas() override { return Canvas; }
    void InvalidateRect(const TRect& rect) override { Invalidated.push_back(rect); }
    TRect UpdateRect() const override { return TRect{-32000, -32000, 32000, 32000}; }

    TRecordingCanvas Device;
    TScaleCanvas Canvas;
    bool OptionVisible = true;
    bool ClipOn = true;
    TDeviceRegionList Regions;
    QStringList UndoCaptions;
    std::vector<TRect> Invalidated;
};

// A tracker whose drags the tests start by hand.
class TTestTracker : public TCustomTracker {
public:
    using TCustomTracker::TCustomTracker;
    void StartDrag(int handle)
    {
        FActiveHandle = handle;
        if (OnBeforeTrack)
            OnBeforeTrack(*this);
        FActiveHandle = -1;
    }
    void PaintHandles() override { ++Paints; }
    int Paints = 0;
};

// Draws its rotated box; records the geometry it was printed with.
class TTestFigure : public TFigure {
public:
    struct TGeometry {
        double CenterX, CenterY, Width, Height, Angle;
    };

    explicit TTestFigure(TFigureOwner* owner, std::uint8_t kind = fkFigure, std::uint8_t code = fcEmpty)
        : TFigure(owner), FCode(code)
    {
        FKind = kind;
    }

    void CreateTracker() override { SetTracker(std::make_unique<TTestTracker>(FWindow)); }
    void UpdateTracker() override { ++TrackerUpdates; }
    void Recalc() override { ++Recalcs; }
    void SetFromPixelRect(int x1, int y1, int x2, int y2) override
    {
        const TScaleCanvas& c = *ScreenCanvas();
        FCenterX = (c.PixelToX(x1) + c.PixelToX(x2)) / 2;
        FCenterY = (c.PixelToY(y1) + c.PixelToY(y2)) / 2;
        FWidth = std::fabs(c.PixelToX(x2) - c.PixelToX(x1));
        FHeight = std::fabs(c.PixelToY(y2) - c.PixelToY(y1));
        Recalc();
    }
    void MoveByPixels(TPoint newPoint, TPoint oldPoint) override
    {
        const TScaleCanvas& c = *ScreenCanvas();
        MoveBy(c.PixelToLength(newPoint.X - oldPoint.X), c.PixelToLength(newPoint.Y - oldPoint.Y));
    }
    void Paint() override
    {
        SelectScreenLabelClip();
        Draw(*ScreenCanvas());
    }
    void PaintTo(TScaleCanvas& canvas) override { Draw(canvas); }
    void Print(TScaleCanvas& canvas) override
    {
        Printed.push_back({FCenterX, FCenterY, FWidth, FHeight, FAngle});
        if (!LabelClipAllows(canvas))
            return;
        Draw(canvas);
        if (ThrowOnPrint)
            throw std::runtime_error("printer gone");
    }
    void PaintClipped(TScaleCanvas& canvas) override
    {
        SelectCanvasLabelClip(canvas);
        Draw(canvas);
    }
    bool HitTest(TPoint) override { return false; }
    TRect GetPixelRect(const TCustomScaler& scaler) override
    {
        return scaler.RectToPixel(GetLeft(), GetTop(), GetRight(), GetBottom());
    }
    std::unique_ptr<TFigure> Clone() const override
    {
        auto copy = MakeFigure<TTestFigure>(FChild, FKind, FCode);
        copy->Assign(*this);
        return copy;
    }
    QString ClassName() const override { return QStringLiteral("TTestFigure"); }
    std::uint8_t FileCode() const override { return FCode; }

    void Draw(TScaleCanvas& canvas) { canvas.RotatedRectangle(FAngle, GetLeft(), GetTop(), GetRight(), GetBottom()); }
    TTestTracker* TestTracker() const { return static_cast<TTestTracker*>(Tracker()); }

    int Recalcs = 0;
    int TrackerUpdates = 0;
    bool ThrowOnPrint = false;
    std::vector<TGeometry> Printed;

protected:
    std::uint8_t FCode;
};

// Carries its members along like a group, computing in single precision, and reads its
// members through the figure reader.
class TTestGroup : public TTestFigure {
public:
    explicit TTestGroup(TFigureOwner* owner) : TTestFigure(owner, fkFigureGroup, fcFigureGroup) {}

    void SetCenterX(double value) override
    {
        const double d = value - FCenterX;
        for (auto& m : Members)
            m->SetCenterX(m->CenterX() + d);
        TFigure::SetCenterX(value);
    }
    void SetCenterY(double value) override
    {
        const double d = value - FCenterY;
        for (auto& m : Members)
            m->SetCenterY(m->CenterY() + d);
        TFigure::SetCenterY(value);
    }
    void SetAngle(double value) override
    {
        const float d = float(value - FAngle);
        const float r = d * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        const float cx = float(FCenterX), cy = float(FCenterY);
        for (auto& m : Members) {
            const float x = float(m->CenterX()) - cx, y = float(m->CenterY()) - cy;
            m->SetCenterX(x * c - y * s + cx);
            m->SetCenterY(x * s + y * c + cy);
            m->SetAngle(m->Angle() + d);
        }
        TFigure::SetAngle(value);
    }
    void Print(TScaleCanvas& canvas) override
    {
        TTestFigure::Print(canvas);
        const TLabelClipSuppression suppress;
        for (auto& m : Members)
            m->Print(canvas);
    }
    void WriteData(TEtikettFiler& filer) override
    {
        TFigure::WriteData(filer);
        filer.WriteInteger(int(Members.size()));
        for (auto& m : Members)
            m->WriteToFiler(filer);
    }
    void ReadData(TEtikettFiler& filer) override
    {
        TFigure::ReadData(filer);
        const int n = ReadMemberCount(filer);
        for (int i = 0; i < n; ++i) {
            TReadFigureResult r = ReadFigure(filer, FChild, *Factory);
            if (r.Figure)
                Members.push_back(std::move(r.Figure));
            if (!r.More)
                break;
        }
    }
    void WriteSnapshot(TMemoryStream& s) override
    {
        TFigure::WriteSnapshot(s);
        StreamWriteInt(s, int(Members.size()));
        for (auto& m : Members)
            m->WriteSnapshot(s);
    }
    void ReadSnapshot(TMemoryStream& s) override
    {
        TFigure::ReadSnapshot(s);
        if (ReadMemberCount(s) != int(Members.size()))
            throw EReadError("snapshot of another group");
        for (auto& m : Members)
            m->ReadSnapshot(s);
    }

    std::vector<std::unique_ptr<TFigure>> Members;
    static inline const TFigureFactory* Factory = nullptr;
};

// A factory with the test figure at code 5 (as a rectangle would be) and the group at 9.
inline TFigureFactory TestFactory()
{
    TFigureFactory f;
    f.Register(fcRechteck, [](TFigureOwner* o) -> std::unique_ptr<TFigure> {
        return MakeFigure<TTestFigure>(o, fkRechteck, fcRechteck);
    });
    f.Register<TTestGroup>(fcFigureGroup);
    return f;
}

// A filer writing into its own stream.
struct TFilerFixture {
    TMemoryStream Stream;
    TEtikettFiler Filer;
    TFilerFixture() { Filer.FStream = &Stream; }
    void Rewind() { Stream.SetPosition(0); }
};
