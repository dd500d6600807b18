#pragma once
// The barcode figure: a rectangle that draws the symbol of its barcode engine instead of a
// box. The engine gets the figure's geometry before every draw, bounds or hit test.

#include <functional>
#include <optional>

#include "barcodes/KtBarcode.h"
#include "figures/Rechteck.h"

class TBarcode : public TRechteck {
public:
    explicit TBarcode(TFigureOwner* owner);
    ~TBarcode() override;

    // The rectangle's pixels together with what the symbol covers, which may overhang it.
    TRect GetPixelBounds() override;
    void Invalidate() override;

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    bool HitTest(TPoint point) override;
    // Printing from data: the column named by the data field, else the text with column
    // placeholders ({Name}) replaced, is the symbol's text for this label; no record puts the
    // figure's own text back.
    void BindData(const TDataRecord* record) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;

    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    // Runs the barcode dialog on the engine; on OK the figure takes the size of the symbol.
    bool Edit() override;

    // Pushes centre, size and angle into the engine.
    void UpdateEngineGeometry();
    TKtBarcode& Barcode() { return FBarcode; }
    const TKtBarcode& Barcode() const { return FBarcode; }

private:
    void DrawOn(TScaleCanvas& canvas);

    TKtBarcode FBarcode;
    std::optional<QString> FOwnText; // the text before a data row replaced it
};

// The barcode dialog as model code sees it: edits the engine's settings, true on OK. The
// user interface installs the real dialog; without one the dialog counts as cancelled.
using TBarcodeDialogHandler = std::function<bool(TKtBarcode& barcode)>;
void SetBarcodeDialogHandler(TBarcodeDialogHandler handler);
bool ShowBarcodeDialog(TKtBarcode& barcode);
