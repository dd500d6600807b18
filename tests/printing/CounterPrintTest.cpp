#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "PdfPrinterFixture.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "fields/Zaehlerfeld.h"
#include "printing/DocumentPrintSource.h"
#include "printing/TEtikettPrinter.h"

namespace {

// The counter texts of a PDF page by page, row by row, as an independent reader extracts them.
QStringList CountersInPdf(const QString& pdf)
{
    QProcess process;
    // Physical layout: rows of labels come out line by line, left to right.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("pdftotext failed")};
    QStringList found;
    static const QRegularExpression counter(QStringLiteral("K-\\d+"));
    for (auto it = counter.globalMatch(QString::fromUtf8(process.readAllStandardOutput())); it.hasNext();)
        found << it.next().captured();
    return found;
}

// Progress that cancels once the engine has shown its message for the given label.
class TCancelAtLabel : public TPrintProgress {
public:
    explicit TCancelAtLabel(int label) : FLabel(label) {}
    void SetText(const QString&) override { ++FTexts; }
    bool Cancelled() override { return FTexts > FLabel; }

private:
    int FLabel;
    int FTexts = 0;
};

class CounterPrinting : public PdfPrinterTest {
protected:
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        // Two columns, two rows: four labels a sheet.
        TEtikett& sheet = FDoc.Sheet();
        sheet.SetLabelWidth(90);
        sheet.SetLabelHeight(60);
        sheet.SetMarginLeft(10);
        sheet.SetMarginTop(10);
        sheet.SetColumns(2);
        sheet.SetRows(2);
        sheet.SetPaperWidth(210);
        sheet.SetPaperHeight(297);
        FDoc.Design(0).SetUndoSuspended(true);
        auto counter = MakeFigure<TZaehlerfeld>(&FDoc);
        counter->SetCenterX(45);
        counter->SetCenterY(30);
        counter->SetWidth(80);
        counter->SetHeight(20);
        counter->SetSettings({"K-", "", 1, 1, 3, true});
        FCounter = counter.get();
        FDoc.Design(0).AddFigure(std::move(counter), false);
        FDoc.SetModified(false);
    }

    TEtikettPrinter::TResult PrintLabels(int labels, TPrintProgress* progress = nullptr)
    {
        TDocumentPrintSource source(FDoc);
        TPrintJobOptions options;
        options.LabelCount = labels;
        TPresetPrintDialogs dialogs(options);
        TCurrentPrinterOutput output;
        TEtikettPrinter printer(source.Source(), output, dialogs, progress);
        return printer.Print();
    }

    TLabelDocument FDoc;
    TZaehlerfeld* FCounter = nullptr;
};

} // namespace

TEST_F(CounterPrinting, LabelsAcrossSheetsGetConsecutiveNumbersAndTheNextJobContinues)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(PrintLabels(6), TEtikettPrinter::TResult::Printed);
    EXPECT_EQ(CountersInPdf(PdfFile()), (QStringList{"K-001", "K-002", "K-003", "K-004", "K-005", "K-006"}));
    EXPECT_EQ(FCounter->Value(), 7);
    EXPECT_TRUE(FDoc.Modified());

    ASSERT_EQ(PrintLabels(3), TEtikettPrinter::TResult::Printed);
    EXPECT_EQ(CountersInPdf(PdfFile()), (QStringList{"K-007", "K-008", "K-009"}));

    // A counter that does not keep its start value begins every job at the same number.
    TCounterSettings settings = FCounter->Settings();
    settings.UpdateStart = false;
    FCounter->SetSettings(settings);
    FDoc.SetModified(false);
    for (int job = 0; job < 2; ++job) {
        ASSERT_EQ(PrintLabels(2), TEtikettPrinter::TResult::Printed);
        EXPECT_EQ(CountersInPdf(PdfFile()), (QStringList{"K-010", "K-011"}));
    }
    EXPECT_EQ(FCounter->Value(), 10);
    EXPECT_FALSE(FDoc.Modified());
}

TEST_F(CounterPrinting, ACancelledJobPutsTheStartValueBack)
{
    TCancelAtLabel cancel(2);
    ASSERT_EQ(PrintLabels(6, &cancel), TEtikettPrinter::TResult::Cancelled);
    EXPECT_EQ(FCounter->Value(), 1);
    EXPECT_EQ(FCounter->PlainText(), "K-001");
    EXPECT_FALSE(FDoc.Modified());
}
