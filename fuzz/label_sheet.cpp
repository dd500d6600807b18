// Header, database block and label sheet of a label file from arbitrary bytes.

#include <QLoggingCategory>
#include <cstddef>
#include <cstdint>

#include "document/Etifiler.h"
#include "document/LabelFile.h"
#include "document/TEtikett.h"
#include "platform/Errors.h"
#include "platform/UiServices.h"
#include "QuietUi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TQuietUi ui;
    SetUiServices(&ui);
    // Wrong tags after the first are logged; at millions of runs that is only noise.
    static const bool quiet = (QLoggingCategory::setFilterRules(QStringLiteral("vornix.*=false")), true);
    (void)quiet;
    TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TEtikettFiler filer;
    filer.FStream = &stream;
    try {
        filer.ReadHeader();
        TEtikett sheet;
        TMemoryStream database;
        if (ReadSheetSection(filer, sheet, database)) {
            (void)sheet.DisplayName();
            (void)sheet.LabelRect(sheet.LabelCount() - 1);
        }
    } catch (const ELocalizedError&) {
    } catch (const EReadError&) {
    }
    return 0;
}
