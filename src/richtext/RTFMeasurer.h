#pragma once
// Measures texts in the formats of rich text tokens at a fixed resolution. Each format's
// metrics and each text's width in a format are measured once: long texts switch between
// few formats and repeat their words, and measuring through the device layer shapes the
// text every time. The figures are those of the device canvas, unchanged.

#include <QHash>
#include <QString>
#include <memory>
#include <unordered_map>

#include "platform/Canvas.h"

class QImage;
struct TRTFToken;

class TRTFMeasurer {
public:
    // escapement: tenths of a degree the font is turned by, so that widths match turned output.
    // Needs a GUI application for the fonts; without one IsActive() is false.
    explicit TRTFMeasurer(int dotsPerInch, int escapement = 0);
    ~TRTFMeasurer();
    TRTFMeasurer(const TRTFMeasurer&) = delete;
    TRTFMeasurer& operator=(const TRTFMeasurer&) = delete;

    bool IsActive() const { return FCanvas != nullptr; }
    double MMPerPixel() const { return FMMPerPixel; }

    // Makes the token's format the current one (through ApplyTokenFont, which may rename the
    // token's face).
    void Select(TRTFToken& token);
    const TTextMetric& Metric() const { return FCurrent->Metric; }
    // Pixels, as the canvas's TextWidth in the current format.
    int TextWidth(const QString& text);
    // Pixels, the A + B + C of the canvas's character widths in the current format.
    int CharAdvance(QChar c);

private:
    struct TFormatKey {
        QString Name;
        int Size = 0;
        unsigned Style = 0;
        int Charset = 0;
        bool operator==(const TFormatKey&) const = default;
    };
    struct TFormatKeyHash {
        std::size_t operator()(const TFormatKey& k) const;
    };
    struct TFormat {
        TFont Font;
        TTextMetric Metric;
        QHash<QString, int> Widths;
        QHash<char16_t, int> Advances;
    };
    // Puts the current format on the canvas before it measures.
    TCanvas& CanvasInFormat();

    std::unique_ptr<QImage> FDevice;
    std::unique_ptr<TCanvas> FCanvas;
    double FMMPerPixel = 0;
    TFont FFont; // the last token's font
    TFormatKey FKey;
    // Node-based, so FCurrent stays valid as formats are added.
    std::unordered_map<TFormatKey, TFormat, TFormatKeyHash> FFormats;
    TFormat* FCurrent = nullptr;
};
