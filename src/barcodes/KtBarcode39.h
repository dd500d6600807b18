#pragma once
// Code 39: 43 data characters between "*" start and stop characters, with an optional
// modulo 43 check character.

#include "barcodes/CustomKtBarcodeImpl.h"

class TRwBarcodeImplCode39 : public TCustomKtBarcodeImpl {
public:
    QString GetCheckDigit(const QString& text) const override;
    // Stored upper-cased.
    void SetText(const QString& value) override;
    QString GetBarPattern(const QString& text) const override;
    QString GetDisplayText() const override;
    void Draw(TScaleCanvas& canvas) override;
    TRect GetBounds(TScaleCanvas& canvas) override;
    // The data characters; lower-case letters become capitals.
    void FilterKey(QChar& key, bool ctrlHeld) const override;
};
