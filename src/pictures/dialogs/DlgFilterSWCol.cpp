/*
 * A colourise dialog with hue at −80 and saturation at −40. Both are mapped by (position + 100) /
 * 200 to 0…1, so the defaults give hue 0.1 and saturation 0.3. An extra button sets saturation to
 * −100, which maps to 0.
 */
#include "pictures/dialogs/DlgFilterSWCol.h"

#include <QHBoxLayout>
#include <QPushButton>

using enum TFilterSlider::TSliderMode;

TDlgFilterSWCol::TDlgFilterSWCol(QWidget* parent)
    : TDlgFilterBase(parent, "DlgFilterSWCol",
                     {{"Farbton", "Farbton", smLinear, -80}, {"Sättigung", "Saettigung", smLinear, -40}})
{
    auto* blackWhite = new QPushButton(QStringLiteral("Schwarz/Weiß"));
    blackWhite->setObjectName(QStringLiteral("BtnSchwarzWeiss"));
    connect(blackWhite, &QPushButton::clicked, this, [this] {
        Slider(1)->SetPosition(-100);
        UpdatePreview();
    });
    ButtonRow()->addWidget(blackWhite);
}

void TDlgFilterSWCol::Filter(QByteArray& dib, const TFilterProgress& progress) const
{
    // FilterColorize takes saturation before hue, the reverse of the slider order.
    FilterColorize(dib, progress, (Slider(1)->Position() + 100) / 200, (Slider(0)->Position() + 100) / 200);
}
