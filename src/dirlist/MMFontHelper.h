#pragma once
// Text measures in mm for layouts that must not change with the zoom or the device: a font
// is measured at 720 dots per inch at its point size, upright.

#include <QFontMetricsF>
#include <QString>

#include "platform/Canvas.h"

class TMMFontHelper {
public:
    explicit TMMFontHelper(const TFont& font);

    double TextWidth(const QString& text) const;
    // The line height of the font (ascent + descent); the text only matters when empty.
    double TextHeight(const QString& text) const;
    // The text when it fits into width mm, else its longest prefix followed by "..." that
    // fits, else the empty text.
    QString FitText(const QString& text, double width) const;

    static double TextWidth(const TFont& font, const QString& text) { return TMMFontHelper(font).TextWidth(text); }
    static double TextHeight(const TFont& font, const QString& text) { return TMMFontHelper(font).TextHeight(text); }
    static QString FitText(const TFont& font, const QString& text, double width)
    {
        return TMMFontHelper(font).FitText(text, width);
    }

private:
    QFontMetricsF FMetrics;
};

// The Qt font of a figure font at a pixel size (fonts of any size and style).
QFont QtFontOf(const TFont& font, double pixelSize);
