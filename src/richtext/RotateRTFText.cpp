/*
 * Implements the round rich text figure: a TRTFText whose box is kept square and whose tokens a
 * circle drawer lays out on the circle of radius half the width. Edit and the setters clamp the
 * spacing factor and reduce the style to 0 or 1 before storing them. The stream and snapshot
 * readers reduce the style the same way but only replace a non-finite spacing with 1. DrawContent
 * keeps the ring of the drawn text from screen drawings, and HitTest tests against that ring, so
 * hits follow the last screen paint. FromRotateText converts an older circular text figure.
 */
#include "richtext/RotateRTFText.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "trackers/TRectTracker.h"
#include "figures/PositionDialog.h"
#include "figures/RotateText.h"
#include "figures/ScaleCanvas.h"
#include "platform/MemoryStream.h"
#include "settings/KtRegIniFile.h"

namespace {
constexpr std::uint8_t kCornersAndRotation = 5;
constexpr TColor kCircleSilver = 0x00C0C0C0;
// Spacing factors outside this range draw nothing useful (and nothing finite at 0).
constexpr double kMinKerning = 0.1;
constexpr double kMaxKerning = 100.0;

// A non-finite factor becomes 1, and others are clamped; for example 0 gives 0.1 and 250 gives
// 100.
double SaneKerning(double k)
{
    return std::isfinite(k) ? std::clamp(k, kMinKerning, kMaxKerning) : 1.0;
}

// The handler is a function-local static and stays empty until SetRotateRTFTextDialogHandler
// installs one; while it is empty, Edit reports a cancel.
TRotateRTFTextDialogHandler& RoundDialogHandler()
{
    static TRotateRTFTextDialogHandler handler;
    return handler;
}
} // namespace

void SetRotateRTFTextDialogHandler(TRotateRTFTextDialogHandler handler)
{
    RoundDialogHandler() = std::move(handler);
}

TRotateRTFText::TRotateRTFText(TFigureOwner* owner) : TRTFText(owner)
{
    FKind = fkRotateRTFText;
}

void TRotateRTFText::CreateTracker()
{
    TRTFText::CreateTracker();
    if (auto* tracker = dynamic_cast<TRectTracker*>(FTracker.get()))
        tracker->SetHandleSet(kCornersAndRotation);
}

void TRotateRTFText::SetWidth(double value)
{
    TRTFText::SetWidth(value);
    // The base setter applies the value first, then the other side follows so the box stays square
    // before Recalc.
    FHeight = FWidth;
    Recalc();
}

void TRotateRTFText::SetHeight(double value)
{
    TRTFText::SetHeight(value);
    FWidth = FHeight;
    Recalc();
}

void TRotateRTFText::MakeSquare()
{
    // Both sides become the smaller one; for example a 40 by 30 box becomes 30 by 30.
    FWidth = FHeight = std::min(FWidth, FHeight);
    Recalc();
}

void TRotateRTFText::SetFromPixelRect(int x1, int y1, int x2, int y2)
{
    TRTFText::SetFromPixelRect(x1, y1, x2, y2);
    MakeSquare();
}

void TRotateRTFText::ApplyTrackerGeometry(const TRectTrackGeometry& geometry)
{
    TRTFText::ApplyTrackerGeometry(geometry);
    MakeSquare();
}

bool TRotateRTFText::Edit()
{
    const TRotateRTFTextDialogHandler& handler = RoundDialogHandler();
    TRotateRTFTextDialogData data;
    data.RTF = FRTFText;
    data.TextFormat = FTextFormat;
    data.Kerning = FKerning;
    data.RotTextStyle = FRotTextStyle;
    // The dialog offers only three alignments, so any stored value above 2 is shown as right.
    data.HAlign = std::min<std::uint8_t>(FHAlign, 2);
    if (!handler || !handler(data))
        return false;
    // The text and default format go through the base class first; the round-only values are
    // stored after that, and Recalc runs before the repaint.
    TakeEditedText(data.RTF, data.TextFormat);
    FKerning = SaneKerning(data.Kerning);
    // Any nonzero style from the dialog means along the bottom.
    FRotTextStyle = data.RotTextStyle != 0 ? 1 : 0;
    FHAlign = std::min<std::uint8_t>(data.HAlign, 2);
    Recalc();
    Invalidate();
    return true;
}

bool TRotateRTFText::EditPosition()
{
    return EditPositionWith(pmCentre | pmFixedRatio | pmAngle, 5000.0);
}

void TRotateRTFText::SetRotTextStyle(std::uint8_t style)
{
    FRotTextStyle = style != 0 ? 1 : 0;
    Invalidate();
}

void TRotateRTFText::SetKerning(double kerning)
{
    FKerning = SaneKerning(kerning);
    Invalidate();
}

