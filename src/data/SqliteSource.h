#pragma once
// Rows from an SQLite database file: a table, or a query that is a single SELECT. The file is
// opened read-only and queries run with writes switched off, so printing never changes it.

#include <QString>
#include <QStringList>

#include "data/DataTable.h"

// Whether the bytes begin like an SQLite database file.
bool IsSqliteHeader(const QByteArray& firstBytes);

// The tables of the database (views included), sorted.
QStringList SqliteTables(const QString& file);
// Every row of the table, which must be one of SqliteTables.
TDataTable ReadSqliteTable(const QString& file, const QString& table);
// The rows of the query; anything but one SELECT statement throws EDataError.
TDataTable ReadSqliteQuery(const QString& file, const QString& query);

// Whether the text is one SELECT (or WITH ... SELECT) statement: one statement, a trailing
// semicolon and comments allowed.
bool IsSingleSelect(const QString& query);
