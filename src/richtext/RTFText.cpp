/*
 * Implements a rectangular figure holding RTF text, with a square, chamfered or rounded frame,
 * inner margins and alignment. The RTF bytes in FRTFText are parsed into tokens by the active
 * drawer, which measures, lays out and draws them inside the margins. Font changes pass through a
 * temporary QTextDocument and are written back as RTF. For storage, the frame settings are packed
 * as a prefixed header in front of the RTF, and that string goes to the filer and the snapshot
 * stream. Drawing can replace placeholders from a search table for that drawing only, and hit
 * tests treat the box edges, the drawn text area and the frame differently.
 */
#include "richtext/RTFText.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <bit>
#include <numbers>
#include <optional>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "fields/TSuchTabelle.h"
#include "figures/ScaleCanvas.h"
#include "figures/Text.h"
#include "figures/Transf.h"
#include "platform/MemoryStream.h"
#include "platform/Win1252.h"
#include "richtext/CharFormatCommands.h"
#include "richtext/RTFDocumentImporter.h"
#include "richtext/RTFDocumentWriter.h"
#include "richtext/RTFParser.h"
#include "richtext/RTFWriter.h"
#include "settings/KtRegIniFile.h"

namespace {

// Marks a stored string that carries frame settings; a string without it is taken as plain RTF.
const QByteArray kFramePrefix = QByteArrayLiteral("RAHMEN1");
constexpr int kFrameHeader = 12; // prefix, shape byte, binary32 corner size
// Corner sizes beyond any label are held here (mm).
constexpr float kMaxCornerSize = 1000.0f;
// The light grey of the editor frame of a rich text without fill and frame.
constexpr TColor kEditorFrameGrey = 0x00D0D0D0;
// Style bits of the default format.
constexpr int kPropBold = 1;
constexpr int kPropItalic = 2;
constexpr int kPropUnderline = 512;

// Converts the default format's style bits to font style flags; bits other than these three are
// dropped, here and in PropertyStyleOf.
unsigned FontStyleOfProperty(int style)
{
    return ((style & kPropBold) ? fsBold : 0u) | ((style & kPropItalic) ? fsItalic : 0u) |
        ((style & kPropUnderline) ? fsUnderline : 0u);
}

int PropertyStyleOf(unsigned style)
{
    return ((style & fsBold) ? kPropBold : 0) | ((style & fsItalic) ? kPropItalic : 0) |
        ((style & fsUnderline) ? kPropUnderline : 0);
}

// Stored alignment values outside 0..most are clamped, so a damaged stream cannot give an
// out-of-range alignment.
std::uint8_t ClampAlign(std::int32_t v, std::uint8_t most)
{
    return std::uint8_t(std::clamp<std::int32_t>(v, 0, most));
}

// A single handler shared by every rich text, created on first use; while it is empty, Edit
// returns false.
TRTFTextDialogHandler& DialogHandler()
{
    static TRTFTextDialogHandler handler;
    return handler;
}

// Margins from the dialog: non-finite values become 0, and all others are held to 0..1000.
double SaneMargin(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1000.0) : 0.0;
}

// A non-finite corner size gives the default; all others are held to 0..kMaxCornerSize.
float ClampCornerSize(float v)
{
    if (!std::isfinite(v))
        return TRTFText::kDefaultCornerSize;
    return std::clamp(v, 0.0f, kMaxCornerSize);
}

