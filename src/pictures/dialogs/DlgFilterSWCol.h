#pragma once
// "Bildnachbearbeitung": the picture coloured in one hue ((position + 100) / 200 of a turn)
// at one saturation ((position + 100) / 200); "Schwarz/Weiß" sets the saturation to 0. The
// preview starts coloured with the defaults.

#include "pictures/dialogs/DlgFilterBase.h"

class TDlgFilterSWCol : public TDlgFilterBase {
    Q_OBJECT
public:
    explicit TDlgFilterSWCol(QWidget* parent = nullptr);

protected:
    void Filter(QByteArray& dib, const TFilterProgress& progress) const override;
};
