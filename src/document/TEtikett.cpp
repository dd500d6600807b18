/*
 * The description of a label sheet: paper size, label grid (margins, gaps, columns, rows),
 * orientation, name and article, corner radius and cut-mark pattern. Setting the name, article or
 * a variant re-runs Update, which looks up a special stock by name and article, takes its
 * restrictions and rebuilds its shaped regions. ReadData accepts two record layouts, an old one
 * that starts with the name and a current one that starts with a marker, and both end in checks
 * that throw on damaged values. The settings hold the sheet as a fourteen-item comma text, and
 * painting draws the paper, label backgrounds, die-cut shapes and cut-mark patterns in mm through
 * a scale canvas.
 */
#include "document/TEtikett.h"

#include <QColor>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "document/Etifiler.h"
#include "document/SpecialStocks.h"
#include "figures/ScaleCanvas.h"
#include "platform/CommaText.h"
#include "platform/Errors.h"
#include "settings/KtRegIniFile.h"

namespace {
// The first string of a current-layout record; a record whose first string differs is read as the
// old layout, where that string is the name.
const QString kRecordMarker = QStringLiteral("<EtiVersion2>");
// Separates the article from the comma text of extra keys within the one article string.
const QString kSuffixMarker = QStringLiteral("@@@");
const QString kCornerRadiusKey = QStringLiteral("Eckradius");
const QString kCutMarksKey = QStringLiteral("Schnittmarke");
const QString kInlayArticle = QStringLiteral("TX-551X");
const QString kRingArticle = QStringLiteral("TX-7310");
// Eight lengths, four numbers, the name and the article, in the order SaveToSettings writes them.
constexpr int kSettingsItems = 14;

// A length stored under any locale: "." or "," as the decimal separator.
bool ParseLength(QString text, float& value)
{
    // Example: " 12,5 " becomes "12.5" and is parsed with the C locale, so the result does not
    // depend on the system locale; "inf" or "nan" are rejected below.
    text = text.trimmed().replace(',', '.');
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = float(v);
    return true;
}

// Like the "0.##" pattern: at most two decimals, no trailing zeros.
QString FormatLength(float value)
{
    QString text = QString::number(double(value), 'f', 2);
    // Example: "3.00" loses its zeros and then the dot to give "3", and "12.50" gives "12.5"; text
    // without a dot is never chopped.
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    // A tiny negative value such as -0.001 rounds to "-0.00", which ends as "-0" and is written as
    // "0".
    return text == "-0" ? "0" : text;
}

// NaN fails both tests, so it never counts as a length.
bool IsLength(float v) { return std::isfinite(v) && v >= 0; }
} // namespace

TEtikett::TEtikett()
{
    SetDefaults();
    FRestrictions = 0;
}

void TEtikett::SetDefaults()
{
    FOrientation = 0;
    FSpareFlag = false;
    FName = QStringLiteral("Standard");
    FArticle = QStringLiteral("DIN A4 Seite");
    FPaperWidth = 210;
    FPaperHeight = 297;
    FLabelWidth = 210;
    FLabelHeight = 297;
    FMarginLeft = FMarginTop = FGapX = FGapY = 0;
    FColumns = FRows = 1;
    // Runs last because it derives the motif code, restrictions and regions from the name, article
    // and variants set above.
    Update();
}

void TEtikett::Update()
{
    // The stock is found by name and article joined by a space; with no match the motif code is
    // "none", there are no restrictions and no regions.
    const TSpecialStock* stock = FindSpecialStock(FName + " " + FArticle);
    FMotifCode = stock ? stock->Article : QStringLiteral("none");
    // Runs before the regions are built: it clears any variant the stock does not allow, so
    // BuildStockRegions sees only permitted variants.
    SetRestrictions(stock ? stock->Restrictions : 0);
    FRegions.Clear();
    if (stock)
        BuildStockRegions(*stock, FRingVariant || FInlayVariant, DesignWidth(), FRegions);
}

void TEtikett::SetName(const QString& value)
{
    FName = value;
    Update();
}