// The tokens with their placeholders replaced; false when none was. A placeholder whose
// name holds blanks spans words and spaces ("{First", " ", "Name}") and is joined into one
// word when the table knows it; a value with line breaks (an address from a data row)
// breaks the paragraph there.
bool SubstitutePlaceholders(const std::vector<TRTFToken>& in, const TSuchTabelle& table,
                            std::vector<TRTFToken>& out)
{
    // At most 16 following tokens are joined while looking for the closing brace.
    constexpr std::size_t kMaxSpan = 16;
    const auto isText = [](const TRTFToken& t) { return t.Kind == rtkWord || t.Kind == rtkSpace; };
    // Returns early when no word holds an opening brace; out is left untouched then.
    if (std::none_of(in.begin(), in.end(), [](const TRTFToken& t) {
            return t.Kind == rtkWord && t.Text.contains(QLatin1Char('{'));
        }))
        return false;
    // Static, so the pattern is built once; CR LF is tried first, so it counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    bool changed = false;
    out.clear();
    out.reserve(in.size() + 4);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const TRTFToken& t = in[i];
        if (t.Kind != rtkWord || !t.Text.contains(QLatin1Char('{'))) {
            out.push_back(t);
            continue;
        }
        QString text = t.Text;
        // value equals text when nothing in the word was replaced.
        QString value = TSuchTabelle::Substitute(text, table);
        // An open brace left at the end: the name may go on over the next words.
        std::size_t last = i;
        // Loops while the last opening brace has no closing brace after it.
        while (text.lastIndexOf(u'{') > text.lastIndexOf(u'}')) {
            QString joined = text;
            std::size_t j = last + 1;
            bool closed = false;
            // Only word and space tokens may be joined; a paragraph or any other token ends the
            // span.
            for (; j < in.size() && j <= last + kMaxSpan && isText(in[j]); ++j) {
                joined += in[j].Text;
                if (in[j].Kind == rtkWord && in[j].Text.contains(u'}')) {
                    closed = true;
                    break;
                }
            }
            if (!closed)
                break;
            // Joined only when the name that spans the words is known.
            const QString joinedValue = TSuchTabelle::Substitute(joined, table);
            // If replacing in the joined text gives only the earlier value plus the added words
            // unchanged, the longer name is unknown, and the words stay separate tokens.
            if (joinedValue == value + joined.mid(text.size()))
                break;
            text = joined;
            value = joinedValue;
            last = j;
        }
        // The joined tokens are consumed, so the outer loop continues after the last one.
        i = last;
        // When nothing was replaced, the original token is kept as it is.
        if (value == text) {
            out.push_back(t);
            continue;
        }
        changed = true;
        const QStringList lines = value.split(lineBreak);
        // Each line after the first is preceded by a paragraph token copied from t, so the new
        // words keep the token's format. For example, a value with one line break gives a word, a
        // paragraph and a word.
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (k > 0) {
                TRTFToken paragraph = t;
                paragraph.Kind = rtkParagraph;
                paragraph.Text.clear();
                out.push_back(paragraph);
            }
            TRTFToken word = t;
            word.Text = lines.at(k);
            out.push_back(word);
        }
    }
    return changed;
}

} // namespace

void SetRTFTextDialogHandler(TRTFTextDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}

TRTFText::TRTFText(TFigureOwner* owner) : TRechteck(owner)
{
    FKind = fkRTFText;
    FPenStyle = 5; // clear: no frame
    FPenWidth = 0.1f;
    FPenColor = clBlack;
}

TRTFText::~TRTFText() = default;

void TRTFText::LoadDrawer()
{
    // The exception is swallowed, so loading bad RTF never fails the caller.
    try {
        ActiveDrawer().SetRTF(FRTFText);
    } catch (const RTFParseException&) {
        // The tokens read until the error stay.
    }
}

void TRTFText::SetRTFText(const QByteArray& rtf)
{
    // Nothing is redone when both the stored bytes and the drawer already hold this RTF.
    if (rtf == FRTFText && ActiveDrawer().RTF() == rtf)
        return;
    FRTFText = rtf;
    LoadDrawer();
    Invalidate();
}

void TRTFText::TakeTextFormat()
{
    // The first word, space or field token supplies the font; with no such token, FTextFormat
    // keeps its previous values.
    const TRTFBasicDrawer& drawer = ActiveDrawerConst();
    for (const TRTFToken& t : drawer.TokenList()) {
        if (t.Kind != rtkWord && t.Kind != rtkSpace && t.Kind != rtkField)
            continue;
        FTextFormat.FontName = t.FontName;
        FTextFormat.FontSize = t.FontSize;
        FTextFormat.FontStyle = PropertyStyleOf(t.FontStyle);
        FTextFormat.FontColor = t.FontColor;
        return;
    }
}

void TRTFText::SetPlainText(const QString& text)
{
    TRTFFormat format;
    // Missing values fall back to Arial, size 12 and black; a colour of 0xFFFFFFFF counts as no
    // colour.
    format.Name = FTextFormat.FontName.isEmpty() ? QStringLiteral("Arial") : FTextFormat.FontName;
    format.Size = FTextFormat.FontSize != 0 ? FTextFormat.FontSize : 12;
    format.Style = FontStyleOfProperty(FTextFormat.FontStyle);
    format.Color = FTextFormat.FontColor != 0xFFFFFFFFu ? FTextFormat.FontColor : clBlack;
    SetRTFText(PlainTextToRTF(text, format));
}

