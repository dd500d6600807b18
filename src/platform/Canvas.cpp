#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Rounding.h"

int TFont::Size() const
{
    if (PixelsPerInch <= 0)
        return 0;
    return -RoundToInt(double(Height) * 72.0 / PixelsPerInch);
}

namespace {
std::vector<TPoint> Rounded(const TFloatPoint* points, int count)
{
    std::vector<TPoint> rounded;
    rounded.reserve(std::size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        rounded.push_back({RoundToPixel(points[i].X), RoundToPixel(points[i].Y)});
    return rounded;
}
} // namespace

QRect TCanvas::StretchSource(const QImage& image, const TRect& source)
{
    const QRect src = source.Width() == 0 || source.Height() == 0
                          ? image.rect()
                          : QRect(source.Left, source.Top, source.Width(), source.Height()).normalized();
    return src.intersected(image.rect());
}

void TCanvas::PolylineF(const TFloatPoint* points, int count)
{
    if (points == nullptr || count <= 0)
        return;
    const std::vector<TPoint> rounded = Rounded(points, count);
    Polyline(rounded.data(), count);
}

void TCanvas::PolygonF(const TFloatPoint* points, int count)
{
    if (points == nullptr || count <= 0)
        return;
    const std::vector<TPoint> rounded = Rounded(points, count);
    Polygon(rounded.data(), count);
}

void TCanvas::FillTurnedRect(const TPoint* points, const TFloatPoint*)
{
    if (points != nullptr)
        Polygon(points, 4);
}

double TFont::DrawnHeight() const
{
    if (ExactHeight != 0 && std::isfinite(ExactHeight) && std::fabs(ExactHeight - Height) <= 0.5)
        return ExactHeight;
    return Height;
}

void TFont::SetSize(int points)
{
    const double ppi = PixelsPerInch > 0 ? PixelsPerInch : 96;
    // Held to sizes whose pixel height fits an int, so that Size() gives the points back
    // (a file may name any size) and the height can be negated.
    const double limit = std::floor(std::numeric_limits<int>::max() * 72.0 / ppi);
    Height = -RoundToInt(std::clamp(double(points), -limit, limit) * ppi / 72.0);
}