void TRotateRTFText::DrawContent(TScaleCanvas& canvas, const TSuchTabelle*, bool screen)
{
    TCanvas& device = *canvas.Canvas();
    // The dotted silver guide circle is drawn only for screen drawings, and the pen is reset to
    // solid black afterwards for the text.
    if (screen) {
        const TRect box = canvas.RectToPixel(FCenterX - FWidth / 2, FCenterY - FHeight / 2, FCenterX + FWidth / 2,
                                             FCenterY + FHeight / 2);
        device.Pen = TPen{kCircleSilver, 1, TPenStyle::psDot};
        device.Brush.Style = TBrushStyle::bsClear;
        device.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
        device.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    }
    // Each drawing fills a fresh ring, but only a screen drawing keeps it, because HitTest
    // compares against screen pixels.
    TRTFRing ring;
    FCircleDrawer.DrawOnCircle(canvas, FRotTextStyle == 1, FHAlign, FKerning, FAngle, FWidth / 2, FCenterX,
                               FCenterY, ring);
    if (screen)
        FRing = ring;
}

bool TRotateRTFText::HitTest(TPoint point)
{
    // Without a screen canvas there are no pixels to compare against, so nothing is hit.
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    if (NearBoxEdge(*canvas, point))
        return true;
    // These are pixel offsets from the circle's centre, the frame in which the ring is tested.
    const double dx = double(point.X) - canvas->XToPixel(FCenterX);
    const double dy = double(point.Y) - canvas->YToPixel(FCenterY);
    return PointInRing(FRing, FRotTextStyle == 1, dx, dy);
}

void TRotateRTFText::WriteData(TEtikettFiler& filer)
{
    TRTFText::WriteData(filer);
    filer.WriteInteger(FRotTextStyle);
    filer.WriteDouble(FKerning);
}

void TRotateRTFText::ReadData(TEtikettFiler& filer)
{
    TRTFText::ReadData(filer);
    // Both values are read in the order WriteData writes them. Only 1 means along the bottom, and
    // any other stored style gives 0. The spacing is not clamped here.
    const std::int32_t style = filer.ReadInteger();
    const double kerning = filer.ReadDouble();
    FRotTextStyle = style == 1 ? 1 : 0;
    FKerning = std::isfinite(kerning) ? kerning : 1.0;
}

void TRotateRTFText::WriteSnapshot(TMemoryStream& stream)
{
    TRTFText::WriteSnapshot(stream);
    StreamWriteByte(stream, FRotTextStyle);
    StreamWriteDouble(stream, FKerning);
}

void TRotateRTFText::ReadSnapshot(TMemoryStream& stream)
{
    TRTFText::ReadSnapshot(stream);
    // As in ReadData, only a stored byte of 1 selects the bottom side, and a non-finite spacing
    // becomes 1.
    FRotTextStyle = StreamReadByte(stream) == 1 ? 1 : 0;
    const double kerning = StreamReadDouble(stream);
    FKerning = std::isfinite(kerning) ? kerning : 1.0;
}

std::unique_ptr<TFigure> TRotateRTFText::Clone() const
{
    auto copy = MakeFigure<TRotateRTFText>(FChild);
    copy->Assign(*this);
    return copy;
}

void TRotateRTFText::Assign(const TFigure& source)
{
    TRTFText::Assign(source);
    // The base fields are always copied; the round fields are copied only when the source is round
    // text too, and otherwise keep their values.
    if (const auto* text = dynamic_cast<const TRotateRTFText*>(&source)) {
        FRotTextStyle = text->FRotTextStyle;
        FKerning = text->FKerning;
        FRing = text->FRing;
    }
}

QString TRotateRTFText::ClassName() const
{
    return QStringLiteral("TRotateRTFText");
}

std::uint8_t TRotateRTFText::FileCode() const
{
    return fcRotateRTFText;
}

void TRotateRTFText::DescribeFields(QJsonObject& fields) const
{
    TRTFText::DescribeFields(fields);
    fields["rotTextStyle"] = FRotTextStyle;
    fields["kerning"] = FKerning;
}

void TRotateRTFText::SaveTemplateProperties(TKtRegIniFile& ini, const QString& section)
{
    TRTFText::SaveTemplateProperties(ini, section);
    ini.WriteInteger(section, QStringLiteral("RotTextStyle"), FRotTextStyle);
    // The spacing is saved rounded to two decimals; for example 1.2345 is saved as 1.23.
    ini.WriteFloat(section, QStringLiteral("Kerning"), std::round(FKerning * 100) / 100);
}

std::unique_ptr<TFigure> TRotateRTFText::FromRotateText(std::unique_ptr<TFigure> figure)
{
    const auto* text = dynamic_cast<const TRotateText*>(figure.get());
    // Any figure that is not a circular text passes through unchanged.
    if (text == nullptr)
        return figure;
    auto round = MakeFigure<TRotateRTFText>(figure->Child());
    round->FRotTextStyle = text->RotTextStyle() == 1 ? 1 : 0;
    // The old spacing is reduced by 0.2, so 1.2 becomes 1.0, and a non-finite one becomes 1; the
    // result is not clamped.
    round->FKerning = std::isfinite(text->Kerning()) ? text->Kerning() - 0.2 : 1.0;
    round->FCenterX = text->CenterX();
    round->FCenterY = text->CenterY();
    round->FWidth = text->Width();
    round->FHeight = text->Height();
    round->FAngle = text->Angle();
    // The text and font are set after the geometry is copied, then Recalc lays out the text with
    // every value in place.
    round->SetPlainTextWithFont(text->Text(), text->Font());
    round->Recalc();
    return round;
}
