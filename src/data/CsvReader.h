#pragma once
// Table files with one record per line (comma, semicolon, tab or bar separated) after RFC 4180:
// a field in double quotes may hold separators, doubled quotes and line breaks. The bytes are
// UTF-8, UTF-16 or Windows-1252, told by a byte order mark, else UTF-8 when they are valid
// UTF-8, else Windows-1252; or chosen.

#include <QByteArray>
#include <QChar>
#include <QString>

#include "data/DataTable.h"

enum class TTextEncoding { Auto, Utf8, Utf16, Utf16LE, Utf16BE, Cp1252 };

struct TCsvOptions {
    QChar Separator; // null: detected
    TTextEncoding Encoding = TTextEncoding::Auto;
    bool Header = true; // the first record names the columns
};

// "auto", "utf-8", "utf-16", "utf-16le", "utf-16be", "cp1252" (also "windows-1252"); false for
// other names.
bool ParseTextEncoding(const QString& name, TTextEncoding& encoding);
// "," ";" "|", "tab" or "\t"; false for anything else.
bool ParseSeparator(const QString& text, QChar& separator);

// The separator of the first records: the candidate that splits them into the same number of
// fields, the most fields winning; a comma when none splits them.
QChar DetectSeparator(const QString& text);

// Decodes the bytes; an undecodable byte or an odd UTF-16 length throws EDataError with line
// and column. A byte order mark is dropped.
QString DecodeText(const QByteArray& bytes, TTextEncoding encoding, const QString& source);

// Reads the whole table. Rows that are not empty must have a field for each column (empty
// fields past the last column are dropped); an unterminated quote, a row with too few or too
// many fields and an undecodable byte throw EDataError naming source, line and column.
TDataTable ReadCsv(const QByteArray& bytes, const QString& source, const TCsvOptions& options = {});

// The most columns a table may have.
constexpr int kMaxColumns = 4096;
