#include "cli/RenderOutput.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <memory>

#include "platform/EmfCanvas.h"
#include "platform/Errors.h"
#include "platform/PainterCanvas.h"
#include "platform/Rounding.h"

namespace {
// A bitmap larger than this would only exhaust memory.
constexpr double kMaxPixels = 400.0e6;
} // namespace

QString RenderKind(const QString& out)
{
    const QString kind = QFileInfo(out).suffix().toLower();
    return kind == "png" || kind == "pdf" || kind == "svg" || kind == "emf" ? kind : QString();
}

QString WriteRendering(const QString& out, double widthMM, double heightMM, int dpi,
                       const std::function<void(TCanvas&)>& draw)
{
    const QString kind = RenderKind(out);
    const double w = std::max(1.0, std::round(widthMM / 25.4 * dpi));
    const double h = std::max(1.0, std::round(heightMM / 25.4 * dpi));
    if (!std::isfinite(w) || !std::isfinite(h) || w * h > kMaxPixels)
        return QStringLiteral("the picture would be too large");

    if (kind == "png") {
        QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return QStringLiteral("not enough memory for the picture");
        image.setDotsPerMeterX(RoundToInt(dpi / 0.0254));
        image.setDotsPerMeterY(RoundToInt(dpi / 0.0254));
        image.fill(Qt::white);
        {
            std::unique_ptr<TCanvas> device = CreatePainterCanvas(&image, TDeviceKind::Bitmap);
            draw(*device);
        }
        QImageWriter writer(out, "png");
        if (!writer.write(image))
            throw ELocalizedError("IDS_CANNOTSAVEFILE", {out});
    } else if (kind == "emf") {
        TEmfCanvas device(int(w), int(h), dpi);
        device.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
        device.FillRect(TRect{0, 0, int(w), int(h)});
        draw(device);
        if (!device.SaveToFile(out))
            throw ELocalizedError("IDS_CANNOTSAVEFILE", {out});
    } else if (kind == "pdf") {
        QPdfWriter pdf(out);
        pdf.setResolution(dpi);
        pdf.setPageSize(QPageSize(QSizeF(widthMM, heightMM), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw ELocalizedError("IDS_CANNOTSAVEFILE", {out});
        painter.fillRect(QRectF(0, 0, w, h), Qt::white);
        {
            std::unique_ptr<TCanvas> device = std::make_unique<TPainterCanvas>(&painter, TDeviceKind::Printer);
            draw(*device);
        }
        painter.end();
    } else {
        QSvgGenerator svg;
        svg.setFileName(out);
        svg.setSize(QSize(int(w), int(h)));
        svg.setViewBox(QRect(0, 0, int(w), int(h)));
        svg.setResolution(dpi);
        QPainter painter;
        if (!painter.begin(&svg))
            throw ELocalizedError("IDS_CANNOTSAVEFILE", {out});
        painter.fillRect(QRectF(0, 0, w, h), Qt::white);
        {
            std::unique_ptr<TCanvas> device = std::make_unique<TPainterCanvas>(&painter, TDeviceKind::Metafile);
            draw(*device);
        }
        painter.end();
    }
    return {};
}
