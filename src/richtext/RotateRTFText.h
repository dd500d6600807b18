#pragma once
// Round rich text: formatted text set along the circle of its square box, over the top or
// along the bottom, with a spacing factor and the alignment at the figure angle.

#include "richtext/RTFEllipseDrawer.h"
#include "richtext/RTFText.h"

// What the round text dialog edits of a round text figure.
struct TRotateRTFTextDialogData {
    QByteArray RTF;
    TRTFProperty TextFormat;
    double Kerning = 1.0;
    std::uint8_t RotTextStyle = 0; // 0 over the top, 1 along the bottom
    std::uint8_t HAlign = 1;       // 0 left, 1 centre, 2 right
};

// The round text dialog as model code sees it, installed like the text dialog's handler.
using TRotateRTFTextDialogHandler = std::function<bool(TRotateRTFTextDialogData& data)>;
void SetRotateRTFTextDialogHandler(TRotateRTFTextDialogHandler handler);

class TRotateRTFText : public TRTFText {
public:
    explicit TRotateRTFText(TFigureOwner* owner);

    void CreateTracker() override;
    // The box stays square: width and height move together.
    void SetWidth(double value) override;
    void SetHeight(double value) override;
    // After a drag both sides become the smaller one.
    void SetFromPixelRect(int x1, int y1, int x2, int y2) override;
    void ApplyTrackerGeometry(const TRectTrackGeometry& geometry) override;
    bool EditPosition() override;
    // The round text dialog: text, default format, spacing, side of the circle, alignment.
    bool Edit() override;
    bool HitTest(TPoint point) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;
    void SaveTemplateProperties(TKtRegIniFile& ini, const QString& section) override;

    std::uint8_t RotTextStyle() const { return FRotTextStyle; }
    double Kerning() const { return FKerning; }
    void SetRotTextStyle(std::uint8_t style);
    void SetKerning(double kerning);
    const TRTFRing& Ring() const { return FRing; }
    const TRTFEllipseDrawer& CircleDrawer() const { return FCircleDrawer; }

    // The factory's conversion of a circular text (code 10) into round rich text.
    static std::unique_ptr<TFigure> FromRotateText(std::unique_ptr<TFigure> figure);

protected:
    TRTFBasicDrawer& ActiveDrawer() override { return FCircleDrawer; }
    void DrawContent(TScaleCanvas& canvas, const TSuchTabelle* table, bool screen) override;

private:
    void MakeSquare();

    TRTFRing FRing;
    TRTFEllipseDrawer FCircleDrawer;
    std::uint8_t FRotTextStyle = 0;
    double FKerning = 1.0;
};