void TRTFText::SetPlainTextWithFont(const QString& text, const TFont& font)
{
    TRTFFormat format;
    format.Name = font.Name;
    format.Size = font.Size();
    // Only bold, italic and underline carry over.
    format.Style = font.Style & (fsBold | fsItalic | fsUnderline);
    format.Color = font.Color;
    // An empty text has no token to take the format from: a new figure keeps the font's.
    FTextFormat.FontName = format.Name;
    FTextFormat.FontSize = format.Size;
    FTextFormat.FontStyle = PropertyStyleOf(format.Style);
    FTextFormat.FontColor = format.Color;
    SetRTFText(PlainTextToRTF(text, format));
    // When the new text has tokens, the format of the first one replaces the one set above.
    TakeTextFormat();
}

QString TRTFText::PlainText() const
{
    QString text;
    for (const TRTFToken& t : ActiveDrawerConst().TokenList()) {
        if (t.Kind == rtkWord || t.Kind == rtkSpace || t.Kind == rtkField)
            text += t.Text;
        else if (t.Kind == rtkParagraph)
            text += QLatin1Char('\n');
    }
    // Trailing paragraph breaks are removed, so a text ending in empty paragraphs has no final
    // newline.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

void TRTFText::SetFrame(std::uint8_t shape, float cornerSize)
{
    // Shapes above frRound are held at frRound.
    FFrameShape = std::min<std::uint8_t>(shape, frRound);
    FCornerSize = ClampCornerSize(cornerSize);
    Invalidate();
}

void TRTFText::SetInnerMargins(double left, double top, double right, double bottom)
{
    FInnerLeft = left;
    FInnerTop = top;
    FInnerRight = right;
    FInnerBottom = bottom;
    Invalidate();
}

bool TRTFText::SetTextAlignment(std::uint8_t horizontal, std::uint8_t vertical)
{
    // Horizontal alignment is held to 0..3 and vertical to 0..2, the same ranges ReadData clamps
    // to.
    FHAlign = std::min<std::uint8_t>(horizontal, 3);
    FVAlign = std::min<std::uint8_t>(vertical, 2);
    Invalidate();
    return true;
}

void TRTFText::FormatWholeText(const QTextCharFormat& format)
{
    // The tokens are imported into a temporary document and the format is merged over all of it.
    // The result is written back as RTF, which also reloads the drawer.
    QTextDocument engine;
    TRTFDocumentImporter::Import(ActiveDrawerConst(), engine);
    QTextCursor cursor(&engine);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    SetRTFText(TRTFDocumentWriter::Write(engine));
    TakeTextFormat();
}

void TRTFText::TakeEditedText(const QByteArray& rtf, const TRTFProperty& format)
{
    // Invalidated before the change so the old extent is repainted; SetRTFText invalidates again
    // when the RTF differs.
    Invalidate();
    SetRTFText(rtf);
    // The format from the dialog is kept as given, not taken from the tokens.
    FTextFormat = format;
}

bool TRTFText::Edit()
{
    const TRTFTextDialogHandler& handler = DialogHandler();
    TRTFTextDialogData data;
    data.RTF = FRTFText;
    data.TextFormat = FTextFormat;
    data.MarginLeft = FInnerLeft;
    data.MarginRight = FInnerRight;
    data.MarginTop = FInnerTop;
    data.MarginBottom = FInnerBottom;
    data.FrameShape = FFrameShape;
    data.CornerSize = FCornerSize;
    data.PenColor = FPenColor;
    data.PenWidth = FPenWidth;
    data.ShowFrame = HasFrame();
    // With no handler, or when the handler returns false, the figure is left unchanged.
    if (!handler || !handler(data))
        return false;
    TakeEditedText(data.RTF, data.TextFormat);
    SetInnerMargins(SaneMargin(data.MarginLeft), SaneMargin(data.MarginTop), SaneMargin(data.MarginRight),
                    SaneMargin(data.MarginBottom));
    SetFrame(data.FrameShape, data.CornerSize);
    FPenColor = data.PenColor;
    // A pen width that is zero, negative or not finite keeps the current one.
    if (std::isfinite(data.PenWidth) && data.PenWidth > 0)
        FPenWidth = data.PenWidth;
    // A frame already shown keeps its line style (a dashed frame stays dashed).
    if (!data.ShowFrame)
        FPenStyle = 5;
    else if (!HasFrame())
        FPenStyle = 0;
    Recalc();
    Invalidate();
    return true;
}

bool TRTFText::SetFontName(const QString& name)
{
    FormatWholeText(FontNameFormat(name));
    return true;
}

bool TRTFText::SetFontSize(int size)
{
    FormatWholeText(FontSizeFormat(size));
    return true;
}

bool TRTFText::SetFontStyle(unsigned style, std::uint8_t which)
{
    // FontStyleFormat gives no format for this request; nothing changes and false is returned.
    const std::optional<QTextCharFormat> f = FontStyleFormat(style, which);
    if (!f)
        return false;
    FormatWholeText(*f);
    return true;
}

bool TRTFText::SetFontColor(TColor color)
{
    const std::optional<QTextCharFormat> f = FontColorFormat(color);
    if (!f)
        return false;
    FormatWholeText(*f);
    return true;
}

QByteArray TRTFText::FrameString() const
{
    QByteArray bytes = kFramePrefix;
    bytes += char(FFrameShape);
    // The corner size is stored as the bits of a little-endian binary32, so the header reads the
    // same on any byte order: 7 prefix bytes, 1 shape byte and 4 size bytes, 12 in all.
    const quint32 bits = qToLittleEndian(std::bit_cast<quint32>(FCornerSize));
    bytes.append(reinterpret_cast<const char*>(&bits), 4);
    bytes += FRTFText;
    return bytes;
}

void TRTFText::ReadFrameString(const QByteArray& bytes)
{
    // Defaults come first, so a string without the prefix gets a square frame and the default
    // corner size.
    FFrameShape = frSquare;
    FCornerSize = kDefaultCornerSize;
    if (bytes.startsWith(kFramePrefix) && bytes.size() >= kFrameHeader) {
        // Byte 7 holds the shape, held at frRound; bytes 8 to 11 hold the corner size.
        FFrameShape = std::min<std::uint8_t>(std::uint8_t(bytes[7]), frRound);
        quint32 bits;
        std::memcpy(&bits, bytes.constData() + 8, 4);
        FCornerSize = ClampCornerSize(std::bit_cast<float>(qFromLittleEndian(bits)));
        // Everything after the 12-byte header is the RTF.
        FRTFText = bytes.mid(kFrameHeader);
    } else if (bytes.startsWith(kFramePrefix)) {
        // Too short for the frame settings: nothing of it is RTF either.
        FRTFText.clear();
    } else {
        // With no prefix, the whole string is RTF from a figure without frame settings.
        FRTFText = bytes;
    }
    // Reloads the drawer and takes FTextFormat from the first text token.
    LoadDrawer();
    TakeTextFormat();
}

void TRTFText::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    filer.WriteInteger(FHAlign);
    filer.WriteInteger(FVAlign);
    // The frame string's bytes are mapped as Windows-1252 to a QString for the filer; ReadData
    // maps them back with ToWin1252.
    filer.WriteString(FromWin1252(FrameString()));
}

