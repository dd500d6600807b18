#include "richtext/RTFMeasurer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>

#include "platform/Rounding.h"
#include "richtext/RTFBasicDrawer.h"

std::size_t TRTFMeasurer::TFormatKeyHash::operator()(const TFormatKey& k) const
{
    return qHashMulti(0, k.Name, k.Size, k.Style, k.Charset);
}

TRTFMeasurer::TRTFMeasurer(int dotsPerInch, int escapement)
{
    // Fonts can only be resolved inside a GUI application.
    if (dotsPerInch <= 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    FDevice = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = RoundToInt(dotsPerInch / 0.0254);
    FDevice->setDotsPerMeterX(dotsPerMeter);
    FDevice->setDotsPerMeterY(dotsPerMeter);
    FCanvas = CreatePainterCanvas(FDevice.get(), TDeviceKind::Screen);
    FMMPerPixel = 25.4 / dotsPerInch;
    FFont.PixelsPerInch = dotsPerInch;
    FFont.Escapement = FFont.Orientation = escapement;
}

TRTFMeasurer::~TRTFMeasurer() = default;

void TRTFMeasurer::Select(TRTFToken& token)
{
    ApplyTokenFont(token, FFont);
    // The colour is the one part of the font that measures nothing.
    if (FCurrent && FKey.Name == FFont.Name && FKey.Size == FFont.Size() && FKey.Style == FFont.Style
        && FKey.Charset == FFont.Charset)
        return;
    FKey = {FFont.Name, FFont.Size(), FFont.Style, FFont.Charset};
    auto [it, added] = FFormats.try_emplace(FKey);
    FCurrent = &it->second;
    if (added) {
        FCurrent->Font = FFont;
        FCurrent->Metric = CanvasInFormat().GetTextMetrics();
    }
}

TCanvas& TRTFMeasurer::CanvasInFormat()
{
    if (!(FCanvas->Font == FCurrent->Font))
        FCanvas->Font = FCurrent->Font;
    return *FCanvas;
}

int TRTFMeasurer::TextWidth(const QString& text)
{
    auto it = FCurrent->Widths.constFind(text);
    if (it == FCurrent->Widths.constEnd())
        it = FCurrent->Widths.insert(text, CanvasInFormat().TextWidth(text));
    return *it;
}

int TRTFMeasurer::CharAdvance(QChar c)
{
    auto it = FCurrent->Advances.constFind(c.unicode());
    if (it == FCurrent->Advances.constEnd()) {
        const TABC abc = CanvasInFormat().GetCharABCWidths(c);
        it = FCurrent->Advances.insert(c.unicode(), abc.A + int(abc.B) + abc.C);
    }
    return *it;
}
