#include "document/LabelFile.h"

#include <QFile>

#include "document/Etifiler.h"
#include "document/TEtikett.h"
#include "platform/Errors.h"

namespace {
constexpr std::uint8_t kDatabaseMarker = 24;
constexpr std::uint8_t kSheetMarker = 3;
} // namespace

TMemoryStream ReadFileIntoStream(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
    return TMemoryStream(std::move(data));
}

bool ReadSheetSection(TEtikettFiler& filer, TEtikett& sheet, TMemoryStream& databaseBlock)
{
    std::uint8_t marker = filer.ReadMarker();
    if (marker == kDatabaseMarker) {
        filer.ReadInteger(); // block version
        const std::int32_t length = filer.ReadInteger();
        databaseBlock.Clear();
        if (length > 0)
            filer.ReadStream(databaseBlock, length);
        marker = filer.ReadMarker();
    }
    if (marker != kSheetMarker)
        return false;
    sheet.ReadData(filer);
    return true;
}

TLabelFileSheet ReadSheetOfFile(const QString& fileName, TEtikett& sheet)
{
    TMemoryStream stream = ReadFileIntoStream(fileName);
    TEtikettFiler filer;
    filer.FStream = &stream;
    try {
        filer.ReadHeader();
        TMemoryStream databaseBlock;
        if (!ReadSheetSection(filer, sheet, databaseBlock))
            throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
    } catch (const EReadError&) {
        throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
    }
    return {filer.FOldFormat};
}
