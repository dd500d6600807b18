#include "platform/MemoryStream.h"

#include <algorithm>

void TMemoryStream::SetPosition(std::int64_t pos)
{
    FPosition = std::clamp<std::int64_t>(pos, 0, FSize);
}

void TMemoryStream::SetSize(std::int64_t size)
{
    if (size < 0)
        throw EReadError("negative stream size");
    if (size > FData.size())
        Grow(size);
    if (size > FSize)
        std::memset(FData.data() + FSize, 0, std::size_t(size - FSize));
    FSize = size;
    FPosition = std::min(FPosition, size);
}

void TMemoryStream::Reserve(std::int64_t count)
{
    if (FSize + count > FData.size())
        Grow(FSize + count);
}

void TMemoryStream::Grow(std::int64_t minimum)
{
    FData.resize(std::max<std::int64_t>({minimum, FData.size() * 2, 256}));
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
    FSize = 0;
    FPosition = 0;
}
