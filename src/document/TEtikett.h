#pragma once
// The label stock a document is designed for: the paper, the grid of identical labels on it,
// the label's corner radius and orientation, and the properties of special stocks.

#include <QString>
#include <cstdint>
#include <vector>

#include "figures/MMRgn.h"
#include "figures/RegionScaleCanvas.h"
#include "platform/Region.h"
#include "platform/Types.h"

class TEtikettFiler;
class TCustomScaler;
class TScaleCanvas;

struct TMMRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TMMRect&, const TMMRect&) = default;
};

class TEtikett {
public:
    TEtikett();

    // Restriction bits.
    static constexpr std::uint8_t rsNoTurn = 1;
    static constexpr std::uint8_t rsRingVariant = 2;
    static constexpr std::uint8_t rsInlayVariant = 4;
    static constexpr int kMaxLabels = 1024;

    void SetDefaults();
    // Re-derives the special-stock properties from name and article.
    void Update();

    const QString& Name() const { return FName; }
    const QString& Article() const { return FArticle; }
    float LabelWidth() const { return FLabelWidth; }
    float LabelHeight() const { return FLabelHeight; }
    float MarginLeft() const { return FMarginLeft; }
    float MarginTop() const { return FMarginTop; }
    float GapX() const { return FGapX; }
    float GapY() const { return FGapY; }
    int Columns() const { return FColumns; }
    int Rows() const { return FRows; }
    std::uint8_t Orientation() const { return FOrientation; }
    bool SpareFlag() const { return FSpareFlag; }
    std::uint8_t Restrictions() const { return FRestrictions; }
    float CornerRadius() const { return FCornerRadius; }
    bool InlayVariant() const { return FInlayVariant; }
    bool RingVariant() const { return FRingVariant; }
    float PaperWidth() const { return FPaperWidth; }
    float PaperHeight() const { return FPaperHeight; }
    const QString& CutMarks() const { return FCutMarks; }
    const QString& MotifCode() const { return FMotifCode; }
    const TMMRgnList& Regions() const { return FRegions; }

    void SetName(const QString& value);
    void SetArticle(const QString& value);
    void SetLabelWidth(float value) { FLabelWidth = value; }
    void SetLabelHeight(float value) { FLabelHeight = value; }
    void SetMarginLeft(float value) { FMarginLeft = value; }
    void SetMarginTop(float value) { FMarginTop = value; }
    void SetGapX(float value) { FGapX = value; }
    void SetGapY(float value) { FGapY = value; }
    void SetColumns(int value) { FColumns = value; }
    void SetRows(int value) { FRows = value; }
    void SetOrientation(std::uint8_t value);
    void SetSpareFlag(bool value) { FSpareFlag = value; }
    void SetRestrictions(std::uint8_t value);
    void SetCornerRadius(float value) { FCornerRadius = value; }
    void SetInlayVariant(bool value);
    void SetRingVariant(bool value);
    void SetPaperWidth(float value) { FPaperWidth = value; }
    void SetPaperHeight(float value) { FPaperHeight = value; }
    void SetCutMarks(const QString& value) { FCutMarks = value; }

    void Assign(const TEtikett& other);
    bool SameGeometry(const TEtikett& other) const;

    // Untagged byte 3, then the record.
    void WriteToFiler(TEtikettFiler& filer) const;
    void WriteData(TEtikettFiler& filer) const;
    // Reads either record layout; raises EReadError when the record is damaged.
    void ReadData(TEtikettFiler& filer);

    void SaveToSettings(const QString& section, const QString& key) const;
    // False (and the defaults) when the stored list is missing or malformed.
    bool LoadFromSettings(const QString& section, const QString& key);

    // Width and height of the design area: the label, turned when the orientation is 1.
    float DesignWidth() const { return FOrientation == 1 ? FLabelHeight : FLabelWidth; }
    float DesignHeight() const { return FOrientation == 1 ? FLabelWidth : FLabelHeight; }
    QString DisplayName() const;
    TRect GetDesignRect(const TCustomScaler& scaler) const;
    int LabelCount() const { return FColumns * FRows; }
    // The label of index i (row by row from the top-left) on the sheet, in mm.
    TMMRect LabelRect(int index) const;

    // The paper and every label on it; the labels of a stock with clipping regions as those
    // shapes.
    void PaintSheet(TScaleCanvas& canvas) const;
    // The label's outline and background into the design rectangle.
    void PaintLabelBackground(TScaleCanvas& canvas, bool shadow) const;
    void PaintLabelBackground(TScaleCanvas& canvas, const TRect& pixelRect, bool shadow) const;
    // Device regions of the clipping regions of the stock.
    void BuildClipRegions(TScaleCanvas& canvas, TDeviceRegionList& list) const;
    void PaintCutMarks(TScaleCanvas& canvas) const;

    // Checks a user-defined stock; the message keys of every failed check, in order.
    QStringList ValidityErrors() const;

    static constexpr TColor kBackgroundColor = RGB(251, 251, 239);
    static constexpr TColor kCutMarkColor = RGB(64, 64, 64);

private:
    // True when the record's numbers can describe a sheet.
    bool IsSane() const;

    QString FName;
    QString FArticle;
    float FLabelWidth = 210;
    float FLabelHeight = 297;
    float FMarginLeft = 0;
    float FMarginTop = 0;
    float FGapX = 0;
    float FGapY = 0;
    int FColumns = 1;
    int FRows = 1;
    std::uint8_t FOrientation = 0;
    bool FSpareFlag = false;
    std::uint8_t FRestrictions = 0;
    float FCornerRadius = 0;
    bool FInlayVariant = false;
    bool FRingVariant = false;
    float FPaperHeight = 297;
    float FPaperWidth = 210;
    QString FMotifCode = QStringLiteral("none");
    TMMRgnList FRegions;
    QString FCutMarks;
};
