#pragma once
// The symbology object of the barcode engine: validates the text, computes check
// characters, turns the text into a bar pattern, chooses the module size and draws the
// symbol turned about its centre. This base class is also the "unknown kind" symbology.
//
// Bar patterns are strings of decimal digits, each the width of one element in units, bar
// and space alternating and starting with a bar; "0" is an element of no width that keeps
// the alternation. Quiet zones are not part of a pattern.

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

#include "barcodes/MMPos.h"
#include "figures/AffineMatrix.h"
#include "platform/Region.h"
#include "platform/Types.h"

class TScaleCanvas;

// A point of the symbol's own frame turned by the matrix.
TFloatPoint TurnPoint(const TAffineMatrix& matrix, double x, double y);

// The unit of a symbol: a whole number of printer dots.
struct TModuleSize {
    int Dpi = 0;
    int Dots = 1;
    double Unit = 0;  // mm
    double Width = 0; // the whole symbol with its quiet zones, mm
};

// The printer resolution used when none is known.
inline constexpr int kFallbackBarcodeDpi = 600;

// Chooses the dots per unit for a symbol of totalUnits units (quiet zones included) in a
// box boxWidth mm wide: as many as fit, but within [minMM, maxMM] per unit and never
// fewer than one dot. A dpi of 0 or less stands for kFallbackBarcodeDpi.
TModuleSize ChooseModuleSize(int dpi, double boxWidth, int totalUnits, double minMM, double maxMM);

// The horizontal resolution of the current printer, kFallbackBarcodeDpi when it has none.
// Symbols use it on every device so that printed bars have whole-dot widths.
int BarcodePrinterDpi();

// The sum of a pattern's widths.
int PatternUnits(const QString& pattern);

// Why a text gives no symbol: a message key with its arguments. Empty when it gives one.
struct TBarcodeProblem {
    QString Key;
    QVariantList Args;
    bool IsEmpty() const { return Key.isEmpty(); }
};

class TCustomKtBarcodeImpl : public TMMPos {
public:
    TCustomKtBarcodeImpl() = default;
    ~TCustomKtBarcodeImpl() override = default;
    TCustomKtBarcodeImpl(const TCustomKtBarcodeImpl&) = delete;
    TCustomKtBarcodeImpl& operator=(const TCustomKtBarcodeImpl&) = delete;

    // The check character(s) this symbology computes for the text; empty where none applies.
    virtual QString GetCheckDigit(const QString& text) const;
    virtual void SetCalcCheckDigit(bool value);
    // Stores the text (some kinds upper-case or complete it) and recomputes validity.
    virtual void SetText(const QString& value);
    virtual void SetAddOn(const QString& value);
    virtual void SetAngle(float value);
    virtual void SetShowText(bool value);
    // The bar pattern of a display text (as GetDisplayText gives it).
    virtual QString GetBarPattern(const QString& text) const;
    // The text printed under the bars; empty when no symbol can be drawn.
    virtual QString GetDisplayText() const;
    virtual void Draw(TScaleCanvas& canvas);
    // Lays the symbol out without drawing; sets the region and returns its device bounds.
    virtual TRect GetBounds(TScaleCanvas& canvas);
    // Keyboard filter of the edit fields: sets key to 0 to reject it. Control characters
    // always pass, and every key passes while Ctrl is held.
    virtual void FilterKey(QChar& key, bool ctrlHeld) const;

    void SetAECOC(bool value) { FAECOC = value; }
    void SetDataField(const QString& value) { FDataField = value; }

    bool CalcCheckDigit() const { return FCalcCheckDigit; }
    bool ShowText() const { return FShowText; }
    float Angle() const { return FAngle; }
    const QString& Text() const { return FText; }
    const QString& AddOn() const { return FAddOn; }
    bool AECOC() const { return FAECOC; }
    const QString& DataField() const { return FDataField; }
    bool Valid() const { return FValid; }
    // Why the stored text draws the "invalid" box (empty when it draws a symbol or nothing).
    const TBarcodeProblem& Problem() const { return FProblem; }
    // True when the text is not empty and a symbol is drawn for it.
    bool Drawable() const { return !FText.isEmpty() && FValid && FProblem.IsEmpty(); }

    // Device region of the last draw or bounds call (device pixels).
    const TRegion& Region() const;

