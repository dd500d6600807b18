#include "data/CsvReader.h"

#include <QStringView>
#include <algorithm>
#include <array>

#include "platform/Win1252.h"

namespace {

constexpr std::array<char16_t, 4> kCandidates = {u',', u';', u'\t', u'|'};

[[noreturn]] void Fail(const char* key, const QString& source, int line, int column, QVariantList more = {})
{
    QVariantList args{source, line, column};
    args.append(more);
    throw EDataError(QString::fromLatin1(key), args);
}

// Offset of the first byte that is no part of valid UTF-8, -1 when all are.
qsizetype FirstInvalidUtf8(const QByteArray& bytes, qsizetype from)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = from;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = c & 0x07;
        } else {
            return i;
        }
        if (i + len > n)
            return i;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return -1;
}

// Line and column (from 1) of the character at index in text.
void Position(QStringView text, qsizetype index, int& line, int& column)
{
    line = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i < index && i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) {
            ++line;
            start = i + 1;
        }
    }
    column = int(index - start) + 1;
}

[[noreturn]] void FailUndecodable(const QString& decodedPrefix, const QString& source, int byte)
{
    int line = 0, column = 0;
    Position(decodedPrefix, decodedPrefix.size(), line, column);
    Fail("IDS_DATABADBYTE", source, line, column, {QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0'))});
}

QString DecodeUtf16(const QByteArray& bytes, qsizetype from, bool bigEndian, const QString& source)
{
    const qsizetype count = (bytes.size() - from) / 2;
    QString text(count, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + from;
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned a = p[2 * i], b = p[2 * i + 1];
        text[i] = QChar(char16_t(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    // Surrogates come in pairs.
    for (qsizetype i = 0; i < count; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < count && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            FailUndecodable(text.left(i), source, p[2 * i + (bigEndian ? 0 : 1)]);
    }
    if ((bytes.size() - from) % 2 != 0)
        FailUndecodable(text, source, static_cast<unsigned char>(bytes.back()));
    return text;
}

// Fields per record of the first records with this separator, blank records left out.
std::vector<int> FieldCounts(QStringView text, QChar separator, int records)
{
    std::vector<int> counts;
    int fields = 1;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size() && int(counts.size()) < records; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"')
                    ++i;
                else
                    quoted = false;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == separator) {
            ++fields;
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            if (any)
                counts.push_back(fields);
            fields = 1;
            any = false;
        } else if (!c.isSpace()) {
            any = true;
        }
    }
    if (any && int(counts.size()) < records)
        counts.push_back(fields);
    return counts;
}

struct TRecord {
    QStringList Fields;
    int Line = 0;
    int EndLine = 0;
    int EndColumn = 0;
    bool Blank() const
    {
        return std::all_of(Fields.begin(), Fields.end(), [](const QString& f) { return f.trimmed().isEmpty(); });
    }
};

class TCsvParser {
public:
    TCsvParser(QStringView text, QChar separator, const QString& source)
        : FText(text), FSep(separator), FSource(source)
    {
    }

    bool Next(TRecord& record)
    {
        if (FPos >= FText.size())
            return false;
        record.Fields.clear();
        record.Line = FLine;
        for (;;) {
            record.Fields.append(Field());
            if (record.Fields.size() > kMaxColumns)
                Fail("IDS_DATATOOMANYFIELDS", FSource, FLine, FColumn, {kMaxColumns});
            if (FPos < FText.size() && FText[FPos] == FSep) {
                Advance();
                continue;
            }
            record.EndLine = FLine;
            record.EndColumn = FColumn;
            // The record's line break.
            if (FPos < FText.size())
                Advance();
            return true;
        }
    }

private:
    bool AtLineBreak() const { return FText[FPos] == u'\n' || FText[FPos] == u'\r'; }

    // One character on, a CR LF pair as one line break.
    void Advance()
    {
        const QChar c = FText[FPos++];
        if (c == u'\r' && FPos < FText.size() && FText[FPos] == u'\n')
            ++FPos;
        if (c == u'\n' || c == u'\r') {
            ++FLine;
            FColumn = 1;
        } else {
            ++FColumn;
        }
    }

    QString Field()
    {
        const qsizetype n = FText.size();
        if (FPos < n && FText[FPos] == u'"') {
            const int line = FLine, column = FColumn;
            Advance();
            QString value;
            for (;;) {
                if (FPos >= n)
                    Fail("IDS_DATAQUOTE", FSource, line, column);
                const QChar c = FText[FPos];
                if (c == u'"') {
                    if (FPos + 1 < n && FText[FPos + 1] == u'"') {
                        value += u'"';
                        Advance();
                        Advance();
                        continue;
                    }
                    Advance();
                    break;
                }
                if (c == u'\n' || c == u'\r') {
                    // Text figures separate their lines with CR LF.
                    value += QStringLiteral("\r\n");
                    Advance();
                    continue;
                }
                value += c;
                Advance();
            }
            // Characters between the closing quote and the separator are kept as written.
            while (FPos < n && FText[FPos] != FSep && !AtLineBreak()) {
                value += FText[FPos];
                Advance();
            }
            return value;
        }
        const qsizetype start = FPos;
        while (FPos < n && FText[FPos] != FSep && !AtLineBreak())
            ++FPos;
        FColumn += int(FPos - start);
        return FText.mid(start, FPos - start).toString();
    }

    QStringView FText;
    QChar FSep;
    const QString& FSource;
    qsizetype FPos = 0;
    int FLine = 1;
    int FColumn = 1;
};

} // namespace

bool ParseTextEncoding(const QString& name, TTextEncoding& encoding)
{
    const QString n = name.trimmed().toLower().remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    if (n == QLatin1String("auto"))
        encoding = TTextEncoding::Auto;
    else if (n == QLatin1String("utf8"))
        encoding = TTextEncoding::Utf8;
    else if (n == QLatin1String("utf16"))
        encoding = TTextEncoding::Utf16;
    else if (n == QLatin1String("utf16le"))
        encoding = TTextEncoding::Utf16LE;
    else if (n == QLatin1String("utf16be"))
        encoding = TTextEncoding::Utf16BE;
    else if (n == QLatin1String("cp1252") || n == QLatin1String("windows1252"))
        encoding = TTextEncoding::Cp1252;
    else
        return false;
    return true;
}

bool ParseSeparator(const QString& text, QChar& separator)
{
    if (text == QLatin1String("tab") || text == QLatin1String("\\t") || text == QLatin1String("\t")) {
        separator = u'\t';
        return true;
    }
    if (text.size() == 1 && std::find(kCandidates.begin(), kCandidates.end(), text[0].unicode()) != kCandidates.end()) {
        separator = text[0];
        return true;
    }
    return false;
}

QChar DetectSeparator(const QString& text)
{
    constexpr int kSample = 20;
    QChar best = u',';
    int bestFields = 1;
    bool bestConsistent = false;
    for (char16_t candidate : kCandidates) {
        const std::vector<int> counts = FieldCounts(text, QChar(candidate), kSample);
        if (counts.empty())
            continue;
        const bool consistent = std::all_of(counts.begin(), counts.end(), [&](int c) { return c == counts[0]; });
        const int fields = counts[0];
        if (fields <= 1)
            continue;
        if ((consistent && !bestConsistent) || (consistent == bestConsistent && fields > bestFields)) {
            best = QChar(candidate);
            bestFields = fields;
            bestConsistent = consistent;
        }
    }
    return best;
}

QString DecodeText(const QByteArray& bytes, TTextEncoding encoding, const QString& source)
{
    const bool utf8Bom = bytes.startsWith("\xEF\xBB\xBF");
    const bool leBom = bytes.startsWith("\xFF\xFE");
    const bool beBom = bytes.startsWith("\xFE\xFF");
    if (encoding == TTextEncoding::Auto) {
        if (utf8Bom)
            encoding = TTextEncoding::Utf8;
        else if (leBom)
            encoding = TTextEncoding::Utf16LE;
        else if (beBom)
            encoding = TTextEncoding::Utf16BE;
        else
            encoding = FirstInvalidUtf8(bytes, 0) < 0 ? TTextEncoding::Utf8 : TTextEncoding::Cp1252;
    }
    switch (encoding) {
    case TTextEncoding::Utf8: {
        const qsizetype from = utf8Bom ? 3 : 0;
        const qsizetype bad = FirstInvalidUtf8(bytes, from);
        if (bad >= 0)
            FailUndecodable(QString::fromUtf8(bytes.constData() + from, bad - from), source,
                            static_cast<unsigned char>(bytes[bad]));
        return QString::fromUtf8(bytes.constData() + from, bytes.size() - from);
    }
    case TTextEncoding::Utf16:
        return DecodeUtf16(bytes, leBom || beBom ? 2 : 0, beBom, source);
    case TTextEncoding::Utf16LE:
        return DecodeUtf16(bytes, leBom ? 2 : 0, false, source);
    case TTextEncoding::Utf16BE:
        return DecodeUtf16(bytes, beBom ? 2 : 0, true, source);
    case TTextEncoding::Cp1252:
    case TTextEncoding::Auto:
        break;
    }
    return FromWin1252(bytes);
}

TDataTable ReadCsv(const QByteArray& bytes, const QString& source, const TCsvOptions& options)
{
    const QString text = DecodeText(bytes, options.Encoding, source);
    const QChar separator = options.Separator.isNull() ? DetectSeparator(text) : options.Separator;
    TDataTable table;
    table.Source = source;
    TCsvParser parser(text, separator, source);
    TRecord record;
    bool haveColumns = false;
    while (parser.Next(record)) {
        if (!haveColumns) {
            // Blank lines before the first record are no header.
            if (record.Blank() && record.Fields.size() == 1)
                continue;
            haveColumns = true;
            if (options.Header) {
                for (int i = 0; i < record.Fields.size(); ++i) {
                    const QString name = record.Fields.at(i).trimmed();
                    table.Columns << (name.isEmpty() ? QString::number(i + 1) : name);
                }
                continue;
            }
            for (int i = 0; i < record.Fields.size(); ++i)
                table.Columns << QString::number(i + 1);
        }
        const int columns = int(table.Columns.size());
        if (record.Blank()) {
            // An empty line is an empty row: kept, so row numbers follow the file, never printed.
            record.Fields.resize(columns);
        } else if (record.Fields.size() < columns) {
            Fail("IDS_DATAFEWFIELDS", source, record.EndLine, record.EndColumn,
                 {int(record.Fields.size()), columns});
        } else if (record.Fields.size() > columns) {
            for (qsizetype i = columns; i < record.Fields.size(); ++i)
                if (!record.Fields.at(i).isEmpty())
                    Fail("IDS_DATAMANYFIELDS", source, record.EndLine, record.EndColumn,
                         {int(record.Fields.size()), columns});
            record.Fields.resize(columns);
        }
        table.Rows.push_back(record.Fields);
        table.Lines.push_back(record.Line);
    }
    return table;
}
