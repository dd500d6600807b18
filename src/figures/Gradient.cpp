#include "figures/Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/uStreamHelp.h"
#include "figures/GradientIniFile.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"

namespace {

constexpr int kTableSize = 255;

int ClampPosition(int position)
{
    return std::clamp(position, 0, 100);
}

int Channel(int c1, int c2, double w)
{
    return c1 + RoundToInt((c2 - c1) * w);
}

TColor Blend(TColor c1, TColor c2, double w)
{
    return RGB(Channel(GetRValue(c1), GetRValue(c2), w), Channel(GetGValue(c1), GetGValue(c2), w),
               Channel(GetBValue(c1), GetBValue(c2), w));
}

} // namespace

int GradientMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t num = std::int64_t(a) * b;
    std::int64_t q = num / c;
    const std::int64_t r = num % c;
    // Halves go away from zero.
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -std::int64_t(c) : c))
        q += ((num < 0) != (c < 0)) ? -1 : 1;
    return int(std::clamp<std::int64_t>(q, INT32_MIN, INT32_MAX));
}

// ---- TGradientEntry ----

void TGradientEntry::SetPosition(int position)
{
    position = ClampPosition(position);
    if (position == FPosition)
        return;
    FPosition = position;
    FOwner->SortStops();
    FOwner->Changed();
}

void TGradientEntry::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    FOwner->Changed();
}

// ---- TGradientpalette ----

TGradientpalette::TGradientpalette()
{
    FStops.emplace_back(new TGradientEntry(this, 0, clBlack));
    FStops.emplace_back(new TGradientEntry(this, 100, clWhite));
}

void TGradientpalette::Changed()
{
    FDirty = true;
    if (!FUpdating && OnChange)
        OnChange();
}

void TGradientpalette::SortStops()
{
    std::stable_sort(FStops.begin(), FStops.end(),
                     [](const auto& a, const auto& b) { return a->FPosition < b->FPosition; });
}

TGradientEntry* TGradientpalette::AddStop(int position, TColor color)
{
    FStops.emplace_back(new TGradientEntry(this, ClampPosition(position), color));
    TGradientEntry* entry = FStops.back().get();
    SortStops();
    Changed();
    return entry;
}

void TGradientpalette::RemoveStop(TGradientEntry* entry)
{
    const auto it = std::find_if(FStops.begin(), FStops.end(), [&](const auto& e) { return e.get() == entry; });
    if (it == FStops.end())
        return;
    FStops.erase(it);
    Changed();
}

void TGradientpalette::ClearStops()
{
    if (FStops.empty())
        return;
    FStops.clear();
    Changed();
}

TGradientEntry* TGradientpalette::Stop(int index) const
{
    if (index < 0 || index >= int(FStops.size()))
        return nullptr;
    return FStops[std::size_t(index)].get();
}

void TGradientpalette::SetColorCount(int count)
{
    if (count == FColorCount)
        return;
    FColorCount = count;
    Changed();
}

int TGradientpalette::EffectiveColorCount() const
{
    return std::clamp(FColorCount, kMinColorCount, kMaxColorCount);
}

void TGradientpalette::SetBorder(double border)
{
    border = std::isnan(border) ? 0.0 : std::clamp(border, 0.0, 0.49);
    if (border == FBorder)
        return;
    FBorder = border;
    Changed();
}

void TGradientpalette::Assign(const TGradientpalette& other)
{
    if (&other == this)
        return;
    FUpdating = true;
    FStops.clear();
    for (const auto& e : other.FStops)
        FStops.emplace_back(new TGradientEntry(this, e->FPosition, e->FColor));
    FColorCount = other.FColorCount;
    FBorder = other.FBorder;
    FUpdating = false;
    Changed();
}

void TGradientpalette::Normalize()
{
    FUpdating = true;
    while (FStops.size() < 2)
        FStops.emplace_back(new TGradientEntry(this, 0, clBlack));
    SortStops();
    FStops.front()->FPosition = 0;
    FStops.back()->FPosition = 100;
    FUpdating = false;
    Changed();
}

const std::vector<TColor>& TGradientpalette::Colors()
{
    if (FDirty || FColors.empty())
        BuildColors();
    return FColors;
}

TColor TGradientpalette::ColorAt(int index)
{
    const std::vector<TColor>& colors = Colors();
    return colors[std::size_t(std::clamp(index, 0, int(colors.size()) - 1))];
}

