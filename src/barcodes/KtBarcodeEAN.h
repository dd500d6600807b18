#pragma once
// The retail symbologies EAN 8, EAN 13, UPC-A and UPC-E with their 2- and 5-digit add-ons
// and the retail layout: guard bars reaching into the text line, the first digit left of
// the symbol, the add-on to the right with its digits above its bars.

#include <array>

#include "barcodes/CustomKtBarcodeImpl.h"

// Pattern of a 2- or 5-digit add-on from its start character on; empty for anything else.
QString AddOnPattern(const QString& addOn);

class TKtBarcodeImplRetail : public TCustomKtBarcodeImpl {
public:
    void SetAddOn(const QString& value) override;
    QString GetBarPattern(const QString& text) const override;
    void Draw(TScaleCanvas& canvas) override;
    TRect GetBounds(TScaleCanvas& canvas) override;
    void FilterKey(QChar& key, bool ctrlHeld) const override;

    bool AddOnValid() const { return FAddOnValid; }

protected:
    struct TTextGroup {
        int First;     // 1-based position in the display text
        int Last;
        double Centre; // modules from the symbol's left edge (quiet zone included)
    };
    struct TGuardRange {
        int First;
        int Last;
    };
    struct TRetailLayout {
        int K;                  // modules of the pattern not available to the text
        double AECOCFactor;     // bar height in modules with AECOC
        std::array<TGuardRange, 3> Guards; // pattern positions extended into the text line
        int AddOnThreshold;     // pattern positions above it are lowered under the add-on text
        bool FirstDigitLeft;    // display digit 1 printed left of the start guard
        std::array<TTextGroup, 3> Groups; // unused entries have First 0
        double AddOn2Centre;
        double AddOn5Centre;
    };
    virtual const TRetailLayout& Layout() const = 0;
    // The pattern of the symbol proper, without add-on.
    virtual QString MainPattern(const QString& display) const = 0;

    // Validity of a text of digits of the given length, or of lengthWithCheck digits whose
    // last one is a typed check digit that must match (-1: no such form).
    void ValidateDigits(const QString& text, int length, int lengthWithCheck);

    bool FAddOnValid = false;

private:
    TRect RetailLayout(TScaleCanvas& canvas, bool paint);
};

class TKtBarcodeImplCodeEAN8 : public TKtBarcodeImplRetail {
public:
    QString GetCheckDigit(const QString& text) const override;
    void SetText(const QString& value) override;
    QString GetDisplayText() const override;

protected:
    const TRetailLayout& Layout() const override;
    QString MainPattern(const QString& display) const override;
};

class TKtBarcodeImplCodeEAN13 : public TKtBarcodeImplRetail {
public:
    QString GetCheckDigit(const QString& text) const override;
    void SetText(const QString& value) override;
    QString GetDisplayText() const override;

protected:
    const TRetailLayout& Layout() const override;
    QString MainPattern(const QString& display) const override;
};

class TRwBarcodeImplCodeUPC_A : public TKtBarcodeImplRetail {
public:
    QString GetCheckDigit(const QString& text) const override;
    void SetText(const QString& value) override;
    QString GetDisplayText() const override;

protected:
    const TRetailLayout& Layout() const override;
    QString MainPattern(const QString& display) const override;
};

class TRwBarcodeImplCodeUPC_E : public TKtBarcodeImplRetail {
public:
    // Completes a 6-digit text with the number system 0 first.
    QString GetCheckDigit(const QString& text) const override;
    void SetText(const QString& value) override;
    QString GetDisplayText() const override;

    // The UPC-A number (11 digits, without check digit) of a completed 7-digit UPC-E text.
    static QString ExpandToUpcA(const QString& completed);

protected:
    const TRetailLayout& Layout() const override;
    QString MainPattern(const QString& display) const override;
};