    // Turn of the symbol's own frame about (FCenterX, FCenterY) by FAngle.
    void BuildRotation(TAffineMatrix& matrix) const;
    // Makes the rectangle turned by angle about its centre the region; returns its device
    // bounding box (right and bottom are the extreme points themselves).
    TRect SetRegion(TScaleCanvas& canvas, double left, double top, double right, double bottom, double angle);
    // A run of dark modules in the unturned frame, mm.
    struct TModuleRun {
        double X1, Y1, X2, Y2;
    };
    // Adds a run, joined to the last one where they meet edge to edge at the same height.
    static void AddModuleRun(std::vector<TModuleRun>& runs, double x1, double y1, double x2, double y2);
    // Fills the turned runs with the current brush, without outline. Spaces and quiet zones
    // are not filled: the white background under the symbol already covers them.
    void FillModules(TScaleCanvas& canvas, const TAffineMatrix& matrix, const std::vector<TModuleRun>& runs);
    // The engine box with a red cross and the message in it.
    void DrawMessage(TScaleCanvas& canvas, const QString& text);
    void DrawInvalid(TScaleCanvas& canvas);
    // Sets the hit region; with no text or an invalid one (drawn as the box when painting)
    // there is nothing more to lay out and the result is false.
    bool StartLayout(TScaleCanvas& canvas, bool paint, TRect& bounds);

protected:
    // Per-kind constants of the general layout.
    struct TLinearLayout {
        int Quiet;          // quiet zone per side, units
        double MinMM;       // smallest unit
        double MaxMM;       // largest unit
        bool BarsFollowBox; // bars and background take the engine box's height
        double TextGap;     // between bar end and text top, mm
    };
    // The general layout: draws when paint is set; returns the device bounds.
    TRect GeneralLayout(TScaleCanvas& canvas, bool paint, const TLinearLayout& layout);
    // Height of the bars and margins before the text line, mm.
    virtual double BaseHeight(int units, double unit) const;

    // The "Arial" font at the largest size from startSize down to 4 whose display text
    // fits in available mm; returns its text height in mm.
    double FitFont(TScaleCanvas& canvas, const QString& text, int startSize, double available);
    // Quiet zone, pattern, quiet zone from x, bars from y1 down by length.
    void DrawModules(TScaleCanvas& canvas, const TAffineMatrix& matrix, double x, double y1, double length,
                     const QString& pattern, double unit, int quiet);
    // Text whose unturned top-left corner is (x, y), turned with the symbol.
    void DrawTurnedText(TScaleCanvas& canvas, const TAffineMatrix& matrix, const QString& text, double x, double y);

    void SetProblem(const char* key, QVariantList args = {});
    void ClearProblem() { FProblem = {}; }

    bool FCalcCheckDigit = true;
    bool FShowText = true;
    float FAngle = 0;
    QString FText;
    QString FAddOn;
    // The region's corners; the region itself is built when someone asks for it, since
    // layouts replace it more often than hit tests read it.
    TPoint FRegionPoints[4] = {};
    bool FHasRegion = false;
    mutable bool FRegionBuilt = false;
    mutable TRegion FRegion;
    bool FAECOC = false;
    QString FDataField;
    bool FValid = false;
    TBarcodeProblem FProblem;
};

// Message keys of the reasons a text gives no symbol.
inline constexpr char kBarcodeInvalid[] = "IDS_BARCODE8";
inline constexpr char kBarcodeBadChar[] = "IDS_BARCODEBADCHAR";
inline constexpr char kBarcodeBadLength[] = "IDS_BARCODEBADLENGTH";
inline constexpr char kBarcodeBadCheckDigit[] = "IDS_BARCODEBADCHECKDIGIT";
inline constexpr char kBarcodeNoUpcE[] = "IDS_BARCODENOUPCE";
inline constexpr char kBarcodeNoData[] = "IDS_BARCODENODATA";

// Helpers of the symbologies.
bool IsDigits(const QString& text);
// (10 - sum mod 10) mod 10 of the digits weighted first, second, first, ... starting at
// the leftmost digit, or at the rightmost one when fromRight is set.
int WeightedCheckDigit(const QString& digits, int firstWeight, int secondWeight, bool fromRight);
// The text with the ASCII letters a-z turned into capitals, nothing else changed.
QString AsciiUpper(const QString& text);
// The first character of text that is not in allowed; none when every one is. A NUL
// character is never allowed (it is the end of allowed).
std::optional<QChar> FirstCharNotIn(const QString& text, const char* allowed);