void TRTFText::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    // The alignments are read before the frame string, in the order WriteData wrote them, and
    // clamped.
    const std::uint8_t hAlign = ClampAlign(filer.ReadInteger(), 3);
    const std::uint8_t vAlign = ClampAlign(filer.ReadInteger(), 2);
    const QByteArray frame = ToWin1252(filer.ReadString());
    FHAlign = hAlign;
    FVAlign = vAlign;
    ReadFrameString(frame);
    Recalc();
}

void TRTFText::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    StreamWriteByte(stream, FHAlign);
    StreamWriteByte(stream, FVAlign);
    StreamWriteString(stream, FromWin1252(FrameString()));
}

void TRTFText::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    // The snapshot stores each alignment as a single byte, clamped on reading as in ReadData.
    FHAlign = ClampAlign(StreamReadByte(stream), 3);
    FVAlign = ClampAlign(StreamReadByte(stream), 2);
    ReadFrameString(ToWin1252(StreamReadString(stream)));
    Recalc();
}

std::unique_ptr<TFigure> TRTFText::Clone() const
{
    // The copy is made under the same FChild and then takes every field through Assign.
    auto copy = MakeFigure<TRTFText>(FChild);
    copy->Assign(*this);
    return copy;
}

void TRTFText::Assign(const TFigure& source)
{
    TRechteck::Assign(source);
    // The text fields are copied only from another rich text; any other source copies just what
    // TRechteck::Assign takes.
    if (const auto* text = dynamic_cast<const TRTFText*>(&source)) {
        FHAlign = text->FHAlign;
        FVAlign = text->FVAlign;
        FFrameShape = text->FFrameShape;
        FCornerSize = text->FCornerSize;
        FTextFormat = text->FTextFormat;
        FTextRect = text->FTextRect;
        FRTFText = text->FRTFText;
        // The copied RTF is parsed into this figure's own drawer.
        LoadDrawer();
    }
    Recalc();
}

