#include "data/DataSource.h"

#include <QFile>

#include "data/SqliteSource.h"

bool IsDatabaseFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && IsSqliteHeader(f.read(16));
}

TDataTable LoadDataSource(const QString& file, const TDataSourceOptions& options)
{
    if (IsDatabaseFile(file)) {
        if (!options.Query.isEmpty())
            return ReadSqliteQuery(file, options.Query);
        if (!options.Table.isEmpty())
            return ReadSqliteTable(file, options.Table);
        const QStringList tables = SqliteTables(file);
        if (tables.size() != 1)
            throw EDataError(QStringLiteral("IDS_DATACHOOSETABLE"), {file, tables.join(QStringLiteral(", "))});
        return ReadSqliteTable(file, tables.front());
    }
    if (!options.Query.isEmpty() || !options.Table.isEmpty())
        throw EDataError(QStringLiteral("IDS_DATANOTDB"), {file});
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EDataError(QStringLiteral("IDS_DATAOPEN"), {file});
    if (f.size() > kMaxDataFileBytes)
        throw EDataError(QStringLiteral("IDS_DATATOOLARGE"), {file});
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EDataError(QStringLiteral("IDS_DATAOPEN"), {file});
    return ReadCsv(bytes, file, options.Csv);
}
