#pragma once
// "Bildnachbearbeitung": shifts of hue (position / 200 of a turn), saturation and lightness
// (position / 100) of every pixel.

#include "pictures/dialogs/DlgFilterBase.h"

class TDlgFilterHSL : public TDlgFilterBase {
    Q_OBJECT
public:
    explicit TDlgFilterHSL(QWidget* parent = nullptr);

protected:
    void Filter(QByteArray& dib, const TFilterProgress& progress) const override;
};
