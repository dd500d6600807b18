#include "richtext/RTFDrawer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "figures/ScaleCanvas.h"
#include "figures/Transf.h"
#include "platform/LongestFitting.h"
#include "platform/Rounding.h"

namespace {

constexpr double kFitSlack = 0.05; // mm a line may reach below the box bottom

bool IsDrawn(const TRTFToken& t)
{
    return t.Kind == rtkWord || t.Kind == rtkSpace || t.Kind == rtkField;
}

bool IsWordLike(const TRTFToken& t)
{
    return t.Kind == rtkWord || t.Kind == rtkField;
}

} // namespace

float WordWidth(const TRTFToken& token, const QString& text, int dotsPerInch)
{
    if (text.isEmpty() || dotsPerInch <= 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    QImage device(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = RoundToInt(dotsPerInch / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    const std::unique_ptr<TCanvas> canvas = CreatePainterCanvas(&device, TDeviceKind::Screen);
    TRTFToken format = token;
    TFont font;
    font.PixelsPerInch = dotsPerInch;
    ApplyTokenFont(format, font);
    canvas->Font = font;
    return float(canvas->TextWidth(text) * 25.4 / dotsPerInch);
}

struct TRTFDrawer::TDrawParams {
    bool Cell = false;
    int HAlign = 0;
    int VAlign = 0;
    double Angle = 0;
    double BoxWidth = 0;
    double BoxHeight = 0;
    double CentreX = 0;
    double CentreY = 0;
};

void TRTFDrawer::SetRTF(const QByteArray& rtf)
{
    FLayoutWidth = -1;
    FLines.clear();
    FTextHeight = 0;
    TRTFBasicDrawer::SetRTF(rtf);
}

void TRTFDrawer::Clear()
{
    TRTFBasicDrawer::Clear();
    FLines.clear();
    FTextHeight = 0;
    FLayoutWidth = -1;
}

void TRTFDrawer::CloseLine(int first, int last, std::uint8_t align, bool endsParagraph)
{
    if (last < first)
        return;
    bool onlyAlign = true;
    TRTFLine line;
    line.FirstToken = first;
    line.LastToken = last;
    line.Align = align;
    line.EndsParagraph = endsParagraph;
    for (int i = first; i <= last; ++i) {
        const TRTFToken& t = FTokens[std::size_t(i)];
        if (t.Kind != rtkAlign)
            onlyAlign = false;
        line.Width += t.Width;
        line.Height = std::max(line.Height, t.Height);
        if (t.Kind == rtkSpace)
            ++line.SpaceCount;
    }
    if (!onlyAlign)
        FLines.push_back(line);
}

void TRTFDrawer::Layout(double width)
{
    FLines.clear();
    FTextHeight = 0;
    FLayoutWidth = width;
    const int n = Count();
    if (!(width >= 0) || n == 0)
        return;
    int b = 0; // first token of the current line
    int c = 0; // last space of the current line; b when there is none
    double w = 0;
    std::uint8_t align = 0;
    for (int i = 0; i < n; ++i) {
        const TRTFToken& t = FTokens[std::size_t(i)];
        switch (t.Kind) {
        case rtkParagraph:
            CloseLine(b, i, align, true);
            b = c = i + 1;
            w = 0;
            break;
        case rtkAlign:
            align = t.Align;
            break;
        case rtkSpace:
            if (w + t.Width > width) {
                CloseLine(b, i - 1, align, false);
                b = c = i + 1;
                w = 0;
            } else {
                w += t.Width;
                c = i;
            }
            break;
        default:
            if (w + t.Width > width) {
                if (b == c) {
                    // A word wider than the box stands alone on its line.
                    CloseLine(b, i - 1, align, false);
                    b = c = i;
                    w = 0;
                } else {
                    // Break at the last space (dropped) and walk on from behind it.
                    CloseLine(b, c - 1, align, false);
                    b = c + 1;
                    i = c;
                    c = b;
                    w = 0;
                    continue;
                }
            }
            w += t.Width;
            break;
        }
    }
    if (b < n)
        CloseLine(b, n - 1, align, true);
    if (!FLines.empty())
        FLines.back().EndsParagraph = true;
    for (const TRTFLine& line : FLines)
        FTextHeight += line.Height;
}

void TRTFDrawer::DrawInBox(TScaleCanvas& canvas, int hAlign, int vAlign, double angle, double boxWidth,
                           double boxHeight, double centreX, double centreY, TRect& textRect)
{
    TDrawParams p;
    p.HAlign = hAlign;
    p.VAlign = vAlign;
    p.Angle = angle;
    p.BoxWidth = boxWidth;
    p.BoxHeight = boxHeight;
    p.CentreX = centreX;
    p.CentreY = centreY;
    Draw(canvas, p, textRect);
}

void TRTFDrawer::DrawInCell(TScaleCanvas& canvas, double angle, double cellWidth, double cellHeight, double centreX,
                            double centreY, TRect& textRect)
{
    textRect = TRect{};
    if (cellWidth == 0 || cellHeight == 0)
        return;
    TDrawParams p;
    p.Cell = true;
    p.Angle = angle;
    p.BoxWidth = cellWidth;
    p.BoxHeight = cellHeight;
    p.CentreX = centreX;
    p.CentreY = centreY;
    Draw(canvas, p, textRect);
}

void TRTFDrawer::Draw(TScaleCanvas& canvas, const TDrawParams& p, TRect& textRect)
{
    if (p.BoxWidth != FLayoutWidth)
        Layout(p.BoxWidth);
    const TFont callerFont = canvas.GetFont();
    canvas.Brush().Style = TBrushStyle::bsClear;

    // The token's format on the canvas font, turned by the box angle; the canvas derives the
    // device font for its resolution and zoom.
    TFont font;
    font.PixelsPerInch = 720;
    TFont applied;
    bool haveApplied = false;
    auto applyFont = [&](TRTFToken& t) {
        ApplyTokenFont(t, font);
        if (haveApplied && applied == font)
            return;
        canvas.SetFont(font);
        canvas.SetFontAngle(p.Angle);
        applied = font;
        haveApplied = true;
    };

    // Device ascents of the lines that can be seen.
    float sum = 0;
    for (TRTFLine& line : FLines) {
        line.PixelAscent = 0;
        for (int i = line.FirstToken; i <= line.LastToken; ++i) {
            TRTFToken& t = FTokens[std::size_t(i)];
            if (!IsDrawn(t))
                continue;
            applyFont(t);
            const TTextMetric tm = canvas.Canvas()->GetTextMetrics();
            t.PixelHeight = tm.Height + tm.ExternalLeading;
            t.PixelAscent = tm.Ascent;
            line.PixelAscent = std::max(line.PixelAscent, t.PixelAscent);
        }
        sum += line.Height;
        if (sum > p.BoxHeight)
            break;
    }

    const double left = p.CentreX - p.BoxWidth / 2;
    const double right = p.CentreX + p.BoxWidth / 2;
    const double top = p.CentreY - p.BoxHeight / 2;
    const double bottom = top + p.BoxHeight;
    double start = top;
    if (!p.Cell) {
        if (p.VAlign == 1)
            start = p.CentreY - FTextHeight / 2.0;
        else if (p.VAlign == 2)
            start = top + p.BoxHeight - FTextHeight;
        start = std::max(start, top);
    }
    textRect = canvas.RectToPixel(left, start, right, std::min(bottom, start + double(FTextHeight)));

    const double radians = p.Angle * std::numbers::pi / 180.0;
    const double cosA = std::cos(radians), sinA = std::sin(radians);
    const int pivotX = canvas.XToPixel(p.CentreX);
    const int pivotY = canvas.YToPixel(p.CentreY);
    TCanvas& device = *canvas.Canvas();

    double lineTop = start;
    std::vector<int> advances;
    for (std::size_t li = 0; li < FLines.size(); ++li) {
        const TRTFLine& line = FLines[li];
        if ((li > 0 || p.Cell) && lineTop + line.Height > bottom + kFitSlack)
            break;
        const int align = p.Cell ? line.Align : p.HAlign;
        double x = left;
        if (align == 1)
            x = p.CentreX - line.Width / 2.0;
        else if (align == 2)
            x = right - line.Width;
        x = std::max(x, left);

        int words = 0;
        for (int i = line.FirstToken; i <= line.LastToken; ++i)
            words += IsWordLike(FTokens[std::size_t(i)]) ? 1 : 0;
        const bool mayShorten = !p.Cell && words < 2 && !(p.BoxWidth > line.Width);
        const double extraPerSpace = align == 3 && !line.EndsParagraph && line.SpaceCount > 0
            ? (p.BoxWidth - line.Width) / line.SpaceCount
            : 0.0;
        const int lineTopPixel = canvas.YToPixel(lineTop);

        for (int i = line.FirstToken; i <= line.LastToken; ++i) {
            TRTFToken& t = FTokens[std::size_t(i)];
            if (!IsDrawn(t))
                continue;
            applyFont(t);
            int length = int(t.Text.size());
            const bool haveAdvances = IsWordLike(t) && t.CharRight.size() == std::size_t(length);
            if (mayShorten && IsWordLike(t)) {
                length = LongestFitting(length, [&](int n) {
                    return WordWidth(t, t.Text.left(n), 720) <= p.BoxWidth;
                });
            } else if (p.Cell && t.Kind == rtkWord && haveAdvances && length > 0
                       && canvas.XToPixel(x + t.Width) >= canvas.XToPixel(right + 0.1) + 10) {
                const int limit = canvas.XToPixel(right);
                length = LongestFitting(length, [&](int n) {
                    return canvas.XToPixel(x + t.CharRight[std::size_t(n - 1)]) <= limit;
                });
            }

            int dx = canvas.XToPixel(x);
            int dy = lineTopPixel + line.PixelAscent - t.PixelAscent;
            if (p.Angle != 0) {
                const double rx = dx - pivotX, ry = dy - pivotY;
                dx = RoundToPixel(rx * cosA - ry * sinA + pivotX);
                dy = RoundToPixel(rx * sinA + ry * cosA + pivotY);
            }
            if (!canvas.FontTooSmall() && length > 0) {
                const QString text = t.Text.left(length);
                if (!haveAdvances) {
                    device.TextOut(dx, dy, text);
                } else {
                    // Each advance from the measured right edges, so rounding never adds up.
                    advances.assign(std::size_t(length), 0);
                    const int origin = canvas.XToPixel(x);
                    int done = 0;
                    for (int k = 0; k < length; ++k) {
                        const int edge = canvas.XToPixel(x + t.CharRight[std::size_t(k)]) - origin;
                        advances[std::size_t(k)] = edge - done;
                        done = edge;
                    }
                    device.TextOutAdvances(dx, dy, text, advances);
                }
            }
            x += t.Width;
            if (t.Kind == rtkSpace)
                x += extraPerSpace;
        }
        lineTop += line.Height;
    }
    canvas.SetFont(callerFont);
}

void TRTFDrawer::RotatedBounds(const TCustomScaler& scaler, double angle, double boxWidth, double boxHeight,
                               double centreX, double centreY, TRect& rect)
{
    if (boxWidth != FLayoutWidth)
        Layout(boxWidth);
    double h = 0;
    for (const TRTFLine& line : FLines) {
        h += line.Height;
        if (h > boxHeight)
            break;
    }
    const double top = centreY - boxHeight / 2;
    TTransform turn;
    turn.SetCentre(centreX, centreY);
    turn.Rotate(angle);
    const TFloatPoint corners[4] = {turn.Map(centreX - boxWidth / 2, top), turn.Map(centreX + boxWidth / 2, top),
                                    turn.Map(centreX + boxWidth / 2, top + h),
                                    turn.Map(centreX - boxWidth / 2, top + h)};
    for (int i = 0; i < 4; ++i) {
        const int x = scaler.XToPixel(corners[i].X);
        const int y = scaler.YToPixel(corners[i].Y);
        if (i == 0) {
            rect = TRect{x, y, x + 1, y + 1};
            continue;
        }
        rect.Left = std::min(rect.Left, x);
        rect.Top = std::min(rect.Top, y);
        rect.Right = std::max(rect.Right, x + 1);
        rect.Bottom = std::max(rect.Bottom, y + 1);
    }
}