void TGradientpalette::BuildColors()
{
    SortStops();
    TColor table[kTableSize];
    const TColor first = FStops.empty() ? clBlack : FStops.front()->FColor;
    const TColor last = FStops.empty() ? clBlack : FStops.back()->FColor;

    const int rim = RoundToInt(FBorder * kTableSize);
    const int a = rim;
    const int b = kTableSize - rim;
    const int span = b - a;
    // Entries 0...a and those before the first stop take its colour, entries b...254 and
    // those after the last stop the last colour; the stops' ranges are filled after that.
    const int firstAt = FStops.empty() ? a : a + GradientMulDiv(span, FStops.front()->FPosition, 100);
    for (int k = 0; k < kTableSize; ++k)
        table[k] = k <= std::max(a, firstAt) ? first : last;

    for (std::size_t i = 0; i + 1 < FStops.size(); ++i) {
        const TGradientEntry& lo = *FStops[i];
        const TGradientEntry& hi = *FStops[i + 1];
        const int s = a + GradientMulDiv(span, lo.FPosition, 100);
        const int e = std::min(kTableSize - 1, a + GradientMulDiv(span, hi.FPosition, 100));
        if (s == e) {
            table[s] = Blend(lo.FColor, hi.FColor, 0.5);
        } else if (e > s) {
            for (int k = s; k <= e; ++k) {
                const double t = double(k - s) / double(e - s);
                table[k] = Blend(lo.FColor, hi.FColor, t * t * (3 - 2 * t));
            }
        }
    }
    const int count = EffectiveColorCount();
    FColors.resize(std::size_t(count));
    for (int j = 0; j < count; ++j)
        FColors[std::size_t(j)] = table[std::clamp(GradientMulDiv(kTableSize - 1, j, count - 1), 0, kTableSize - 1)];
    FDirty = false;
}

void TGradientpalette::LoadFromIni(const TGradientIniFile& ini, const QString& section)
{
    FUpdating = true;
    FColorCount = ini.ReadInteger(section, QStringLiteral("Streifen"), 255);
    const int n = std::clamp(ini.ReadInteger(section, QStringLiteral("PalNumColor"), -1), 0, kMaxStops);
    FStops.clear();
    for (int i = 0; i < n; ++i) {
        const int position = ini.ReadInteger(section, QStringLiteral("PalPos%1").arg(i), 0);
        const int color = ini.ReadInteger(section, QStringLiteral("PalColor%1").arg(i), int(clWhite));
        FStops.emplace_back(new TGradientEntry(this, ClampPosition(position), TColor(color)));
    }
    FUpdating = false;
    Normalize();
}

void TGradientpalette::SaveToIni(TGradientIniFile& ini, const QString& section) const
{
    ini.WriteInteger(section, QStringLiteral("Streifen"), FColorCount);
    ini.WriteInteger(section, QStringLiteral("PalNumColor"), int(FStops.size()));
    for (std::size_t i = 0; i < FStops.size(); ++i) {
        ini.WriteInteger(section, QStringLiteral("PalPos%1").arg(i), FStops[i]->FPosition);
        ini.WriteInteger(section, QStringLiteral("PalColor%1").arg(i), int(FStops[i]->FColor));
    }
}

void TGradientpalette::ReadRecord(TMemoryStream& s)
{
    const std::int32_t n = StreamReadInt(s);
    // Checked before anything is made: each stop takes 8 bytes.
    if (n < 0 || n > kMaxStops || std::int64_t(n) * 8 > s.Remaining())
        throw EReadError("damaged gradient stop count");
    std::vector<std::unique_ptr<TGradientEntry>> stops;
    stops.reserve(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) {
        // The position indexes the colour table.
        const int position = ClampPosition(StreamReadInt(s));
        const TColor color = TColor(StreamReadInt(s));
        stops.emplace_back(new TGradientEntry(this, position, color));
    }
    FStops = std::move(stops);
    Normalize();
}

void TGradientpalette::WriteRecord(TMemoryStream& s) const
{
    StreamWriteInt(s, std::int32_t(FStops.size()));
    for (const auto& e : FStops) {
        StreamWriteInt(s, e->FPosition);
        StreamWriteInt(s, std::int32_t(e->FColor));
    }
}
