#pragma once
// The slider of the picture filter dialogs: a track with ticks and a number box at its right.
// Linear sliders run from -100 to 100, exponential ones from 0.1 to 10 (log scale, 1 in the
// middle). Changes are announced through Changed after the change delay, so that dragging
// over a large picture coalesces into few preview updates; a delay of 0 announces at once.

#include <QWidget>

class QLineEdit;
class QTimer;

class TFilterSlider : public QWidget {
    Q_OBJECT
public:
    enum class TSliderMode { smLinear, smExpo };

    explicit TFilterSlider(QWidget* parent = nullptr);

    double Position() const { return FPosition; }
    // Clamps and stores, rewrites the number box, then announces the change.
    void SetPosition(double value);
    TSliderMode SliderMode() const { return FSliderMode; }
    void SetSliderMode(TSliderMode mode);
    int ChangeDelay() const { return FChangeDelay; }
    void SetChangeDelay(int milliseconds);
    QLineEdit* Edit() const { return FEdit; }

    double Minimum() const;
    double Maximum() const;
    // The value under a pixel of the track, and the left edge of the thumb.
    double ValueAt(int pixel) const;
    int ThumbLeft() const;

    QSize sizeHint() const override { return QSize(300, 40); }

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect Track() const;
    int TrackSpan() const; // the thumb's travel: the track less the thumb
    double Fraction(double value) const;
    double Clamped(double value) const;
    void Store(double value);
    void Announce();
    QString Text() const;
    void EditChanged(const QString& text);

    QLineEdit* FEdit;
    QTimer* FTimer;
    double FPosition = 0;
    TSliderMode FSliderMode = TSliderMode::smLinear;
    int FChangeDelay = 0;
    bool FDragging = false;
};
