/*
 * Formats and advances counter values and implements the counter figure on top of the rich text
 * figure. FormatCounter and AdvanceCounter are free functions that the counter dialog's preview
 * also uses. Each change of value or settings ends in Reformat, which writes the formatted text
 * into the rich text. During printing StartPrintJob saves the value, AfterLabel advances it per
 * label, and EndPrintJob either restores the saved value or keeps the advanced one and marks
 * FChild modified. WriteData/ReadData and WriteSnapshot/ReadSnapshot each handle the base part
 * first and must read the fields in the order they write them.
 */
#include "fields/Zaehlerfeld.h"

#include <QJsonObject>
#include <algorithm>
#include <limits>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "platform/MemoryStream.h"

namespace {

// The first Integer of the record; readers ignore its value.
constexpr std::int32_t kRecordMark = 100;

TCounterDialogHandler& DialogHandler()
{
    // A function-local static, built on first use and empty until a handler is installed.
    static TCounterDialogHandler handler;
    return handler;
}

} // namespace

QString FormatCounter(std::int32_t value, const QString& prefix, const QString& postfix, std::int32_t digits)
{
    // Padded here rather than through a format pattern built from the stored digit count.
    const int width = std::clamp<std::int32_t>(digits, 0, kMaxCounterDigits);
    // Widened to 64 bits so negating -2147483648 does not overflow.
    const std::int64_t wide = value;
    QString number = QString::number(wide < 0 ? -wide : wide);
    if (number.size() < width)
        number.prepend(QString(width - number.size(), QLatin1Char('0')));
    if (value < 0)
        number.prepend(QLatin1Char('-'));
    return prefix + number + postfix;
}

