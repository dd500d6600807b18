#include "barcodes/MMPos.h"

namespace {

void Store(float& field, float value, bool& changed)
{
    if (field != value) {
        field = value;
        changed = true;
    }
}

} // namespace

void TMMPos::SetCenterX(float value)
{
    Store(FCenterX, value, FChanged);
}

void TMMPos::SetCenterY(float value)
{
    Store(FCenterY, value, FChanged);
}

void TMMPos::SetHeight(float value)
{
    Store(FHeight, value, FChanged);
}

void TMMPos::SetWidth(float value)
{
    Store(FWidth, value, FChanged);
}
