#pragma once
// Colour gradients: the palette of colour stops with its smoothly interpolated colour table.
// The renderers that paint with it are in GradientRenderer.h.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Types.h"

class TGradientIniFile;
class TGradientpalette;
class TMemoryStream;

enum TGradienttyp : unsigned char {
    gtLinear = 0,        // stripes perpendicular to the angle
    gtRadial = 1,        // concentric circles around the offset centre
    gtKegel = 2,         // wedges around the offset centre, symmetric to the angle
    gtRect = 3,          // concentric turned squares around the offset centre
    gtLinearDoppelt = 4, // never offered; draws nothing
};

// One colour stop. A change of either value re-sorts the palette's stops and reports the
// palette as changed.
class TGradientEntry {
public:
    int Position() const { return FPosition; }
    TColor Color() const { return FColor; }
    // Positions are percent of the colour range and kept within 0...100.
    void SetPosition(int position);
    void SetColor(TColor color);

private:
    friend class TGradientpalette;
    TGradientEntry(TGradientpalette* owner, int position, TColor color)
        : FPosition(position), FColor(color), FOwner(owner) {}

    int FPosition;
    TColor FColor;
    TGradientpalette* FOwner;
};

class TGradientpalette {
public:
    // Stops limit: a palette never holds more, whatever a file claims.
    static constexpr int kMaxStops = 1000;
    // Colour counts the table is computed with: below 2 there would be no range to spread
    // the colours over; beyond the cap every band would be thinner than a pixel anyway.
    static constexpr int kMinColorCount = 2;
    static constexpr int kMaxColorCount = 4096;

    // Black at 0 %, white at 100 %, 256 colours, no border.
    TGradientpalette();
    TGradientpalette(const TGradientpalette&) = delete;
    TGradientpalette& operator=(const TGradientpalette&) = delete;

    // Adds a stop (position clamped into 0...100) in its sorted place.
    TGradientEntry* AddStop(int position, TColor color);
    void RemoveStop(TGradientEntry* entry);
    void ClearStops();
    TGradientEntry* Stop(int index) const;
    int StopCount() const { return int(FStops.size()); }

    // The colour of table entry index, the index kept within the table.
    TColor ColorAt(int index);
    // The whole table (EffectiveColorCount entries).
    const std::vector<TColor>& Colors();

    int ColorCount() const { return FColorCount; }
    // Stored as given, so records keep what they hold; the table uses EffectiveColorCount.
    void SetColorCount(int count);
    int EffectiveColorCount() const;
    double Border() const { return FBorder; }
    // Clamped into 0...0.49.
    void SetBorder(double border);

    // Copies stops, colour count and border.
    void Assign(const TGradientpalette& other);

    // Fewer than two stops are completed with black stops at 0 %; the stops are sorted and
    // the first is moved to 0 %, the last to 100 %.
    void Normalize();

    // The stops of a preset section ("PalNumColor", "PalPos%d", "PalColor%d") and its colour
    // count ("Streifen"); the stops are normalised.
    void LoadFromIni(const TGradientIniFile& ini, const QString& section);
    void SaveToIni(TGradientIniFile& ini, const QString& section) const;

    // The stops in the plain encoding: count, then position and colour per stop. Reading
    // replaces the stops and normalises them; a damaged count raises EReadError.
    void ReadRecord(TMemoryStream& s);
    void WriteRecord(TMemoryStream& s) const;

    std::function<void()> OnChange;

private:
    friend class TGradientEntry;
    void Changed();
    void SortStops();
    void BuildColors();

    std::vector<TColor> FColors;
    std::vector<std::unique_ptr<TGradientEntry>> FStops;
    int FColorCount = 256;
    double FBorder = 0;
    bool FDirty = true;
    bool FUpdating = false;
};

// Rounded a * b / c as the original platform's MulDiv (halves away from zero); -1 for c = 0.
int GradientMulDiv(int a, int b, int c);
