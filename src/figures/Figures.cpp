#include "figures/Figures.h"

#include <QJsonObject>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "figures/PositionDialog.h"
#include "figures/RegionScaleCanvas.h"
#include "figures/ScaleCanvas.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/MemoryStream.h"
#include "platform/Rounding.h"
#include "settings/KtRegIniFile.h"

namespace {
// Depth of label clipping suppression; groups inside groups nest it. UI thread only.
int gClipSuppression = 0;

TRect Inflated(const TRect& r, int d)
{
    return TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

// Selects the first region whose area holds the pixel as the canvas's clip region, none when
// no region holds it.
void SelectRegionAt(TScaleCanvas& canvas, const TDeviceRegionList& regions, TPoint p)
{
    for (const TLabelRegion& region : regions) {
        if (canvas.PointInRegion(region.Area, p.X, p.Y)) {
            canvas.Canvas()->SelectClipRegion(&region.Clip);
            return;
        }
    }
    canvas.Canvas()->SelectClipRegion(nullptr);
}

double RoundToHundredth(double v)
{
    return RoundHalfEven(v * 100.0) / 100.0;
}
} // namespace

double CheckedFigureValue(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > kMaxFigureCoordinate)
        throw EReadError("damaged figure geometry");
    return value;
}

double ReadFigureValue(TEtikettFiler& filer, double fallback)
{
    const double value = filer.ReadDouble();
    if (std::isfinite(value) && std::fabs(value) <= kMaxFigureCoordinate)
        return value;
    filer.NoteDamagedValue();
    return fallback;
}

double SaneFigureValue(double value, double fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return std::fmax(-kMaxFigureCoordinate, std::fmin(value, kMaxFigureCoordinate));
}

TFigure::TFigure(TFigureOwner* owner) : FChild(owner), FWindow(owner ? owner->Window() : nullptr) {}

TFigure::~TFigure() = default;

void TFigure::UpdateTracker() {}

void TFigure::SetCenterX(double value)
{
    FCenterX = SaneFigureValue(value);
    Recalc();
}

void TFigure::SetCenterY(double value)
{
    FCenterY = SaneFigureValue(value);
    Recalc();
}

void TFigure::SetHeight(double value)
{
    value = SaneFigureValue(value);
    FHeight = value > 0 ? value : 0.0;
    Recalc();
}

void TFigure::SetWidth(double value)
{
    value = SaneFigureValue(value);
    FWidth = value < 0 ? 0.0 : value;
    Recalc();
}

void TFigure::SetAngle(double value)
{
    // fmod instead of a loop of 360 steps: a huge angle would never leave that loop.
    FAngle = NormalizeAngle(value);
    Recalc();
}

double TFigure::GetLeft() const
{
    return FCenterX - FWidth / 2;
}

void TFigure::SetLeft(double value)
{
    SetCenterX(value + FWidth / 2);
}

double TFigure::GetTop() const
{
    return FCenterY - FHeight / 2;
}

void TFigure::SetTop(double value)
{
    SetCenterY(value + FHeight / 2);
}

double TFigure::GetRight() const
{
    return FCenterX + FWidth / 2;
}

void TFigure::SetRight(double value)
{
    SetCenterX(value - FWidth / 2);
}

double TFigure::GetBottom() const
{
    return FCenterY + FHeight / 2;
}

void TFigure::SetBottom(double value)
{
    SetCenterY(value - FHeight / 2);
}

void TFigure::BeginChange()
{
    if (FChild) {
        const bool rotating = FTracker && FTracker->ActiveHandle() == kRotationHandle;
        FChild->RecordUndo(Localizer().GetText(rotating ? QStringLiteral("IDS_UNDOANGLE")
                                                        : QStringLiteral("IDS_UNDOSIZE")));
    }
    // Setters keep these within float range.
    FOldCenterX = float(FCenterX);
    FOldCenterY = float(FCenterY);
    FOldWidth = float(FWidth);
    FOldHeight = float(FHeight);
    FOldAngle = float(FAngle);
    FOldRect = GetRepaintBounds();
}

TRect TFigure::GetPixelBounds()
{
    TScaleCanvas* canvas = ScreenCanvas();
    return canvas ? GetPixelRect(*canvas) : TRect{};
}

TRect TFigure::GetRepaintBounds()
{
    return GetPixelBounds();
}

void TFigure::Invalidate()
{
    if (FWindow)
        InvalidatePixelRect(Inflated(GetRepaintBounds(), 20));
}

void TFigure::SetSelected(bool value)
{
    FSelected = value;
    if (value)
        UpdateTracker();
}

void TFigure::Select()
{
    FSelected = true;
    UpdateTracker();
    if (FTracker)
        FTracker->SetVisible(true);
}

void TFigure::Deselect()
{
    FSelected = false;
    if (FTracker)
        FTracker->SetVisible(false);
}

void TFigure::PaintTracker()
{
    if (FSelected && FTracker)
        FTracker->PaintHandles();
}

void TFigure::Refresh()
{
    Invalidate();
}

void TFigure::WriteToFiler(TEtikettFiler& filer)
{
    filer.WriteMarker(FileCode());
    WriteData(filer);
}

