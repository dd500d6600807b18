#include "richtext/RTFEllipseDrawer.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "figures/ScaleCanvas.h"
#include "platform/Rounding.h"
#include "richtext/RTFMeasurer.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr qint64 kSlowMilliseconds = 100;
constexpr int kSmallFontPixels = 6;

// Process-wide: what the user's screen proved able to do. Never reset while the program runs.
TRoundTextRendering gRendering = TRoundTextRendering::Automatic;
qint64 gLastExactMs = 0;
bool gScreenTooSlow = false;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

double Degrees(double radians)
{
    return radians * 180.0 / kPi;
}

// Into [0, 2 pi) without looping, whatever the size.
double NormalizeRadians(double a)
{
    if (!std::isfinite(a))
        return 0;
    double r = std::fmod(a, 2 * kPi);
    if (r < 0)
        r += 2 * kPi;
    return r >= 2 * kPi ? 0 : r;
}

// A character turn into (-180, 180]; a turn of exactly none is drawn at 0.1 degrees.
double CharacterTurn(double degrees)
{
    double a = NormalizeAngle(degrees);
    if (a > 180)
        a -= 360;
    return std::fabs(a) < 0.1 ? 0.1 : a;
}

} // namespace

TRTFEllipseDrawer::TRTFEllipseDrawer()
{
    FPerCharacter = true;
}

void TRTFEllipseDrawer::Measure(int dotsPerInch)
{
    std::erase_if(FTokens, [](const TRTFToken& t) { return t.Kind != rtkWord && t.Kind != rtkSpace; });
    FCapHeight = 0;
    FTotalWidth = 0;
    if (FTokens.empty())
        return;
    // Turned by one degree, so widths match turned output.
    TRTFMeasurer measurer(dotsPerInch, 10);
    if (!measurer.IsActive())
        return;
    const double mmPerPixel = measurer.MMPerPixel();
    for (TRTFToken& t : FTokens) {
        t.CharRight.clear();
        measurer.Select(t);
        const TTextMetric& tm = measurer.Metric();
        t.Width = float(measurer.TextWidth(t.Text) * mmPerPixel);
        t.Height = float((tm.Height + tm.ExternalLeading) * mmPerPixel);
        t.Ascent = float((tm.Ascent + tm.ExternalLeading) * mmPerPixel);
        FCapHeight = std::max(FCapHeight, float((tm.Ascent + tm.ExternalLeading - tm.InternalLeading) * mmPerPixel));
        FTotalWidth += t.Width;
    }
}

TRTFEllipseDrawer::TCircleLayout TRTFEllipseDrawer::Layout(bool inside, int align, double spacing, double startAngle,
                                                           double radius, double centreX, double centreY) const
{
    TCircleLayout l;
    if (FTokens.empty() || !(radius > 0))
        return l;
    if (align == 3)
        align = 1;
    const double a = Radians(NormalizeAngle(startAngle));
    const double q = inside ? radius : radius - FCapHeight;
    // A baseline at or inside the centre has no length to advance along.
    const double r = q > 0 ? FTotalWidth / q * spacing : 0.0;
    double s;
    if (!inside)
        s = align == 0 ? a - kPi : align == 1 ? a - kPi / 2 - r / 2 : a - r;
    else
        s = align == 0 ? a + kPi : align == 1 ? a + kPi / 2 + r / 2 : a + r;

    l.Baseline = q;
    l.Outer = radius;
    l.Inner = inside ? radius - FCapHeight : q;
    const double first = inside ? s - r : s;
    l.StartAngle = NormalizeRadians(first);
    l.EndAngle = l.StartAngle + r;
    l.Sweep = r;

    const double sign = inside ? -1.0 : 1.0;
    l.Chars.reserve(FTokens.size());
    for (std::size_t i = 0; i < FTokens.size(); ++i) {
        const TRTFToken& t = FTokens[i];
        // Tokens of a text whose parse failed were never measured or sorted out.
        if (t.Kind != rtkWord && t.Kind != rtkSpace)
            continue;
        const double half = q > 0 ? t.Width / (2 * q) : 0.0;
        const double advance = q > 0 ? spacing * t.Width / q : 0.0;
        TCharPlace c;
        c.Token = int(i);
        c.StartAngle = s;
        c.Middle = s + sign * half;
        c.Rotation = CharacterTurn(Degrees(c.Middle) + sign * 90.0);
        // The top-left of the cell, lifted by half the sagitta of the character's chord.
        const double d = t.Ascent + (1 - std::cos(half)) * q / 2;
        c.X = centreX + q * std::cos(s) + sign * d * std::cos(c.Middle);
        c.Y = centreY + q * std::sin(s) + sign * d * std::sin(c.Middle);
        s += sign * advance;
        c.NextAngle = s;
        l.Chars.push_back(c);
    }
    return l;
}