void TEtikett::SetArticle(const QString& value)
{
    FArticle = value;
    Update();
}

void TEtikett::SetOrientation(std::uint8_t value)
{
    // With rsNoTurn the sheet stays unturned whatever value is passed.
    FOrientation = (FRestrictions & rsNoTurn) ? 0 : value;
}

void TEtikett::SetRestrictions(std::uint8_t value)
{
    // Does not call Update; it only drops the orientation and variants that the new flags no
    // longer allow.
    FRestrictions = value;
    if (value & rsNoTurn)
        FOrientation = 0;
    if (!(value & rsRingVariant))
        FRingVariant = false;
    if (!(value & rsInlayVariant))
        FInlayVariant = false;
}

void TEtikett::SetInlayVariant(bool value)
{
    // The variant takes only when the current restrictions allow it; Update then rebuilds the
    // regions, which depend on the variants.
    FInlayVariant = value && (FRestrictions & rsInlayVariant);
    Update();
}

void TEtikett::SetRingVariant(bool value)
{
    FRingVariant = value && (FRestrictions & rsRingVariant);
    Update();
}

void TEtikett::Assign(const TEtikett& other)
{
    // Copies every stored value but the restrictions; Update derives those, the motif code and the
    // regions from the copied name and article, and clears any copied variant the found stock does
    // not allow.
    FName = other.FName;
    FArticle = other.FArticle;
    FLabelWidth = other.FLabelWidth;
    FLabelHeight = other.FLabelHeight;
    FMarginLeft = other.FMarginLeft;
    FMarginTop = other.FMarginTop;
    FGapX = other.FGapX;
    FGapY = other.FGapY;
    FColumns = other.FColumns;
    FRows = other.FRows;
    FOrientation = other.FOrientation;
    FSpareFlag = other.FSpareFlag;
    FInlayVariant = other.FInlayVariant;
    FRingVariant = other.FRingVariant;
    FPaperWidth = other.FPaperWidth;
    FPaperHeight = other.FPaperHeight;
    FCornerRadius = other.FCornerRadius;
    FCutMarks = other.FCutMarks;
    Update();
}

bool TEtikett::SameGeometry(const TEtikett& other) const
{
    // Orientation, variants, corner radius and cut marks play no part in this comparison.
    return FLabelWidth == other.FLabelWidth && FLabelHeight == other.FLabelHeight
        && FMarginLeft == other.FMarginLeft && FMarginTop == other.FMarginTop && FGapX == other.FGapX
        && FGapY == other.FGapY && FColumns == other.FColumns && FRows == other.FRows
        && FPaperWidth == other.FPaperWidth && FPaperHeight == other.FPaperHeight
        && FName == other.FName && FArticle == other.FArticle;
}

void TEtikett::WriteToFiler(TEtikettFiler& filer) const
{
    // Marker 3 comes before the record; WriteData writes the record without it.
    filer.WriteMarker(3);
    WriteData(filer);
}

void TEtikett::WriteData(TEtikettFiler& filer) const
{
    QStringList pairs;
    // The radius goes in the system's number format, as files have always carried it.
    QString radius = QString::number(double(FCornerRadius), 'g', 15);
    radius.replace('.', QLocale::system().decimalPoint());
    pairs << kCornerRadiusKey + "=" + radius;
    // The cut-mark key is written only when set; ReadData leaves the cut marks empty when it is
    // absent.
    if (!FCutMarks.isEmpty())
        pairs << kCutMarksKey + "=" + FCutMarks;

    filer.WriteString(kRecordMarker);
    filer.WriteString(FName);
    // The extra keys travel in the article string after the marker; ReadData splits them off at
    // the first marker.
    filer.WriteString(FArticle + kSuffixMarker + ToCommaText(pairs));
    filer.WriteSingle(FLabelWidth);
    filer.WriteSingle(FLabelHeight);
    filer.WriteSingle(FMarginLeft);
    filer.WriteSingle(FMarginTop);
    filer.WriteSingle(FGapX);
    filer.WriteSingle(FGapY);
    filer.WriteInteger(FColumns);
    filer.WriteInteger(FRows);
    filer.WriteInteger(FOrientation);
    filer.WriteBoolean(FSpareFlag);
    filer.WriteBoolean(FInlayVariant);
    filer.WriteBoolean(FRingVariant);
    filer.WriteSingle(FPaperWidth);
    filer.WriteSingle(FPaperHeight);
}

