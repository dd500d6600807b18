#include "platform/MemoryStream.h"

#include <algorithm>

void TMemoryStream::SetPosition(std::int64_t pos)
{
    FPosition = std::clamp<std::int64_t>(pos, 0, FData.size());
}

void TMemoryStream::SetSize(std::int64_t size)
{
    if (size < 0)
        throw EReadError("negative stream size");
    FData.resize(size);
    FPosition = std::min(FPosition, size);
}

void TMemoryStream::WriteBuffer(const void* src, std::int64_t count)
{
    if (count <= 0)
        return;
    const std::int64_t end = FPosition + count;
    if (end > FData.size()) {
        if (end > FData.capacity())
            FData.reserve(std::max<std::int64_t>(end, FData.capacity() * 2));
        FData.resize(end);
    }
    std::memcpy(FData.data() + FPosition, src, std::size_t(count));
    FPosition = end;
}

void TMemoryStream::CopyFrom(TMemoryStream& source, std::int64_t count)
{
    if (count < 0 || count > source.Remaining())
        throw EReadError("copy past the end of the stream");
    WriteBuffer(source.FData.constData() + source.FPosition, count);
    source.FPosition += count;
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}
