#pragma once
// The editor's grid step: the face shows the step in mm beside a grid icon.

#include "editor/windows/TMillimetreButton.h"

class TGridStepButton : public TMillimetreButton {
    Q_OBJECT
public:
    explicit TGridStepButton(QWidget* parent = nullptr);

    // Steps asked for through "Weitere..." lie in 0...kMaxStep mm (the editor reads 0 as its
    // finest step).
    static constexpr double kMaxStep = 100.0;
};
