#pragma once
// What a picture that cannot be shown draws: its box with both diagonals.

#include "platform/Types.h"

class TCanvas;

void DrawMissingPicture(TCanvas& canvas, const TRect& box);
