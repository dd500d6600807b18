#include "editor/windows/TPenWidthButton.h"

#include <QPainter>
#include <algorithm>

#include "editor/windows/ToolbarDrawing.h"
#include "platform/Rounding.h"

namespace {
// A line growing with the width, one pixel for hairlines up to eight for the widest.
QIcon WidthIcon(double mm)
{
    const int thickness = std::clamp(RoundToInt(mm * 4.0), 1, 8);
    return PaintedIcon([thickness](QPainter& p, const QRectF&) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(1, 8 - thickness / 2, 14, thickness), QColor(32, 32, 32));
    });
}

TMillimetreButton::TSetup PenWidthSetup()
{
    TMillimetreButton::TSetup setup;
    // Held as the floats the figures store, so a chosen entry comes back unchanged.
    for (const float width : {0.1f, 0.2f, 0.25f, 0.3f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 5.0f})
        setup.Values.push_back(width);
    setup.Initial = 0.25f;
    setup.Maximum = TPenWidthButton::kMaxWidth;
    setup.MoreKey = QStringLiteral("IDS_PENWIDTHMORE");
    setup.TitleKey = QStringLiteral("IDS_UNDOPENWIDTH");
    setup.PromptKey = QStringLiteral("IDS_PENWIDTHPROMPT");
    setup.ValueIcon = WidthIcon;
    return setup;
}
} // namespace

TPenWidthButton::TPenWidthButton(QWidget* parent) : TMillimetreButton(PenWidthSetup(), parent)
{
    connect(this, &TMillimetreButton::valueChosen, this, [this](double mm) { emit penWidthChosen(float(mm)); });
}
