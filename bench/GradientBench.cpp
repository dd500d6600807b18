// Gradient fills of a 100 x 100 mm rectangle at 300 dpi (1181 x 1181 pixels), per gradient
// type: the renderer alone at full size, a fill on a bitmap canvas whose screen cache is
// rebuilt every time (and reused), and a fill on a printer-kind canvas, which renders into a
// bitmap of at most 1000 pixels a side and stretches it.

#include <benchmark/benchmark.h>

#include <QImage>

#include "figures/BmpScaleCanvas.h"
#include "figures/FillData.h"
#include "figures/GradientRenderer.h"
#include "platform/PainterCanvas.h"

namespace {

constexpr double kDpi = 300;
constexpr double kSizeMM = 100;

void SetUpFill(TFillData& fill, int typ)
{
    fill.SetKind(fkGradient);
    fill.SetGradientTyp(typ);
    fill.Palette().Stop(0)->SetColor(RGB(255, 0, 0));
    fill.Palette().Stop(1)->SetColor(RGB(0, 0, 255));
    fill.Palette().AddStop(40, RGB(255, 255, 0));
    fill.SetWinkel(30);
    fill.SetAbstandX(0.1f);
    fill.SetAbstandY(-0.1f);
}

struct TRectPixels {
    TPoint Points[4];
};

TRectPixels PixelRect(const TScaler& scaler)
{
    const TRect r = scaler.RectToPixel(0, 0, kSizeMM, kSizeMM);
    return {{{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}}};
}

void BM_GradientRender(benchmark::State& state)
{
    TFillData fill;
    SetUpFill(fill, int(state.range(0)));
    const int side = int(kSizeMM / 25.4 * kDpi + 0.5);
    QImage image(side, side, QImage::Format_RGB32);
    TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
    canvas.SetAntialiased(false);
    const TGradientParams params{fill.GradientTyp(), fill.AbstandX(), fill.AbstandY(), fill.Winkel(), 0};
    for (auto _ : state)
        DrawGradient(canvas, TRect{0, 0, side, side}, fill.Palette(), params, 1);
    state.SetLabel(std::to_string(side) + " px");
}
BENCHMARK(BM_GradientRender)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_GradientFillBitmap(benchmark::State& state)
{
    const bool cached = state.range(1) != 0;
    TBmpScaleCanvas canvas(1200, 1200);
    canvas.SetPixelsPerMMX(float(kDpi / 25.4));
    canvas.SetPixelsPerMMY(float(kDpi / 25.4));
    TFillData fill;
    SetUpFill(fill, int(state.range(0)));
    const TRectPixels rect = PixelRect(canvas);
    for (auto _ : state) {
        if (!cached)
            fill.SetWinkel(30); // any change makes the cache render again
        fill.FillPolygon(*canvas.Canvas(), rect.Points, 4);
    }
    state.SetLabel(cached ? "cache reused" : "cache rebuilt");
}
BENCHMARK(BM_GradientFillBitmap)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 3, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_GradientFillPrinter(benchmark::State& state)
{
    QImage page(1200, 1200, QImage::Format_RGB32);
    page.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
    page.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
    page.fill(Qt::white);
    TPainterCanvas canvas(&page, TDeviceKind::Printer);
    TScaler scaler;
    scaler.SetPixelsPerMMX(float(kDpi / 25.4));
    scaler.SetPixelsPerMMY(float(kDpi / 25.4));
    TFillData fill;
    SetUpFill(fill, int(state.range(0)));
    const TRectPixels rect = PixelRect(scaler);
    for (auto _ : state)
        fill.FillPolygon(canvas, rect.Points, 4);
}
BENCHMARK(BM_GradientFillPrinter)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
