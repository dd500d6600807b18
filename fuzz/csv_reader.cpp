// The table file reader on arbitrary bytes, with the separator and encoding detected and with
// each chosen: it either reads a table whose rows all have a field per column and a line, or
// throws a data error whose message names the line.

#include <QChar>
#include <cstddef>
#include <cstdint>

#include "data/CsvReader.h"

namespace {
void Check(const QByteArray& bytes, const TCsvOptions& options)
{
    try {
        const TDataTable table = ReadCsv(bytes, QStringLiteral("fuzz.csv"), options);
        if (table.Rows.size() != table.Lines.size())
            __builtin_trap();
        int last = 0;
        for (std::size_t i = 0; i < table.Rows.size(); ++i) {
            if (table.Rows[i].size() != table.Columns.size() || table.Lines[i] <= last)
                __builtin_trap();
            last = table.Lines[i];
        }
        if (table.Columns.size() > kMaxColumns)
            __builtin_trap();
    } catch (const EDataError& e) {
        if (e.Args().size() < 3 || e.Args().at(1).toInt() < 1 || e.Args().at(2).toInt() < 1) {
            // Only the location-free messages may lack line and column.
            if (e.Key() != QLatin1String("IDS_DATANOCOLUMN"))
                __builtin_trap();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the options, the rest is the file.
    const std::uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TCsvOptions options;
    static const QChar separators[] = {QChar(), QChar(u','), QChar(u';'), QChar(u'\t')};
    static const TTextEncoding encodings[] = {TTextEncoding::Auto, TTextEncoding::Utf8, TTextEncoding::Utf16,
                                              TTextEncoding::Cp1252};
    options.Separator = separators[mode & 3];
    options.Encoding = encodings[(mode >> 2) & 3];
    options.Header = (mode & 16) == 0;
    Check(bytes, options);
    return 0;
}
