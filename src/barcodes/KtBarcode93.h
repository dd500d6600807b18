#pragma once
// Code 93: 43 data characters in modules of one to four, with the two modulo 47 check
// characters C and K that the symbology requires.

#include "barcodes/CustomKtBarcodeImpl.h"

class TKtBarcodeImplCode93 : public TCustomKtBarcodeImpl {
public:
    // The characters of values C and K; values 43-46 as "[", "]", "{", "}".
    QString GetCheckDigit(const QString& text) const override;
    // Stored upper-cased.
    void SetText(const QString& value) override;
    // Start, the text, C, K, stop: the check characters are always there.
    QString GetBarPattern(const QString& text) const override;
    QString GetDisplayText() const override;
    void Draw(TScaleCanvas& canvas) override;
    TRect GetBounds(TScaleCanvas& canvas) override;
    // The data characters; lower-case letters become capitals.
    void FilterKey(QChar& key, bool ctrlHeld) const override;

protected:
    double BaseHeight(int units, double unit) const override;
};