QString TRTFText::ClassName() const
{
    return QStringLiteral("TRTFText");
}

std::uint8_t TRTFText::FileCode() const
{
    return fcRTFText;
}

void TRTFText::DescribeFields(QJsonObject& fields) const
{
    TRechteck::DescribeFields(fields);
    fields["text"] = PlainText();
    fields["hAlign"] = FHAlign;
    fields["vAlign"] = FVAlign;
    fields["frameShape"] = FFrameShape;
    fields["cornerSize"] = double(FCornerSize);
    fields["fontName"] = FTextFormat.FontName;
    fields["fontSize"] = FTextFormat.FontSize;
    fields["fontStyle"] = FTextFormat.FontStyle;
    // The colour passes through int32, so 0xFFFFFFFF appears as -1 in JSON.
    fields["fontColor"] = qint64(std::int32_t(FTextFormat.FontColor));
}

void TRTFText::SaveTemplateProperties(TKtRegIniFile& ini, const QString& section)
{
    TRechteck::SaveTemplateProperties(ini, section);
    // The RTF is split at newline bytes and stored as TextCount entries named Text0, Text1 and so
    // on; the newline bytes themselves are not stored.
    const QList<QByteArray> lines = FRTFText.split('\n');
    ini.WriteInteger(section, QStringLiteral("TextCount"), int(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        ini.WriteString(section, QStringLiteral("Text") + QString::number(i), FromWin1252(lines[i]));
    ini.WriteString(section, QStringLiteral("Fontname"), FTextFormat.FontName);
    ini.WriteInteger(section, QStringLiteral("Fontsize"), FTextFormat.FontSize);
    // Only bold and italic are written, and each only when set.
    if (FTextFormat.FontStyle & kPropBold)
        ini.WriteBool(section, QStringLiteral("FontBold"), true);
    if (FTextFormat.FontStyle & kPropItalic)
        ini.WriteBool(section, QStringLiteral("FontItalic"), true);
    ini.WriteInteger(section, QStringLiteral("HAlign"), FHAlign);
    ini.WriteInteger(section, QStringLiteral("VAlign"), FVAlign);
    ini.WriteBool(section, QStringLiteral("IsRTF"), true);
}

bool TRTFText::HasFrame() const
{
    // Pen style 5 means no frame.
    return FPenStyle != 5;
}

std::vector<TPoint> TRTFText::FrameOutline(const TCustomScaler& scaler) const
{
    const double l = scaler.XToPixel(FCenterX - FWidth / 2);
    const double t = scaler.YToPixel(FCenterY - FHeight / 2);
    const double r = scaler.XToPixel(FCenterX + FWidth / 2);
    const double b = scaler.YToPixel(FCenterY + FHeight / 2);
    // The corner size in pixels is held to half the box's width and height, so the cuts or arcs of
    // neighbouring corners never overlap.
    const double c = std::min({double(scaler.LengthToPixel(FCornerSize)), (r - l) / 2, (b - t) / 2});
    std::vector<std::pair<double, double>> p;
    // A square shape, or a corner size of zero or less, gives the plain four corners.
    if (FFrameShape == frSquare || c <= 0) {
        p = {{l, t}, {r, t}, {r, b}, {l, b}};
    } else if (FFrameShape == frChamfer) {
        // Eight points, cutting each corner by c along both edges, clockwise from the top edge.
        p = {{l + c, t}, {r - c, t}, {r, t + c}, {r, b - c}, {r - c, b}, {l + c, b}, {l, b - c}, {l, t + c}};
    } else {
        // Quarter arcs about the corner centres, clockwise from the top-left one.
        constexpr int kSteps = 8;
        const double centres[4][2] = {{r - c, t + c}, {r - c, b - c}, {l + c, b - c}, {l + c, t + c}};
        for (int corner = 0; corner < 4; ++corner) {
            // Corner 0 starts at -90 degrees, straight up from the top-right centre since y points
            // down; each later corner starts 90 degrees further on. That gives 9 points per corner
            // and 36 in all.
            const double from = -std::numbers::pi / 2 + corner * std::numbers::pi / 2;
            for (int s = 0; s <= kSteps; ++s) {
                const double a = from + s * (std::numbers::pi / 2) / kSteps;
                p.emplace_back(centres[corner][0] + c * std::cos(a), centres[corner][1] + c * std::sin(a));
            }
        }
    }
    // The outline is built unturned in pixels, then turned by FAngle about the centre's pixel.
    TTransform turn;
    turn.SetCentre(scaler.XToPixel(FCenterX), scaler.YToPixel(FCenterY));
    turn.Rotate(FAngle);
    std::vector<TPoint> points;
    points.reserve(p.size() + 1);
    for (const auto& [x, y] : p) {
        const TFloatPoint q = turn.Map(x, y);
        points.push_back(TPoint{int(std::lround(q.X)), int(std::lround(q.Y))});
    }
    // The first point is repeated so that Polyline closes the shape.
    points.push_back(points.front());
    return points;
}

void TRTFText::DrawContent(TScaleCanvas& canvas, const TSuchTabelle* table, bool screen)
{
    TCanvas& device = *canvas.Canvas();
    // A filled or framed text draws its outline with the fill and the figure's pen; otherwise only
    // screen drawing shows a light grey dotted outline.
    if (FFill.Kind() != fkNone || HasFrame()) {
        const std::vector<TPoint> outline = FrameOutline(canvas);
        FFill.FillPolygon(device, outline.data(), int(outline.size()));
        ApplyPen(canvas);
        device.Brush.Style = TBrushStyle::bsClear;
        device.Polyline(outline.data(), int(outline.size()));
        canvas.Pen().Width = 1;
    } else if (screen) {
        const std::vector<TPoint> outline = FrameOutline(canvas);
        device.Pen = TPen{kEditorFrameGrey, 1, TPenStyle::psDot};
        device.Brush.Style = TBrushStyle::bsClear;
        device.Polyline(outline.data(), int(outline.size()));
        device.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    }
    // The text box is the figure minus the inner margins, and its centre moves by half the
    // difference of opposite margins. For example, a left margin of 4 and a right margin of 2
    // shift it 1 mm to the right.
    const double width = FWidth - FInnerLeft - FInnerRight;
    const double height = FHeight - FInnerTop - FInnerBottom;
    const double cx = FCenterX + (FInnerLeft - FInnerRight) / 2;
    const double cy = FCenterY + (FInnerTop - FInnerBottom) / 2;

    // Placeholders are replaced for this drawing only; the stored tokens come back after.
    std::optional<std::vector<TRTFToken>> ownTokens;
    if (table != nullptr) {
        std::vector<TRTFToken> tokens;
        if (SubstitutePlaceholders(FDrawer.TokenList(), *table, tokens)) {
            ownTokens = FDrawer.TokenList();
            FDrawer.SetTokenList(std::move(tokens));
            // The substituted tokens are measured and laid out before drawing, because their words
            // differ from the stored ones.
            FDrawer.Measure(720);
            FDrawer.Layout(width);
        }
    }
    TRect textRect;
    FDrawer.DrawInBox(canvas, FHAlign, FVAlign, FAngle, width, height, cx, cy, textRect);
    if (ownTokens) {
        // The stored tokens come back measured; only the lines are laid out again.
        FDrawer.SetTokenList(std::move(*ownTokens));
        FDrawer.Layout(width);
    }
    // Only screen drawing records the drawn text rectangle in mm, which HitTest uses.
    if (screen)
        FTextRect = TMMRect{canvas.PixelToX(textRect.Left), canvas.PixelToY(textRect.Top),
                            canvas.PixelToX(textRect.Right), canvas.PixelToY(textRect.Bottom)};
}

void TRTFText::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    TPoint points[5];
    TRect bounds;
    // Skipped when the figure's polygon bounds miss the window's update rectangle.
    GetPolygon(*canvas, points, bounds);
    if (!RectsMeet(bounds, FWindow->UpdateRect()))
        return;
    SelectScreenLabelClip();
    DrawContent(*canvas, PlaceholderTableOf(*this, canvas), true);
}

void TRTFText::PaintTo(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    // Draws without placeholder replacement and leaves FTextRect alone.
    DrawContent(canvas, nullptr, false);
}

void TRTFText::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    // Printing replaces placeholders from the figure's table, like screen painting.
    DrawContent(canvas, PlaceholderTableOf(*this, &canvas), false);
}

