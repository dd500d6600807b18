#pragma once
// Plays the records of a placeable Windows metafile or an enhanced metafile onto a canvas,
// every coordinate through our own mapping (window and viewport, world transform, then the
// picture's box and angle), so a picture turns with its figure on any device. Shapes become
// polygons, text turns through the font's escapement. Every record size, count and object
// index is checked: a bad record size ends the playback, a bad record is skipped.

#include <QByteArray>

#include "platform/Types.h"

class TCanvas;

// source: the picture's bounds (placeable bounding box, or the enhanced frame in reference
// pixels); target: the device box; angle: degrees, clockwise on the page.
void PlayWmf(TCanvas& canvas, const QByteArray& data, const TRect& source, const TRect& target, double angle);
void PlayEmf(TCanvas& canvas, const QByteArray& data, const TRect& source, const TRect& target, double angle);
