/*
 * Lays out and draws label text. DrawWrappedText needs the total height for vertical centring or
 * bottom alignment, so it first runs DrawTextLines in measure mode, moves the box top, then runs
 * it again to draw. DrawTextLines breaks the text into lines, aligns and justifies each one, and
 * turns its start about the box centre. It reports the drawn bounds and whether all the text
 * fitted. DrawCircularText places each character around a circle, either as turned text or as
 * filled outlines through DrawGlyphOutline. TMeasurer supplies widths for canvases that cannot
 * measure.
 */
#include "figures/TextDrawing.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/LongestFitting.h"
#include "platform/Rounding.h"
#include "richtext/GlyphFill.h"

namespace {

constexpr int kMaxLines = 10000;
// Used as written where the circle routine turns by a quarter.
constexpr double kQuarter = 1.57075;

bool IsBreak(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

// A canvas that cannot measure (a metafile being recorded) measures on a bitmap with the
// same font and resolution.
class TMeasurer {
public:
    explicit TMeasurer(TCanvas& canvas) : FCanvas(&canvas)
    {
        // A zero width for "Xy" marks a canvas that cannot measure; any other width lets the
        // canvas measure itself.
        if (canvas.TextWidth(QStringLiteral("Xy")) != 0)
            return;
        FImage = QImage(1, 1, QImage::Format_RGB32);
        // Dots per metre come from the canvas's vertical DPI, at least 1: 96 dpi gives 96 / 0.0254
        // ≈ 3779.5, rounded to 3780.
        const int dpm = RoundToInt(std::max(1, canvas.PixelsPerInchY()) / 0.0254);
        FImage.setDotsPerMeterX(dpm);
        FImage.setDotsPerMeterY(dpm);
        FOwn = CreatePainterCanvas(&FImage, TDeviceKind::Screen);
        FOwn->Font = canvas.Font;
        FOwn->Font.Escapement = FOwn->Font.Orientation = 0;
        FCanvas = FOwn.get();
    }
    int Width(const QString& s) { return FCanvas->TextWidth(s); }
    TCanvas& Canvas() { return *FCanvas; }

private:
    TCanvas* FCanvas;
    // FImage is declared before FOwn, so the painter canvas is destroyed before the image it
    // paints on.
    QImage FImage;
    std::unique_ptr<TCanvas> FOwn;
};

TPoint Turned(double x, double y, TPoint centre, double cosA, double sinA)
{
    const double dx = x - centre.X, dy = y - centre.Y;
    return TPoint{RoundToPixel(centre.X + cosA * dx - sinA * dy), RoundToPixel(centre.Y + sinA * dx + cosA * dy)};
}

} // namespace

unsigned WrapFlags(int hAlign, int vAlign)
{
    unsigned flags = 0;
    switch (hAlign) {
    case 0: flags |= wfLeft; break;
    case 1: flags |= wfCenter; break;
    case 2: flags |= wfRight; break;
    case 3: flags |= wfJustify; break;
    default: break;
    }
    switch (vAlign) {
    case 0: flags |= wfTop; break;
    case 1: flags |= wfVCenter; break;
    case 2: flags |= wfBottom; break;
    default: break;
    }
    return flags;
}

void DrawWrappedText(TCanvas& canvas, const QString& text, TRect rect, TRect& bounds, bool& fits, unsigned flags,
                     double angle)
{
    // The turning centre is taken from the box before its top moves, so alignment shifts the lines
    // but not the point they turn about.
    const TPoint centre{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    if (flags & (wfVCenter | wfBottom)) {
        TRect measured;
        bool measuredFits = true;
        // The measuring pass gets only wfMeasure, so it lays out from the box top and returns the
        // height the lines take. Example: a box from 0 to 100 with h = 40 starts the lines at 30
        // when centred and at 60 when bottom-aligned.
        const int h = DrawTextLines(canvas, text, rect, measured, measuredFits, wfMeasure, angle, centre);
        if (flags & wfVCenter)
            rect.Top += (rect.Bottom - rect.Top - h) / 2;
        else
            rect.Top = rect.Bottom - h;
    }
    DrawTextLines(canvas, text, rect, bounds, fits, flags, angle, centre);
}

std::vector<int> JustifiedCharWidths(TCanvas& canvas, const QString& line, int gaps, int spare)
{
    std::vector<int> widths;
    if (gaps == 0)
        return widths;
    // Each space gets spare / gaps pixels, and an error accumulator spreads the remainder.
    // Example: spare 7 and gaps 3 give q = 2 and r = 1. The first space gets 3 (acc 1 ≥ 1, then
    // −2) and the next two get 2 each (acc −1, then 0), adding 7 in all.
    const int q = spare / gaps, r = spare % gaps;
    int acc = 0;
    widths.reserve(std::size_t(line.size()));
    int before = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Widths are differences of prefix widths, so kerning is kept and the widths sum to the
        // width of the whole line.
        const int upTo = canvas.TextWidth(line.left(i + 1));
        int w = upTo - before;
        before = upTo;
        if (line[i] == u' ') {
            w += q;
            acc += r;
            if (acc >= gaps / 2) {
                ++w;
                acc -= gaps;
            }
        }
        widths.push_back(w);
    }
    return widths;
}

int DrawTextLines(TCanvas& canvas, const QString& text, const TRect& rect, TRect& bounds, bool& fits, unsigned flags,
                  double angle, TPoint centre)
{
    // The canvas font is turned by minus ten times the angle, e.g. 30 degrees gives −300; an angle
    // of 0 stays exactly 0.
    const int escapement = angle == 0 ? 0 : RoundToInt(-10.0 * angle);
    canvas.Font.Escapement = canvas.Font.Orientation = escapement;
    bounds = TRect{centre.X, centre.Y, centre.X, centre.Y};
    fits = true;
    if (flags & (wfLeft | wfJustify))
        bounds.Left = bounds.Right = rect.Left + 1;
    if (flags & wfRight)
        bounds.Left = bounds.Right = rect.Right - 1;
    if (flags & wfTop)
        bounds.Top = bounds.Bottom = rect.Top + 1;
    if (flags & wfBottom)
        bounds.Top = bounds.Bottom = rect.Bottom - 1;

    TMeasurer measure(canvas);
    const int lineHeight = measure.Canvas().GetTextMetrics().Height;
    const int W = rect.Right - rect.Left;
    const bool drawing = !(flags & wfMeasure);
    const double radians = angle * std::numbers::pi / 180.0;
    const double cosA = std::cos(radians), sinA = std::sin(radians);
    const TBrush brush = canvas.Brush;
    canvas.Brush.Style = TBrushStyle::bsClear;

    const qsizetype n = text.size();
    qsizetype pos = 0;
    int y = rect.Top;
    for (int lines = 0; pos < n && lines < kMaxLines; ++lines) {
        const qsizetype lineStart = pos;
        qsizetype lineEnd = lineStart, next = lineStart;
        int gaps = 0, gapsIncluded = 0;
        bool endsAtReturn = false;
        for (qsizetype i = lineStart;;) {
            qsizetype e = i;
            while (e < n && !IsBreak(text[e]))
                ++e;
            // atEnd holds when the word ends the text or is followed by CR or LF, either of which
            // closes the line.
            const bool atEnd = e >= n || text[e] != u' ';
            if (measure.Width(text.mid(lineStart, e - lineStart)) > W) {
                if (i == lineStart) {
                    // Even the first word is too wide: it is cut where the width ends.
                    const int len = LongestFitting(int(e - lineStart), [&](int k) {
                        return measure.Width(text.mid(lineStart, k)) <= W;
                    });
                    lineEnd = next = lineStart + len;
                } else {
                    // A later word that overflows ends the line at that word's start, which lies
                    // just past a space; the trailing space is trimmed below.
                    lineEnd = next = i;
                }
                break;
            }
            // gapsIncluded counts only the spaces inside the part that fits, so justification
            // spreads the spare width over those spaces alone.
            gapsIncluded = gaps;
            if (atEnd) {
                lineEnd = next = e;
                endsAtReturn = e < n;
                break;
            }
            ++gaps;
            i = e + 1;
        }
        gaps = gapsIncluded;
        // Trailing spaces are dropped before measuring, and a trimmed line still wider than the
        // box is cut to fit.
        while (lineEnd > lineStart && text[lineEnd - 1] == u' ')
            --lineEnd;
        if (measure.Width(text.mid(lineStart, lineEnd - lineStart)) > W)
            lineEnd = lineStart + LongestFitting(int(lineEnd - lineStart), [&](int k) {
                return measure.Width(text.mid(lineStart, k)) <= W;
            });
        const QString line = text.mid(lineStart, lineEnd - lineStart);
        const int lineWidth = measure.Width(line);

        // Past the separators: one space, one CR, one LF.
        pos = next;
        if (pos < n && text[pos] == u' ')
            ++pos;
        if (pos < n && text[pos] == u'\r')
            ++pos;
        if (pos < n && text[pos] == u'\n')
            ++pos;
        const bool lastLine = pos >= n;

        // The last line, a line ending at CR or LF and a line without spaces stay unjustified and
        // start at the left edge.
        const bool justify = (flags & wfJustify) && !lastLine && !endsAtReturn && gaps > 0;
        int x = rect.Left;
        if (flags & wfRight)
            x = rect.Right - lineWidth;
        else if (flags & wfCenter)
            x = (rect.Right + rect.Left - lineWidth) / 2;

        if (drawing) {
            bounds.Left = std::min(bounds.Left, x);
            bounds.Top = std::min(bounds.Top, y);
            bounds.Right = std::max(bounds.Right, justify ? rect.Right : x + lineWidth);
            bounds.Bottom = std::max(bounds.Bottom, y + lineHeight);
            if (justify)
                bounds.Left = std::min(bounds.Left, rect.Left);
            const TPoint at = Turned(x, y, centre, cosA, sinA);
            if (justify)
                canvas.TextOutAdvances(at.X, at.Y, line, JustifiedCharWidths(measure.Canvas(), line, gaps, W - lineWidth));
            else if (!line.isEmpty())
                canvas.TextOut(at.X, at.Y, line);
        }

        y += lineHeight;
        // The next line must fit wholly. With top 0, bottom 50 and line height 20, y is 40 after
        // the second line and 40 + 20 > 50 stops the loop; fits is then true only if no text is
        // left.
        if (y + std::abs(lineHeight) > rect.Bottom) {
            fits = pos >= n;
            break;
        }
        // Each further line break is an empty line.
        bool full = false;
        while (pos < n && (text[pos] == u'\r' || text[pos] == u'\n')) {
            if (text[pos] == u'\r' && pos + 1 < n && text[pos + 1] == u'\n')
                ++pos;
            ++pos;
            y += lineHeight;
            if (y + std::abs(lineHeight) > rect.Bottom) {
                full = true;
                break;
            }
        }
        if (full) {
            fits = pos >= n;
            break;
        }
        // Stopping here keeps the loop from restarting at the same position without end.
        if (pos == lineStart) {
            fits = false; // nothing consumed: not even one character fits
            break;
        }
    }
    canvas.Brush = brush;
    canvas.Font.Escapement = canvas.Font.Orientation = 0;
    return y - rect.Top;
}

void DrawGlyphOutline(TCanvas& canvas, const QString& character, int x, int y, double angle)
{
    const QList<uint> codes = character.toUcs4();
    if (codes.isEmpty())
        return;
    TGlyphFiller glyphs;
    const TKonturList& contours = glyphs.Contours(canvas.Font.Name, canvas.Font.Style, char32_t(codes.front()));
    if (contours.Count() == 0)
        return;
    const TTextMetric tm = canvas.GetTextMetrics();
    // The em size is the font's character height: a negative Height such as −24 gives 24, and
    // otherwise it is the cell height less internal leading.
    const double em = canvas.Font.Height < 0 ? -double(canvas.Font.Height) : double(tm.Height - tm.InternalLeading);
    const double k = em / TGlyphFiller::kEm;
    const double c = std::cos(angle), s = std::sin(angle);
    // Counter-clockwise on the page, y pointing down.
    const double m[6] = {k * c, -k * s, k * s, k * c, double(x), double(y)};
    TGlyphFiller::Fill(canvas, contours, m, canvas.Font.Color);
}

void DrawCircularText(TCanvas& canvas, const TRect& square, int style, TRTFRing& geometry, double spacing,
                      const QString& text, double angle, bool noRotate)
{
    geometry = TRTFRing{};
    const int r = (square.Right - square.Left) / 2;
    if (r == 0 || text.isEmpty())
        return;
    const int cx = square.Left + r, cy = square.Top + r;
    const TTextMetric tm = canvas.GetTextMetrics();
    const int H = tm.Height, A = tm.Ascent, D = tm.Descent;
    const double h = tm.AveCharWidth / 2.0;
    // Style 0 places the bottom of each cell, any other style its top.
    int rho = style != 0 ? r - H : r - A - 1;
    if (noRotate)
        rho = style != 0 ? r - D : r + D - A;
    geometry.InnerRadius = rho;
    geometry.OuterRadius = r;

    TMeasurer measure(canvas);
    const QString last = text.right(1);
    const int lastWidth = measure.Width(last);
    // The arc length is the last character's width plus the rest scaled by spacing. Example: text
    // width 100, last character 10 and spacing 1.2 give 10 + 90 × 1.2 = 118, and with r = 50 a
    // sweep of 2.36 radians.
    const double T = lastWidth + (measure.Width(text) - lastWidth) * spacing;
    const double extent = T / r;
    geometry.Sweep = extent;
    const double w1 = measure.Width(text.left(1));
    double base;
    // A non-zero style puts base half the sweep beyond angle + 90 degrees and ends one sweep back.
    // Style 0 puts it half the sweep before angle − 90 degrees and ends one sweep on.
    if (style != 0) {
        base = (angle + 90) * std::numbers::pi / 180.0 + extent / 2;
        geometry.StartAngle = base;
        geometry.EndAngle = base - extent;
    } else {
        base = (angle - 90) * std::numbers::pi / 180.0 - extent / 2;
        geometry.StartAngle = base + w1 / r / 2;
        geometry.EndAngle = base + extent;
    }

    const TBrush brush = canvas.Brush;
    canvas.Brush.Style = TBrushStyle::bsClear;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString ch = text.mid(i, 1);
        // Each character's offset along the arc is the width of the text before it times spacing;
        // dividing by r turns it into an angle.
        const double off = i == 0 ? 0.0 : measure.Width(text.left(i)) * spacing;
        double e, x, y, turn, outlineTurn;
        if (style == 0) {
            e = -off / r - base - w1 / (2.0 * r);
            // The radial point at rho is moved by h, half the average character width, along the
            // direction turned by kQuarter. Both parts are truncated toward zero before being
            // added to the centre.
            x = cx + std::trunc(std::cos(e) * rho + std::cos(e + kQuarter) * h);
            y = cy - std::trunc(std::sin(e) * rho + std::sin(e + kQuarter) * h);
            turn = (e - h / r / 2) * 180.0 / std::numbers::pi - 90;
            outlineTurn = e - h / r / 2 - kQuarter;
        } else {
            e = w1 / (2.0 * r) + base - off / r;
            x = cx + std::trunc(std::cos(-e) * rho + std::cos(kQuarter - e) * h);
            y = cy - std::trunc(std::sin(-e) * rho + std::sin(kQuarter - e) * h);
            turn = (2.5 * h / r - e) * 180.0 / std::numbers::pi + 90;
            outlineTurn = 2.5 * h / r - e + kQuarter;
        }
        // With noRotate the character is drawn as a filled outline turned by outlineTurn in
        // radians, and the font's escapement is left alone.
        if (noRotate) {
            DrawGlyphOutline(canvas, ch, RoundToPixel(x), RoundToPixel(y), outlineTurn);
            continue;
        }
        canvas.Font.Escapement = canvas.Font.Orientation = RoundToInt(10 * turn);
        // Our text output places the top-left of the cell; style 0 gives the bottom-left.
        double tx = x, ty = y;
        if (style == 0) {
            // At turn 0, phi is 0, so ty becomes y − H and tx stays unchanged.
            const double phi = turn * std::numbers::pi / 180.0;
            tx -= H * std::sin(phi);
            ty -= H * std::cos(phi);
        }
        canvas.TextOut(RoundToPixel(tx), RoundToPixel(ty), ch);
    }
    canvas.Brush = brush;
    canvas.Font.Escapement = canvas.Font.Orientation = 0;
}