void TEtikett::ReadData(TEtikettFiler& filer)
{
    const QString first = filer.ReadString();
    // Reset first: the old layout carries neither value, and the current one only when the suffix
    // is present.
    FCornerRadius = 0;
    FCutMarks.clear();
    int orientation;
    // The grid block sits right after the name and article strings in both layouts, so one reader
    // serves both; its order must mirror WriteData.
    auto readGrid = [&] {
        FLabelWidth = filer.ReadSingle();
        FLabelHeight = filer.ReadSingle();
        FMarginLeft = filer.ReadSingle();
        FMarginTop = filer.ReadSingle();
        FGapX = filer.ReadSingle();
        FGapY = filer.ReadSingle();
        FColumns = filer.ReadInteger();
        FRows = filer.ReadInteger();
        orientation = filer.ReadInteger();
        FSpareFlag = filer.ReadBoolean();
    };

    if (first != kRecordMarker) {
        // Old layout: the first string is the name, and no paper size or variants are stored, so a
        // 210 x 297 mm portrait sheet is assumed.
        FName = first;
        FArticle = filer.ReadString();
        readGrid();
        FInlayVariant = FRingVariant = false;
        FPaperWidth = 210;
        FPaperHeight = 297;
        // Old article names map to current ones, the "|S" forms included, before the variant is
        // split off below.
        static const std::pair<const char*, const char*> kOldArticles[] = {
            {"CDEINLEG", "TX-551X"}, {"CDEINLEG|S", "TX-551X|S"},
            {"RINGETI", "TX-7310"}, {"RINGETI|S", "TX-7310|S"}};
        for (const auto& [oldName, newName] : kOldArticles)
            if (FArticle == QLatin1String(oldName))
                FArticle = QLatin1String(newName);
        // The suffix marker cannot be part of an article: what follows it would be read as
        // the suffix once the record is saved in the current layout.
        if (const qsizetype at = FArticle.indexOf(kSuffixMarker); at >= 0)
            FArticle.truncate(at);
        // Example: "RINGETI|S" became "TX-7310|S", which sets the ring variant and leaves the
        // article "TX-7310"; any other article containing "|S" is cut at its first "|" with both
        // variants false.
        if (FArticle.contains("|S")) {
            FInlayVariant = FArticle == kInlayArticle + "|S";
            FRingVariant = FArticle == kRingArticle + "|S";
            FArticle.truncate(FArticle.indexOf('|'));
        }
    } else {
        FName = filer.ReadString();
        FArticle = filer.ReadString();
        // Example: "TX-551X@@@Eckradius=3" gives the article "TX-551X" and a corner radius of 3; a
        // radius that fails to parse or is negative stays 0.
        const qsizetype at = FArticle.indexOf(kSuffixMarker);
        if (at >= 0) {
            const QStringList pairs = FromCommaText(FArticle.mid(at + kSuffixMarker.size()));
            FArticle.truncate(at);
            float radius = 0;
            if (ParseLength(CommaTextValue(pairs, kCornerRadiusKey), radius) && radius >= 0)
                FCornerRadius = radius;
            FCutMarks = CommaTextValue(pairs, kCutMarksKey);
        }
        readGrid();
        FInlayVariant = filer.ReadBoolean();
        FRingVariant = filer.ReadBoolean();
        FPaperWidth = filer.ReadSingle();
        FPaperHeight = filer.ReadSingle();
    }
    // Both layouts reach these checks; readGrid has set the orientation in either branch.
    if (orientation != 0 && orientation != 1)
        throw EReadError("damaged label sheet: orientation");
    FOrientation = std::uint8_t(orientation);
    // Update runs only for a record that passed every check.
    if (!IsSane())
        throw EReadError("damaged label sheet: geometry");
    Update();
}