void TRTFText::PaintClipped(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    SelectCanvasLabelClip(canvas);
    PaintTo(canvas);
}

bool TRTFText::NearBoxEdge(const TScaleCanvas& canvas, TPoint point) const
{
    TTransform pixels;
    pixels.SetCentre(canvas.XToPixel(FCenterX), canvas.YToPixel(FCenterY));
    pixels.Rotate(FAngle);
    // The point is turned back into the box's unturned pixel frame. It is near an edge when within
    // 5 pixels of a side and within that side's span, extended by 5 pixels at both ends.
    const TPoint q = pixels.MapInverse(point);
    const int l = canvas.XToPixel(FCenterX - FWidth / 2);
    const int t = canvas.YToPixel(FCenterY - FHeight / 2);
    const int r = canvas.XToPixel(FCenterX + FWidth / 2);
    const int b = canvas.YToPixel(FCenterY + FHeight / 2);
    constexpr int kReach = 5;
    const bool inRows = q.Y >= t - kReach && q.Y <= b + kReach;
    const bool inColumns = q.X >= l - kReach && q.X <= r + kReach;
    return (inRows && (std::abs(q.X - l) <= kReach || std::abs(q.X - r) <= kReach)) ||
        (inColumns && (std::abs(q.Y - t) <= kReach || std::abs(q.Y - b) <= kReach));
}

