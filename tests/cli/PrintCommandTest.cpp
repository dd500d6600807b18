#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"
#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/Figures.h"
#include "figures/Rechteck.h"
#include "support/PdfPage.h"

namespace {

// Page n (from 1) at 254 dpi, ten pixels per mm.
QImage RenderPage(const QString& pdf, int n)
{
    const QString prefix = pdf + QStringLiteral("-p%1").arg(n);
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {"-r", "254", "-gray", "-aa", "no", "-aaVector", "no", "-f", QString::number(n), "-l",
                   QString::number(n), "-singlefile", "-png", pdf, prefix});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_Grayscale8);
}

int PageCount(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

// A 3 x 8 sheet of 70 x 37 mm labels from 0.5 mm below the paper's top edge, with a 10 mm
// square outlined 5 mm inside each label's corner.
QString WriteGridFile(const QTemporaryDir& dir)
{
    TLabelDocument doc;
    TEtikett& sheet = doc.Sheet();
    sheet.SetLabelWidth(70);
    sheet.SetLabelHeight(37);
    sheet.SetMarginLeft(0);
    sheet.SetMarginTop(0.5f);
    sheet.SetColumns(3);
    sheet.SetRows(8);
    sheet.SetPaperWidth(210);
    sheet.SetPaperHeight(297);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    auto square = MakeFigure<TRechteck>(&doc);
    square->SetCenterX(10);
    square->SetCenterY(10);
    square->SetWidth(10);
    square->SetHeight(10);
    square->SetPenColor(clBlack);
    square->SetPenWidth(0.5f);
    square->SetFillColor(1);
    design.AddFigure(std::move(square), false);
    const QString file = dir.filePath("grid.lab");
    TEtikettFiler filer(&doc);
    filer.SaveToFile(file);
    return file;
}

// Whether the square of label position p (from 1) is on the page: its left and right edges
// cross the row through its middle where the ruler says.
bool SquareAt(const QImage& page, int position)
{
    const int c = (position - 1) % 3, r = (position - 1) / 3;
    const int left = c * 700 + 50, top = 5 + r * 370 + 50;
    const std::vector<int> edges = DarkEdges(page, top + 50, true);
    const auto near = [&](int x) {
        return std::any_of(edges.begin(), edges.end(), [&](int e) { return std::abs(e - x) <= 4; });
    };
    return near(left - 2) && near(left + 98);
}

bool DarkAt(const QImage& page, double xMM, double yMM)
{
    return qGray(page.pixel(int(xMM * 10), int(yMM * 10))) < 128;
}

} // namespace

// The disc prints on ring 1 with the hole left out, whatever the style; ring 2 stays blank.
TEST(CliPrint, DiscLabelsPrintIntoTheRingHoldingTheirCentre)
{
    if (!HavePdfRenderer())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    const QString lab = WriteDiscFile(dir);
    const QStringList styles[] = {{}, {"--labels", "2"}, {"--style", "laser"}, {"--style", "inkjet"}};
    for (const QStringList& style : styles) {
        SCOPED_TRACE(style.join(' ').toStdString());
        const QString pdf = dir.filePath("disc.pdf");
        QFile::remove(pdf);
        const TCliRun run = RunCli(QStringList{"print", lab, "-o", pdf, "--quiet"} + style);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        const QImage page = RenderPage(pdf, 1);
        ASSERT_FALSE(page.isNull());
        EXPECT_TRUE(DarkAt(page, 105 - 40, 76));  // on the ring
        EXPECT_TRUE(DarkAt(page, 105, 76 + 40));
        EXPECT_FALSE(DarkAt(page, 105, 76));      // the hole
        EXPECT_FALSE(DarkAt(page, 105 + 15, 76)); // still the hole (20.5 mm radius)
        EXPECT_FALSE(DarkAt(page, 105 - 40, 216)); // ring 2
    }
    // Without label clipping the disc is printed as drawn, over the hole.
    const QString pdf = dir.filePath("plain.pdf");
    ASSERT_EQ(RunCli({"print", lab, "-o", pdf, "--quiet", "--no-clip"}).exitCode, 0);
    const QImage page = RenderPage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(DarkAt(page, 105, 76));
}

TEST(CliPrint, ThirtyLabelsFromPositionSixFillTwoPagesWhereTheRulerSays)
{
    if (!HavePdfRenderer())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    const QString lab = WriteGridFile(dir);
    const QString pdf = dir.filePath("out.pdf");
    const TCliRun run = RunCli({"print", lab, "-o", pdf, "--labels", "30", "--missing", "1,2,3,4,5"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.contains("Drucke Design 6 auf Seite 1"));
    ASSERT_EQ(PageCount(pdf), 2);

    const QImage first = RenderPage(pdf, 1);
    const QImage second = RenderPage(pdf, 2);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // 19 labels on positions 6 ... 24 of the first sheet, the other 11 on 1 ... 11 of the next.
    for (int p = 1; p <= 24; ++p) {
        EXPECT_EQ(SquareAt(first, p), p >= 6) << "sheet 1, position " << p;
        EXPECT_EQ(SquareAt(second, p), p <= 11) << "sheet 2, position " << p;
    }
}

TEST(CliPrint, RefusesWhatCannotBePrinted)
{
    QTemporaryDir dir;
    const QString lab = WriteGridFile(dir);
    const QString pdf = dir.filePath("out.pdf");
    struct TCase {
        QStringList args;
        int exitCode;
    };
    const TCase cases[] = {
        {{"print", lab}, 2},                                                  // no output
        {{"print", lab, "-o", pdf, "--printer", "x"}, 2},                     // both outputs
        {{"print", lab, "-o", pdf, "--designs", "2"}, 2},                     // no such design
        {{"print", lab, "-o", pdf, "--labels", "x"}, 2},                      // not a count
        {{"print", lab, "-o", pdf, "--range", "3"}, 2},                       // bad range
        {{"print", lab, "-o", pdf, "--sheets", "2147483647"}, 2},             // too many labels
        {{"print", lab, "-o", pdf, "--missing", "2000000000"}, 2},            // beyond the 24 labels
        {{"print", lab, "-o", pdf, "--missing", "3,25"}, 2},
        {{"print", dir.filePath("missing.lab"), "-o", pdf}, 1},               // unreadable file
        {{"print", lab, "--printer", "no-such-printer-here"}, 1},             // unknown printer
    };
    for (const TCase& c : cases) {
        const TCliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString() << ": " << run.err.constData();
    }
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(RunCli({"print", lab, "-o", pdf, "--missing", "25"}).err.contains("--missing 25: the sheet has only 24 labels"));
}
