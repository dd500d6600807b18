/*
 * Helpers for the toolbar controls. One builds icons from a painting callback at two resolutions,
 * one draws colour samples with a crossed-out "no colour" case, and one formats and asks for
 * millimetre values.
 */
#include "editor/windows/ToolbarDrawing.h"

#include <QInputDialog>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <cmath>

QIcon PaintedIcon(const std::function<void(QPainter&, const QRectF&)>& paint, int side)
{
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(side * scale, side * scale);
        // The device pixel ratio lets paint use the same logical coordinates on the 1x and 2x
        // pixmaps.
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void PaintColorSample(QPainter& painter, const QRectF& rect, TColor color)
{
    // save and restore keep the caller's pen and brush.
    painter.save();
    // The half-pixel inset puts the 1-pixel outline on pixel centres inside rect.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(96, 96, 96), 1));
    if (IsNoColor(color)) {
        painter.setBrush(Qt::white);
        painter.drawRect(inner);
        painter.setPen(QPen(QColor(220, 0, 0), 1.2));
        painter.drawLine(inner.bottomLeft(), inner.topRight());
    } else {
        painter.setBrush(ToQColor(color));
        painter.drawRect(inner);
    }
    painter.restore();
}

QString FormatMillimetres(double mm)
{
    QString text = QLocale().toString(mm, 'f', 3);
    const QChar point = QLocale().decimalPoint().at(0);
    // Trailing zeros are stripped only after a decimal point. For example, 0.25 becomes "0.250"
    // and then "0.25 mm", and 2 becomes "2.000" and then "2 mm"; in a German locale 0.25 reads
    // "0,25 mm".
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text + QStringLiteral(" mm");
}

std::optional<double> AskMillimetres(QWidget* parent, const QString& title, const QString& prompt, double current,
                                     double minimum, double maximum)
{
    bool ok = false;
    // The dialog keeps input within minimum...maximum with three decimals, and ok is false when
    // the dialog is cancelled.
    const double value = QInputDialog::getDouble(parent, title, prompt, current, minimum, maximum, 3, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
