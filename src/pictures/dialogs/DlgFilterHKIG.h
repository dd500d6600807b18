#pragma once
// "Bildnachbearbeitung": brightness, contrast, intensity (linear sliders, position / 100) and
// gamma (exponential slider, 0.1 … 10) of a picture.

#include "pictures/dialogs/DlgFilterBase.h"

class TDlgFilterHKIG : public TDlgFilterBase {
    Q_OBJECT
public:
    explicit TDlgFilterHKIG(QWidget* parent = nullptr);

protected:
    void Filter(QByteArray& dib, const TFilterProgress& progress) const override;
};
