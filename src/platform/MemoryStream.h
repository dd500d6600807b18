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
    explicit TMemoryStream(QByteArray data) : FData(std::move(data)) {}

    std::int64_t Size() const { return FData.size(); }
    std::int64_t Position() const { return FPosition; }
    void SetPosition(std::int64_t pos);
    // Grows or shrinks the content; the position is kept (clamped to the new size).
    void SetSize(std::int64_t size);
    std::int64_t Remaining() const { return FData.size() - FPosition; }

    // Reads exactly count bytes or raises EReadError without moving.
    void ReadBuffer(void* dest, std::int64_t count)
    {
        if (count < 0 || count > Remaining())
            throw EReadError("read past the end of the stream");
        std::memcpy(dest, FData.constData() + FPosition, std::size_t(count));
        FPosition += count;
    }
    // Writes at the position, growing the content as needed.
    void WriteBuffer(const void* src, std::int64_t count);
    // Copies count bytes from the other stream's position into this one.
    void CopyFrom(TMemoryStream& source, std::int64_t count);
    // Room for count more bytes without reallocating.
    void Reserve(std::int64_t count) { FData.reserve(FData.size() + count); }

    const QByteArray& Data() const { return FData; }
    const char* Memory() const { return FData.constData(); }
    void Clear();

private:
    QByteArray FData;
    std::int64_t FPosition = 0;
};
