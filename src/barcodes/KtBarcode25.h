#pragma once
// The 2 of 5 family: Code 2/5 Standard (all information in the bars), Code 2/5 Interleaved
// (pairs of digits, one in the bars and one in the spaces) and ITF-14 (interleaved with a
// mandatory check digit and bearer bars).

#include "barcodes/CustomKtBarcodeImpl.h"

// Digits only, not empty; rejects every other printable key.
class TKtBarcodeImplCode25Base : public TCustomKtBarcodeImpl {
public:
    void SetText(const QString& value) override;
    void FilterKey(QChar& key, bool ctrlHeld) const override;
};

class TKtBarcodeImplCode25Standard : public TKtBarcodeImplCode25Base {
public:
    QString GetCheckDigit(const QString& text) const override;
    QString GetBarPattern(const QString& text) const override;
    QString GetDisplayText() const override;
    void Draw(TScaleCanvas& canvas) override;
    TRect GetBounds(TScaleCanvas& canvas) override;
};

class TKtBarcodeImplCode25Interleaved : public TKtBarcodeImplCode25Base {
public:
    QString GetCheckDigit(const QString& text) const override;
    // An even number of digits; an odd one gives an empty pattern.
    QString GetBarPattern(const QString& text) const override;
    QString GetDisplayText() const override;
    void Draw(TScaleCanvas& canvas) override;
    TRect GetBounds(TScaleCanvas& canvas) override;
};

class TRwBarcodeImplCodeITF14 : public TKtBarcodeImplCode25Interleaved {
public:
    // Only for exactly 13 digits.
    QString GetCheckDigit(const QString& text) const override;
    // Anything but 13 digits is stored as valid but drawn as the invalid box.
    void SetText(const QString& value) override;
    // The 13 digits and their check digit, whatever FCalcCheckDigit says.
    QString GetDisplayText() const override;
    void Draw(TScaleCanvas& canvas) override;
    TRect GetBounds(TScaleCanvas& canvas) override;

private:
    TRect ITF14Layout(TScaleCanvas& canvas, bool paint);
};
