#pragma once
// Named regions of a label sheet in mm (front and back of an inlay, the ring of a disc
// label ...), used for label clipping and as zoom targets. Each turns into a device region
// for a scaled canvas.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Region.h"

class TScaleCanvas;

// A region in device pixels as label clipping uses it: drawing is clipped to Clip, and a
// figure belongs to the label when its centre lies in Area, the clip with any hole filled
// (a disc design is centred on the disc's hole).
struct TLabelRegion {
    TLabelRegion(TRegion clip) : Clip(clip), Area(std::move(clip)) {}
    TLabelRegion(TRegion clip, TRegion area) : Clip(std::move(clip)), Area(std::move(area)) {}
    TRegion Clip;
    TRegion Area;
};

// Region flags.
constexpr std::uint8_t rfClip = 1; // clips figures on a label
constexpr std::uint8_t rfZoom = 2; // offered as a zoom target

// Region shapes.
constexpr std::uint8_t rsRectangle = 1;
constexpr std::uint8_t rsEllipse = 2;
constexpr std::uint8_t rsRing = 3;

class TMMRgn {
public:
    virtual ~TMMRgn() = default;

    // The region grown by FMargin on every side, in the canvas's device pixels.
    virtual TRegion CreateDeviceRegion(const TScaleCanvas& canvas) const = 0;
    // The same with its holes filled; the region itself unless it has holes.
    virtual TRegion CreateDeviceArea(const TScaleCanvas& canvas) const { return CreateDeviceRegion(canvas); }
    TLabelRegion CreateLabelRegion(const TScaleCanvas& canvas) const
    {
        return {CreateDeviceRegion(canvas), CreateDeviceArea(canvas)};
    }
    virtual std::unique_ptr<TMMRgn> Clone() const = 0;

    const QString& Name() const { return FName; }
    float Left() const { return FLeft; }
    float Right() const { return FRight; }
    float Bottom() const { return FBottom; }
    float Top() const { return FTop; }
    std::uint8_t Shape() const { return FShape; }
    std::uint8_t Flags() const { return FFlags; }
    float Margin() const { return FMargin; }
    bool Clips() const { return (FFlags & rfClip) != 0; }
    bool IsZoomTarget() const { return (FFlags & rfZoom) != 0; }

protected:
    // The corners may come in any order.
    TMMRgn(std::uint8_t shape, const QString& name, std::uint8_t flags, float margin, double x1, double y1,
           double x2, double y2);
    // Device corners of the grown bounding rectangle, right and bottom one past the edge.
    void DeviceCorners(const TScaleCanvas& canvas, double grow, TPoint& topLeft, TPoint& bottomRight) const;

    QString FName;
    float FLeft = 0;
    float FRight = 0;
    float FBottom = 0;
    float FTop = 0;
    std::uint8_t FShape = 0;
    std::uint8_t FFlags = 0;
    float FMargin = 0;
};

class TMMRectRgn : public TMMRgn {
public:
    TMMRectRgn(const QString& name, std::uint8_t flags, float margin, double x1, double y1, double x2, double y2)
        : TMMRgn(rsRectangle, name, flags, margin, x1, y1, x2, y2)
    {
    }
    TRegion CreateDeviceRegion(const TScaleCanvas& canvas) const override;
    std::unique_ptr<TMMRgn> Clone() const override { return std::make_unique<TMMRectRgn>(*this); }
};

class TMMEllipticRgn : public TMMRgn {
public:
    TMMEllipticRgn(const QString& name, std::uint8_t flags, float margin, double x1, double y1, double x2,
                   double y2)
        : TMMRgn(rsEllipse, name, flags, margin, x1, y1, x2, y2)
    {
    }
    TRegion CreateDeviceRegion(const TScaleCanvas& canvas) const override;
    std::unique_ptr<TMMRgn> Clone() const override { return std::make_unique<TMMEllipticRgn>(*this); }
};

// A disc label: the ellipse of the outer rectangle without a centred hole of the inner
// diameter. The margin grows the ring outwards and narrows the hole.
class TMMRingRgn : public TMMRgn {
public:
    TMMRingRgn(const QString& name, std::uint8_t flags, float margin, double x1, double y1, double x2, double y2,
               float innerDiameter)
        : TMMRgn(rsRing, name, flags, margin, x1, y1, x2, y2), FInnerDiameter(innerDiameter)
    {
    }
    TRegion CreateDeviceRegion(const TScaleCanvas& canvas) const override;
    // The whole disc, hole included.
    TRegion CreateDeviceArea(const TScaleCanvas& canvas) const override;
    std::unique_ptr<TMMRgn> Clone() const override { return std::make_unique<TMMRingRgn>(*this); }
    float InnerDiameter() const { return FInnerDiameter; }

private:
    float FInnerDiameter = 0;
};

// Owns its regions.
class TMMRgnList {
public:
    TMMRgnList() = default;
    TMMRgnList(const TMMRgnList& other) { Assign(other); }
    TMMRgnList& operator=(const TMMRgnList& other);
    TMMRgnList(TMMRgnList&&) = default;
    TMMRgnList& operator=(TMMRgnList&&) = default;

    int Count() const { return int(FItems.size()); }
    // Throws std::out_of_range for a bad index.
    TMMRgn* Items(int index) const { return FItems.at(std::size_t(index)).get(); }

    // Takes ownership; returns the index.
    int Add(std::unique_ptr<TMMRgn> region);
    TMMRgn* AddRect(const QString& name, std::uint8_t flags, float margin, double x1, double y1, double x2,
                    double y2);
    TMMRgn* AddEllipse(const QString& name, std::uint8_t flags, float margin, double x1, double y1, double x2,
                       double y2);
    // An ellipse of the size around the centre.
    TMMRgn* AddCircle(const QString& name, std::uint8_t flags, float margin, double width, double height,
                      double centreX, double centreY);
    // A round disc label of the outer diameter with a centred hole.
    TMMRgn* AddRing(const QString& name, std::uint8_t flags, float margin, double centreX, double centreY,
                    double outerDiameter, double innerDiameter);
    void Clear() { FItems.clear(); }
    void Assign(const TMMRgnList& other);

    bool HasClipRegions() const;
    bool HasZoomRegions() const;

private:
    std::vector<std::unique_ptr<TMMRgn>> FItems;
};
