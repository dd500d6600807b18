#include "figures/Wordart.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "figures/ScaleCanvas.h"
#include "platform/Errors.h"
#include "platform/MemoryStream.h"
#include "platform/Rounding.h"
#include "settings/KtRegIniFile.h"
#include "shapes/AutoShape.h"
#include "shapes/PixelWordart.h"
#include "trackers/TRectTracker.h"

namespace {

// Written before the lines; readers take it and do not check it.
constexpr std::int32_t kRecordVersion = 100;
// The preview pen of a parameter drag.
constexpr TColor kPreviewPen = RGB(128, 128, 255);

TRect Grown(const TRect& r, int d)
{
    return TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

TRect United(const TRect& a, const TRect& b)
{
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

unsigned StyleOf(bool bold, bool italic, bool underline, bool strike)
{
    return (bold ? fsBold : 0u) | (italic ? fsItalic : 0u) | (underline ? fsUnderline : 0u) |
           (strike ? fsStrikeOut : 0u);
}

// Every line takes at least one byte, so a count beyond the bytes left is a damaged record.
std::int32_t CheckedLineCount(std::int32_t n, std::int64_t remaining)
{
    if (n < 0 || n > remaining)
        throw EReadError("wordart line count beyond the record");
    return n;
}

double Hundredth(double v)
{
    return RoundHalfEven(v * 100.0) / 100.0;
}

} // namespace

TWordart::TWordart(TFigureOwner* owner) : TRechteck(owner), FWordart(std::make_unique<TPixelWordart>())
{
    FKind = fkWordart;
    FWordart->SetLines({QStringLiteral("Text")});
    TFont font = FWordart->Font();
    font.Style = fsBold;
    FWordart->SetFont(font);
    FWordart->SetTransformName(QStringLiteral("TWAScherung"));
}

TWordart::~TWordart() = default;

void TWordart::UpdateWordartGeometry(const TCustomScaler& scaler)
{
    FWordart->SetCenterX(scaler.XToPixel(FCenterX));
    FWordart->SetCenterY(scaler.YToPixel(FCenterY));
    // Each side with its own axis: on devices with unequal resolutions the text keeps its box.
    FWordart->SetWidth(scaler.WidthToPixel(FWidth));
    FWordart->SetHeight(scaler.HeightToPixel(FHeight));
    FWordart->SetAngle(float(FAngle));
}

void TWordart::RestoreScreenGeometry()
{
    if (const TScaleCanvas* canvas = ScreenCanvas())
        UpdateWordartGeometry(*canvas);
}

void TWordart::CreateTracker()
{
    TRechteck::CreateTracker();
    auto* tracker = dynamic_cast<TRectTracker*>(FTracker.get());
    if (!tracker)
        return;
    tracker->OnAdjust = [this](TRectTracker&, int index, const THotTrackItem& item) { PreviewHandle(index, item); };
    tracker->OnAdjustEnd = [this](TRectTracker&, int index, const THotTrackItem& item) { CommitHandle(index, item); };
    UpdateTracker();
}

void TWordart::UpdateTracker()
{
    TRechteck::UpdateTracker();
    if (auto* tracker = dynamic_cast<TRectTracker*>(FTracker.get()))
        tracker->SetHotTrack(FWordart->HotTrack());
}

void TWordart::Recalc()
{
    TRechteck::Recalc();
    RestoreScreenGeometry();
}

int TWordart::PenPixels() const
{
    const TScaleCanvas* canvas = ScreenCanvas();
    return canvas ? canvas->LengthToPixel(FPenWidth) : 0;
}

TRect TWordart::GetRepaintBounds()
{
    TRect r = TRechteck::GetRepaintBounds();
    if (ScreenCanvas()) {
        RestoreScreenGeometry();
        const int grow = 2 * PenPixels() + 2;
        r = United(r, Grown(FWordart->GetBounds(), grow));
        const TRect frame = FWordart->FrameBounds();
        if (frame.Right > frame.Left || frame.Bottom > frame.Top)
            r = United(r, Grown(frame, grow));
    }
    return r;
}

void TWordart::Invalidate()
{
    TRechteck::Invalidate();
    if (ScreenCanvas())
        InvalidatePixelRect(GetRepaintBounds());
}

TRect TWordart::GetPixelRect(const TCustomScaler& scaler)
{
    UpdateWordartGeometry(scaler);
    TRect r = TRechteck::GetPixelRect(scaler);
    const TRect text = FWordart->GetBounds();
    if (FWordart->Polygons().PolygonCount() > 0)
        r = United(r, TRect{text.Left, text.Top, text.Right + 1, text.Bottom + 1});
    RestoreScreenGeometry();
    return r;
}

void TWordart::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    TPoint points[5];
    TRect bounds;
    GetPolygon(*canvas, points, bounds);
    UpdateWordartGeometry(*canvas);
    const TRect text = FWordart->GetBounds();
    if (!RectsMeet(bounds, FWindow->UpdateRect()) &&
        !RectsMeet(TRect{text.Left, text.Top, text.Right + 1, text.Bottom + 1}, FWindow->UpdateRect()))
        return;
    SelectScreenLabelClip();
    ApplyPen(*canvas);
    FWordart->Draw(*canvas->Canvas(), &FFill);
    canvas->Pen().Width = 1;
}

void TWordart::DrawOn(TScaleCanvas& canvas)
{
    UpdateWordartGeometry(canvas);
    ApplyPen(canvas);
    FWordart->Draw(*canvas.Canvas(), &FFill);
    canvas.Pen().Width = 1;
    RestoreScreenGeometry();
}

void TWordart::PaintTo(TScaleCanvas& canvas)
{
    DrawOn(canvas);
}

void TWordart::PaintClipped(TScaleCanvas& canvas)
{
    DrawOn(canvas);
}

void TWordart::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    DrawOn(canvas);
}

