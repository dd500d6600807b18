#pragma once
// Opens the rows of a print job: a table file, or an SQLite database with a table or a query.

#include <QString>

#include "data/CsvReader.h"
#include "data/DataTable.h"

struct TDataSourceOptions {
    TCsvOptions Csv;
    QString Table; // databases: the table (the only one when empty)
    QString Query; // databases: a single SELECT instead of a table
};

// Whether the file is an SQLite database (by its first bytes).
bool IsDatabaseFile(const QString& file);

// Reads the whole source; a file that cannot be read, or bad data in it, throws EDataError.
TDataTable LoadDataSource(const QString& file, const TDataSourceOptions& options);

// The largest table file read.
constexpr qint64 kMaxDataFileBytes = 512LL * 1024 * 1024;
