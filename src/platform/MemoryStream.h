#pragma once
// A growable byte stream in memory with a position, standing in for the stream classes of
// the original platform. Every read is checked: reading past the end raises EReadError,
// so nothing is ever invented from bytes that are not there.

#include <QByteArray>
#include <cstdint>
#include <cstring>

#include "platform/Errors.h"

class TMemoryStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray data) : FData(std::move(data)), FSize(FData.size()) {}

    std::int64_t Size() const { return FSize; }
    std::int64_t Position() const { return FPosition; }
    void SetPosition(std::int64_t pos);
    // Grows or shrinks the content; the position is kept (clamped to the new size).
    void SetSize(std::int64_t size);
    std::int64_t Remaining() const { return FSize - FPosition; }

    // Reads exactly count bytes or raises EReadError without moving.
    void ReadBuffer(void* dest, std::int64_t count)
    {
        if (count < 0 || count > Remaining())
            throw EReadError("read past the end of the stream");
        std::memcpy(dest, FData.constData() + FPosition, std::size_t(count));
        FPosition += count;
    }
    // Writes at the position, growing the content as needed.
    void WriteBuffer(const void* src, std::int64_t count)
    {
        if (count > 0)
            std::memcpy(Extend(count), src, std::size_t(count));
    }
    // Makes room for count bytes at the position and moves past them; the caller fills
    // the returned memory.
    char* Extend(std::int64_t count)
    {
        const std::int64_t end = FPosition + count;
        if (end > FData.size())
            Grow(end);
        if (end > FSize)
            FSize = end;
        char* at = FData.data() + FPosition;
        FPosition = end;
        return at;
    }
    // Copies count bytes from the other stream's position into this one.
    void CopyFrom(TMemoryStream& source, std::int64_t count);
    // Room for count more bytes without reallocating.
    void Reserve(std::int64_t count);

    QByteArray Data() const { return FSize == FData.size() ? FData : FData.left(FSize); }
    const char* Memory() const { return FData.constData(); }
    void Clear();

private:
    // Capacity grows by doubling; FData may be longer than the content.
    void Grow(std::int64_t minimum);
    QByteArray FData;
    std::int64_t FSize = 0;
    std::int64_t FPosition = 0;
};
