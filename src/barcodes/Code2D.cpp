#include "barcodes/Code2D.h"

#include <zint.h>

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <memory>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "figures/ScaleCanvas.h"
#include "locale/Localizer.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"
#include "platform/MemoryStream.h"

namespace {

// The first and only layout of the record so far.
constexpr std::int32_t kRecordVersion = 1;
// No symbology holds more than a few thousand bytes; a longer value is a damaged record.
constexpr std::int32_t kMaxDataBytes = 65536;
constexpr int kMaxQuietZone = 100;
constexpr float kPDF417RowHeight = 3;

struct TSymbologyInfo {
    const char* Name;
    int ZintSymbology;
    int QuietZone;
    bool Square;
};

const TSymbologyInfo kSymbologies[kCode2DSymbologyCount] = {
    {"QR Code", BARCODE_QRCODE, 4, true},
    {"Micro QR", BARCODE_MICROQR, 2, true},
    {"Data Matrix", BARCODE_DATAMATRIX, 1, true},
    {"PDF417", BARCODE_PDF417, 2, false},
    {"Aztec", BARCODE_AZTEC, 1, true},
};

// Data Matrix sizes in the library's order: 24 square ones, then the six rectangles.
const int kDataMatrixSizes[30][2] = {
    {10, 10},  {12, 12},  {14, 14},  {16, 16},  {18, 18},  {20, 20},  {22, 22},   {24, 24},
    {26, 26},  {32, 32},  {36, 36},  {40, 40},  {44, 44},  {48, 48},  {52, 52},   {64, 64},
    {72, 72},  {80, 80},  {88, 88},  {96, 96},  {104, 104}, {120, 120}, {132, 132}, {144, 144},
    {8, 18},   {8, 32},   {12, 26},  {12, 36},  {16, 36},  {16, 48},
};
constexpr int kDataMatrixSquareSizes = 24;

int ValidSymbology(int s)
{
    return s >= 0 && s < kCode2DSymbologyCount ? s : csQRCode;
}

QString Dimensions(int rows, int columns)
{
    return QStringLiteral("%1 x %2").arg(rows).arg(columns);
}

struct TZintSymbol {
    zint_symbol* Symbol = ZBarcode_Create();
    ~TZintSymbol()
    {
        if (Symbol)
            ZBarcode_Delete(Symbol);
    }
};

} // namespace

QString Code2DSymbologyName(int symbology)
{
    return QString::fromLatin1(kSymbologies[ValidSymbology(symbology)].Name);
}

bool Code2DSupportsGS1(int symbology)
{
    return ZBarcode_Cap(kSymbologies[ValidSymbology(symbology)].ZintSymbology, ZINT_CAP_GS1) != 0;
}

std::vector<QString> Code2DErrorLevels(int symbology)
{
    switch (ValidSymbology(symbology)) {
    case csQRCode: return {"L (7 %)", "M (15 %)", "Q (25 %)", "H (30 %)"};
    case csMicroQR: return {"L (7 %)", "M (15 %)", "Q (25 %)"};
    case csPDF417: {
        std::vector<QString> levels;
        for (int i = 0; i <= 8; ++i)
            levels.push_back(QString::number(i));
        return levels;
    }
    case csAztec: return {"10 %", "23 %", "36 %", "50 %"};
    default: return {};
    }
}