void TRTFEllipseDrawer::SetRendering(TRoundTextRendering rendering)
{
    gRendering = rendering;
}

TRoundTextRendering TRTFEllipseDrawer::Rendering()
{
    return gRendering;
}

qint64 TRTFEllipseDrawer::LastExactMilliseconds()
{
    return gLastExactMs;
}

void TRTFEllipseDrawer::ResetTiming()
{
    gLastExactMs = 0;
    gScreenTooSlow = false;
}

void TRTFEllipseDrawer::ApplyFont(TScaleCanvas& canvas, TRTFToken& t, double rotation)
{
    TFont font;
    font.PixelsPerInch = 720;
    ApplyTokenFont(t, font);
    font.Charset = 1; // the default character set: the face decides
    canvas.SetFont(font);
    canvas.SetFontAngle(rotation);
}

bool TRTFEllipseDrawer::Culled(TScaleCanvas& canvas, const TRTFToken& t, const TCharPlace& c) const
{
    const int half = std::max(1, canvas.LengthToPixel((double(t.Height) + t.Width) * 0.75));
    const int x = canvas.XToPixel(c.X), y = canvas.YToPixel(c.Y);
    const TRect clip = canvas.ClipRect();
    return x + half < clip.Left || x - half >= clip.Right || y + half < clip.Top || y - half >= clip.Bottom;
}

void TRTFEllipseDrawer::DrawOnCircle(TScaleCanvas& canvas, bool inside, int align, double spacing, double startAngle,
                                     double radius, double centreX, double centreY, TRTFRing& ring)
{
    if (FTokens.empty() || !(radius > 0))
        return;
    const TCircleLayout layout = Layout(inside, align, spacing, startAngle, radius, centreX, centreY);
    ring.InnerRadius = canvas.LengthToPixel(layout.Inner);
    ring.OuterRadius = canvas.LengthToPixel(layout.Outer);
    ring.StartAngle = layout.StartAngle;
    ring.EndAngle = layout.EndAngle;
    ring.Sweep = layout.Sweep;

    const TFont callerFont = canvas.GetFont();
    canvas.Brush().Style = TBrushStyle::bsClear;
    const bool printer = canvas.Canvas()->Kind() == TDeviceKind::Printer;
    bool exact = true;
    if (!printer) {
        if (gRendering == TRoundTextRendering::Outline)
            exact = false;
        else if (gRendering == TRoundTextRendering::Automatic)
            exact = !gScreenTooSlow;
    }
    if (exact) {
        QElapsedTimer timer;
        timer.start();
        DrawExact(canvas, layout, inside);
        if (!printer) {
            gLastExactMs = timer.elapsed();
            if (gLastExactMs > kSlowMilliseconds)
                gScreenTooSlow = true;
        }
    } else {
        DrawOutlines(canvas, layout);
    }
    canvas.SetFont(callerFont);
}

