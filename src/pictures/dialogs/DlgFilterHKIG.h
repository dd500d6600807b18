#pragma once
// "Bildnachbearbeitung": brightness, contrast, intensity and gamma of a picture, with the
// unchanged picture and a live preview side by side. The preview filters a copy reduced to
// the panel; OK filters the full image with the progress bar.

#include <QDialog>
#include <QImage>

class QLabel;
class QProgressBar;
class QSlider;

class TDlgFilterHKIG : public QDialog {
    Q_OBJECT
public:
    explicit TDlgFilterHKIG(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    // The filtered full-size image after OK.
    QImage GetImage() const { return FResult; }

    QSlider* Slider(int index) const { return FSliders[index]; }
    const QImage& Preview() const { return FPreview; }
    void Reset();

protected:
    void accept() override;

private:
    void UpdatePreview();
    QImage Filtered(const QImage& image, QProgressBar* progress) const;

    QLabel* FOld;
    QLabel* FNew;
    QSlider* FSliders[4];
    QProgressBar* FProgress;
    QImage FSource, FSmall, FPreview, FResult;
};