std::vector<QString> Code2DSizes(int symbology)
{
    std::vector<QString> sizes;
    switch (ValidSymbology(symbology)) {
    case csQRCode:
        for (int v = 1; v <= 40; ++v)
            sizes.push_back(QStringLiteral("%1 (%2)").arg(v).arg(Dimensions(17 + 4 * v, 17 + 4 * v)));
        break;
    case csMicroQR:
        for (int v = 1; v <= 4; ++v)
            sizes.push_back(QStringLiteral("M%1 (%2)").arg(v).arg(Dimensions(9 + 2 * v, 9 + 2 * v)));
        break;
    case csDataMatrix:
        for (const auto& s : kDataMatrixSizes)
            sizes.push_back(Dimensions(s[0], s[1]));
        break;
    case csPDF417:
        // The number of data columns.
        for (int c = 1; c <= 30; ++c)
            sizes.push_back(QString::number(c));
        break;
    case csAztec:
        for (int l = 1; l <= 4; ++l)
            sizes.push_back(Dimensions(11 + 4 * l, 11 + 4 * l) + QStringLiteral(" C"));
        for (int l = 1; l <= 32; ++l) {
            // Full-range symbols grow by four modules a layer, plus reference lines.
            const int base = 15 + 4 * l;
            const int side = base + 2 * ((base / 2 - 1) / 15);
            sizes.push_back(Dimensions(side, side));
        }
        break;
    default: break;
    }
    return sizes;
}

int Code2DDefaultQuietZone(int symbology)
{
    return kSymbologies[ValidSymbology(symbology)].QuietZone;
}

float TCode2DMatrix::TotalHeight() const
{
    float h = 0;
    for (float r : RowHeights)
        h += r;
    return h;
}

TCode2D::TCode2D() = default;

void TCode2D::Invalidate()
{
    FEncoded = false;
}

void TCode2D::SetSymbology(int value)
{
    FSymbology = ValidSymbology(value);
    SetErrorLevel(FErrorLevel);
    SetSize(FSize);
    if (!Code2DSupportsGS1(FSymbology))
        FGS1 = false;
    Invalidate();
}

void TCode2D::SetData(const QString& value)
{
    FData = value;
    Invalidate();
}

void TCode2D::SetGS1(bool value)
{
    FGS1 = value && Code2DSupportsGS1(FSymbology);
    Invalidate();
}

void TCode2D::SetErrorLevel(int value)
{
    const int n = int(Code2DErrorLevels(FSymbology).size());
    FErrorLevel = value >= 1 && value <= n ? value : 0;
    Invalidate();
}

void TCode2D::SetSize(int value)
{
    const int n = int(Code2DSizes(FSymbology).size());
    FSize = value >= 1 && value <= n ? value : 0;
    Invalidate();
}

void TCode2D::SetQuietZone(int value)
{
    FQuietZone = value < 0 ? -1 : std::min(value, kMaxQuietZone);
    Invalidate();
}

void TCode2D::SetForeground(TColor value)
{
    FForeground = value;
}

void TCode2D::SetBackground(TColor value)
{
    FBackground = value;
}

void TCode2D::AssignSettings(const TCode2D& source)
{
    SetSymbology(source.FSymbology);
    SetData(source.FData);
    SetGS1(source.FGS1);
    SetErrorLevel(source.FErrorLevel);
    SetSize(source.FSize);
    SetQuietZone(source.FQuietZone);
    FForeground = source.FForeground;
    FBackground = source.FBackground;
}

int TCode2D::EffectiveQuietZone() const
{
    return FQuietZone < 0 ? Code2DDefaultQuietZone(FSymbology) : FQuietZone;
}

bool TCode2D::IsSquare() const
{
    if (FSymbology == csDataMatrix)
        return FSize <= kDataMatrixSquareSizes;
    return kSymbologies[FSymbology].Square;
}

