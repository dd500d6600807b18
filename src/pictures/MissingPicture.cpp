#include "pictures/MissingPicture.h"

#include "platform/Canvas.h"

void DrawMissingPicture(TCanvas& canvas, const TRect& box)
{
    canvas.SaveState();
    canvas.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
    canvas.MoveTo(box.Left, box.Top);
    canvas.LineTo(box.Right - 1, box.Bottom - 1);
    canvas.MoveTo(box.Right - 1, box.Top);
    canvas.LineTo(box.Left, box.Bottom - 1);
    canvas.RestoreState();
}
