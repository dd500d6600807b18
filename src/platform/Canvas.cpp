#include "platform/Canvas.h"

#include "platform/Rounding.h"

int TFont::Size() const
{
    if (PixelsPerInch <= 0)
        return 0;
    return -RoundToInt(double(Height) * 72.0 / PixelsPerInch);
}

void TFont::SetSize(int points)
{
    Height = -RoundToInt(double(points) * (PixelsPerInch > 0 ? PixelsPerInch : 96) / 72.0);
}
