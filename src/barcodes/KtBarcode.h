#pragma once
// The barcode engine: keeps the user's settings (kind, text, add-on, flags) and one
// symbology object of the kind, which it keeps in step with them. A figure or dialog holds
// an engine, pushes its geometry into it and asks it to draw, lay out, hit-test, filter
// keys and report check digits and problems.

#include <QString>
#include <cstdint>
#include <memory>

#include "barcodes/CustomKtBarcodeImpl.h"
#include "barcodes/MMPos.h"

class TEtikettFiler;
class TMemoryStream;
class TScaleCanvas;

// Symbology kinds: the value of FKind and the index in the dialog's type list.
enum TBarcodeKind : std::uint8_t {
    bkEAN8 = 0,
    bkEAN13 = 1,
    bkEAN128 = 2,
    bkCode25Standard = 3,
    bkCode25Interleaved = 4,
    bkCode128 = 5,
    bkCode39 = 6,
    bkCodabar = 7,
    bkCode93 = 8,
    bkITF14 = 9,
    bkUPCA = 10,
    bkUPCE = 11,
};
inline constexpr int kBarcodeKindCount = 12;

// The name of a kind in the type list ("EAN 8" ...); empty outside 0-11.
QString BarcodeKindName(int kind);
// A new symbology object for a kind; the top bit is ignored, and kinds without a symbology
// get the base class, which draws "Noch nicht implementiert".
std::unique_ptr<TCustomKtBarcodeImpl> CreateBarcodeImpl(std::uint8_t kind);

class TKtBarcode : public TMMPos {
public:
    // Interleaved 2/5, check digit on, text shown, 10 x 10 mm.
    TKtBarcode();
    ~TKtBarcode() override;
    TKtBarcode(const TKtBarcode&) = delete;
    TKtBarcode& operator=(const TKtBarcode&) = delete;

    // Replaces the symbology and hands it every setting (the text last but the flags, so
    // that it is validated by the new symbology). The data field stays with the engine.
    void SetKind(std::uint8_t kind);
    void SetText(const QString& value);
    void SetAddOn(const QString& value);
    void SetCalcCheckDigit(bool value);
    void SetShowText(bool value);
    void SetAngle(float value);
    void SetAECOC(bool value);
    void SetDataField(const QString& value);

    void SetCenterX(float value) override;
    void SetCenterY(float value) override;
    void SetHeight(float value) override;
    void SetWidth(float value) override;

    std::uint8_t Kind() const { return FKind; }
    const QString& Text() const { return FText; }
    const QString& AddOn() const { return FAddOn; }
    bool CalcCheckDigit() const { return FCalcCheckDigit; }
    bool ShowText() const { return FShowText; }
    float Angle() const { return FAngle; }
    bool AECOC() const { return FAECOC; }
    const QString& DataField() const { return FDataField; }

    // Copies kind, text, add-on, flags and data field of another engine (not the box).
    void AssignSettings(const TKtBarcode& other);

    // Draws the symbol, the "invalid" box, or nothing for an empty text, in black.
    void Draw(TScaleCanvas& canvas);
    bool IsValid() const;
    // Lays out without drawing: the device bounds of what Draw would draw.
    TRect GetBounds(TScaleCanvas& canvas);
    // The region of that area in device pixels, for hit tests.
    const TRegion& GetRegion(TScaleCanvas& canvas);
    // The check character(s) of the current text as the symbology computes them; never throws.
    QString GetCheckDigit() const;
    void FilterKey(QChar& key, bool ctrlHeld = false) const;

    // Why the text draws the "invalid" box, in the current language; empty when it draws
    // a symbol (or nothing, for an empty text).
    QString InvalidReason() const;
    const TBarcodeProblem& Problem() const;
    // The text under the bars and the bar pattern of the current settings; empty when no
    // symbol is drawn.
    QString DisplayText() const;
    QString BarPattern() const;

    TCustomKtBarcodeImpl& Impl() { return *FImpl; }
    const TCustomKtBarcodeImpl& Impl() const { return *FImpl; }

    // The barcode's values of a label file record, after the rectangle's: a format marker,
    // kind, text, add-on, check-digit, show-text and AECOC flags, data field. Reading also
    // takes the older record without marker, AECOC and data field.
    void WriteValues(TEtikettFiler& filer) const;
    void ReadValues(TEtikettFiler& filer);
    // The same values in the plain encoding of undo snapshots, without marker.
    void WriteSnapshot(TMemoryStream& stream) const;
    void ReadSnapshot(TMemoryStream& stream);

private:
    std::uint8_t FKind = bkCode25Interleaved;
    QString FText;
    bool FCalcCheckDigit = true;
    bool FShowText = true;
    QString FAddOn;
    float FAngle = 0;
    std::unique_ptr<TCustomKtBarcodeImpl> FImpl;
    bool FAECOC = false;
    QString FDataField;
};
