/*
 * Recognises EMF and placeable-WMF bytes, records the format and the source rectangle from the
 * header, and passes drawing to PlayWmf or PlayEmf. LoadFromBytes keeps the bytes even when it
 * rejects the header, and leaves the format None. LoadFromFile clears the metafile and throws an
 * ELocalizedError on any failure.
 */
#include "pictures/KtMetaFile.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstdlib>

#include "pictures/MetafilePlayer.h"
#include "pictures/MissingPicture.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEmfSignature = 0x464D4520;
constexpr qint64 kMaxMetafileBytes = 256LL * 1024 * 1024;

std::uint32_t U32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }
std::int32_t I32(const char* p) { return qFromLittleEndian<std::int32_t>(p); }
std::int16_t I16(const char* p) { return qFromLittleEndian<std::int16_t>(p); }

bool Refuse(QString* reason, const char* text)
{
    if (reason)
        *reason = QString::fromLatin1(text);
    return false;
}

} // namespace

bool TKtMetaFile::IsEMF(const QByteArray& bytes)
{
    // An EMF starts with record type 1, and its signature sits at offset 40 of that header.
    return bytes.size() > 100 && U32(bytes.constData()) == 1 && U32(bytes.constData() + 40) == kEmfSignature;
}

void TKtMetaFile::Clear()
{
    FBytes.clear();
    FFormat = TFormat::None;
    FSourceRect = TRect{0, 0, 1, 1};
}

bool TKtMetaFile::LoadFromBytes(const QByteArray& bytes, QString* reason)
{
    Clear();
    FBytes = bytes;
    const char* p = bytes.constData();
    if (IsEMF(bytes)) {
        // The header's total size must cover at least 100 bytes and no more than was given; any
        // trailing bytes are cut off below.
        const std::uint32_t total = U32(p + 48);
        if (total < 100 || total > std::uint32_t(bytes.size()))
            return Refuse(reason, "falsches EMF Format");
        // The frame (0.01 mm) in reference-device pixels.
        const double mmX = I32(p + 80), mmY = I32(p + 84), pxX = I32(p + 72), pxY = I32(p + 76);
        if (mmX <= 0 || mmY <= 0 || pxX <= 0 || pxY <= 0)
            return Refuse(reason, "falsches EMF Format");
        // Frame values are in 0.01 mm: a right edge of 21000 on a device of 320 mm and 1280 pixels
        // gives 210/320·1280 = 840.
        auto convert = [](double v, double mm, double px) { return int(std::lround(v / 100.0 / mm * px)); };
        FSourceRect = TRect{convert(I32(p + 24), mmX, pxX), convert(I32(p + 28), mmY, pxY),
                            convert(I32(p + 32), mmX, pxX), convert(I32(p + 36), mmY, pxY)};
        FBytes = bytes.left(total);
        FFormat = TFormat::Emf;
        return true;
    }
    // A placeable WMF needs its 22-byte header plus 18 more bytes.
    if (bytes.size() < 22 + 18 || U32(p) != kPlaceableKey)
        return Refuse(reason, "falsches WMF Format");
    std::uint16_t checksum = 0;
    // The checksum is the XOR of the first ten 16-bit words and is compared with the word at
    // offset 20.
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<std::uint16_t>(p + 2 * i);
    if (checksum != qFromLittleEndian<std::uint16_t>(p + 20))
        return Refuse(reason, "falsches WMF Format");
    FSourceRect = TRect{I16(p + 6), I16(p + 8), I16(p + 10), I16(p + 12)};
    FFormat = TFormat::Wmf;
    return true;
}

void TKtMetaFile::LoadFromFile(const QString& path)
{
    QFile file(path);
    // Files over 256 MiB are refused before they are read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMetafileBytes || !LoadFromBytes(file.readAll())) {
        Clear();
        throw ELocalizedError(QStringLiteral("IDS_CANNOTREADPICT"));
    }
}

int TKtMetaFile::Width() const
{
    const int w = std::abs(FSourceRect.Right - FSourceRect.Left);
    // Never 0, so callers that divide by the width or height cannot divide by zero.
    return w ? w : 1;
}

int TKtMetaFile::Height() const
{
    const int h = std::abs(FSourceRect.Bottom - FSourceRect.Top);
    return h ? h : 1;
}

void TKtMetaFile::Draw(TCanvas& canvas, TPoint centre, int width, int height, double angle) const
{
    if (IsEmpty() || width == 0 || height == 0)
        return;
    // The halves are integer divisions, so an odd width of 101 gives a target 100 wide.
    const TRect target{centre.X - width / 2, centre.Y - height / 2, centre.X + width / 2, centre.Y + height / 2};
    switch (FFormat) {
    case TFormat::Wmf: PlayWmf(canvas, FBytes, FSourceRect, target, angle); break;
    case TFormat::Emf: PlayEmf(canvas, FBytes, FSourceRect, target, angle); break;
    case TFormat::None: DrawMissingPicture(canvas, target); break;
    }
}
