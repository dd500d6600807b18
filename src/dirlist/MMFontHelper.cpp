#include "dirlist/MMFontHelper.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMeasureDpi = 720.0;
constexpr double kMMPerInch = 25.4;
// Sizes beyond this are measured at it: the pixel size of a font must stay an int.
constexpr double kMaxPoints = 10000.0;

} // namespace

QFont QtFontOf(const TFont& font, double pixelSize)
{
    QFont f(font.Name);
    f.setPixelSize(std::max(1, int(std::lround(std::clamp(pixelSize, 1.0, kMaxPoints * 10)))));
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    return f;
}

TMMFontHelper::TMMFontHelper(const TFont& font)
    : FMetrics(QtFontOf(font, std::clamp(double(std::abs(font.Size())), 1.0, kMaxPoints) * kMeasureDpi / 72.0))
{
}

double TMMFontHelper::TextWidth(const QString& text) const
{
    return FMetrics.horizontalAdvance(text) * kMMPerInch / kMeasureDpi;
}

double TMMFontHelper::TextHeight(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    return FMetrics.height() * kMMPerInch / kMeasureDpi;
}

QString TMMFontHelper::FitText(const QString& text, double width) const
{
    if (TextWidth(text) <= width)
        return text;
    static const QString dots = QStringLiteral("...");
    // The longest prefix that fits with the dots, by bisection: widths grow with the prefix.
    qsizetype lo = 0, hi = text.size() - 1;
    if (hi < 1 || TextWidth(text.left(1) + dots) > width)
        return QString();
    lo = 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (TextWidth(text.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo) + dots;
}
