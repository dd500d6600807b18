#pragma once
// Puts a figure with its geometry (mm) and colours on a design: sample documents of the
// screenshot tests.

#include <memory>

#include "document/TEinzelEtikett.h"
#include "figures/Figures.h"

inline void PlaceFigure(TEinzelEtikett& design, std::unique_ptr<TFigure> f, double cx, double cy, double w, double h,
                        TColor pen, TColor fill, double angle = 0)
{
    f->SetCenterX(cx);
    f->SetCenterY(cy);
    f->SetWidth(w);
    f->SetHeight(h);
    f->SetAngle(angle);
    f->SetPenColor(pen);
    f->SetPenWidth(0.5f);
    f->SetFillColor(fill);
    design.AddFigure(std::move(f), false);
}