bool TCode2D::Encode(const QString& data)
{
    if (FEncoded && data == FEncodedData)
        return FValid;
    FEncoded = true;
    FEncodedData = data;
    FValid = false;
    FError.clear();
    FMatrix = TCode2DMatrix{};
    if (data.isEmpty())
        return false;

    TZintSymbol holder;
    zint_symbol* symbol = holder.Symbol;
    if (!symbol) {
        FError = QStringLiteral("out of memory");
        return false;
    }
    const TSymbologyInfo& info = kSymbologies[FSymbology];
    symbol->symbology = info.ZintSymbology;
    symbol->input_mode = UNICODE_MODE;
    if (FGS1) {
        symbol->input_mode = GS1_MODE;
        // Element strings are written with their identifiers in parentheses or brackets.
        if (data.trimmed().startsWith(QLatin1Char('(')))
            symbol->input_mode |= GS1PARENS_MODE;
    }
    switch (FSymbology) {
    case csQRCode:
    case csMicroQR:
    case csAztec:
        symbol->option_1 = FErrorLevel > 0 ? FErrorLevel : -1;
        symbol->option_2 = FSize;
        break;
    case csPDF417:
        symbol->option_1 = FErrorLevel > 0 ? FErrorLevel - 1 : -1;
        symbol->option_2 = FSize;
        break;
    case csDataMatrix:
        symbol->option_2 = FSize;
        if (FSize == 0)
            symbol->option_3 = DM_SQUARE;
        break;
    default: break;
    }
    const QByteArray bytes = FGS1 ? data.trimmed().toUtf8() : data.toUtf8();
    const int result =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    // A GS1 element string the library calls non-compliant (a wrong check digit, a date
    // that does not exist) would scan as wrong data: it is refused like an error.
    if (result >= ZINT_ERROR || (FGS1 && result == ZINT_WARN_NONCOMPLIANT)) {
        FError = QString::fromUtf8(symbol->errtxt);
        if (FError.isEmpty())
            FError = Localizer().GetText(QStringLiteral("IDS_BARCODE8"));
        return false;
    }
    const int rows = std::clamp(symbol->rows, 0, 200);
    const int columns = std::clamp(symbol->width, 0, 144 * 8);
    if (rows == 0 || columns == 0) {
        FError = Localizer().GetText(QStringLiteral("IDS_BARCODE8"));
        return false;
    }
    FMatrix.Rows = rows;
    FMatrix.Columns = columns;
    FMatrix.Dark.assign(std::size_t(rows) * std::size_t(columns), 0);
    FMatrix.RowHeights.assign(std::size_t(rows), 1.0f);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            FMatrix.Dark[std::size_t(r) * std::size_t(columns) + std::size_t(c)] =
                (symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    }
    // Stacked rows are three modules high, the usual height for scanners; matrix codes have
    // square modules.
    if (FSymbology == csPDF417)
        std::fill(FMatrix.RowHeights.begin(), FMatrix.RowHeights.end(), kPDF417RowHeight);
    FValid = true;
    return true;
}

QString TCode2D::Check()
{
    if (FData.isEmpty())
        return {};
    Encode(FData);
    return FValid ? QString() : FError;
}

double TCode2D::ModulesAcross() const
{
    return FValid ? FMatrix.Columns + 2.0 * EffectiveQuietZone() : 0;
}

double TCode2D::ModulesDown() const
{
    return FValid ? FMatrix.TotalHeight() + 2.0 * EffectiveQuietZone() : 0;
}

namespace {
struct TTurn {
    double CX, CY, S, C;
    // Turning by angle degrees around (cx, cy).
    static TTurn Around(double cx, double cy, double angle)
    {
        const double a = std::fmod(angle, 360.0) * M_PI / 180.0;
        return {cx, cy, std::sin(a), std::cos(a)};
    }
    TFloatPoint Map(double x, double y) const
    {
        const double dx = x - CX, dy = y - CY;
        return {float(CX + C * dx - S * dy), float(CY + S * dx + C * dy)};
    }
};

void FillTurned(TScaleCanvas& canvas, const TTurn& turn, double x1, double y1, double x2, double y2)
{
    const TFloatPoint corners[4] = {turn.Map(x1, y1), turn.Map(x2, y1), turn.Map(x2, y2), turn.Map(x1, y2)};
    TPoint points[4];
    TFloatPoint exact[4];
    for (int i = 0; i < 4; ++i) {
        points[i] = {canvas.XToPixel(corners[i].X), canvas.YToPixel(corners[i].Y)};
        exact[i] = {float(canvas.XToPixelExact(corners[i].X)), float(canvas.YToPixelExact(corners[i].Y))};
    }
    canvas.Canvas()->FillTurnedRect(points, exact);
}
} // namespace