void TFigure::WriteData(TEtikettFiler& filer)
{
    for (double v : {FCenterX, FCenterY, FWidth, FHeight, FReserved1, FReserved2, FAngle})
        filer.WriteDouble(v);
}

void TFigure::ReadData(TEtikettFiler& filer)
{
    double values[7];
    for (int i = 0; i < 4; ++i)
        values[i] = ReadFigureValue(filer, 0.0);
    // The reserved values are kept as they are; any finite angle is reduced.
    values[4] = filer.ReadDouble();
    values[5] = filer.ReadDouble();
    values[6] = filer.ReadDouble();
    if (!std::isfinite(values[6])) {
        filer.NoteDamagedValue();
        values[6] = 0.0;
    }
    SetHeader(values);
    Recalc();
}

void TFigure::SetHeader(const double (&values)[7])
{
    const double cx = CheckedFigureValue(values[0]);
    const double cy = CheckedFigureValue(values[1]);
    const double width = CheckedFigureValue(values[2]);
    const double height = CheckedFigureValue(values[3]);
    if (!std::isfinite(values[6]))
        throw EReadError("damaged figure angle");
    FCenterX = cx;
    FCenterY = cy;
    FWidth = width < 0 ? 0.0 : width;
    FHeight = height < 0 ? 0.0 : height;
    // Never read: kept bit for bit.
    FReserved1 = values[4];
    FReserved2 = values[5];
    FAngle = NormalizeAngle(values[6]);
}

void TFigure::SaveTemplateProperties(TKtRegIniFile& ini, const QString& section)
{
    ini.WriteString(section, QStringLiteral("ClassName"), ClassName());
    ini.WriteFloat(section, QStringLiteral("CenterX"), RoundToHundredth(FCenterX));
    ini.WriteFloat(section, QStringLiteral("CenterY"), RoundToHundredth(FCenterY));
    ini.WriteFloat(section, QStringLiteral("Width"), RoundToHundredth(FWidth));
    ini.WriteFloat(section, QStringLiteral("Height"), RoundToHundredth(FHeight));
    ini.WriteFloat(section, QStringLiteral("Angle"), RoundToHundredth(FAngle));
}

bool TFigure::EditPosition()
{
    return EditPositionWith(pmCentre | pmSize | pmAngle, 1000.0);
}

bool TFigure::Edit()
{
    return false;
}

bool TFigure::EditPositionWith(int mode, double limit)
{
    TPositionValues values{FCenterX, FCenterY, FWidth, FHeight, FAngle};
    if (!ShowPositionDialog(mode, values))
        return false;
    // A value that is not a number keeps the figure's own.
    const auto clamp = [limit](double v, double current) {
        if (std::isnan(v))
            return current;
        return std::fmax(-limit, std::fmin(v, limit));
    };
    Deselect();
    Invalidate();
    SetCenterX(clamp(values.CenterX, FCenterX));
    SetCenterY(clamp(values.CenterY, FCenterY));
    SetWidth(clamp(values.Width, FWidth));
    SetHeight(clamp(values.Height, FHeight));
    if (mode & pmAngle)
        SetAngle(std::isfinite(values.Angle) ? NormalizeAngle(values.Angle) : FAngle);
    Recalc();
    Invalidate();
    Select();
    return true;
}

bool TFigure::SetPenColor(TColor)
{
    return false;
}

bool TFigure::SetPenWidth(float)
{
    return false;
}

bool TFigure::SetPenStyle(std::uint8_t)
{
    return false;
}

bool TFigure::SetFillColor(TColor)
{
    return false;
}

bool TFigure::SetFillStyle(std::uint8_t)
{
    return false;
}

bool TFigure::SetFontName(const QString&)
{
    return false;
}

bool TFigure::SetFontSize(int)
{
    return false;
}

bool TFigure::SetFontStyle(unsigned, std::uint8_t)
{
    return false;
}

bool TFigure::SetFill(const TFillData&)
{
    return false;
}

bool TFigure::SetFontColor(TColor)
{
    return false;
}

bool TFigure::SetTextAlignment(std::uint8_t, std::uint8_t)
{
    return false;
}

void TFigure::MoveBy(double dx, double dy)
{
    Invalidate();
    SetCenterX(FCenterX + dx);
    SetCenterY(FCenterY + dy);
    Invalidate();
}

void TFigure::RotateBy(double delta)
{
    Invalidate();
    SetAngle(FAngle + delta);
    Invalidate();
}

void TFigure::ResizeBy(double dw, double dh)
{
    Invalidate();
    SetWidth(std::fmax(FWidth + dw, 0.0));
    SetHeight(std::fmax(FHeight + dh, 0.0));
    Invalidate();
}

std::unique_ptr<TFigure> TFigure::Clone() const
{
    return nullptr;
}

void TFigure::Assign(const TFigure& source)
{
    SetCenterX(source.FCenterX);
    SetCenterY(source.FCenterY);
    SetWidth(source.FWidth);
    SetHeight(source.FHeight);
    FReserved1 = source.FReserved1;
    FReserved2 = source.FReserved2;
    SetAngle(source.FAngle);
    Recalc();
}

