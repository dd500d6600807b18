#pragma once
// Code 128 in code sets B and C, and EAN 128 (Code 128 with FNC1 after the start
// character, application identifiers written in parentheses that are not encoded).
// Code set B carries the German national letters in place of @ [ \ ] { | } ~.

#include <vector>

#include "barcodes/CustomKtBarcodeImpl.h"

// The code set B value of a character, -1 when the set has none for it.
int Code128ValueB(QChar c);

// The symbol character values of a text: start, FNC1 (with fnc1), the data with its code
// set switches, and the check character; no stop. Empty when a character has no value.
std::vector<int> Code128Values(const QString& text, bool fnc1);

class TRwBarcodeImplCode128 : public TCustomKtBarcodeImpl {
public:
    void SetText(const QString& value) override;
    QString GetBarPattern(const QString& text) const override;
    QString GetDisplayText() const override;
    void Draw(TScaleCanvas& canvas) override;
    TRect GetBounds(TScaleCanvas& canvas) override;
    void FilterKey(QChar& key, bool ctrlHeld) const override;
};

class TRwBarcodeImplEAN128 : public TRwBarcodeImplCode128 {
public:
    // As Code 128; a text of nothing but parentheses has no data.
    void SetText(const QString& value) override;
    // The text without its parentheses, after FNC1.
    QString GetBarPattern(const QString& text) const override;
    void Draw(TScaleCanvas& canvas) override;
    TRect GetBounds(TScaleCanvas& canvas) override;
};
