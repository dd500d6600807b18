#include "barcodes/KtBarcode.h"

#include <array>
#include <exception>

#include "barcodes/KtBarcode128.h"
#include "barcodes/KtBarcode25.h"
#include "barcodes/KtBarcode39.h"
#include "barcodes/KtBarcode93.h"
#include "barcodes/KtBarcodeCodabar.h"
#include "barcodes/KtBarcodeEAN.h"
#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "figures/ScaleCanvas.h"
#include "locale/Localizer.h"

namespace {

constexpr std::array<const char*, kBarcodeKindCount> kKindNames = {
    "EAN 8",   "EAN 13",  "EAN 128", "Code 2/5 Standard", "Code 2/5 Interleaved", "Code 128",
    "Code 39", "Codabar", "Code 93", "ITF-14",            "UPC-A",                "UPC-E",
};

// Marks a record that carries AECOC flag and data field.
constexpr std::int32_t kFormatMarker = -1;

} // namespace

QString BarcodeKindName(int kind)
{
    if (kind < 0 || kind >= kBarcodeKindCount)
        return {};
    return QString::fromLatin1(kKindNames[size_t(kind)]);
}

std::unique_ptr<TCustomKtBarcodeImpl> CreateBarcodeImpl(std::uint8_t kind)
{
    switch (kind & 127) {
    case bkEAN8: return std::make_unique<TKtBarcodeImplCodeEAN8>();
    case bkEAN13: return std::make_unique<TKtBarcodeImplCodeEAN13>();
    case bkEAN128: return std::make_unique<TRwBarcodeImplEAN128>();
    case bkCode25Standard: return std::make_unique<TKtBarcodeImplCode25Standard>();
    case bkCode25Interleaved: return std::make_unique<TKtBarcodeImplCode25Interleaved>();
    case bkCode128: return std::make_unique<TRwBarcodeImplCode128>();
    case bkCode39: return std::make_unique<TRwBarcodeImplCode39>();
    case bkCodabar: return std::make_unique<TRwBarcodeImplCodeCodabar>();
    case bkCode93: return std::make_unique<TKtBarcodeImplCode93>();
    case bkITF14: return std::make_unique<TRwBarcodeImplCodeITF14>();
    case bkUPCA: return std::make_unique<TRwBarcodeImplCodeUPC_A>();
    case bkUPCE: return std::make_unique<TRwBarcodeImplCodeUPC_E>();
    default: return std::make_unique<TCustomKtBarcodeImpl>();
    }
}

TKtBarcode::TKtBarcode()
{
    FWidth = 10;
    FHeight = 10;
    SetKind(bkCode25Interleaved);
}

TKtBarcode::~TKtBarcode() = default;

void TKtBarcode::SetKind(std::uint8_t kind)
{
    FImpl.reset();
    FKind = kind;
    FImpl = CreateBarcodeImpl(kind);
    FImpl->SetCenterX(FCenterX);
    FImpl->SetCenterY(FCenterY);
    FImpl->SetWidth(FWidth);
    FImpl->SetHeight(FHeight);
    FImpl->SetAngle(FAngle);
    FImpl->SetText(FText);
    FImpl->SetAddOn(FAddOn);
    FImpl->SetCalcCheckDigit(FCalcCheckDigit);
    FImpl->SetShowText(FShowText);
    FImpl->SetAECOC(FAECOC);
}

void TKtBarcode::SetText(const QString& value)
{
    FText = value;
    FImpl->SetText(value);
}

void TKtBarcode::SetAddOn(const QString& value)
{
    FAddOn = value;
    FImpl->SetAddOn(value);
}

void TKtBarcode::SetCalcCheckDigit(bool value)
{
    FCalcCheckDigit = value;
    FImpl->SetCalcCheckDigit(value);
}

void TKtBarcode::SetShowText(bool value)
{
    FShowText = value;
    FImpl->SetShowText(value);
}

void TKtBarcode::SetAngle(float value)
{
    FAngle = value;
    FImpl->SetAngle(value);
}

void TKtBarcode::SetAECOC(bool value)
{
    FAECOC = value;
    FImpl->SetAECOC(value);
}

void TKtBarcode::SetDataField(const QString& value)
{
    FDataField = value;
    FImpl->SetDataField(value);
}

void TKtBarcode::SetCenterX(float value)
{
    TMMPos::SetCenterX(value);
    FImpl->SetCenterX(value);
}

void TKtBarcode::SetCenterY(float value)
{
    TMMPos::SetCenterY(value);
    FImpl->SetCenterY(value);
}

void TKtBarcode::SetHeight(float value)
{
    TMMPos::SetHeight(value);
    FImpl->SetHeight(value);
}

void TKtBarcode::SetWidth(float value)
{
    TMMPos::SetWidth(value);
    FImpl->SetWidth(value);
}