void TCode2D::Draw(TScaleCanvas& canvas, const QString& data, double centerX, double centerY, double width,
                   double height, double angle)
{
    if (data.isEmpty() || !canvas.Canvas())
        return;
    if (!Encode(data)) {
        DrawMessage(canvas, FError, centerX, centerY, width, height, angle);
        return;
    }
    const double across = ModulesAcross(), down = ModulesDown();
    double unit = std::min(std::abs(width) / across, std::abs(height) / down);
    if (!(unit > 0) || !std::isfinite(unit))
        return;
    // Whole device pixels per module where modules are large enough, so that every module
    // of a printed symbol has the same size.
    const double pixelsPerMM = std::abs(canvas.XToPixelExact(1) - canvas.XToPixelExact(0));
    if (pixelsPerMM > 0 && unit * pixelsPerMM >= 2)
        unit = std::floor(unit * pixelsPerMM) / pixelsPerMM;
    const double symbolWidth = across * unit, symbolHeight = down * unit;
    double left = centerX - symbolWidth / 2, top = centerY - symbolHeight / 2;
    if (pixelsPerMM > 0 && angle == 0) {
        // Upright: module edges fall on pixel edges.
        left = canvas.PixelToX(canvas.XToPixel(left));
        top = canvas.PixelToY(canvas.YToPixel(top));
        if (!std::isfinite(left) || !std::isfinite(top))
            return;
    }
    const TTurn turn = TTurn::Around(centerX, centerY, angle);
    const TPen oldPen = canvas.Pen();
    const TBrush oldBrush = canvas.Brush();
    canvas.Pen().Style = TPenStyle::psClear;
    canvas.Brush().Style = TBrushStyle::bsSolid;
    if (!IsNoColor(FBackground)) {
        canvas.Brush().Color = FBackground;
        FillTurned(canvas, turn, left, top, left + symbolWidth, top + symbolHeight);
    }
    canvas.Brush().Color = IsNoColor(FForeground) ? clBlack : FForeground;
    const int quiet = EffectiveQuietZone();
    const double x0 = left + quiet * unit;
    double y = top + quiet * unit;
    // One rectangle per run of dark modules in a row.
    for (int r = 0; r < FMatrix.Rows; ++r) {
        const double rowHeight = FMatrix.RowHeights[std::size_t(r)] * unit;
        int c0 = -1;
        for (int col = 0; col <= FMatrix.Columns; ++col) {
            const bool dark = col < FMatrix.Columns && FMatrix.IsDark(r, col);
            if (dark && c0 < 0) {
                c0 = col;
            } else if (!dark && c0 >= 0) {
                FillTurned(canvas, turn, x0 + c0 * unit, y, x0 + col * unit, y + rowHeight);
                c0 = -1;
            }
        }
        y += rowHeight;
    }
    canvas.Pen() = oldPen;
    canvas.Brush() = oldBrush;
}

void TCode2D::DrawMessage(TScaleCanvas& canvas, const QString& text, double cx, double cy, double w, double h,
                          double angle)
{
    const TTurn turn = TTurn::Around(cx, cy, angle);
    const TFloatPoint corners[4] = {turn.Map(cx - w / 2, cy - h / 2), turn.Map(cx + w / 2, cy - h / 2),
                                    turn.Map(cx + w / 2, cy + h / 2), turn.Map(cx - w / 2, cy + h / 2)};
    TPoint points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = {canvas.XToPixel(corners[i].X), canvas.YToPixel(corners[i].Y)};
    const TPen oldPen = canvas.Pen();
    const TBrush oldBrush = canvas.Brush();
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = clWhite;
    canvas.Pen().Style = TPenStyle::psSolid;
    canvas.Pen().Color = RGB(255, 0, 0);
    canvas.Pen().Width = 1;
    canvas.Canvas()->Polygon(points, 4);
    canvas.Canvas()->MoveTo(points[0].X, points[0].Y);
    canvas.Canvas()->LineTo(points[2].X, points[2].Y);
    canvas.Canvas()->MoveTo(points[1].X, points[1].Y);
    canvas.Canvas()->LineTo(points[3].X, points[3].Y);
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.SetSize(8);
    font.Color = clBlack;
    canvas.SetFont(font);
    // The library's own words say why the data does not encode.
    const QString shown = text.isEmpty() ? Localizer().GetText(QStringLiteral("IDS_BARCODE8")) : text;
    const double tw = canvas.TextWidthMM(shown), th = canvas.TextHeightMM(shown);
    const TFloatPoint at = turn.Map(cx - tw / 2, cy - th / 2);
    canvas.Brush().Style = TBrushStyle::bsClear;
    canvas.SetFontAngle(angle);
    canvas.TextOut(shown, at.X, at.Y);
    canvas.SetFontAngle(0);
    canvas.Pen() = oldPen;
    canvas.Brush() = oldBrush;
}

