/*
 * Covers the info command, which reads a label file and prints JSON with its format, its sheet
 * settings and each design's figures. Two tests also run render and print on the same file. Each
 * test builds a document in code, serialises it with TEtikettFiler into a temporary directory and
 * passes the path to RunCli. It then walks the JSON by key and index. Exit code 1 means the file
 * could not be read and 2 means bad usage. The PDF text checks are skipped when pdftotext is not
 * installed, after the render checks have already run.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"
#include "document/Etifiler.h"
#include "document/SampleDocument.h"
#include "document/TEtikett.h"
#include "fields/Zaehlerfeld.h"
#include "richtext/CharSymbol.h"
#include "richtext/RTFTabelle.h"
#include "richtext/RTFWriter.h"

namespace {
} // namespace

TEST(CliInfo, PrintsTheFormatAndSheetAsJson)
{
    QTemporaryDir dir;
    // Only the fields set here are compared below; the others must still appear in the output with
    // their default values.
    TEtikett sheet;
    sheet.SetName("Visitenkarten");
    sheet.SetArticle("A4-85x55");
    sheet.SetLabelWidth(85);
    sheet.SetLabelHeight(55);
    sheet.SetMarginLeft(15);
    sheet.SetMarginTop(10.5f);
    sheet.SetColumns(2);
    sheet.SetRows(5);
    sheet.SetCornerRadius(0.1f);
    TMemoryStream stream;
    TEtikettFiler filer;
    // The filer writes through this pointer into the memory stream, so the stream must outlive
    // every write below.
    filer.FStream = &stream;
    // The order is header, then sheet, then WriteLongint(0). The file holds no designs of its own,
    // yet info still reports it as the current format.
    filer.WriteHeader();
    sheet.WriteToFiler(filer);
    filer.WriteLongint(0);

    // stream.Data() holds the bytes written above, and they become cards.lab on disk.
    const TCliRun r = RunCli({"info", WriteFile(dir, "cards.lab", stream.Data())});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonObject info = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(info["format"].toString(), "current");
    const QJsonObject s = info["sheet"].toObject();
    EXPECT_EQ(s["name"].toString(), "Visitenkarten");
    EXPECT_EQ(s["labelWidth"].toDouble(), 85);
    EXPECT_EQ(s["marginTop"].toDouble(), 10.5);
    // The expected value is the double 0.1, so the float 0.1f must come out of info as exactly
    // 0.1, not as its widened float value.
    EXPECT_EQ(s["cornerRadius"].toDouble(), 0.1);
    EXPECT_EQ(s["columns"].toInt(), 2);
    // restrictions and cutMarks were never set, so they show their defaults: 0 and an empty
    // string.
    EXPECT_EQ(s["restrictions"].toInt(), 0);
    EXPECT_EQ(s["cutMarks"].toString(), "");
    // These keys must be present even though the test sets none of them.
    EXPECT_TRUE(s.contains("paperHeight") && s.contains("spareFlag") && s.contains("ringVariant"));
}

TEST(CliInfo, ExitCodesForUnreadableFilesAndBadUsage)
{
    QTemporaryDir dir;
    // Text with no label file structure exits with 1 and the German wrong-format message.
    const TCliRun foreign = RunCli({"info", WriteFile(dir, "x.lab", "not a label file at all")});
    EXPECT_EQ(foreign.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(foreign.err).contains("Die Datei hat nicht das richtige Format."));

    // A 12-byte file exits with 1 too. Its message is the could-not-be-loaded one, not the format
    // message above.
    const TCliRun truncated = RunCli({"info", WriteFile(dir, "t.lab", QByteArray("KELM_0101\x05\0\0", 12))});
    EXPECT_EQ(truncated.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(truncated.err).contains("konnte nicht geladen werden"));

    // A missing FILE argument and an unknown command are both usage errors, exit 2.
    EXPECT_EQ(RunCli({"info"}).exitCode, 2);
    EXPECT_EQ(RunCli({"frobnicate"}).exitCode, 2);
    const TCliRun help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("info FILE"));
}

TEST(CliInfo, ListsTheDesignsWithTheirFiguresAndFields)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    // The sample document has two designs. The first holds, in order, a line, a rectangle, an
    // ellipse, a group and a barcode, as the indexes below assume.
    BuildSampleDocument(doc);
    // DocumentBytes serialises the whole document in memory, and WriteFile stores it as
    // muster.lab.
    const TCliRun r = RunCli({"info", WriteFile(dir, "muster.lab", TEtikettFiler(&doc).DocumentBytes())});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonArray designs = QJsonDocument::fromJson(r.out).object()["designs"].toArray();
    ASSERT_EQ(designs.size(), 2);
    EXPECT_EQ(designs[1].toObject()["name"].toString(), QString::fromUtf8("Rückseite"));
    const QJsonArray figures = designs[0].toObject()["figures"].toArray();
    ASSERT_EQ(figures.size(), 5);

    const QJsonObject line = figures[0].toObject();
    EXPECT_EQ(line["class"].toString(), "TLinie");
    // code is a per-class number. The line reports 4 and the group further down reports 9.
    EXPECT_EQ(line["code"].toInt(), 4);
    EXPECT_EQ(line["penWidth"].toDouble(), 0.5);
    // Colours are compared through toInteger, as whole numbers.
    EXPECT_EQ(line["penColor"].toInteger(), 200);

    const QJsonObject rect = figures[1].toObject();
    EXPECT_EQ(rect["class"].toString(), "TRechteck");
    EXPECT_EQ(rect["centerX"].toDouble(), 20);
    EXPECT_EQ(rect["height"].toDouble(), 6);
    // Each fill is an object with a kind. A solid fill carries one color, and a gradient fill, as
    // on the ellipse, carries a palette array.
    EXPECT_EQ(rect["fill"].toObject()["kind"].toString(), "solid");
    EXPECT_EQ(rect["fill"].toObject()["color"].toInteger(), 0);
    EXPECT_TRUE(rect.contains("innerLeft") && rect.contains("angle") && rect.contains("direction"));

    const QJsonObject ellipse = figures[2].toObject();
    EXPECT_EQ(ellipse["angle"].toDouble(), 30);
    EXPECT_EQ(ellipse["fill"].toObject()["kind"].toString(), "gradient");
    EXPECT_TRUE(ellipse["fill"].toObject()["palette"].isArray());

    const QJsonObject group = figures[3].toObject();
    EXPECT_EQ(group["code"].toInt(), 9);
    // A group lists its members recursively, in the same shape as top-level figures; the second
    // member is a rectangle at x = 45 mm.
    const QJsonArray members = group["members"].toArray();
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[1].toObject()["class"].toString(), "TRechteck");
    EXPECT_EQ(members[1].toObject()["centerX"].toDouble(), 45);

    const QJsonObject barcode = figures[4].toObject();
    EXPECT_EQ(barcode["class"].toString(), "TBarcode");
    EXPECT_EQ(barcode["text"].toString(), "400638133393");
}

// A design with a counter and a symbol: info lists their settings, render draws the symbol
// and print numbers the labels.
TEST(CliInfo, CountersAndSymbolsAreListedRenderedAndPrinted)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    TEtikett& sheet = doc.Sheet();
    sheet.SetLabelWidth(70);
    sheet.SetLabelHeight(37);
    sheet.SetColumns(3);
    sheet.SetRows(8);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    auto counter = MakeFigure<TZaehlerfeld>(&doc);
    counter->SetCenterX(35);
    counter->SetCenterY(10);
    counter->SetWidth(60);
    counter->SetHeight(12);
    // info reports 3 digits and the text "Nr. 005", and three printed labels read 005, 006, 007.
    // So the first label gets 5 and each next one counts up by one.
    counter->SetSettings({"Nr. ", "", 5, 1, 3, true});
    // The figure is moved into the design, and the local pointer is empty afterwards.
    design.AddFigure(std::move(counter), false);
    auto symbol = MakeFigure<TCharSymbol>(&doc);
    symbol->SetCenterX(35);
    symbol->SetCenterY(27);
    symbol->SetWidth(10);
    symbol->SetHeight(10);
    symbol->SetFillColor(clBlack);
    design.AddFigure(std::move(symbol), false);
    const QString lab = dir.filePath("counter.lab");
    // Unlike the first test, this one saves through SaveToFile, so info, render and print all read
    // the same file from disk.
    TEtikettFiler(&doc).SaveToFile(lab);

    const TCliRun info = RunCli({"info", lab});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    const QJsonArray figures =
        QJsonDocument::fromJson(info.out).object()["designs"].toArray()[0].toObject()["figures"].toArray();
    ASSERT_EQ(figures.size(), 2);
    EXPECT_EQ(figures[0].toObject()["class"].toString(), "TZaehlerfeld");
    EXPECT_EQ(figures[0].toObject()["text"].toString(), "Nr. 005");
    EXPECT_EQ(figures[0].toObject()["digits"].toInt(), 3);
    EXPECT_EQ(figures[1].toObject()["class"].toString(), "TCharSymbol");
    // The default symbol is reported with 3 contours.
    EXPECT_EQ(figures[1].toObject()["contours"].toInt(), 3);

    // 10 pixels per mm: the crossed square's edge and diagonals are drawn, its corners filled.
    const QString png = dir.filePath("design.png");
    // At 254 dpi the pixel coordinates are millimetres times ten. The symbol, 10 mm wide at (35,
    // 27), covers pixels 300 to 400 by 220 to 320.
    ASSERT_EQ(RunCli({"render", lab, "--dpi", "254", "-o", png}).exitCode, 0);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_LT(qGray(image.pixel(301, 270)), 128); // left edge
    EXPECT_LT(qGray(image.pixel(350, 270)), 128); // where the diagonals cross
    EXPECT_GT(qGray(image.pixel(350, 100)), 128); // between the two figures

    // The skip comes after the info and render checks, so those still run without pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = dir.filePath("out.pdf");
    // --labels 3 fills the first three positions. On a three-column sheet these are one row.
    ASSERT_EQ(RunCli({"print", lab, "-o", pdf, "--labels", "3", "--quiet"}).exitCode, 0);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    // simplified() folds the layout's spacing and line breaks into single spaces, so the three
    // counters compare as one string.
    EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).simplified(), "Nr. 005 Nr. 006 Nr. 007");
}

// A design with a table: info lists its cells and sizes, render draws its grid and texts.
TEST(CliInfo, TablesAreListedAndRendered)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    TEtikett& sheet = doc.Sheet();
    sheet.SetLabelWidth(70);
    sheet.SetLabelHeight(37);
    sheet.SetColumns(3);
    sheet.SetRows(8);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    // The new table starts with three rows and three columns. Deleting one row leaves the 2 rows
    // checked below.
    auto table = MakeFigure<TRTFTabelle>(&doc);
    table->SetCenterX(35);
    table->SetCenterY(15);
    table->SetWidth(60);
    table->SetHeight(20);
    TRTFFormat format;
    format.Name = QStringLiteral("Liberation Sans");
    format.Size = 12;
    table->TableData().DeleteRow(2);
    table->TableData().SetCell(0, 0, PlainTextToRTF(QStringLiteral("Artikel"), format));
    // SetCell takes the column first: (2, 1) is column 2 of row 1. In the info output, which is
    // indexed row first, it shows up as cells[1][2].
    table->TableData().SetCell(2, 1, PlainTextToRTF(QStringLiteral("9,95"), format));
    // Drawers are rebuilt and the figure recalculated after all cell edits and before the table is
    // added and saved.
    table->TableData().RebuildDrawers();
    table->Recalc();
    table->SetPenWidth(0.3f);
    design.AddFigure(std::move(table), false);
    const QString lab = dir.filePath("table.lab");
    TEtikettFiler(&doc).SaveToFile(lab);
    // When the environment variable is set, the saved file is also copied into that directory as
    // trtftabelle.lab. QFile::copy does not overwrite an existing file there, and the test result
    // does not depend on the copy.
    if (const QString seeds = qEnvironmentVariable("VORNIX_WRITE_LABEL_SEEDS"); !seeds.isEmpty())
        QFile::copy(lab, seeds + "/trtftabelle.lab");

    const TCliRun info = RunCli({"info", lab});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    const QJsonArray figures =
        QJsonDocument::fromJson(info.out).object()["designs"].toArray()[0].toObject()["figures"].toArray();
    ASSERT_EQ(figures.size(), 1);
    const QJsonObject t = figures[0].toObject();
    EXPECT_EQ(t["class"].toString(), "TRTFTabelle");
    EXPECT_EQ(t["columns"].toInt(), 3);
    EXPECT_EQ(t["rows"].toInt(), 2);
    // The 20 mm height split over 2 rows gives 10 mm per row. Row 0 runs from y = 5 mm to 15 mm,
    // the 150-pixel boundary probed below.
    EXPECT_EQ(t["rowHeights"].toArray()[1].toDouble(), 10);
    EXPECT_EQ(t["cells"].toArray()[0].toArray()[0].toString(), "Artikel");
    EXPECT_EQ(t["cells"].toArray()[1].toArray()[2].toString(), "9,95");

    // 10 pixels per mm: the box spans 50 ... 650 x 50 ... 250; rows meet at y = 150, the
    // first column ends at x = 250.
    const QString png = dir.filePath("design.png");
    ASSERT_EQ(RunCli({"render", lab, "--dpi", "254", "-o", png}).exitCode, 0);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Column width is 60 / 3 = 20 mm, so the first column runs from x = 5 mm to 25 mm and its
    // right border is at pixel 250.
    EXPECT_LT(qGray(image.pixel(250, 200)), 128); // column boundary
    EXPECT_LT(qGray(image.pixel(400, 150)), 128); // row boundary
    // Counts dark pixels inside cell (0, 0), staying 10 pixels clear of its borders at 50, 250 and
    // 150. More than 100 means the cell's text was drawn.
    int ink = 0;
    for (int y = 60; y < 140; ++y)
        for (int x = 60; x < 240; ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(ink, 100); // "Artikel"

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = dir.filePath("table.pdf");
    ASSERT_EQ(RunCli({"print", lab, "-o", pdf, "--labels", "1", "--quiet"}).exitCode, 0);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    // Only the two filled cells carry text, in reading order.
    EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).simplified(), "Artikel 9,95");
}
