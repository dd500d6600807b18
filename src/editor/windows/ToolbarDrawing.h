#pragma once
// Small drawing and input helpers shared by the format toolbar's controls: icons painted
// in code, colour conversion, and millimetre values shown and asked for.

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>
#include <optional>

#include "platform/QtColor.h"
#include "platform/Types.h"

class QPainter;
class QWidget;

// Colour value that pen and fill setters read as "no colour".
constexpr TColor kNoColorValue = clNoColor;

// An icon of side x side logical pixels drawn by paint into the given square, at single and
// double resolution so it stays sharp on high-density screens.
QIcon PaintedIcon(const std::function<void(QPainter&, const QRectF&)>& paint, int side = 16);

// A colour sample filling rect; "no colour" is white, crossed out in red.
void PaintColorSample(QPainter& painter, const QRectF& rect, TColor color);

// A length for display: up to three decimals, no trailing zeros, in the user's locale,
// followed by " mm".
QString FormatMillimetres(double mm);

// Asks for a number of millimetres within [minimum, maximum]; no value when cancelled.
std::optional<double> AskMillimetres(QWidget* parent, const QString& title, const QString& prompt, double current,
                                     double minimum, double maximum);
