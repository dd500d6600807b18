#include "figures/PositionDialog.h"

namespace {
TPositionDialogHandler& Handler()
{
    static TPositionDialogHandler handler;
    return handler;
}
} // namespace

void SetPositionDialogHandler(TPositionDialogHandler handler)
{
    Handler() = std::move(handler);
}

bool ShowPositionDialog(int mode, TPositionValues& values)
{
    const TPositionDialogHandler& handler = Handler();
    return handler ? handler(mode, values) : false;
}
