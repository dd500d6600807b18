/*
 * Builds the grid step button as a millimetre button set up by GridStepSetup: eight preset steps,
 * a start of 1 mm, kMaxStep as the upper limit for entered values, the text keys of its entry
 * dialog and a painted dot-grid icon.
 */
#include "editor/windows/TGridStepButton.h"

#include <QPainter>

#include "editor/windows/ToolbarDrawing.h"

namespace {
TMillimetreButton::TSetup GridStepSetup()
{
    TMillimetreButton::TSetup setup;
    setup.Values = {0.1, 0.25, 0.5, 1, 2, 2.5, 5, 10};
    setup.Initial = 1.0;
    setup.Maximum = TGridStepButton::kMaxStep;
    setup.MoreKey = QStringLiteral("IDS_GRIDSTEPMORE");
    setup.TitleKey = QStringLiteral("IDS_GRIDSTEPTITLE");
    setup.PromptKey = QStringLiteral("IDS_GRIDSTEPPROMPT");
    setup.Icon = PaintedIcon([](QPainter& p, const QRectF&) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(64, 64, 64));
        // x and y run through 2, 6, 10 and 14, giving sixteen small squares; antialiasing is off
        // so they stay crisp.
        for (int y = 2; y <= 14; y += 4)
            for (int x = 2; x <= 14; x += 4)
                p.drawRect(QRectF(x - 0.5, y - 0.5, 1, 1));
    });
    return setup;
}
} // namespace

TGridStepButton::TGridStepButton(QWidget* parent) : TMillimetreButton(GridStepSetup(), parent) {}
