#pragma once
// The pen width: the face shows a line of the current width. Pen widths are single
// precision, so this button speaks float.

#include "editor/windows/TMillimetreButton.h"

class TPenWidthButton : public TMillimetreButton {
    Q_OBJECT
public:
    explicit TPenWidthButton(QWidget* parent = nullptr);

    float PenWidth() const { return float(Value()); }
    // Shows a width without emitting anything.
    void SetPenWidth(float mm) { SetValue(mm); }

    // Widths asked for through "Weitere..." lie in 0...kMaxWidth mm; 0 means no pen.
    static constexpr float kMaxWidth = 100.0f;

signals:
    void penWidthChosen(float mm);
};