bool TEtikett::IsSane() const
{
    // The product is taken in 64 bits, so large column and row counts cannot overflow before the
    // comparison with kMaxLabels.
    return FColumns >= 1 && FRows >= 1 && std::int64_t(FColumns) * FRows <= kMaxLabels
        && FOrientation <= 1 && IsLength(FLabelWidth) && IsLength(FLabelHeight)
        && IsLength(FMarginLeft) && IsLength(FMarginTop) && IsLength(FGapX) && IsLength(FGapY)
        && IsLength(FPaperWidth) && IsLength(FPaperHeight) && IsLength(FCornerRadius);
}

void TEtikett::SaveToSettings(const QString& section, const QString& key) const
{
    QStringList items;
    // Paper width and height, label width and height, margins, then gaps; LoadFromSettings reads
    // them back by the same positions.
    for (float v : {FPaperWidth, FPaperHeight, FLabelWidth, FLabelHeight, FMarginLeft, FMarginTop, FGapX, FGapY})
        items << FormatLength(v);
    items << QString::number(FColumns) << QString::number(FRows) << QString::number(FOrientation)
          << QString::number(FSpareFlag ? 1 : 0) << FName << FArticle;
    Settings().WriteString(section, key, ToCommaText(items));
}

bool TEtikett::LoadFromSettings(const QString& section, const QString& key)
{
    // A missing key gives an empty text, whose item count fails the check and leads to the
    // defaults.
    const QStringList items = FromCommaText(Settings().ReadString(section, key, QString()));
    bool ok = items.size() == kSettingsItems;
    float lengths[8] = {};
    int numbers[4] = {};
    for (int i = 0; ok && i < 8; ++i)
        ok = ParseLength(items[i], lengths[i]);
    for (int i = 0; ok && i < 4; ++i)
        numbers[i] = items[8 + i].trimmed().toInt(&ok);
    if (ok) {
        // Filled in a temporary, so this sheet keeps its values until a sane entry is copied over
        // by Assign, which also runs Update.
        TEtikett loaded;
        loaded.FPaperWidth = lengths[0];
        loaded.FPaperHeight = lengths[1];
        loaded.FLabelWidth = lengths[2];
        loaded.FLabelHeight = lengths[3];
        loaded.FMarginLeft = lengths[4];
        loaded.FMarginTop = lengths[5];
        loaded.FGapX = lengths[6];
        loaded.FGapY = lengths[7];
        loaded.FColumns = numbers[0];
        loaded.FRows = numbers[1];
        loaded.FSpareFlag = numbers[3] != 0;
        loaded.FName = items[12];
        loaded.FArticle = items[13];
        // The orientation is checked on its own, since IsSane still sees the temporary's default
        // orientation.
        ok = (numbers[2] == 0 || numbers[2] == 1) && loaded.IsSane();
        if (ok) {
            loaded.FOrientation = std::uint8_t(numbers[2]);
            Assign(loaded);
            return true;
        }
    }
    // Any failure resets to the A4 defaults and returns false.
    SetDefaults();
    return false;
}

QString TEtikett::DisplayName() const
{
    return QStringLiteral("%1 (%2 x %3mm)")
        .arg(FName)
        .arg(double(DesignWidth()), 0, 'f', 2)
        .arg(double(DesignHeight()), 0, 'f', 2);
}

TMMRect TEtikett::LabelRect(int index) const
{
    // Labels are numbered row by row. Example: with 3 columns, width 60, gap 5 and left margin 10,
    // index 4 lies in column 1 of row 1 with left = 10 + 65 = 75. Clamping to one column keeps
    // zero columns from dividing by zero.
    const int columns = std::max(1, FColumns);
    const int column = index % columns;
    const int row = index / columns;
    const double left = double(FMarginLeft) + column * (double(FLabelWidth) + FGapX);
    const double top = double(FMarginTop) + row * (double(FLabelHeight) + FGapY);
    return {left, top, left + FLabelWidth, top + FLabelHeight};
}

