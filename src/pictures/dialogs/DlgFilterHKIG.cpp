/*
 * A tone dialog with four sliders. Brightness, contrast and intensity start at 0, and their
 * positions divided by 100 (−1…1) go to FilterToneValues. Gamma starts at 1 and its position goes
 * unscaled (0.1…10).
 */
#include "pictures/dialogs/DlgFilterHKIG.h"

using enum TFilterSlider::TSliderMode;

TDlgFilterHKIG::TDlgFilterHKIG(QWidget* parent)
    : TDlgFilterBase(parent, "DlgFilterHKIG",
                     {{"Helligkeit", "Helligkeit", smLinear, 0},
                      {"Kontrast", "Kontrast", smLinear, 0},
                      {"Intensität", "Intensitaet", smLinear, 0},
                      {"Gamma", "Gamma", smExpo, 1}})
{
}

void TDlgFilterHKIG::Filter(QByteArray& dib, const TFilterProgress& progress) const
{
    FilterToneValues(dib, progress, Slider(0)->Position() / 100, Slider(1)->Position() / 100,
                     Slider(2)->Position() / 100, Slider(3)->Position());
}
