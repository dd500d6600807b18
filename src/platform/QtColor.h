#pragma once
// Converts between the program's 0x00BBGGRR colours and Qt's.

#include <QColor>

#include "platform/Types.h"

inline QColor ToQColor(TColor color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

inline TColor FromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}
