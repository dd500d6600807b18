/*
 * Tests the data layer: row choice and copies expansion over an in-memory table, parsing of
 * 1-based row ranges, column placeholder substitution, and reading SQLite tables or queries. The
 * SQLite test writes a database through its own connection and hashes the file. It then runs every
 * read and every refused statement, and compares the hash to show the file never changed.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/DataSource.h"
#include "data/SqliteSource.h"

namespace {

TDataTable Table(QStringList columns, std::vector<QStringList> rows)
{
    TDataTable t;
    t.Source = QStringLiteral("t.csv");
    t.Columns = std::move(columns);
    t.Rows = std::move(rows);
    return t;
}

// SHA-256 of the whole file, compared before and after the reads.
QByteArray Hash(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A database with table "people" (name, n) and a view, written through its own connection.
QString WriteDatabase(const QTemporaryDir& dir)
{
    const QString file = dir.filePath("people.sqlite");
    {
        // A named connection of its own, apart from the ones the readers open.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE people (name TEXT, n INTEGER)")));
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO people VALUES ('Anna', 1), ('Bob', NULL), ('Cy; DROP', 3)")));
        // The table name is odd "name", with a space and embedded quotes, to test identifier
        // quoting. The people rows also put a semicolon inside data.
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE \"odd \"\"name\"\"\" (x TEXT)")));
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO \"odd \"\"name\"\"\" VALUES ('y')")));
        db.close();
    }
    // Runs after the block has destroyed db and q, since removing a connection that a QSqlDatabase
    // still refers to leaves it in use.
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    return file;
}

} // namespace

TEST(DataRows, EmptyRowsAreSkippedAndACopiesColumnRepeats)
{
    const TDataTable t = Table({"Name", "Anzahl"}, {{"A", "2"}, {" ", ""}, {"B", "0"}, {"C", "x"}, {"D", "3"}});
    // Row 1 holds only whitespace and is skipped.
    EXPECT_EQ(DataLabelRows(t, std::nullopt, {}), (std::vector<int>{0, 2, 3, 4}));
    // The column name matches regardless of case. "2" gives row 0 twice, "0" none, the non-number
    // "x" once and "3" three times: 0,0,3,4,4,4.
    EXPECT_EQ(DataLabelRows(t, std::nullopt, QStringLiteral("anzahl")), (std::vector<int>{0, 0, 3, 4, 4, 4}));
    // A given selection keeps its order and still drops the blank row 1.
    EXPECT_EQ(DataLabelRows(t, std::vector<int>{4, 1, 0}, {}), (std::vector<int>{4, 0}));
    EXPECT_EQ(DataLabelRows(t, std::vector<int>{}, {}), std::vector<int>{});
    // An unknown copies column is an error, not zero copies.
    EXPECT_THROW(DataLabelRows(t, std::nullopt, QStringLiteral("Copies")), EDataError);
}

TEST(DataRows, RowSelectionsCountFromOne)
{
    struct TCase {
        const char* text;
        bool ok;
        std::vector<int> rows;
    };
    const TCase cases[] = {
        {"all", true, {0, 1, 2, 3, 4}}, {"2-4", true, {1, 2, 3}},  {"4-", true, {3, 4}},
        {"1-2,5", true, {0, 1, 4}},     {"3", true, {2}},          {"4-99", true, {3, 4}},
        {"9", true, {}},                {"0", false, {}},          {"3-1", false, {}},
        {"x", false, {}},               {"1,,2", false, {}},       {"-3", false, {}},
    };
    for (const TCase& c : cases) {
        std::vector<int> rows;
        EXPECT_EQ(ParseRowSelection(QString::fromLatin1(c.text), 5, rows), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(rows, c.rows) << c.text;
        }
    }
}

TEST(DataRows, ColumnPlaceholdersLeaveOtherBracesAlone)
{
    const TDataTable t = Table({"Code", "First Name"}, {{"123", "Ann"}});
    const TDataRecord r{&t, 0};
    // Names match regardless of case and may hold spaces. {lfdNr} is not a column here, and the
    // last brace never closes, so both stay as written.
    EXPECT_EQ(SubstituteColumns(QStringLiteral("{code}-{First Name}-{lfdNr}-{"), r),
              QStringLiteral("123-Ann-{lfdNr}-{"));
}

TEST(SqliteSource, ReadsATableOrASelectReadOnly)
{
    QTemporaryDir dir;
    const QString file = WriteDatabase(dir);
    const QByteArray before = Hash(file);

    EXPECT_EQ(SqliteTables(file), (QStringList{"odd \"name\"", "people"}));
    const TDataTable people = ReadSqliteTable(file, QStringLiteral("people"));
    EXPECT_EQ(people.Columns, (QStringList{"name", "n"}));
    ASSERT_EQ(people.RowCount(), 3);
    // The NULL in n reads as an empty cell.
    EXPECT_EQ(people.Rows[1], (QStringList{"Bob", ""}));
    EXPECT_EQ(ReadSqliteTable(file, QStringLiteral("odd \"name\"")).Rows.at(0), QStringList{"y"});

    const TDataTable q = ReadSqliteQuery(file, QStringLiteral("SELECT upper(name) AS N FROM people WHERE n > 1;"));
    EXPECT_EQ(q.Columns, QStringList{"N"});
    ASSERT_EQ(q.RowCount(), 1);
    // The semicolon lies inside a string value; n > 1 leaves only that row.
    EXPECT_EQ(q.Rows[0], QStringList{"CY; DROP"});

    TDataSourceOptions o;
    o.Table = QStringLiteral("people");
    EXPECT_EQ(LoadDataSource(file, o).RowCount(), 3);
    // Two tables: the source asks which.
    EXPECT_THROW(LoadDataSource(file, {}), EDataError);

    const char* refused[] = {
        "DELETE FROM people",
        "SELECT 1; DROP TABLE people",
        "SELECT 1; SELECT 2",
        "DROP TABLE people; -- SELECT",
        "PRAGMA writable_schema = 1",
        "ATTACH DATABASE 'x.db' AS x",
        "SELECT 'unterminated",
    };
    for (const char* sql : refused) {
        EXPECT_FALSE(IsSingleSelect(QString::fromLatin1(sql))) << sql;
        EXPECT_THROW(ReadSqliteQuery(file, QString::fromLatin1(sql)), EDataError) << sql;
    }
    // Semicolons inside a string literal or a comment do not end a statement.
    EXPECT_TRUE(IsSingleSelect(QStringLiteral("  -- names\nselect name from people where name <> ';' /* ; */")));
    EXPECT_TRUE(IsSingleSelect(QStringLiteral("WITH a AS (SELECT 1) SELECT * FROM a")));
    // A table name never reaches the statement unless the database lists it.
    EXPECT_THROW(ReadSqliteTable(file, QStringLiteral("people; DROP TABLE people")), EDataError);
    // Even a statement that slipped past the check could not write.
    EXPECT_THROW(ReadSqliteQuery(file, QStringLiteral("WITH a AS (SELECT 1) DELETE FROM people")), EDataError);

    EXPECT_EQ(Hash(file), before);
    EXPECT_EQ(ReadSqliteTable(file, QStringLiteral("people")).RowCount(), 3);
}

TEST(SqliteSource, FilesThatAreNoDatabaseAreRefused)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("a.csv");
    QFile f(csv);
    f.open(QIODevice::WriteOnly);
    f.write("a\n1\n");
    f.close();
    EXPECT_THROW(ReadSqliteTable(csv, QStringLiteral("a")), EDataError);
    TDataSourceOptions o;
    o.Query = QStringLiteral("SELECT 1");
    EXPECT_THROW(LoadDataSource(csv, o), EDataError);
    EXPECT_THROW(LoadDataSource(dir.filePath("missing.csv"), {}), EDataError);
    // With no table or query option, the file reads as delimited text: header a and one row.
    EXPECT_EQ(LoadDataSource(csv, {}).RowCount(), 1);
}
