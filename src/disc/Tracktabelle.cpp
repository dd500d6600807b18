/*
 * Holds a track table's titles and durations, lays out its columns, draws it and stores it, and
 * wraps it in the TTracktabelle figure. Columns measures the number and duration columns from the
 * font, and Draw uses those widths to place turned text and ruling inside the box. Writing puts
 * down the base rectangle, then the font, then the track data, and reading must keep that order.
 * Editing goes through a dialog handler installed from outside; without one Edit does nothing.
 */
#include "disc/Tracktabelle.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "dirlist/MMFontHelper.h"
#include "dirlist/TurnedPainter.h"
#include "disc/CDInfo.h"
#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "figures/ScaleCanvas.h"
#include "platform/Errors.h"

namespace {

// The smallest a track takes in a record: two empty strings.
constexpr std::int64_t kMinTrackBytes = 2 * 4;

TTrackTableDialogHandler& DialogHandler()
{
    // Empty until SetTrackTableDialogHandler installs one.
    static TTrackTableDialogHandler handler;
    return handler;
}

} // namespace

void SetTrackTableDialogHandler(TTrackTableDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}

// Data

void TKtTrackTabelleData::Clear()
{
    Titles.clear();
    Durations.clear();
    // Both columns are shown again after a clear.
    ShowDurations = true;
    ShowNumbers = true;
}

void TKtTrackTabelleData::Add(const QString& title, const QString& duration)
{
    Titles.append(title);
    // Titles and Durations stay parallel, with one entry each per track.
    Durations.append(duration);
}

TKtTrackTabelleData::TColumns TKtTrackTabelleData::Columns(const TFont& font, double width) const
{
    const TMMFontHelper metrics(font);
    TColumns c;
    c.Space = metrics.TextWidth(QStringLiteral(" "));
    if (ShowNumbers && Count() > 0) {
        double widest = 0;
        // Takes the widest of the numbers 1..Count, e.g. "1" to "12" for 12 tracks, then adds one
        // space on each side.
        for (int i = 1; i <= Count(); ++i)
            widest = std::max(widest, metrics.TextWidth(QString::number(i)));
        c.Number = widest + 2 * c.Space;
    }
    if (ShowDurations) {
        double widest = 0;
        for (const QString& d : Durations)
            widest = std::max(widest, metrics.TextWidth(d));
        c.Duration = widest + 2 * c.Space;
    }
    // Too narrow for both: the titles get the whole box.
    if (c.Number + c.Duration > width) {
        c.Number = 0;
        c.Duration = 0;
    }
    return c;
}

void TKtTrackTabelleData::Draw(TScaleCanvas& canvas, const TFont& font, double angle, double height, double width,
                               double centreY, double centreX) const
{
    const TMMFontHelper metrics(font);
    const TColumns c = Columns(font, width);
    const int n = Count();
    // With no tracks the whole height forms one row.
    const double rowHeight = n > 0 ? height / n : height;
    const double titleLeft = c.Number;
    const double titleRight = width - c.Duration;
    // The painter gets the box's top-left corner and its centre; the text and lines below use
    // coordinates from that corner, 0..width by 0..height.
    TTurnedPainter p(canvas, angle, centreX - width / 2, centreY - height / 2, centreX, centreY);
    TCanvas& device = *canvas.Canvas();

    // "Üy" spans accent and descender, giving the height of a full line.
    const double lineHeight = metrics.TextHeight(QStringLiteral("Üy"));
    // Text is drawn only when the box is taller than one line, but the ruling is drawn in any
    // case.
    if (height > lineHeight && n > 0) {
        const TBrush brush = device.Brush;
        // A clear brush keeps the text from painting over the fill; the old brush is restored
        // afterwards.
        device.Brush.Style = TBrushStyle::bsClear;
        canvas.SetFont(font);
        canvas.SetFontAngle(angle);
        // Centres the line within its row: a 10 mm row with a 4 mm line starts the text 3 mm down.
        const double textDown = (rowHeight - lineHeight) / 2;
        const double titleWidth = titleRight - titleLeft - c.Space;
        for (int i = 0; i < n; ++i) {
            const double y = i * rowHeight + textDown;
            if (c.Number > 0) {
                const QString number = QString::number(i + 1);
                // Numbers are right-aligned one space left of the title column's line.
                p.Text(number, titleLeft - c.Space - metrics.TextWidth(number), y);
            }
            if (titleWidth > 0)
                p.Text(metrics.FitText(Titles[i], titleWidth), titleLeft + c.Space, y);
            if (c.Duration > 0) {
                const QString& d = Durations[i];
                // Durations are right-aligned one space inside the right edge.
                p.Text(d, width - c.Space - metrics.TextWidth(d), y);
            }
        }
        // The font angle is reset so later drawing on the canvas is not turned.
        canvas.SetFontAngle(0);
        device.Brush = brush;
    }

    p.Line(0, 0, 0, height);
    if (c.Number > 0)
        p.Line(titleLeft, 0, titleLeft, height);
    if (c.Duration > 0)
        p.Line(titleRight, 0, titleRight, height);
    p.Line(width, 0, width, height);
    // At least one top rule is drawn even when there are no tracks.
    for (int i = 0; i < std::max(n, 1); ++i)
        p.Line(0, i * rowHeight, width, i * rowHeight);
    p.Line(0, height, width, height);
}