void TWordart::PaintOutline(TScaleCanvas& canvas)
{
    UpdateWordartGeometry(canvas);
    canvas.Pen().Width = 1;
    canvas.Pen().Style = TPenStyle::psSolid;
    FWordart->DrawFrame(*canvas.Canvas());
    RestoreScreenGeometry();
}

bool TWordart::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    UpdateWordartGeometry(*canvas);
    const int tolerance = std::max(5, canvas->LengthToPixel(FPenWidth) / 2);
    return FWordart->HitTest(point.X, point.Y, tolerance, FFill.Kind() == fkNone);
}

bool TWordart::TrackFeedback(const TRectTrackGeometry& g)
{
    SetCenterX(g.CenterX);
    SetCenterY(g.CenterY);
    SetWidth(g.Width);
    SetHeight(g.Height);
    SetAngle(g.Angle);
    Recalc();
    if (TScaleCanvas* canvas = ScreenCanvas()) {
        canvas->Pen().Color = RGB(0, 0, 255);
        PaintOutline(*canvas);
    }
    return true;
}

bool TWordart::SetFontName(const QString& name)
{
    Invalidate();
    TFont font = FWordart->Font();
    font.Name = name;
    FWordart->SetFont(font);
    Invalidate();
    return true;
}

bool TWordart::SetFontStyle(unsigned style, std::uint8_t /*second*/)
{
    Invalidate();
    TFont font = FWordart->Font();
    font.Style = style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    FWordart->SetFont(font);
    Invalidate();
    return true;
}

bool TWordart::SetFontColor(TColor color)
{
    if (IsNoColor(color)) {
        FFill.SetKind(fkNone);
    } else {
        FFill.SetKind(fkSolid);
        FFill.SetColor(color);
    }
    Invalidate();
    return true;
}

bool TWordart::SetTextAlignment(std::uint8_t horizontal, std::uint8_t /*vertical*/)
{
    Invalidate();
    switch (horizontal) {
    case 0: FWordart->SetAlign(0); break;
    case 1: FWordart->SetAlign(2); break;
    case 2: FWordart->SetAlign(1); break;
    default: break;
    }
    Invalidate();
    return true;
}

void TWordart::PreviewHandle(int index, const THotTrackItem& item)
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    const THotTrackBlock kept = FWordart->HotTrack();
    FWordart->SetHotTrackItem(index, item);
    canvas->Pen().Color = kPreviewPen;
    PaintOutline(*canvas);
    FWordart->SetHotTrack(kept);
}

void TWordart::CommitHandle(int index, const THotTrackItem& item)
{
    Invalidate();
    FWordart->SetHotTrackItem(index, item);
    Invalidate();
    UpdateTracker();
}