QStringList TEtikett::ValidityErrors() const
{
    // Collects the message keys, one per failed rule; an empty list means the sheet is valid.
    QStringList errors;
    if (FColumns < 1 || FRows < 1)
        errors << "IDS_DLGDEFETIKETTMSG1";
    if (!(FLabelWidth > 0 && FLabelHeight > 0))
        errors << "IDS_DLGDEFETIKETTMSG2";
    // Example: margin 7.25, 3 columns of 63.5 and 2 gaps of 2.5 give 202.75, within 211 mm. The
    // negated tests also fail on NaN.
    const float width = FMarginLeft + float(FColumns) * FLabelWidth + float(FColumns - 1) * FGapX;
    if (!(width <= 211.0f))
        errors << "IDS_DLGDEFETIKETTMSG3";
    const float height = FMarginTop + float(FRows) * FLabelHeight + float(FRows - 1) * FGapY;
    if (!(height <= 298.0f))
        errors << "IDS_DLGDEFETIKETTMSG4";
    if (std::int64_t(FColumns) * FRows > kMaxLabels)
        errors << "IDS_DLGDEFETIKETTMSG5";
    return errors;
}

TRect TEtikett::GetDesignRect(const TCustomScaler& scaler) const
{
    // The rectangle from the origin to the design size, turned into pixels by the scaler.
    return scaler.RectToPixel(0, 0, DesignWidth(), DesignHeight());
}

namespace {
// The background with its saturation and luminance taken down a little.
TColor ShadowColor()
{
    QColor c = QColor::fromRgb(GetRValue(TEtikett::kBackgroundColor), GetGValue(TEtikett::kBackgroundColor),
                               GetBValue(TEtikett::kBackgroundColor))
                   .toHsl();
    // The hue is kept; saturation and lightness are scaled by 0.93.
    c.setHslF(c.hslHueF(), c.hslSaturationF() * 0.93f, c.lightnessF() * 0.93f);
    return RGB(c.red(), c.green(), c.blue());
}

void DrawOutline(TCanvas& device, const TRect& r, int radius)
{
    if (radius > 0)
        device.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 2 * radius, 2 * radius);
    else
        device.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}
} // namespace

void TEtikett::PaintSheet(TScaleCanvas& canvas) const
{
    TCanvas& device = *canvas.Canvas();
    // The paper is drawn first in white with a black edge, its width and height swapped when the
    // sheet is turned; each label is painted over it.
    device.Pen = TPen{clBlack, 0, TPenStyle::psSolid};
    device.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    const bool turned = FOrientation == 1;
    canvas.Rectangle(0, 0, turned ? FPaperHeight : FPaperWidth, turned ? FPaperWidth : FPaperHeight);
    const bool shaped = FRegions.HasClipRegions();
    for (int i = 0; i < LabelCount(); ++i) {
        const TMMRect r = LabelRect(i);
        // Shapes are drawn only on an unturned sheet; a turned shaped sheet falls through to plain
        // rectangles. Shifting the canvas origin by the label's position makes the design-relative
        // regions land there, and the old shift is restored afterwards.
        if (!turned && shaped) {
            // The shapes (disc rings, round labels) at this label's place.
            const float shiftX = canvas.ShiftMMX(), shiftY = canvas.ShiftMMY();
            canvas.SetShiftMMX(float(shiftX + r.Left));
            canvas.SetShiftMMY(float(shiftY + r.Top));
            PaintLabelBackground(canvas, false);
            canvas.SetShiftMMX(shiftX);
            canvas.SetShiftMMY(shiftY);
            continue;
        }
        if (!turned) {
            PaintLabelBackground(canvas, canvas.RectToPixel(r.Left, r.Top, r.Right, r.Bottom), false);
            continue;
        }
        // The sheet shown turned: rows become columns.
        const int column = i % FColumns;
        const int row = i / FColumns;
        const double left = double(FMarginTop) + row * (double(FLabelHeight) + FGapY);
        const double top = double(FMarginLeft) + column * (double(FLabelWidth) + FGapX);
        PaintLabelBackground(canvas, canvas.RectToPixel(left, top, left + FLabelHeight, top + FLabelWidth), false);
    }
}

