#pragma once
// Rows of a table file or database that a print job takes one per label: column names, the
// rows as text, and where each row started in its file, for messages.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/Errors.h"

struct TDataTable {
    QString Source; // the file the rows came from
    QStringList Columns;
    std::vector<QStringList> Rows; // each as long as Columns
    std::vector<int> Lines;        // first line of each row in a text file, from 1; empty otherwise

    int RowCount() const { return int(Rows.size()); }
    // The first column of that name, matched as placeholders are (case-insensitive); -1 if none.
    int ColumnIndex(const QString& name) const;
    // Every field empty or blank.
    bool RowEmpty(int row) const;
};

// One row as figures see it while a label is printed.
struct TDataRecord {
    const TDataTable* Table = nullptr;
    int Row = -1;
    bool Value(const QString& column, QString& value) const;
};

// The text with every brace group that names a column of the record replaced by its value;
// other brace groups stay as written.
QString SubstituteColumns(const QString& text, const TDataRecord& record);

// Data that cannot be read: the message names the file and, for text files, line and column.
class EDataError : public ELocalizedError {
public:
    using ELocalizedError::ELocalizedError;
};

// The rows the labels take, in order: rows (indices into the table; all without), empty rows
// left out, each row as often as its copies column says (none: once; 0 or less: not at all;
// text that is no number: once). Throws EDataError when the copies column does not exist.
std::vector<int> DataLabelRows(const TDataTable& table, const std::optional<std::vector<int>>& rows,
                               const QString& copiesColumn);

// Rows as the user numbers them (1 = the first data row): "all", "5", "2-500", "3-", "1-3,7".
// False when the text is none of these or a number is below 1; numbers past the end are
// clipped away. Indices come back from 0, in the order given.
bool ParseRowSelection(const QString& text, int rowCount, std::vector<int>& rows);

// The most copies one row may ask for.
constexpr int kMaxRowCopies = 10000;