std::int32_t AdvanceCounter(std::int32_t value, std::int32_t increment)
{
    // The 64-bit sum cannot overflow; clamping holds it at the ends, e.g. 2147483647 + 1 stays
    // 2147483647 and the counter stops there.
    const std::int64_t sum = std::int64_t(value) + increment;
    return std::int32_t(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

void SetCounterDialogHandler(TCounterDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}

TZaehlerfeld::TZaehlerfeld(TFigureOwner* owner) : TRTFText(owner)
{
    FKind = fkZaehlerfeld;
    // This text shows until Reformat first runs, e.g. through SetSettings, ReadData or Recalc.
    SetPlainText(QStringLiteral("Zählerfeld"));
}

TCounterSettings TZaehlerfeld::Settings() const
{
    return TCounterSettings{FPrefix, FPostfix, FValue, FIncrement, FDigits, FUpdateStart};
}

void TZaehlerfeld::SetSettings(const TCounterSettings& settings)
{
    FPrefix = settings.Prefix;
    FPostfix = settings.Postfix;
    FValue = settings.Value;
    FIncrement = settings.Increment;
    FDigits = settings.Digits;
    FUpdateStart = settings.UpdateStart;
    Reformat();
}

bool TZaehlerfeld::Edit()
{
    const TCounterDialogHandler& handler = DialogHandler();
    TCounterSettings settings = Settings();
    // No handler or a cancelled dialog leaves the settings as they were and returns false.
    if (!handler || !handler(settings))
        return false;
    // Invalidate runs once with the old text and once after SetSettings has reformatted it.
    Invalidate();
    SetSettings(settings);
    Invalidate();
    return true;
}

void TZaehlerfeld::Reformat()
{
    SetPlainText(FormatCounter(FValue, FPrefix, FPostfix, FDigits));
}

void TZaehlerfeld::Recalc()
{
    TRTFText::Recalc();
    // Base recalculation first, then the text is rebuilt from the current value.
    Reformat();
}

void TZaehlerfeld::StartPrintJob(bool preview)
{
    TRTFText::StartPrintJob(preview);
    // The start value of this job, which EndPrintJob may restore.
    FSavedValue = FValue;
}

void TZaehlerfeld::AfterLabel(bool preview)
{
    TRTFText::AfterLabel(preview);
    // Value 5 with increment 2 shows 7 on the next label.
    FValue = AdvanceCounter(FValue, FIncrement);
    Reformat();
}

void TZaehlerfeld::EndPrintJob(bool preview)
{
    TRTFText::EndPrintJob(preview);
    // A preview restores even when FUpdateStart is set.
    if (!FUpdateStart || preview) {
        FValue = FSavedValue;
        Reformat();
    } else if (FValue != FSavedValue && FChild != nullptr) {
        FChild->MarkModified();
    }
}

void TZaehlerfeld::WriteData(TEtikettFiler& filer)
{
    TRTFText::WriteData(filer);
    // A fixed leading Integer that ReadData reads and discards.
    filer.WriteInteger(kRecordMark);
    filer.WriteString(FPrefix);
    filer.WriteString(FPostfix);
    filer.WriteInteger(FValue);
    filer.WriteInteger(FIncrement);
    filer.WriteInteger(FDigits);
    filer.WriteBoolean(FUpdateStart);
}

void TZaehlerfeld::ReadData(TEtikettFiler& filer)
{
    TRTFText::ReadData(filer);
    filer.ReadInteger();
    FPrefix = filer.ReadString();
    FPostfix = filer.ReadString();
    FValue = filer.ReadInteger();
    FIncrement = filer.ReadInteger();
    // Kept as stored (so the record writes back the same); formatting clamps it.
    FDigits = filer.ReadInteger();
    FUpdateStart = filer.ReadBoolean();
    // The job start value follows the value just read.
    FSavedValue = FValue;
    Reformat();
}

void TZaehlerfeld::WriteSnapshot(TMemoryStream& stream)
{
    TRTFText::WriteSnapshot(stream);
    // The same fields as WriteData without the leading mark, the flag as one byte.
    StreamWriteString(stream, FPrefix);
    StreamWriteString(stream, FPostfix);
    StreamWriteInt(stream, FValue);
    StreamWriteInt(stream, FIncrement);
    StreamWriteInt(stream, FDigits);
    StreamWriteByte(stream, FUpdateStart ? 1 : 0);
}

void TZaehlerfeld::ReadSnapshot(TMemoryStream& stream)
{
    TRTFText::ReadSnapshot(stream);
    FPrefix = StreamReadString(stream);
    FPostfix = StreamReadString(stream);
    FValue = StreamReadInt(stream);
    FIncrement = StreamReadInt(stream);
    FDigits = StreamReadInt(stream);
    // Any nonzero byte reads as true.
    FUpdateStart = StreamReadByte(stream) != 0;
    Reformat();
}

std::unique_ptr<TFigure> TZaehlerfeld::Clone() const
{
    auto copy = MakeFigure<TZaehlerfeld>(FChild);
    copy->Assign(*this);
    return copy;
}

void TZaehlerfeld::Assign(const TFigure& source)
{
    TRTFText::Assign(source);
    // Only a counter source hands over its counter fields, the saved job value included; from any
    // other figure only the base part is copied and the counter keeps its own settings.
    if (const auto* counter = dynamic_cast<const TZaehlerfeld*>(&source)) {
        FPrefix = counter->FPrefix;
        FPostfix = counter->FPostfix;
        FValue = counter->FValue;
        FSavedValue = counter->FSavedValue;
        FIncrement = counter->FIncrement;
        FDigits = counter->FDigits;
        FUpdateStart = counter->FUpdateStart;
    }
    // Reformats in both cases, so the copied base text is replaced by the counter text.
    Reformat();
}

QString TZaehlerfeld::ClassName() const
{
    return QStringLiteral("TZaehlerfeld");
}

std::uint8_t TZaehlerfeld::FileCode() const
{
    return fcZaehlerfeld;
}

void TZaehlerfeld::DescribeFields(QJsonObject& fields) const
{
    TRTFText::DescribeFields(fields);
    fields["prefix"] = FPrefix;
    fields["postfix"] = FPostfix;
    fields["value"] = FValue;
    fields["increment"] = FIncrement;
    fields["digits"] = FDigits;
    fields["updateStart"] = FUpdateStart;
}
