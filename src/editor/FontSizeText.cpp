#include "editor/FontSizeText.h"

int FontSizeFromText(const QString& text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok, 10);
    return ok && size > 0 ? size : kDefaultTypedFontSize;
}
