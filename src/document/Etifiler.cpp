/*
 * Writes and reads tagged values on FStream: each Write puts a tag byte before the little-endian
 * value, and each Read first checks that tag through CheckTag. A wrong tag consumes only the tag
 * byte and yields a default (false, 0, or an unchanged string or dest); it counts toward a single
 * shown message per filer. The header is the magic at position 0 followed by a tagged double
 * version. ReadHeader picks the old or current layout from the magic, which changes how
 * ReadInteger and ReadString read their values and lengths.
 */
#include "document/Etifiler.h"

#include <QLoggingCategory>
#include <QtEndian>
#include <cstring>

#include "document/uStreamHelp.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/UiServices.h"
#include "platform/Win1252.h"

Q_LOGGING_CATEGORY(lcFiler, "vornix.filer")

namespace {
constexpr double kFormatVersion = 2.0;
constexpr int kMagicLength = 9;

// Tag and payload in one step: this is the hot path of every save.
template <typename T>
void WriteTagged(TMemoryStream& s, TValueTag tag, T value)
{
    // One extension holds tag and payload: for a double that is 9 bytes, with the tag in at[0] and
    // the value from at[1].
    char* at = s.Extend(1 + sizeof(T));
    at[0] = char(tag);
    const T le = qToLittleEndian(value);
    std::memcpy(at + 1, &le, sizeof(T));
}
} // namespace

bool TEtikettFiler::CheckTag(TValueTag expected, const char* message)
{
    const std::uint8_t tag = StreamReadByte(*FStream);
    if (tag == expected)
        return true;
    // A damaged record may hold many wrong tags; one box per load is enough.
    if (FWrongTags++ == 0 && !FQuiet)
        UiServices().ShowMessage(QString::fromLatin1(message));
    else
        qCWarning(lcFiler, "%s (tag %d at %lld)", message, tag, qlonglong(FStream->Position() - 1));
    return false;
}

void TEtikettFiler::ReportDamagedValues()
{
    if (FDamagedValues == 0)
        return;
    qCWarning(lcFiler, "%d damaged figure values replaced by defaults", FDamagedValues);
    if (!FQuiet)
        UiServices().ShowWarning(Localizer().GetText(QStringLiteral("IDS_DAMAGEDVALUES")));
    // Reset, so a later call reports only values noted after this one.
    FDamagedValues = 0;
}

void TEtikettFiler::WriteBoolean(bool value)
{
    // Stored as one payload byte, 1 or 0; ReadBoolean takes any nonzero byte as true.
    WriteTagged<std::uint8_t>(*FStream, vtBoolean, value ? 1 : 0);
}

void TEtikettFiler::WriteInteger(std::int32_t value)
{
    WriteTagged(*FStream, vtInteger, value);
}

void TEtikettFiler::WriteLongint(std::int32_t value)
{
    WriteTagged(*FStream, vtLongint, value);
}

void TEtikettFiler::WriteSingle(float value)
{
    WriteTagged(*FStream, vtSingle, value);
}

void TEtikettFiler::WriteDouble(double value)
{
    WriteTagged(*FStream, vtDouble, value);
}

void TEtikettFiler::WriteString(const QString& value)
{
    WriteMarker(vtString);
    StreamWriteString(*FStream, value);
}

void TEtikettFiler::WriteStream(TMemoryStream& source, std::int64_t count)
{
    WriteMarker(vtStream);
    FStream->Reserve(count);
    FStream->CopyFrom(source, count);
}

void TEtikettFiler::WriteMarker(std::uint8_t value)
{
    StreamWriteByte(*FStream, value);
}

bool TEtikettFiler::ReadBoolean()
{
    return CheckTag(vtBoolean, "No Boolean") && StreamReadByte(*FStream) != 0;
}

std::int32_t TEtikettFiler::ReadInteger()
{
    if (!CheckTag(vtInteger, "no Integer Found"))
        return 0;
    // The old layout stores integers in 2 bytes, widened here to 32 bits with their sign.
    if (FOldFormat) {
        std::int16_t v;
        FStream->ReadBuffer(&v, 2);
        return qFromLittleEndian(v);
    }
    return StreamReadInt(*FStream);
}

std::int32_t TEtikettFiler::ReadLongint()
{
    return CheckTag(vtLongint, "no Longint found") ? StreamReadInt(*FStream) : 0;
}

float TEtikettFiler::ReadSingle()
{
    return CheckTag(vtSingle, "no Single found") ? StreamReadSingle(*FStream) : 0.0f;
}

double TEtikettFiler::ReadDouble()
{
    return CheckTag(vtDouble, "no Double found") ? StreamReadDouble(*FStream) : 0.0;
}

void TEtikettFiler::ReadString(QString& value)
{
    if (!CheckTag(vtString, "no String found"))
        return;
    std::int64_t n;
    if (FOldFormat) {
        // Old strings carry a one-byte length, so they are at most 255 bytes long.
        n = StreamReadByte(*FStream);
    } else {
        n = StreamReadInt(*FStream);
        if (n < 0)
            throw EReadError("negative string length");
    }
    // Checked before decoding, so a damaged length cannot read past the buffer.
    if (n > FStream->Remaining())
        throw EReadError("string longer than the data left");
    // The bytes are decoded as Windows-1252, and the position is moved past them.
    value = FromWin1252(FStream->Memory() + FStream->Position(), n);
    FStream->SetPosition(FStream->Position() + n);
}

QString TEtikettFiler::ReadString()
{
    QString value;
    ReadString(value);
    return value;
}

void TEtikettFiler::ReadStream(TMemoryStream& dest, std::int64_t count)
{
    if (!CheckTag(vtStream, "no Stream found"))
        return;
    if (count < 0 || count > FStream->Remaining())
        throw EReadError("damaged stream length");
    // dest is cleared only after the length check, so a throw leaves it unchanged.
    dest.Clear();
    dest.CopyFrom(*FStream, count);
}

std::uint8_t TEtikettFiler::ReadMarker()
{
    return StreamReadByte(*FStream);
}

void TEtikettFiler::WriteHeader()
{
    FStream->SetPosition(0);
    // The magic is written as kMagicLength bytes, without its terminating zero.
    FStream->WriteBuffer(kMagicCurrent, kMagicLength);
    WriteDouble(kFormatVersion);
}

bool TEtikettFiler::ReadHeader()
{
    FStream->SetPosition(0);
    if (FStream->Remaining() < kMagicLength)
        throw ELocalizedError("IDS_INVALIDFILE");
    // The 9 raw bytes are compared case-insensitively against both magics.
    const QByteArray magic(FStream->Memory(), kMagicLength);
    FStream->SetPosition(kMagicLength);
    if (magic.compare(kMagicOld, Qt::CaseInsensitive) == 0)
        FOldFormat = true;
    else if (magic.compare(kMagicCurrent, Qt::CaseInsensitive) == 0)
        FOldFormat = false;
    else
        throw ELocalizedError("IDS_INVALIDFILE");
    // The version is read only to move past it; its value is not checked.
    ReadDouble();
    return true;
}
