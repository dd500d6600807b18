#pragma once
// A box in millimetres held by its centre and size, as single-precision values. Setters
// note any real change in FChanged, which only the owner clears.

class TMMPos {
public:
    virtual ~TMMPos() = default;

    virtual void SetCenterX(float value);
    virtual void SetCenterY(float value);
    virtual void SetHeight(float value);
    virtual void SetWidth(float value);

    float CenterX() const { return FCenterX; }
    float CenterY() const { return FCenterY; }
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    float Left() const { return FCenterX - FWidth / 2; }
    float Top() const { return FCenterY - FHeight / 2; }
    float Right() const { return FCenterX + FWidth / 2; }
    float Bottom() const { return FCenterY + FHeight / 2; }

    bool Changed() const { return FChanged; }
    void SetChanged(bool value) { FChanged = value; }

protected:
    float FCenterY = 0;
    float FCenterX = 0;
    float FWidth = 0;
    float FHeight = 0;
    bool FChanged = false;
};
