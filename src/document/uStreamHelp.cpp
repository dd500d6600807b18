#include "document/uStreamHelp.h"

#include <QtEndian>

#include "platform/Win1252.h"

namespace {
template <typename T>
void WriteLE(TMemoryStream& s, T value)
{
    const T le = qToLittleEndian(value);
    s.WriteBuffer(&le, sizeof le);
}

template <typename T>
T ReadLE(TMemoryStream& s)
{
    T value;
    s.ReadBuffer(&value, sizeof value);
    return qFromLittleEndian(value);
}
} // namespace

void StreamWriteByte(TMemoryStream& s, std::uint8_t value) { s.WriteBuffer(&value, 1); }
void StreamWriteInt(TMemoryStream& s, std::int32_t value) { WriteLE(s, value); }
void StreamWriteSingle(TMemoryStream& s, float value) { WriteLE(s, value); }
void StreamWriteDouble(TMemoryStream& s, double value) { WriteLE(s, value); }

void StreamWriteString(TMemoryStream& s, const QString& value)
{
    // One character is one byte, so the text is encoded straight into the stream.
    WriteLE<std::int32_t>(s, std::int32_t(value.size()));
    ToWin1252(value, s.Extend(value.size()));
}

void StreamWriteBlock(TMemoryStream& s, TMemoryStream& block)
{
    WriteLE<std::int32_t>(s, std::int32_t(block.Size()));
    block.SetPosition(0);
    s.CopyFrom(block, block.Size());
}

std::uint8_t StreamReadByte(TMemoryStream& s) { return ReadLE<std::uint8_t>(s); }
std::int32_t StreamReadInt(TMemoryStream& s) { return ReadLE<std::int32_t>(s); }
float StreamReadSingle(TMemoryStream& s) { return ReadLE<float>(s); }
double StreamReadDouble(TMemoryStream& s) { return ReadLE<double>(s); }

QString StreamReadString(TMemoryStream& s)
{
    const std::int32_t n = ReadLE<std::int32_t>(s);
    if (n <= 0)
        return {};
    if (n > s.Remaining())
        throw EReadError("string longer than the data left");
    const QString value = FromWin1252(s.Memory() + s.Position(), n);
    s.SetPosition(s.Position() + n);
    return value;
}

void StreamReadBlock(TMemoryStream& s, TMemoryStream& block)
{
    const std::int32_t n = ReadLE<std::int32_t>(s);
    if (n < 0 || n > s.Remaining())
        throw EReadError("damaged block length");
    block.Clear();
    block.CopyFrom(s, n);
    block.SetPosition(0);
}
