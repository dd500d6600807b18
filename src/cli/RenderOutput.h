#pragma once
// The output of the drawing commands: a white page of a size in millimetres at a resolution,
// drawn by a callback on the device canvas of the output's kind (its extension): PNG, PDF,
// SVG or EMF (our own metafile writer).

#include <QString>
#include <functional>

class TCanvas;

// png, pdf, svg or emf (lower case), or empty for another extension.
QString RenderKind(const QString& out);

// Draws the page and writes it; an empty string on success, else the reason to show.
// Throws ELocalizedError IDS_CANNOTSAVEFILE when the file cannot be written.
QString WriteRendering(const QString& out, double widthMM, double heightMM, int dpi,
                       const std::function<void(TCanvas&)>& draw);