bool TRTFText::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    if (NearBoxEdge(*canvas, point))
        return true;
    TTransform pixels;
    pixels.SetCentre(canvas->XToPixel(FCenterX), canvas->YToPixel(FCenterY));
    pixels.Rotate(FAngle);
    const TPoint q = pixels.MapInverse(point);
    // A text without fill is hit on its drawn text rectangle, or when framed also by the rectangle
    // test; an unframed one misses everywhere else. An empty text, or one with fill, uses the
    // rectangle test alone.
    if (ActiveDrawerConst().Count() > 0 && FFill.Kind() == fkNone) {
        const int tl = canvas->XToPixel(FTextRect.Left), tt = canvas->YToPixel(FTextRect.Top);
        const int tr = canvas->XToPixel(FTextRect.Right), tb = canvas->YToPixel(FTextRect.Bottom);
        if (q.X >= tl && q.X < tr && q.Y >= tt && q.Y < tb)
            return true;
        if (!HasFrame())
            return false;
    }
    return TRechteck::HitTest(point);
}

std::unique_ptr<TFigure> TRTFText::FromPlainText(std::unique_ptr<TFigure> figure)
{
    // Any figure that is not a plain TText is returned unchanged.
    const auto* text = dynamic_cast<const TText*>(figure.get());
    if (text == nullptr)
        return figure;
    auto rich = MakeFigure<TRTFText>(figure->Child());
    // Alignments are held to the same 0..3 and 0..2 ranges used everywhere else.
    rich->FHAlign = std::min<std::uint8_t>(text->HAlign(), 3);
    rich->FVAlign = std::min<std::uint8_t>(text->VAlign(), 2);
    rich->FCenterX = text->CenterX();
    rich->FCenterY = text->CenterY();
    rich->FWidth = text->Width();
    rich->FHeight = text->Height();
    rich->FAngle = text->Angle();
    rich->SetPlainTextWithFont(text->Text(), text->Font());
    // Margins are zero, so the text uses the whole box.
    rich->SetInnerMargins(0, 0, 0, 0);
    rich->Recalc();
    return rich;
}