void TEtikett::PaintLabelBackground(TScaleCanvas& canvas, bool shadow) const
{
    // Without clip regions a single rounded or square rectangle covers the design; otherwise a
    // grey-edged white carrier is drawn with each clipping region on it.
    if (!FRegions.HasClipRegions()) {
        PaintLabelBackground(canvas, GetDesignRect(canvas), shadow);
        return;
    }
    // A stock of shaped labels: the carrier sheet, and the shapes on it.
    TCanvas& device = *canvas.Canvas();
    const TRect design = GetDesignRect(canvas);
    device.Pen = TPen{RGB(160, 160, 160), 0, TPenStyle::psSolid};
    device.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    device.Rectangle(design.Left, design.Top, design.Right, design.Bottom);
    for (int i = 0; i < FRegions.Count(); ++i) {
        const TMMRgn* r = FRegions.Items(i);
        if (!r->Clips())
            continue;
        TRegion region = r->CreateDeviceRegion(canvas);
        if (shadow) {
            // The shadow is a copy of the region moved 2 pixels right and down and filled first,
            // so the region covers all of it but the offset edge.
            TRegion offset = region;
            offset.Offset(2, 2);
            device.Brush = TBrush{ShadowColor(), TBrushStyle::bsSolid};
            device.FillRegion(offset);
        }
        device.Brush = TBrush{kBackgroundColor, TBrushStyle::bsSolid};
        device.FillRegion(region);
        // The die-cut edges.
        device.Pen = TPen{clBlack, 0, TPenStyle::psSolid};
        device.Brush.Style = TBrushStyle::bsClear;
        // Rectangular shapes get a rectangular edge and the others an ellipse; a ring adds the
        // hole's outline around the same centre, with half the inner diameter as radius.
        if (r->Shape() == rsRectangle) {
            canvas.Rectangle(r->Left(), r->Top(), r->Right(), r->Bottom());
            continue;
        }
        canvas.Ellipse(r->Left(), r->Top(), r->Right(), r->Bottom());
        if (r->Shape() == rsRing) {
            const double hole = static_cast<const TMMRingRgn*>(r)->InnerDiameter() / 2.0;
            const double cx = (double(r->Left()) + r->Right()) / 2;
            const double cy = (double(r->Top()) + r->Bottom()) / 2;
            canvas.Ellipse(cx - hole, cy - hole, cx + hole, cy + hole);
        }
    }
}

void TEtikett::PaintLabelBackground(TScaleCanvas& canvas, const TRect& pixelRect, bool shadow) const
{
    TCanvas& device = *canvas.Canvas();
    // The corner radius goes from mm to pixels on this canvas; 0 gives square corners.
    const int radius = canvas.WidthToPixel(FCornerRadius);
    // Drawn first and 2 pixels right and down, so the label covers all but its lower-right edge.
    if (shadow) {
        const TColor shade = ShadowColor();
        device.Pen = TPen{shade, 0, TPenStyle::psSolid};
        device.Brush = TBrush{shade, TBrushStyle::bsSolid};
        DrawOutline(device, {pixelRect.Left + 2, pixelRect.Top + 2, pixelRect.Right + 2, pixelRect.Bottom + 2},
                    radius);
    }
    device.Pen = TPen{clBlack, 0, TPenStyle::psSolid};
    device.Brush = TBrush{kBackgroundColor, TBrushStyle::bsSolid};
    DrawOutline(device, pixelRect, radius);
}

void TEtikett::BuildClipRegions(TScaleCanvas& canvas, TDeviceRegionList& list) const
{
    // Cleared first; only clipping regions are added, in region order.
    list.clear();
    for (int i = 0; i < FRegions.Count(); ++i)
        if (FRegions.Items(i)->Clips())
            list.push_back(FRegions.Items(i)->CreateLabelRegion(canvas));
}

