#pragma once
// The frame of the picture filter dialogs ("Bildnachbearbeitung"): the unchanged picture and
// a live preview side by side, the filter's sliders, reset, OK with a progress bar. The
// preview filters a copy reduced to its panel whenever a slider announces a change; OK
// filters the full image. Cancelling leaves the image given to SetImage untouched.

#include <QDialog>
#include <QImage>
#include <vector>

#include "pictures/ImageFilters.h"
#include "pictures/dialogs/FilterSlider.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;

class TDlgFilterBase : public QDialog {
    Q_OBJECT
public:
    void SetImage(const QImage& image);
    // The filtered full-size image after OK.
    QImage GetImage() const { return FResult; }

    TFilterSlider* Slider(int index) const { return FSliders[std::size_t(index)]; }
    const QImage& Preview() const { return FPreview; }
    // Every slider back to its default.
    void Reset();

protected:
    struct TSliderSpec {
        const char* Name;  // object name and German caption
        const char* Label; // object name of the caption, without "lbl"
        TFilterSlider::TSliderMode Mode;
        double Default;
    };
    TDlgFilterBase(QWidget* parent, const char* objectName, const std::vector<TSliderSpec>& sliders);

    // Filters a packed DIB of 24 or 32 bits in place with the sliders' values.
    virtual void Filter(QByteArray& dib, const TFilterProgress& progress) const = 0;
    void accept() override;
    void UpdatePreview();
    // Room left of Reset for a dialog's own buttons.
    QHBoxLayout* ButtonRow() const { return FButtons; }

private:
    QImage Filtered(const QImage& image, QProgressBar* progress) const;

    QLabel* FOld;
    QLabel* FNew;
    std::vector<TFilterSlider*> FSliders;
    std::vector<double> FDefaults;
    QHBoxLayout* FButtons;
    QProgressBar* FProgress;
    QImage FSource, FSmall, FPreview, FResult;
};