void TKtBarcode::AssignSettings(const TKtBarcode& other)
{
    SetKind(other.FKind);
    SetText(other.FText);
    SetAddOn(other.FAddOn);
    SetCalcCheckDigit(other.FCalcCheckDigit);
    SetShowText(other.FShowText);
    SetAECOC(other.FAECOC);
    SetDataField(other.FDataField);
}

void TKtBarcode::Draw(TScaleCanvas& canvas)
{
    // Pen, brush and font are the canvas's again afterwards.
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    const TFont font = canvas.GetFont();
    TFont black = font;
    black.Color = clBlack;
    canvas.SetFont(black);
    FImpl->Draw(canvas);
    canvas.SetFont(font);
    canvas.Pen() = pen;
    canvas.Brush() = brush;
}

bool TKtBarcode::IsValid() const
{
    return FImpl->Valid();
}

TRect TKtBarcode::GetBounds(TScaleCanvas& canvas)
{
    const TFont font = canvas.GetFont();
    const TRect bounds = FImpl->GetBounds(canvas);
    canvas.SetFont(font);
    return bounds;
}

const TRegion& TKtBarcode::GetRegion(TScaleCanvas& canvas)
{
    GetBounds(canvas);
    return FImpl->Region();
}

QString TKtBarcode::GetCheckDigit() const
{
    try {
        return FImpl->GetCheckDigit(FText);
    } catch (const std::exception&) {
        return {};
    }
}

void TKtBarcode::FilterKey(QChar& key, bool ctrlHeld) const
{
    FImpl->FilterKey(key, ctrlHeld);
}

QString TKtBarcode::InvalidReason() const
{
    const TBarcodeProblem& problem = FImpl->Problem();
    if (problem.IsEmpty())
        return {};
    return Localizer().FormatText(problem.Key, problem.Args);
}

const TBarcodeProblem& TKtBarcode::Problem() const
{
    return FImpl->Problem();
}

QString TKtBarcode::DisplayText() const
{
    return FImpl->GetDisplayText();
}

QString TKtBarcode::BarPattern() const
{
    const QString display = FImpl->GetDisplayText();
    return display.isEmpty() ? QString() : FImpl->GetBarPattern(display);
}

void TKtBarcode::WriteValues(TEtikettFiler& filer) const
{
    filer.WriteInteger(kFormatMarker);
    filer.WriteInteger(FKind);
    filer.WriteString(FText);
    filer.WriteString(FAddOn);
    filer.WriteBoolean(FCalcCheckDigit);
    filer.WriteBoolean(FShowText);
    filer.WriteBoolean(FAECOC);
    filer.WriteString(FDataField);
}

void TKtBarcode::ReadValues(TEtikettFiler& filer)
{
    const std::int32_t first = filer.ReadInteger();
    const bool marked = first < 0;
    const std::int32_t kind = marked ? filer.ReadInteger() : first;
    const QString text = filer.ReadString();
    const QString addOn = filer.ReadString();
    const bool calc = filer.ReadBoolean();
    const bool show = filer.ReadBoolean();
    bool aecoc = false;
    QString dataField;
    if (marked) {
        aecoc = filer.ReadBoolean();
        dataField = filer.ReadString();
    }
    // Kind first, so that the text is validated by its own symbology.
    SetKind(std::uint8_t(kind & 0xFF));
    SetText(text);
    SetAddOn(addOn);
    SetCalcCheckDigit(calc);
    SetShowText(show);
    SetAECOC(aecoc);
    SetDataField(dataField);
}

void TKtBarcode::WriteSnapshot(TMemoryStream& stream) const
{
    StreamWriteInt(stream, FKind);
    StreamWriteString(stream, FText);
    StreamWriteString(stream, FAddOn);
    StreamWriteByte(stream, FCalcCheckDigit ? 1 : 0);
    StreamWriteByte(stream, FShowText ? 1 : 0);
    StreamWriteByte(stream, FAECOC ? 1 : 0);
    StreamWriteString(stream, FDataField);
}

void TKtBarcode::ReadSnapshot(TMemoryStream& stream)
{
    const std::int32_t kind = StreamReadInt(stream);
    const QString text = StreamReadString(stream);
    const QString addOn = StreamReadString(stream);
    const bool calc = StreamReadByte(stream) != 0;
    const bool show = StreamReadByte(stream) != 0;
    const bool aecoc = StreamReadByte(stream) != 0;
    const QString dataField = StreamReadString(stream);
    SetKind(std::uint8_t(kind & 0xFF));
    SetText(text);
    SetAddOn(addOn);
    SetCalcCheckDigit(calc);
    SetShowText(show);
    SetAECOC(aecoc);
    SetDataField(dataField);
}
