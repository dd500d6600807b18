#pragma once
// Figure records written byte by byte, without the program's own writer: an independent
// check of what the reader expects. Tags and little-endian payloads of both generations
// (old: two-byte Integers, one-byte string lengths).

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstring>

class TRawRecord {
public:
    explicit TRawRecord(bool oldGeneration = false) : FOld(oldGeneration) {}

    TRawRecord& Byte(std::uint8_t v)
    {
        Data.append(char(v));
        return *this;
    }
    TRawRecord& Bytes(const QByteArray& bytes)
    {
        Data.append(bytes);
        return *this;
    }
    TRawRecord& Bool(bool v) { return Byte(0).Byte(v ? 1 : 0); }
    TRawRecord& Int(std::int32_t v)
    {
        Byte(2);
        return FOld ? Le(std::int16_t(v)) : Le(v);
    }
    TRawRecord& Long(std::int32_t v) { return Byte(3).Le(v); }
    TRawRecord& Single(float v)
    {
        Byte(4);
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return Le(bits);
    }
    TRawRecord& Double(double v)
    {
        Byte(5);
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return Le(bits);
    }
    TRawRecord& Str(const QByteArray& latin1)
    {
        Byte(6);
        if (FOld)
            Byte(std::uint8_t(latin1.size()));
        else
            Le(std::int32_t(latin1.size()));
        return Bytes(latin1);
    }
    // The figure base, a pen and the older fill layout (colour, 1 for no fill): what every
    // rectangle-based record begins with.
    TRawRecord& RectangleHeader(double cx, double cy, double w, double h, double angle)
    {
        for (double v : {cx, cy, w, h, 0.0, 0.0, angle})
            Double(v);
        Bool(false).Double(0.3).Int(0).Long(0);
        return Long(0xFFFFFF).Int(1);
    }

    QByteArray Data;

private:
    template <class T>
    TRawRecord& Le(T v)
    {
        const T le = qToLittleEndian(v);
        Data.append(reinterpret_cast<const char*>(&le), sizeof le);
        return *this;
    }
    bool FOld;
};

// The plain encoding (undo snapshots and the blocks some figures write inside their records):
// 4-byte little-endian Ints and lengths.
struct TPlain {
    QByteArray Data;
    TPlain& Int(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            Data.append(char((std::uint32_t(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    TPlain& Str(const QByteArray& latin1)
    {
        Int(std::int32_t(latin1.size()));
        Data.append(latin1);
        return *this;
    }
    TPlain& Byte(std::uint8_t v)
    {
        Data.append(char(v));
        return *this;
    }
};
