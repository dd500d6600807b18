#pragma once
// The 2D code figure: a rectangle that draws a two-dimensional code centred in its box, as
// large as fits. Placeholders in the data are replaced for the label being drawn or printed.
// The box of a square symbology stays square.

#include <functional>

#include "barcodes/Code2D.h"
#include "figures/Rechteck.h"

class TBarcode2D : public TRechteck {
public:
    explicit TBarcode2D(TFigureOwner* owner);
    ~TBarcode2D() override;

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    // Anywhere inside the turned box.
    bool HitTest(TPoint point) override;
    void ApplyTrackerGeometry(const TRectTrackGeometry& geometry) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;

    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    // Runs the 2D code dialog on the code; on OK a square symbology makes the box square.
    bool Edit() override;

    // The data as drawn on the canvas: placeholders replaced from the design being printed,
    // else from the owning document's current design.
    QString ResolvedData(const TScaleCanvas* canvas) const;
    // Makes the box square (the shorter side grows) when the symbology is square.
    void KeepSquare();

    TCode2D& Code() { return FCode; }
    const TCode2D& Code() const { return FCode; }

private:
    void DrawOn(TScaleCanvas& canvas);

    TCode2D FCode;
};

// The 2D code dialog as model code sees it: edits the code's settings, true on OK. The user
// interface installs the real dialog; without one the dialog counts as cancelled.
using TBarcode2DDialogHandler = std::function<bool(TCode2D& code)>;
void SetBarcode2DDialogHandler(TBarcode2DDialogHandler handler);
bool ShowBarcode2DDialog(TCode2D& code);
