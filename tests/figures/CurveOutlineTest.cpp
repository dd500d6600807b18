// Curves keep the 0.7-pixel flattening rule in the pixels of the canvas they are drawn on,
// measured on what is drawn: the ink of a filled ellipse against the true ellipse. They keep
// it with room to spare: antialiased edges show pieces of a few tenths of a pixel as facets.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>

#include "figures/BmpScaleCanvas.h"
#include "figures/Ellipse.h"

namespace {

// Ink of a pixel: 0 white ... 1 black.
double Ink(const QImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0;
    return (255 - qGray(image.pixel(x, y))) / 255.0;
}

// Width of the ellipse (centre c, radii r along the measured axis and q across it) averaged
// over the band from t to t + 1 across it.
double TrueBand(double c, double r, double q, double t)
{
    constexpr int kSteps = 200;
    double sum = 0;
    for (int i = 0; i < kSteps; ++i) {
        const double u = (t + (i + 0.5) / kSteps - c) / q;
        sum += u * u < 1 ? 2 * r * std::sqrt(1 - u * u) : 0;
    }
    return sum / kSteps;
}

// The largest distance in pixels between the outline drawn in the image and the ellipse of
// centre (cx, cy) and radii rx, ry. Each pixel row gives the drawn width there, which tells
// how far the outline lies off the curve where it runs steeply (along the normal: half the
// width's error times the normal's x part); columns do the same where it runs flat.
double LargestOutlineError(const QImage& image, double cx, double cy, double rx, double ry)
{
    double worst = 0;
    for (const bool rows : {true, false}) {
        const double c = rows ? cy : cx, q = rows ? ry : rx, r = rows ? rx : ry;
        const int n = rows ? image.height() : image.width();
        for (int t = 0; t < n; ++t) {
            const double mid = t + 0.5 - c;
            if (std::fabs(mid) >= q)
                continue;
            // The normal of the curve at the middle of the band, its part along the band.
            const double along = r * std::sqrt(1 - mid * mid / (q * q));
            const double nAlong = along / (r * r), nAcross = mid / (q * q);
            const double part = nAlong / std::hypot(nAlong, nAcross);
            if (part < 0.7)
                continue;
            double drawn = 0;
            const int m = rows ? image.width() : image.height();
            for (int s = 0; s < m; ++s)
                drawn += rows ? Ink(image, s, t) : Ink(image, t, s);
            worst = std::max(worst, std::fabs(drawn - TrueBand(c, r, q, t)) / 2 * part);
        }
    }
    return worst;
}

} // namespace

TEST(CurveOutline, EllipsesKeepTheFlatteningRuleAtEveryResolution)
{
    struct TCase {
        double pixelsPerMM, width, height;
    } cases[] = {
        {1, 50, 30}, {2, 10, 10}, {3.78, 50, 30}, {3.78, 8, 5}, {8, 50, 30}, {23.6, 20, 12},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelsPerMM << " px/mm, " << c.width << " x " << c.height << " mm");
        const int w = int(std::ceil((c.width + 4) * c.pixelsPerMM));
        const int h = int(std::ceil((c.height + 4) * c.pixelsPerMM));
        TBmpScaleCanvas canvas(w, h);
        canvas.SetPixelsPerMMX(float(c.pixelsPerMM));
        canvas.SetPixelsPerMMY(float(c.pixelsPerMM));
        auto ellipse = MakeFigure<TEllipse>(nullptr);
        ellipse->SetCenterX(c.width / 2 + 2);
        ellipse->SetCenterY(c.height / 2 + 2);
        ellipse->SetWidth(c.width);
        ellipse->SetHeight(c.height);
        ellipse->SetPenColor(clNoColor);
        ellipse->SetFillColor(clBlack);
        ellipse->Print(canvas);
        // The ellipse the shape was given in the canvas's pixels.
        const double cx = canvas.XToPixel(ellipse->CenterX()), cy = canvas.YToPixel(ellipse->CenterY());
        const double rx = canvas.WidthToPixel(c.width) / 2.0, ry = canvas.HeightToPixel(c.height) / 2.0;
        EXPECT_LE(LargestOutlineError(canvas.Snapshot(), cx, cy, rx, ry), 0.25);
    }
}
