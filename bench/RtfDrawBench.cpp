// Rich text drawing: laying out and drawing a 2,000-word text into a 100 mm box at 600 dpi,
// and 200 characters round a 117 mm disc.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "figures/BmpScaleCanvas.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFEllipseDrawer.h"

namespace {

QByteArray WordsRtf(int words)
{
    static const char* const pool[] = {"Etikett", "Versand", "Adresse", "Nummer", "label", "Inlay", "Gr\\'fc\\'dfe",
                                       "und", "die", "Sendung"};
    QByteArray s = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}{\\f1 Liberation Serif;}}"
                   "{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs20 ";
    for (int w = 0; w < words; ++w) {
        if (w % 13 == 5)
            s += "{\\b\\cf1 ";
        s += pool[w % 10];
        if (w % 13 == 5)
            s += "}";
        s += w % 120 == 119 ? "\\par " : " ";
    }
    return s + "}";
}

constexpr float kPixelsPerMM600 = float(600 / 25.4);

void BM_RtfBox2000WordsAt600Dpi(benchmark::State& state)
{
    TRTFDrawer drawer;
    drawer.SetRTF(WordsRtf(2000));
    // A 100 mm square of the page; the box is tall enough for every line, so every token
    // goes through the drawing path.
    TBmpScaleCanvas canvas(int(100 * kPixelsPerMM600), int(100 * kPixelsPerMM600));
    canvas.SetPixelsPerMMX(kPixelsPerMM600);
    canvas.SetPixelsPerMMY(kPixelsPerMM600);
    for (auto _ : state) {
        drawer.Layout(100); // laid out afresh every time
        TRect r;
        drawer.DrawInBox(canvas, 3, 0, 0, 100, 2000, 50, 1000, r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RtfBox2000WordsAt600Dpi)->Unit(benchmark::kMillisecond);

void BM_RoundText200Characters(benchmark::State& state)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs16 ";
    for (int i = 0; i < 200; ++i)
        rtf += char('A' + i % 26);
    rtf += "}";
    TRTFEllipseDrawer drawer;
    drawer.SetRTF(rtf);
    // A 117 mm disc on the screen at 96 dpi.
    constexpr float ppmm = float(96 / 25.4);
    TBmpScaleCanvas canvas(int(120 * ppmm), int(120 * ppmm));
    canvas.SetPixelsPerMMX(ppmm);
    canvas.SetPixelsPerMMY(ppmm);
    TRTFEllipseDrawer::SetRendering(TRoundTextRendering::Exact);
    for (auto _ : state) {
        TRTFRing ring;
        drawer.DrawOnCircle(canvas, false, 1, 1.0, 0, 117 / 2.0, 60, 60, ring);
        benchmark::DoNotOptimize(ring);
    }
    TRTFEllipseDrawer::SetRendering(TRoundTextRendering::Automatic);
}
BENCHMARK(BM_RoundText200Characters)->Unit(benchmark::kMillisecond);

} // namespace