void TFigure::WriteSnapshot(TMemoryStream& stream)
{
    for (double v : {FCenterX, FCenterY, FWidth, FHeight, FReserved1, FReserved2, FAngle})
        StreamWriteDouble(stream, v);
}

void TFigure::ReadSnapshot(TMemoryStream& stream)
{
    double values[7];
    for (double& v : values)
        v = StreamReadDouble(stream);
    SetHeader(values);
    Recalc();
}

void TFigure::PaintOutline(TScaleCanvas&) {}

void TFigure::PaintClipped(TScaleCanvas&) {}

TRect TFigure::GetPixelRect(const TCustomScaler&)
{
    return TRect{};
}

void TFigure::BindData(const TDataRecord*) {}

void TFigure::StartPrintJob(bool) {}

void TFigure::EndPrintJob(bool) {}

void TFigure::BeforeLabel(bool) {}

void TFigure::AfterLabel(bool) {}

QString TFigure::ClassName() const
{
    return QStringLiteral("TFigure");
}

std::uint8_t TFigure::FileCode() const
{
    return fcEmpty;
}

void TFigure::InvalidatePixelRect(const TRect& rect)
{
    if (FWindow)
        FWindow->InvalidateRect(rect);
}

TScaleCanvas* TFigure::ScreenCanvas() const
{
    return FWindow ? &FWindow->ScreenCanvas() : nullptr;
}

TPoint TFigure::CenterPixel(const TCustomScaler& scaler) const
{
    return TPoint{scaler.XToPixel(FCenterX), scaler.YToPixel(FCenterY)};
}

void TFigure::SelectScreenLabelClip()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas || !FChild || LabelClipSuppressed() || !FChild->ClipOptionVisible() || !FChild->ClipToLabels())
        return;
    SelectRegionAt(*canvas, FChild->ScreenClipRegions(), CenterPixel(*canvas));
}

bool TFigure::LabelClipAllows(TScaleCanvas& canvas) const
{
    const auto* regionCanvas = dynamic_cast<const TRegionScaleCanvas*>(&canvas);
    if (!regionCanvas || !FChild || LabelClipSuppressed() || !FChild->ClipOptionVisible() ||
        !FChild->ClipToLabels())
        return true;
    const TPoint p = CenterPixel(canvas);
    return regionCanvas->RegionAt(p.X, p.Y) >= 0;
}

void TFigure::SelectCanvasLabelClip(TScaleCanvas& canvas)
{
    auto* regionCanvas = dynamic_cast<TRegionScaleCanvas*>(&canvas);
    if (!regionCanvas || !FChild || LabelClipSuppressed() || !FChild->ClipOptionVisible() ||
        !FChild->ClipToLabels())
        return;
    SelectRegionAt(canvas, regionCanvas->Regions(), CenterPixel(canvas));
}

TFigure::TLabelClipSuppression::TLabelClipSuppression()
{
    ++gClipSuppression;
}

TFigure::TLabelClipSuppression::~TLabelClipSuppression()
{
    --gClipSuppression;
}

bool TFigure::LabelClipSuppressed()
{
    return gClipSuppression > 0;
}

void TFigure::SetTracker(std::unique_ptr<TCustomTracker> tracker)
{
    FTracker = std::move(tracker);
    if (!FTracker)
        return;
    FTracker->OnBeforeTrack = [this](TCustomTracker&) { BeginChange(); };
    FTracker->OnSnapStep = [this] { return FChild ? FChild->SnapStep() : 0.0; };
}

void PrintFigure(TFigure& figure, TScaleCanvas& canvas)
{
    const auto* regionCanvas = dynamic_cast<const TRegionScaleCanvas*>(&canvas);
    if (!regionCanvas || !regionCanvas->Rotated()) {
        figure.Print(canvas);
        return;
    }
    // Turning back by +90 would drift angles, fills and group members by rounding, and the
    // drift would be saved: the snapshot brings back exactly what was there.
    TMemoryStream snapshot;
    figure.WriteSnapshot(snapshot);
    const auto restore = [&] {
        snapshot.SetPosition(0);
        figure.ReadSnapshot(snapshot);
    };
    const double x = figure.CenterX();
    const double y = figure.CenterY();
    const double angle = figure.Angle();
    try {
        figure.SetCenterX(y);
        figure.SetCenterY(-x);
        figure.SetAngle(angle - 90);
        figure.Print(canvas);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TFigure::DescribeFields(QJsonObject& fields) const
{
    fields["centerX"] = FCenterX;
    fields["centerY"] = FCenterY;
    fields["width"] = FWidth;
    fields["height"] = FHeight;
    fields["reserved1"] = FReserved1;
    fields["reserved2"] = FReserved2;
    fields["angle"] = FAngle;
}

QJsonObject DescribeFigure(const TFigure& figure)
{
    QJsonObject o{{"class", figure.ClassName()}, {"code", int(figure.FileCode())}};
    figure.DescribeFields(o);
    return o;
}

double ShortestDouble(float value)
{
    if (!std::isfinite(value))
        return double(value);
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
}
