#pragma once
// The position dialog as model code sees it: centre, size and angle of a figure go in, the
// confirmed values come out. The user interface installs the real dialog; without one (the
// command-line tool) the dialog counts as cancelled.

#include <functional>

// Parts of the dialog a mode enables.
enum : int {
    pmCentre = 1,     // centre X and Y
    pmSize = 2,       // width and height, free
    pmFixedRatio = 4, // width and height, keeping their ratio
    pmAngle = 8,
};

struct TPositionValues {
    double CenterX = 0;
    double CenterY = 0;
    double Width = 0;
    double Height = 0;
    double Angle = 0;
};

// Shows the dialog for the mode with the values; true (and the edited values) when confirmed.
using TPositionDialogHandler = std::function<bool(int mode, TPositionValues& values)>;

// Installs the dialog; an empty handler removes it.
void SetPositionDialogHandler(TPositionDialogHandler handler);
bool ShowPositionDialog(int mode, TPositionValues& values);
