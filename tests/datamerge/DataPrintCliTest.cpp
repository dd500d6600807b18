/*
 * Drives the command-line tool's data merge. WriteAddressFile saves a label file whose texts and
 * barcode use the {Name}, {Address}, {Town} and {Code} placeholders, and the tests fill it from
 * CSV files or an SQLite table. Words reads the printed PDF back with pdftotext, and SlotTexts
 * assigns each word to a label slot by its place on the 3 x 8 grid. ExpectRowsOnTheirLabels then
 * compares each slot with the text Label predicts for its row. Tests that need pdftotext skip when
 * it cannot be started.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "barcodes/Barcode.h"
#include "cli/CliTestSupport.h"
#include "figures/Figures.h"
#include "figures/Text.h"

namespace {

// 2000 rows plus the five used positions fill 2005 slots, which is 84 pages of 24 labels.
constexpr int kRows = 2000;

// A 3 x 8 sheet of 70 x 37 mm labels (A4, 0.5 mm from the top): name, street (two lines),
// town and a Code 128 of the code column.
QString WriteAddressFile(const QTemporaryDir& dir)
{
    TLabelDocument doc;
    TEtikett& sheet = doc.Sheet();
    sheet.SetLabelWidth(70);
    sheet.SetLabelHeight(37);
    sheet.SetMarginLeft(0);
    // SlotTexts subtracts this 0.5 mm margin again. Eight 37 mm rows then end at 296.5 mm, inside
    // the 297 mm page, and three 70 mm columns fill its 210 mm width.
    sheet.SetMarginTop(0.5f);
    sheet.SetColumns(3);
    sheet.SetRows(8);
    sheet.SetPaperWidth(210);
    sheet.SetPaperHeight(297);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    const struct {
        const char* text;
        double top, height;
    } lines[] = {{"{Name}", 1, 6}, {"{Address}", 7, 11}, {"{Town}", 18, 6}};
    for (const auto& l : lines) {
        auto text = MakeFigure<TText>(&doc);
        text->SetCenterX(35);
        // Each text is centred at top + height / 2, so the address box spans 7 to 18 mm, tall
        // enough for its two lines.
        text->SetCenterY(l.top + l.height / 2);
        text->SetWidth(66);
        text->SetHeight(l.height);
        text->SetFontSize(9);
        text->SetText(QString::fromLatin1(l.text));
        design.AddFigure(std::move(text), false);
    }
    auto code = MakeFigure<TBarcode>(&doc);
    code->SetCenterX(35);
    code->SetCenterY(30);
    code->SetWidth(50);
    code->SetHeight(11);
    code->Barcode().SetKind(bkCode128);
    // The code column reaches the printed words only through this barcode, and its text is
    // expected last in each slot.
    code->Barcode().SetText(QStringLiteral("{Code}"));
    design.AddFigure(std::move(code), false);
    const QString file = dir.filePath("address.lab");
    TEtikettFiler(&doc).SaveToFile(file);
    return file;
}

// Zero-padded to four digits, so Name(7) is "Name0007".
QString Name(int i) { return QStringLiteral("Name%1").arg(i, 4, 10, QLatin1Char('0')); }
// The comma forces quoting in the CSV, and i % 7 varies the flat number: Street(9) is "Street 9,
// Flat 2".
QString Street(int i) { return QStringLiteral("Street %1, Flat %2").arg(i).arg(i % 7); }
QString Suite(int i) { return QStringLiteral("Suite%1").arg(i); }
QString Town(int i) { return QStringLiteral("Town%1").arg(i); }
QString Code(int i) { return QStringLiteral("C%1X").arg(i, 5, 10, QLatin1Char('0')); }

// Each record quotes the address and puts CR LF inside it between street and suite. Every record
// therefore spans two physical lines, and the reader must keep the break.
QByteArray AddressCsv(int rows)
{
    QByteArray csv = "Name,Address,Town,Code\r\n";
    for (int i = 1; i <= rows; ++i)
        csv += QStringLiteral("%1,\"%2\r\n%3\",%4,%5\r\n").arg(Name(i), Street(i), Suite(i), Town(i), Code(i)).toUtf8();
    return csv;
}

struct TWord {
    int Page;
    double X, Y; // centre in mm
    QString Text;
};

// Words with their place, from pdftotext's bounding box output.
std::vector<TWord> Words(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    // Five minutes are allowed for the 84-page PDF; a process that never started just yields no
    // words.
    p.waitForFinished(300000);
    std::vector<TWord> words;
    QXmlStreamReader xml(p.readAllStandardOutput());
    int page = 0;
    // pdftotext reports positions in points of 1/72 inch, and this factor turns them into
    // millimetres.
    constexpr double kMM = 25.4 / 72;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Pages are counted as they open, so each word carries the number of its page, starting at
        // 1.
        if (xml.name() == QLatin1String("page"))
            ++page;
        else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const double x = (a.value("xMin").toDouble() + a.value("xMax").toDouble()) / 2 * kMM;
            const double y = (a.value("yMin").toDouble() + a.value("yMax").toDouble()) / 2 * kMM;
            words.push_back({page, x, y, xml.readElementText()});
        }
    }
    return words;
}

bool HaveTextTool()
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-v"});
    // waitForFinished returns false when the program cannot be started, which is how a missing
    // pdftotext is detected.
    return p.waitForFinished(10000);
}

// The words of each label slot (pages one after another, 24 cells a page), line by line.
std::vector<QString> SlotTexts(const std::vector<TWord>& words)
{
    std::vector<std::vector<TWord>> cells;
    for (const TWord& w : words) {
        // A word centred at (105, 60) mm lands in column int(105 / 70) = 1 and row int(59.5 / 37)
        // = 1, which is slot 4 on its page. Words off the grid are dropped.
        const int c = int(w.X / 70), r = int((w.Y - 0.5) / 37);
        if (c < 0 || c > 2 || r < 0 || r > 7)
            continue;
        const std::size_t slot = std::size_t((w.Page - 1) * 24 + r * 3 + c);
        // The list grows only up to the highest slot seen, so slots without words stay as empty
        // strings; that is how the unused positions show.
        if (cells.size() <= slot)
            cells.resize(slot + 1);
        cells[slot].push_back(w);
    }
    std::vector<QString> texts;
    for (auto& slot : cells) {
        std::stable_sort(slot.begin(), slot.end(), [](const TWord& a, const TWord& b) {
            // Words within 1 mm of each other vertically count as one line and go left to right;
            // otherwise the upper word comes first.
            return std::abs(a.Y - b.Y) > 1.0 ? a.Y < b.Y : a.X < b.X;
        });
        QStringList parts;
        for (const TWord& w : slot)
            parts << w.Text;
        texts.push_back(parts.join(u' '));
    }
    return texts;
}

QString Label(int i, QChar comma = u',')
{
    // The street splits into words such as "Street", "1,", "Flat", "1", and joining all words with
    // blanks gives back the slot text. comma lets a test whose CSV had every comma replaced expect
    // the replacement inside the street.
    return QStringList{Name(i), Street(i).replace(u',', comma), Suite(i), Town(i), Code(i)}.join(u' ');
}

// Each data row i (from 1) on label slot 5 + i (from 1), in full.
void ExpectRowsOnTheirLabels(const std::vector<TWord>& words, int rows)
{
    const std::vector<QString> cells = SlotTexts(words);
    // The five positions given to --missing come first and stay empty, so there are rows + 5
    // slots.
    ASSERT_EQ(cells.size(), std::size_t(rows + 5));
    for (int s = 0; s < 5; ++s)
        EXPECT_TRUE(cells[std::size_t(s)].isEmpty()) << "used position " << s + 1;
    int wrong = 0;
    for (int i = 1; i <= rows && wrong < 5; ++i) {
        if (cells[std::size_t(i + 4)] != Label(i)) {
            ++wrong;
            ADD_FAILURE() << "row " << i << ": " << cells[std::size_t(i + 4)].toStdString() << " instead of "
                          << Label(i).toStdString();
        }
    }
}

} // namespace

TEST(CliDataPrint, TwoThousandRowsFromCsvAndSqliteFillTheLabelsFromPositionSix)
{
    if (!HaveTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString lab = WriteAddressFile(dir);
    const QString csv = WriteFile(dir, "rows.csv", AddressCsv(kRows));
    const QString pdf = dir.filePath("rows.pdf");
    // --missing marks positions 1 to 5 as used, so printing starts at position six.
    const TCliRun run = RunCli({"print", lab, "--data", csv, "--missing", "1,2,3,4,5", "-o", pdf, "-q"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const std::vector<TWord> fromCsv = Words(pdf);
    ExpectRowsOnTheirLabels(fromCsv, kRows);

    // The same rows as a database table print the same words in the same places.
    const QString db = dir.filePath("rows.sqlite");
    {
        // A named connection lets removeDatabase below drop it after d and q have gone out of
        // scope at the end of the block. Qt expects no handle to the connection to be alive at
        // that point.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        d.setDatabaseName(db);
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec("CREATE TABLE rows (Name TEXT, Address TEXT, Town TEXT, Code TEXT)"));
        d.transaction();
        q.prepare("INSERT INTO rows VALUES (?, ?, ?, ?)");
        for (int i = 1; i <= kRows; ++i) {
            q.addBindValue(Name(i));
            q.addBindValue(Street(i) + "\r\n" + Suite(i));
            q.addBindValue(Town(i));
            q.addBindValue(Code(i));
            ASSERT_TRUE(q.exec());
        }
        d.commit();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    const QString pdf2 = dir.filePath("db.pdf");
    const TCliRun run2 = RunCli({"print", lab, "--data", db, "--missing", "1,2,3,4,5", "-o", pdf2, "-q"});
    ASSERT_EQ(run2.exitCode, 0) << run2.err.constData();
    const std::vector<TWord> fromDb = Words(pdf2);
    // The same words in the same order and within 0.01 mm, so the data source makes no difference
    // to the output.
    ASSERT_EQ(fromDb.size(), fromCsv.size());
    for (std::size_t i = 0; i < fromDb.size(); ++i) {
        ASSERT_EQ(fromDb[i].Text, fromCsv[i].Text) << i;
        ASSERT_NEAR(fromDb[i].X, fromCsv[i].X, 0.01);
        ASSERT_NEAR(fromDb[i].Y, fromCsv[i].Y, 0.01);
    }
}

TEST(CliDataPrint, RowsQueriesAndRenderingOneRow)
{
    if (!HaveTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString lab = WriteAddressFile(dir);
    // Semicolons and Windows-1252, chosen.
    QByteArray bytes = AddressCsv(30).replace(',', ';').replace("Name0003", "M\xFCller");
    const QString csv = WriteFile(dir, "rows.csv", bytes);
    const QString pdf = dir.filePath("some.pdf");
    TCliRun run = RunCli({"print", lab, "--data", csv, "--separator", ";", "--encoding", "cp1252", "--rows",
                          "2-4", "-o", pdf, "-q"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const std::vector<QString> cells = SlotTexts(Words(pdf));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], Label(2, u';'));
    EXPECT_EQ(cells[1], Label(3, u';').replace(Name(3), QString::fromUtf8("M\xC3\xBCller")));
    EXPECT_EQ(cells[2], Label(4, u';'));

    const QString png = dir.filePath("one.pdf");
    // The render output is a PDF file so that Words can read it back; --row 7 is the seventh data
    // row.
    run = RunCli({"render", lab, "--data", csv, "--row", "7", "-o", png});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QStringList texts;
    double streetY = 0, suiteY = 0;
    for (const TWord& w : Words(png)) {
        texts << w.Text;
        if (w.Text == QLatin1String("Street"))
            streetY = w.Y;
        if (w.Text == Suite(7))
            suiteY = w.Y;
    }
    EXPECT_TRUE(texts.contains(Name(7))) << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.contains(Code(7)));
    // The line break inside the quoted address starts a new line on the label.
    EXPECT_GT(suiteY - streetY, 2.5);
    // The file has only 30 rows, so row 31 fails.
    EXPECT_NE(RunCli({"render", lab, "--data", csv, "--row", "31", "-o", png}).exitCode, 0);
}

TEST(CliDataPrint, BadDataPrintNothingAndSayWhere)
{
    QTemporaryDir dir;
    const QString lab = WriteAddressFile(dir);
    const QString pdf = dir.filePath("out.pdf");
    struct TCase {
        QByteArray csv;
        QStringList extra;
        int exitCode;
        QString where;
    };
    // Exit code 1 is for errors in the data or its source, which name the file and, where known,
    // the line and column. This covers a query given for a CSV file and an unknown copies column,
    // which is named in the error. Exit code 2 is for bad option values, reported with the
    // option's name. The last case's only row has all fields empty, and the error mentions "no
    // label".
    const TCase cases[] = {
        {"Name,Code\nA,1\nB,\"2\n", {}, 1, "bad.csv, "},
        {"Name,Code\nA,1\nB\n", {}, 1, "bad.csv, "},
        {"Name,Code\nA,\xFF\n", {"--encoding", "utf-8"}, 1, "bad.csv, "},
        {"Name,Code\nA,1\n", {"--query", "SELECT 1"}, 1, "bad.csv"},
        {"Name,Code\nA,1\n", {"--copies-column", "Stk"}, 1, "Stk"},
        {"Name,Code\nA,1\n", {"--rows", "0"}, 2, "--rows"},
        {"Name,Code\nA,1\n", {"--encoding", "latin9"}, 2, "--encoding"},
        {"Name,Code\nA,1\n", {"--sheets", "2"}, 2, "--sheets"},
        {"Name,Code\n,\n", {}, 1, "no label"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.csv.toStdString() + " " + c.extra.join(' ').toStdString());
        const QString csv = WriteFile(dir, "bad.csv", c.csv);
        const TCliRun run = RunCli(QStringList{"print", lab, "--data", csv, "-o", pdf, "-q"} + c.extra);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(c.where)) << run.err.constData();
        // No failure may leave a PDF behind; since every case writes to the same path, a leftover
        // file would also fail the later cases.
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // Line and column of an unterminated quote: the quote opens on line 3, column 3.
    const QString csv = WriteFile(dir, "bad.csv", "Name,Code\nA,1\nB,\"2\n");
    const QString err = QString::fromUtf8(RunCli({"print", lab, "--data", csv, "-o", pdf}).err);
    // \D+ matches whatever words come before the line and column numbers, so the check holds in
    // any language.
    EXPECT_TRUE(err.contains(QRegularExpression(QStringLiteral("bad\\.csv, \\D+ 3, \\D+ 3: ")))) << err.toStdString();
}

// Texts are rich texts once loaded: a column name with a blank or a hyphen spans several
// words of the text and still resolves; a name nobody has stays as written.
TEST(CliDataPrint, ColumnNamesWithBlanksResolveInRichTexts)
{
    if (!HaveTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    TLabelDocument doc;
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    auto text = MakeFigure<TText>(&doc);
    text->SetCenterX(30);
    text->SetCenterY(10);
    text->SetWidth(55);
    text->SetHeight(15);
    // { Post-Code }, with blanks just inside its braces, is not resolved and stays as written, as
    // does {No Such}, a name the data lacks.
    text->SetText(QStringLiteral("{First Name}/{Post-Code} { Post-Code } {No Such}"));
    design.AddFigure(std::move(text), false);
    const QString lab = dir.filePath("names.lab");
    TEtikettFiler(&doc).SaveToFile(lab);
    const QString csv = WriteFile(dir, "names.csv", "First Name,Post-Code\nAnn,12\n");
    const QString pdf = dir.filePath("names.pdf");
    const TCliRun run = RunCli({"render", lab, "--data", csv, "--row", "1", "-o", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QStringList texts;
    for (const TWord& w : Words(pdf))
        texts << w.Text;
    EXPECT_EQ(texts.join(u' '), QStringLiteral("Ann/12 { Post-Code } {No Such}"));
}

TEST(CliDataPrint, HelpTellsOfTheDataOptions)
{
    const TCliRun print = RunCli({"print", "--help"});
    EXPECT_EQ(print.exitCode, 0);
    for (const char* option : {"--data", "--separator", "--encoding", "--rows", "--query", "--table", "--copies-column"})
        EXPECT_TRUE(print.out.contains(option)) << option;
    const TCliRun main = RunCli({"--help"});
    // The main help shows usage examples for rendering one row and for a query.
    EXPECT_TRUE(main.out.contains("--data DATA --row N"));
    EXPECT_TRUE(main.out.contains("--query 'SELECT ...'"));
}
