/*
 * An HSL dialog with three linear sliders at 0. FilterHSL gets the hue position divided by 200
 * (−0.5…0.5 of a turn), and saturation and lightness divided by 100 (−1…1).
 */
#include "pictures/dialogs/DlgFilterHSL.h"

using enum TFilterSlider::TSliderMode;

TDlgFilterHSL::TDlgFilterHSL(QWidget* parent)
    : TDlgFilterBase(parent, "DlgFilterHSL",
                     {{"Farbton", "Farbton", smLinear, 0},
                      {"Sättigung", "Saettigung", smLinear, 0},
                      {"Helligkeit", "Helligkeit", smLinear, 0}})
{
}

void TDlgFilterHSL::Filter(QByteArray& dib, const TFilterProgress& progress) const
{
    FilterHSL(dib, progress, Slider(0)->Position() / 200, Slider(1)->Position() / 100, Slider(2)->Position() / 100);
}
