#pragma once
// Codabar: digits and "-$:/.+" between a start and a stop character A-D, with a modulo 16
// check character before the stop character.

#include "barcodes/CustomKtBarcodeImpl.h"

class TRwBarcodeImplCodeCodabar : public TCustomKtBarcodeImpl {
public:
    // The check character of the completed text.
    QString GetCheckDigit(const QString& text) const override;
    // Stored upper-cased and completed with start and stop "A" where they are missing.
    void SetText(const QString& value) override;
    // A completed text, or data framed by the stored start and stop characters.
    QString GetBarPattern(const QString& text) const override;
    // The completed text without its start and stop characters.
    QString GetDisplayText() const override;
    void Draw(TScaleCanvas& canvas) override;
    TRect GetBounds(TScaleCanvas& canvas) override;
    void FilterKey(QChar& key, bool ctrlHeld) const override;

    // The text with start "A" in front unless it begins with A-D, and stop "A" at its end
    // unless it ends with A-D.
    static QString Complete(const QString& text);
};