void TWordart::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    const TFont& font = FWordart->Font();
    filer.WriteInteger(kRecordVersion);
    filer.WriteInteger(std::int32_t(FWordart->Lines().size()));
    for (const QString& line : FWordart->Lines())
        filer.WriteString(line);
    filer.WriteInteger(FWordart->Align());
    filer.WriteSingle(FWordart->LineSpacing());
    filer.WriteString(font.Name);
    filer.WriteInteger(font.Size());
    filer.WriteLongint(std::int32_t(font.Color));
    filer.WriteBoolean(font.Style & fsBold);
    filer.WriteBoolean(font.Style & fsItalic);
    filer.WriteBoolean(font.Style & fsUnderline);
    filer.WriteBoolean(font.Style & fsStrikeOut);
    filer.WriteString(FWordart->TransformName());
    filer.WriteBoolean(FWordart->Vertical());
    FWordart->HotTrack().Write(*filer.FStream);
}

void TWordart::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    filer.ReadInteger(); // the record version
    const std::int32_t n = CheckedLineCount(filer.ReadInteger(), filer.FStream->Remaining());
    QStringList lines;
    for (std::int32_t i = 0; i < n; ++i)
        lines << filer.ReadString();
    const std::int32_t align = filer.ReadInteger();
    const float spacing = filer.ReadSingle();
    TFont font = FWordart->Font();
    font.Name = filer.ReadString();
    font.SetSize(filer.ReadInteger());
    font.Color = TColor(filer.ReadLongint());
    const bool bold = filer.ReadBoolean();
    const bool italic = filer.ReadBoolean();
    const bool underline = filer.ReadBoolean();
    const bool strike = filer.ReadBoolean();
    font.Style = StyleOf(bold, italic, underline, strike);
    const QString effect = filer.ReadString();
    const bool vertical = filer.ReadBoolean();
    THotTrackBlock block;
    block.Read(*filer.FStream); // consumed even for an unknown effect

    FWordart->SetLines(lines);
    FWordart->SetAlign(std::uint8_t(align));
    FWordart->SetLineSpacing(spacing);
    FWordart->SetFont(font);
    FWordart->SetTransformName(effect);
    FWordart->SetVertical(vertical);
    FWordart->SetHotTrack(block);
    UpdateTracker();
    Recalc();
}

void TWordart::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    const TFont& font = FWordart->Font();
    StreamWriteInt(stream, std::int32_t(FWordart->Lines().size()));
    for (const QString& line : FWordart->Lines())
        StreamWriteString(stream, line);
    StreamWriteInt(stream, FWordart->Align());
    StreamWriteDouble(stream, FWordart->LineSpacing());
    StreamWriteString(stream, font.Name);
    StreamWriteInt(stream, font.Size());
    StreamWriteInt(stream, std::int32_t(font.Color));
    for (unsigned style : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        StreamWriteByte(stream, (font.Style & style) ? 1 : 0);
    StreamWriteString(stream, FWordart->TransformName());
    StreamWriteByte(stream, FWordart->Vertical() ? 1 : 0);
    FWordart->HotTrack().Write(stream);
}

void TWordart::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    const std::int32_t n = CheckedLineCount(StreamReadInt(stream), stream.Remaining());
    QStringList lines;
    for (std::int32_t i = 0; i < n; ++i)
        lines << StreamReadString(stream);
    const std::int32_t align = StreamReadInt(stream);
    const double spacing = StreamReadDouble(stream);
    TFont font = FWordart->Font();
    font.Name = StreamReadString(stream);
    font.SetSize(StreamReadInt(stream));
    font.Color = TColor(StreamReadInt(stream));
    const bool bold = StreamReadByte(stream) != 0;
    const bool italic = StreamReadByte(stream) != 0;
    const bool underline = StreamReadByte(stream) != 0;
    const bool strike = StreamReadByte(stream) != 0;
    font.Style = StyleOf(bold, italic, underline, strike);
    const QString effect = StreamReadString(stream);
    const bool vertical = StreamReadByte(stream) != 0;
    THotTrackBlock block;
    block.Read(stream);

    FWordart->SetLines(lines);
    FWordart->SetAlign(std::uint8_t(align));
    FWordart->SetLineSpacing(float(spacing));
    FWordart->SetFont(font);
    FWordart->SetTransformName(effect);
    FWordart->SetVertical(vertical);
    FWordart->SetHotTrack(block);
    UpdateTracker();
    Recalc();
}