namespace {
struct TCutLine {
    double x1, y1, x2, y2;
};
// Columns x rows rectangles of width x height mm, the first at left/top, each next one a width
// plus gapX further right and a height plus gapY further down.
struct TCutBlock {
    int columns, rows;
    double width, height, left, top, gapX, gapY;
};
struct TCutPattern {
    const char* code;
    std::vector<TCutLine> lines;
    std::vector<TCutBlock> blocks;
};

std::vector<TCutLine> Horizontal(std::initializer_list<double> ys)
{
    // Each y becomes a line across the full 210 mm sheet width; Vertical does the same down the
    // 297 mm height.
    std::vector<TCutLine> lines;
    for (double y : ys)
        lines.push_back({0, y, 210, y});
    return lines;
}

std::vector<TCutLine> Vertical(std::initializer_list<double> xs)
{
    std::vector<TCutLine> lines;
    for (double x : xs)
        lines.push_back({x, 0, x, 297});
    return lines;
}

std::vector<TCutLine> Join(std::vector<TCutLine> a, const std::vector<TCutLine>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<TCutPattern>& CutPatterns()
{
    // Each code pairs with the value stored in the cut marks. Example: "TA_95x42" draws 2 x 2
    // rectangles of 85 x 95 mm starting at (20, 26.75), the second row 148.5 mm lower (95 + 53.5).
    static const std::vector<TCutPattern> patterns = {
        {"TA_DINA5", Horizontal({148.5}), {}},
        {"TA_DINA6", Join(Horizontal({148.5}), Vertical({105})), {}},
        {"TA_DINA7", Join(Horizontal({74, 148, 222, 296}), Vertical({105})), {}},
        {"TA_DINA8", Join(Horizontal({74, 148, 222, 296}), Vertical({1, 53, 105, 157, 209})), {}},
        {"TA_DINA9", Join(Horizontal({37, 74, 111, 148, 185, 222, 259, 296}), Vertical({1, 53, 105, 157, 209})), {}},
        {"TA_DINLANG", {{0, 43.5, 210, 43.5}, {0, 253.5, 210, 253.5}, {105, 43.5, 105, 253.5}}, {}},
        {"TA_100x60", {}, {{1, 1, 100, 120, 55, 15, 0, 0}, {1, 1, 100, 120, 55, 163.5, 0, 0}}},
        {"TA_95x42", {}, {{2, 2, 85, 95, 20, 26.75, 0, 53.5}}},
        {"TA_240x90", {}, {{1, 1, 180, 240, 15, 28.5, 0, 0}}},
        {"TA_190x60", {}, {{1, 2, 190, 120, 10, 15, 0, 28.5}}},
        {"TA_145x60", {}, {{1, 2, 145, 120, 32.5, 15, 0, 28.5}}},
        {"TA_60x90", {}, {{3, 3, 60, 90, 15, 13.5, 0, 0}}},
    };
    return patterns;
}
} // namespace

void TEtikett::PaintCutMarks(TScaleCanvas& canvas) const
{
    const auto& patterns = CutPatterns();
    const auto it = std::find_if(patterns.begin(), patterns.end(),
                                 [&](const TCutPattern& p) { return FCutMarks == QLatin1String(p.code); });
    // An empty or unknown code draws nothing.
    if (it == patterns.end())
        return;
    TCanvas& device = *canvas.Canvas();
    // A clear brush leaves the block rectangles unfilled; the lines are dotted in the cut-mark
    // colour.
    device.Brush.Style = TBrushStyle::bsClear;
    device.Pen = TPen{kCutMarkColor, 0, TPenStyle::psDot};
    for (const TCutLine& l : it->lines)
        canvas.Line(l.x1, l.y1, l.x2, l.y2);
    for (const TCutBlock& b : it->blocks)
        for (int row = 0; row < b.rows; ++row)
            for (int column = 0; column < b.columns; ++column) {
                const double left = b.left + column * (b.width + b.gapX);
                const double top = b.top + row * (b.height + b.gapY);
                canvas.Rectangle(left, top, left + b.width, top + b.height);
            }
    // Only the pen style goes back to solid; the pen colour and clear brush stay on the canvas.
    device.Pen.Style = TPenStyle::psSolid;
}