void TKtTrackTabelleData::SaveToStream(TMemoryStream& s) const
{
    StreamWriteByte(s, ShowNumbers ? 1 : 0);
    StreamWriteByte(s, ShowDurations ? 1 : 0);
    StreamWriteInt(s, std::int32_t(Count()));
    for (int i = 0; i < Count(); ++i) {
        StreamWriteString(s, Titles[i]);
        // value(i) writes an empty duration when Durations is shorter, so every track still has
        // two strings.
        StreamWriteString(s, Durations.value(i));
    }
}

void TKtTrackTabelleData::LoadFromStream(TMemoryStream& s)
{
    const bool numbers = StreamReadByte(s) != 0;
    const bool durations = StreamReadByte(s) != 0;
    const std::int32_t count = StreamReadInt(s);
    // Each track needs at least kMinTrackBytes, so 40 remaining bytes allow at most 5 tracks; a
    // damaged count is stopped before any track is read.
    if (count < 0 || count > kCDMaxTracks || count > s.Remaining() / kMinTrackBytes)
        throw EReadError("track count beyond the record or the disc");
    // Built in a temporary so that an exception while reading leaves the current data unchanged.
    TKtTrackTabelleData data;
    data.ShowNumbers = numbers;
    data.ShowDurations = durations;
    for (std::int32_t i = 0; i < count; ++i) {
        // The title is read into a local first, because two reads passed as arguments of one call
        // would have no fixed order.
        const QString title = StreamReadString(s);
        data.Add(title, StreamReadString(s));
    }
    *this = data;
}

// Figure

TTracktabelle::TTracktabelle(TFigureOwner* owner) : TDirOutlineBase(owner, 10)
{
    FKind = fkTracktabelle;
}

bool TTracktabelle::Edit()
{
    const TTrackTableDialogHandler& handler = DialogHandler();
    if (!handler)
        return false;
    // A copy is edited so that a cancelled dialog leaves FTrackData as it was.
    TKtTrackTabelleData data = FTrackData;
    if (!handler(data))
        return false;
    Invalidate();
    FTrackData = data;
    Invalidate();
    return true;
}

void TTracktabelle::DrawOutline(TScaleCanvas& canvas)
{
    TPoint points[5];
    TRect bounds;
    GetPolygon(canvas, points, bounds);
    FFill.FillPolygon(*canvas.Canvas(), points, 5);
    ApplyPen(canvas);
    FTrackData.Draw(canvas, FFont, FAngle, FHeight, FWidth, FCenterY, FCenterX);
    canvas.Pen().Width = 1;
}

void TTracktabelle::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    WriteFont(filer);
    // The order must match ReadData: rectangle, font, track data.
    FTrackData.SaveToStream(*filer.FStream);
}

void TTracktabelle::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    ReadFont(filer);
    FTrackData.LoadFromStream(*filer.FStream);
    Recalc();
}

void TTracktabelle::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    WriteFontPlain(stream);
    FTrackData.SaveToStream(stream);
}

void TTracktabelle::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    ReadFontPlain(stream);
    FTrackData.LoadFromStream(stream);
    Recalc();
}

std::unique_ptr<TFigure> TTracktabelle::Clone() const
{
    auto copy = MakeFigure<TTracktabelle>(FChild);
    // The copy is built for the same FChild, then Assign copies the figure and its track data.
    copy->Assign(*this);
    return copy;
}

void TTracktabelle::Assign(const TFigure& source)
{
    TDirOutlineBase::Assign(source);
    // A source of another figure type copies only the base part.
    if (const auto* table = dynamic_cast<const TTracktabelle*>(&source))
        FTrackData = table->FTrackData;
}

QString TTracktabelle::ClassName() const
{
    return QStringLiteral("TTracktabelle");
}

std::uint8_t TTracktabelle::FileCode() const
{
    return fcTracktabelle;
}

void TTracktabelle::DescribeFields(QJsonObject& fields) const
{
    TDirOutlineBase::DescribeFields(fields);
    QJsonArray tracks;
    for (int i = 0; i < FTrackData.Count(); ++i)
        tracks.append(QJsonObject{{"title", FTrackData.Title(i)}, {"duration", FTrackData.Duration(i)}});
    fields["tracks"] = tracks;
    fields["showNumbers"] = FTrackData.ShowNumbers;
    fields["showDurations"] = FTrackData.ShowDurations;
}