void TWordart::SaveTemplateProperties(TKtRegIniFile& ini, const QString& section)
{
    TRechteck::SaveTemplateProperties(ini, section);
    const TFont& font = FWordart->Font();
    const QStringList& lines = FWordart->Lines();
    ini.WriteInteger(section, QStringLiteral("TextCount"), int(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        ini.WriteString(section, QStringLiteral("Text%1").arg(i), lines[i]);
    ini.WriteInteger(section, QStringLiteral("Alignment"), FWordart->Align());
    ini.WriteFloat(section, QStringLiteral("Zeilenabstand"), FWordart->LineSpacing());
    ini.WriteString(section, QStringLiteral("Fontname"), font.Name);
    ini.WriteInteger(section, QStringLiteral("Fontsize"), font.Size());
    if (font.Style & fsBold)
        ini.WriteBool(section, QStringLiteral("FontBold"), true);
    if (font.Style & fsItalic)
        ini.WriteBool(section, QStringLiteral("FontItalic"), true);
    ini.WriteString(section, QStringLiteral("Effekt"), FWordart->TransformName());
    ini.WriteBool(section, QStringLiteral("TextVertikal"), FWordart->Vertical());
    const THotTrackBlock& block = FWordart->HotTrack();
    ini.WriteInteger(section, QStringLiteral("HotTrackDataAnzahl"), block.Count);
    for (int i = 0; i < block.Count; ++i) {
        const THotTrackItem& item = block.Items[std::size_t(i)];
        const QString key = QStringLiteral("HotTrackData%1").arg(i);
        const std::pair<const char*, float> values[] = {{"XValue", item.XValue}, {"XMin", item.XMin},
                                                        {"XMax", item.XMax},     {"YValue", item.YValue},
                                                        {"YMin", item.YMin},     {"YMax", item.YMax}};
        for (const auto& [name, value] : values)
            ini.WriteFloat(section, key + QLatin1String(name), Hundredth(value));
    }
}

std::unique_ptr<TFigure> TWordart::Clone() const
{
    auto copy = MakeFigure<TWordart>(FChild);
    copy->Assign(*this);
    return copy;
}

void TWordart::Assign(const TFigure& source)
{
    TRechteck::Assign(source);
    if (const auto* wordart = dynamic_cast<const TWordart*>(&source)) {
        const TPixelWordart& from = *wordart->FWordart;
        FWordart->SetLines(from.Lines());
        FWordart->SetAlign(from.Align());
        FWordart->SetLineSpacing(from.LineSpacing());
        FWordart->SetVertical(from.Vertical());
        FWordart->SetFont(from.Font());
        FWordart->SetTransformName(from.TransformName());
        FWordart->SetHotTrack(from.HotTrack());
        UpdateTracker();
        RestoreScreenGeometry();
    }
}

bool TWordart::Edit()
{
    // The old text's area, which the new text may not cover.
    const TRect before = ScreenCanvas() ? Grown(GetPixelBounds(), 10) : TRect{};
    if (!FWordart->Edit())
        return false;
    if (TCustomTracker* tracker = Tracker())
        tracker->HideHandles();
    UpdateTracker();
    if (TCustomTracker* tracker = Tracker())
        tracker->ShowHandles();
    if (ScreenCanvas()) {
        InvalidatePixelRect(before);
        InvalidatePixelRect(Grown(GetPixelBounds(), 10));
    }
    Invalidate();
    return true;
}

QString TWordart::ClassName() const
{
    return QStringLiteral("TWordart");
}

std::uint8_t TWordart::FileCode() const
{
    return fcWordart;
}

void TWordart::DescribeFields(QJsonObject& fields) const
{
    TRechteck::DescribeFields(fields);
    const TFont& font = FWordart->Font();
    fields["lines"] = QJsonArray::fromStringList(FWordart->Lines());
    fields["align"] = FWordart->Align();
    fields["lineSpacing"] = ShortestDouble(FWordart->LineSpacing());
    fields["fontName"] = font.Name;
    fields["fontSize"] = font.Size();
    fields["fontColor"] = qint64(font.Color);
    fields["fontStyle"] = int(font.Style);
    fields["effect"] = FWordart->TransformName();
    fields["vertical"] = FWordart->Vertical();
    QJsonArray items;
    const THotTrackBlock& block = FWordart->HotTrack();
    for (int i = 0; i < block.Count; ++i) {
        const THotTrackItem& item = block.Items[std::size_t(i)];
        items.append(QJsonArray{ShortestDouble(item.XValue), ShortestDouble(item.YValue)});
    }
    fields["hotTrack"] = items;
}