void TRTFEllipseDrawer::DrawExact(TScaleCanvas& canvas, const TCircleLayout& layout, bool inside)
{
    TCanvas& device = *canvas.Canvas();
    const bool printer = device.Kind() == TDeviceKind::Printer;
    device.SaveState();
    for (const TCharPlace& c : layout.Chars) {
        TRTFToken& t = FTokens[std::size_t(c.Token)];
        if (Culled(canvas, t, c))
            continue;
        ApplyFont(canvas, t, c.Rotation);
        if (canvas.FontTooSmall())
            continue;
        if (std::abs(device.Font.Height) >= kSmallFontPixels || printer) {
            device.TextOut(canvas.XToPixel(c.X), canvas.YToPixel(c.Y), t.Text);
            continue;
        }
        if (t.Text == QLatin1String(" "))
            continue;
        // Small text on screen: the outline of the character's cell.
        const double sign = inside ? -1.0 : 1.0;
        const double half = layout.Baseline > 0 ? t.Width / (2 * layout.Baseline) : 0.0;
        const double d = t.Ascent + (1 - std::cos(half)) * layout.Baseline / 2;
        // The circle's centre from the drawing point.
        const double ox = c.X - layout.Baseline * std::cos(c.StartAngle) - sign * d * std::cos(c.Middle);
        const double oy = c.Y - layout.Baseline * std::sin(c.StartAngle) - sign * d * std::sin(c.Middle);
        const double lift = 0.7 * t.Ascent * sign;
        const double q = layout.Baseline;
        const double xy[4][2] = {
            {ox + q * std::cos(c.StartAngle), oy + q * std::sin(c.StartAngle)},
            {ox + q * std::cos(c.NextAngle), oy + q * std::sin(c.NextAngle)},
            {ox + q * std::cos(c.NextAngle) + lift * std::cos(c.Middle),
             oy + q * std::sin(c.NextAngle) + lift * std::sin(c.Middle)},
            {ox + q * std::cos(c.StartAngle) + lift * std::cos(c.Middle),
             oy + q * std::sin(c.StartAngle) + lift * std::sin(c.Middle)},
        };
        TPoint points[5];
        for (int k = 0; k < 4; ++k)
            points[k] = TPoint{canvas.XToPixel(xy[k][0]), canvas.YToPixel(xy[k][1])};
        points[4] = points[0];
        device.Pen = TPen{t.FontColor, 1, TPenStyle::psSolid};
        device.Polyline(points, 5);
    }
    device.RestoreState();
}

void TRTFEllipseDrawer::DrawOutlines(TScaleCanvas& canvas, const TCircleLayout& layout)
{
    TCanvas& device = *canvas.Canvas();
    for (const TCharPlace& c : layout.Chars) {
        TRTFToken& t = FTokens[std::size_t(c.Token)];
        if (Culled(canvas, t, c) || t.Text.isEmpty())
            continue;
        ApplyFont(canvas, t, c.Rotation);
        const QList<uint> codes = t.Text.toUcs4();
        if (codes.isEmpty())
            continue;
        const TKonturList& contours = FGlyphs.Contours(t.FontName, t.FontStyle, char32_t(codes.front()));
        if (contours.Count() == 0)
            continue;
        const double k = std::abs(device.Font.Height) / TGlyphFiller::kEm;
        const double ascent = canvas.LengthToPixel(t.Ascent);
        const double a = Radians(c.Rotation);
        const double cosA = std::cos(a), sinA = std::sin(a);
        const double px = canvas.XToPixel(c.X), py = canvas.YToPixel(c.Y);
        const double m[6] = {k * cosA, k * sinA, -k * sinA, k * cosA, px - sinA * ascent, py + cosA * ascent};
        TGlyphFiller::Fill(device, contours, m, t.FontColor);
    }
    device.Pen.Style = TPenStyle::psSolid;
}

bool PointInRing(const TRTFRing& ring, bool inside, double dx, double dy)
{
    const double d = std::hypot(dx, dy);
    if (d < ring.InnerRadius - 2 || d > ring.OuterRadius + 2)
        return false;
    constexpr double kTurn = 2 * std::numbers::pi;
    double o = std::atan2(dy, dx);
    if (o < 0)
        o += kTurn;
    auto raise = [&](double a) {
        if (!std::isfinite(a))
            return 0.0;
        const double r = std::fmod(a, kTurn);
        return r < 0 ? r + kTurn : r;
    };
    const double start = raise(inside ? ring.EndAngle : ring.StartAngle);
    const double extent = ring.Sweep;
    return (start < o && o < start + extent) || (start < o + kTurn && o + kTurn < start + extent);
}
