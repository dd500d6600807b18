#include "figures/MMRgn.h"

#include <algorithm>
#include <stdexcept>

#include "figures/ScaleCanvas.h"

TMMRgn::TMMRgn(std::uint8_t shape, const QString& name, std::uint8_t flags, float margin, double x1, double y1,
               double x2, double y2)
    : FName(name)
    , FLeft(float(std::min(x1, x2)))
    , FRight(float(std::max(x1, x2)))
    , FBottom(float(std::max(y1, y2)))
    , FTop(float(std::min(y1, y2)))
    , FShape(shape)
    , FFlags(flags)
    , FMargin(margin)
{
}

void TMMRgn::DeviceCorners(const TScaleCanvas& canvas, double grow, TPoint& topLeft, TPoint& bottomRight) const
{
    topLeft = canvas.LogicalToDevice(TPoint{canvas.XToPixel(double(FLeft) - grow), canvas.YToPixel(double(FTop) - grow)});
    bottomRight = canvas.LogicalToDevice(
        TPoint{canvas.XToPixel(double(FRight) + grow), canvas.YToPixel(double(FBottom) + grow)});
    bottomRight.X += 1;
    bottomRight.Y += 1;
}

TRegion TMMRectRgn::CreateDeviceRegion(const TScaleCanvas& canvas) const
{
    TPoint p1, p2;
    DeviceCorners(canvas, FMargin, p1, p2);
    return TRegion::Rect(p1.X, p1.Y, p2.X, p2.Y);
}

TRegion TMMEllipticRgn::CreateDeviceRegion(const TScaleCanvas& canvas) const
{
    TPoint p1, p2;
    DeviceCorners(canvas, FMargin, p1, p2);
    return TRegion::Ellipse(p1.X, p1.Y, p2.X, p2.Y);
}

TRegion TMMRingRgn::CreateDeviceArea(const TScaleCanvas& canvas) const
{
    TPoint p1, p2;
    DeviceCorners(canvas, FMargin, p1, p2);
    return TRegion::Ellipse(p1.X, p1.Y, p2.X, p2.Y);
}

TRegion TMMRingRgn::CreateDeviceRegion(const TScaleCanvas& canvas) const
{
    TRegion ring = CreateDeviceArea(canvas);
    const double hole = double(FInnerDiameter) - 2.0 * FMargin;
    if (!(hole > 0))
        return ring;
    const double cx = (double(FLeft) + FRight) / 2;
    const double cy = (double(FTop) + FBottom) / 2;
    const TPoint h1 = canvas.LogicalToDevice(TPoint{canvas.XToPixel(cx - hole / 2), canvas.YToPixel(cy - hole / 2)});
    TPoint h2 = canvas.LogicalToDevice(TPoint{canvas.XToPixel(cx + hole / 2), canvas.YToPixel(cy + hole / 2)});
    return ring.Subtracted(TRegion::Ellipse(h1.X, h1.Y, h2.X + 1, h2.Y + 1));
}

TMMRgnList& TMMRgnList::operator=(const TMMRgnList& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

void TMMRgnList::Assign(const TMMRgnList& other)
{
    std::vector<std::unique_ptr<TMMRgn>> items;
    items.reserve(other.FItems.size());
    for (const auto& region : other.FItems)
        items.push_back(region->Clone());
    FItems = std::move(items);
}

int TMMRgnList::Add(std::unique_ptr<TMMRgn> region)
{
    if (!region)
        throw std::invalid_argument("TMMRgnList::Add without a region");
    FItems.push_back(std::move(region));
    return Count() - 1;
}

TMMRgn* TMMRgnList::AddRect(const QString& name, std::uint8_t flags, float margin, double x1, double y1, double x2,
                            double y2)
{
    return Items(Add(std::make_unique<TMMRectRgn>(name, flags, margin, x1, y1, x2, y2)));
}

TMMRgn* TMMRgnList::AddEllipse(const QString& name, std::uint8_t flags, float margin, double x1, double y1,
                               double x2, double y2)
{
    return Items(Add(std::make_unique<TMMEllipticRgn>(name, flags, margin, x1, y1, x2, y2)));
}

TMMRgn* TMMRgnList::AddCircle(const QString& name, std::uint8_t flags, float margin, double width, double height,
                              double centreX, double centreY)
{
    return AddEllipse(name, flags, margin, centreX - width / 2, centreY - height / 2, centreX + width / 2,
                      centreY + height / 2);
}

TMMRgn* TMMRgnList::AddRing(const QString& name, std::uint8_t flags, float margin, double centreX, double centreY,
                            double outerDiameter, double innerDiameter)
{
    const double r = outerDiameter / 2;
    return Items(Add(std::make_unique<TMMRingRgn>(name, flags, margin, centreX - r, centreY - r, centreX + r,
                                                  centreY + r, float(innerDiameter))));
}

bool TMMRgnList::HasClipRegions() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const auto& r) { return r->Clips(); });
}

bool TMMRgnList::HasZoomRegions() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const auto& r) { return r->IsZoomTarget(); });
}