void TCode2D::WriteValues(TEtikettFiler& filer) const
{
    filer.WriteInteger(kRecordVersion);
    filer.WriteInteger(FSymbology);
    TMemoryStream data(FData.toUtf8());
    filer.WriteInteger(std::int32_t(data.Size()));
    filer.WriteStream(data, data.Size());
    filer.WriteBoolean(FGS1);
    filer.WriteInteger(FErrorLevel);
    filer.WriteInteger(FSize);
    filer.WriteInteger(FQuietZone);
    filer.WriteInteger(std::int32_t(FForeground));
    filer.WriteInteger(std::int32_t(FBackground));
}

void TCode2D::ReadValues(TEtikettFiler& filer)
{
    if (filer.ReadInteger() != kRecordVersion)
        throw EReadError("unknown 2D code record");
    const std::int32_t symbology = filer.ReadInteger();
    const std::int32_t length = filer.ReadInteger();
    if (length < 0 || length > kMaxDataBytes)
        throw EReadError("damaged 2D code data length");
    TMemoryStream data;
    filer.ReadStream(data, length);
    const bool gs1 = filer.ReadBoolean();
    const std::int32_t level = filer.ReadInteger();
    const std::int32_t size = filer.ReadInteger();
    const std::int32_t quiet = filer.ReadInteger();
    const auto foreground = TColor(std::uint32_t(filer.ReadInteger()));
    const auto background = TColor(std::uint32_t(filer.ReadInteger()));
    SetSymbology(symbology);
    SetData(QString::fromUtf8(data.Data()));
    SetGS1(gs1);
    SetErrorLevel(level);
    SetSize(size);
    SetQuietZone(quiet);
    SetForeground(foreground);
    SetBackground(background);
}

void TCode2D::WriteSnapshot(TMemoryStream& stream) const
{
    StreamWriteInt(stream, FSymbology);
    TMemoryStream data(FData.toUtf8());
    StreamWriteBlock(stream, data);
    StreamWriteByte(stream, FGS1 ? 1 : 0);
    StreamWriteInt(stream, FErrorLevel);
    StreamWriteInt(stream, FSize);
    StreamWriteInt(stream, FQuietZone);
    StreamWriteInt(stream, std::int32_t(FForeground));
    StreamWriteInt(stream, std::int32_t(FBackground));
}

void TCode2D::ReadSnapshot(TMemoryStream& stream)
{
    const std::int32_t symbology = StreamReadInt(stream);
    TMemoryStream data;
    StreamReadBlock(stream, data);
    const bool gs1 = StreamReadByte(stream) != 0;
    const std::int32_t level = StreamReadInt(stream);
    const std::int32_t size = StreamReadInt(stream);
    const std::int32_t quiet = StreamReadInt(stream);
    const auto foreground = TColor(std::uint32_t(StreamReadInt(stream)));
    const auto background = TColor(std::uint32_t(StreamReadInt(stream)));
    SetSymbology(symbology);
    SetData(QString::fromUtf8(data.Data()));
    SetGS1(gs1);
    SetErrorLevel(level);
    SetSize(size);
    SetQuietZone(quiet);
    SetForeground(foreground);
    SetBackground(background);
}
