/*
 * Reads rows from an SQLite database file into a TDataTable. SqliteTables, ReadSqliteTable and
 * ReadSqliteQuery each open their own TConnection. That connection checks the file header, opens
 * the file read-only through Qt's QSQLITE driver, switches on query_only, and removes itself when
 * it goes out of scope. Table reads quote a name the database itself lists. Free queries must
 * first pass IsSingleSelect, which looks at the text after CodeOnly has blanked out comments and
 * literals. Failures throw EDataError carrying the file name and, for driver errors, the driver's
 * message.
 */
#include "data/SqliteSource.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <optional>

namespace {

// The text with comments and string literals blanked out, so that keywords and semicolons
// inside them are not taken for statements; empty when a literal or comment is unterminated.
std::optional<QString> CodeOnly(const QString& sql)
{
    // Copies the text one character at a time. A comment becomes one space and a literal becomes "
    // x ", so the words on either side stay apart. Example: SELECT 'a;b' comes out as SELECT
    // followed by x, with no semicolon left to count.
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        // A line comment runs up to the newline, which is kept as the next character; at the end
        // of the text the comment simply ends there.
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            out += u' ';
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return std::nullopt;
            i = end + 2;
            out += u' ';
            continue;
        }
        // Single, double and back quotes close with the same character, and a doubled one escapes
        // it, so 'it''s' is one literal. Square brackets close with ] and have no escape.
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    return std::nullopt;
                if (sql[j] == close) {
                    if (close != u']' && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QStringLiteral(" x ");
            i = j + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// One connection per read, removed afterwards.
class TConnection {
public:
    // The name comes from a process-wide counter, so every TConnection gets its own entry in Qt's
    // connection registry. Checks run in order: the file opens, the header matches, the driver
    // exists, the database opens. Each failure throws with its own message id.
    explicit TConnection(const QString& file)
        : FName(QStringLiteral("vornix-data-%1").arg(Counter().fetchAndAddRelaxed(1)))
    {
        // Probing with QFile first gives a missing file or a file that is not a database its own
        // message, before the driver sees it.
        QFile probe(file);
        if (!probe.open(QIODevice::ReadOnly))
            throw EDataError(QStringLiteral("IDS_DATAOPEN"), {file});
        if (!IsSqliteHeader(probe.read(16)))
            throw EDataError(QStringLiteral("IDS_DATANOTDB"), {file});
        probe.close();
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            throw EDataError(QStringLiteral("IDS_DATANODRIVER"), {file});
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setDatabaseName(QFileInfo(file).absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            Fail(file, db.lastError());
        // Nothing a query does may write, not even to a temporary table.
        QSqlQuery(QStringLiteral("PRAGMA query_only = ON"), db);
        FFile = file;
    }
    // The inner scope drops the local handle before removeDatabase, because Qt warns when a
    // connection is removed while a QSqlDatabase object still refers to it.
    ~TConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(FName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FName);
    }
    QSqlDatabase Database() const { return QSqlDatabase::database(FName, false); }

    [[noreturn]] static void Fail(const QString& file, const QSqlError& error)
    {
        throw EDataError(QStringLiteral("IDS_DATADBERROR"), {file, error.text()});
    }

    // Reads forward-only. Column names come from the result record, values come as text, and NULL
    // becomes a null QString. Each row therefore has as many fields as there are columns, and
    // Lines stays empty.
    TDataTable Read(const QString& sql) const
    {
        QSqlQuery query(Database());
        query.setForwardOnly(true);
        if (!query.exec(sql))
            Fail(FFile, query.lastError());
        // Statements that give no result set fail here, after exec.
        if (!query.isSelect())
            throw EDataError(QStringLiteral("IDS_DATANOTSELECT"), {FFile});
        TDataTable table;
        table.Source = FFile;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            table.Columns << record.fieldName(i);
        while (query.next()) {
            QStringList row;
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i) {
                const QVariant v = query.value(i);
                row << (v.isNull() ? QString() : v.toString());
            }
            table.Rows.push_back(std::move(row));
        }
        // next() also returns false on an error, so the error is checked after the loop instead of
        // treating the rows so far as complete.
        if (query.lastError().isValid())
            Fail(FFile, query.lastError());
        return table;
    }

private:
    static QAtomicInt& Counter()
    {
        static QAtomicInt counter;
        return counter;
    }

    QString FName;
    QString FFile;
};

} // namespace

// Compares against the 16-byte header including its closing NUL; fewer than 16 bytes never match.
bool IsSqliteHeader(const QByteArray& firstBytes)
{
    return firstBytes.startsWith(QByteArray("SQLite format 3\0", 16));
}

// Example: " select 1; " trims to "select 1", drops the one trailing semicolon, and the first word
// SELECT passes. "SELECT 1; SELECT 2" still contains a semicolon and fails. An unterminated
// comment or literal fails at once.
bool IsSingleSelect(const QString& query)
{
    const std::optional<QString> code = CodeOnly(query);
    if (!code)
        return false;
    QString text = code->trimmed();
    if (text.endsWith(u';'))
        text.chop(1);
    if (text.contains(u';'))
        return false;
    // The first run of letters and underscores, uppercased. Empty text gives an empty word and so
    // false.
    const QString first = text.section(QRegularExpression(QStringLiteral("[^A-Za-z_]")), 0, 0,
                                       QString::SectionSkipEmpty).toUpper();
    return first == QLatin1String("SELECT") || first == QLatin1String("WITH");
}

QStringList SqliteTables(const QString& file)
{
    TConnection connection(file);
    // AllTables also lists views and SQLite's own tables; the names starting with sqlite_ are
    // dropped before sorting.
    QStringList tables = connection.Database().tables(QSql::AllTables);
    tables.removeIf([](const QString& t) { return t.startsWith(QLatin1String("sqlite_")); });
    tables.sort();
    return tables;
}

TDataTable ReadSqliteTable(const QString& file, const QString& table)
{
    TConnection connection(file);
    QStringList tables = connection.Database().tables(QSql::AllTables);
    // Only a name the database itself lists goes into the statement, quoted as an identifier.
    if (!tables.contains(table))
        throw EDataError(QStringLiteral("IDS_DATANOTABLE"), {file, table});
    // Quotes are doubled inside the identifier, so my"tab becomes "my""tab" in the statement.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return connection.Read(QStringLiteral("SELECT * FROM \"%1\"").arg(quoted));
}

TDataTable ReadSqliteQuery(const QString& file, const QString& query)
{
    // The text is checked before TConnection is built, so a rejected query never opens the file.
    if (!IsSingleSelect(query))
        throw EDataError(QStringLiteral("IDS_DATANOTSELECT"), {file});
    TConnection connection(file);
    return connection.Read(query);
}
