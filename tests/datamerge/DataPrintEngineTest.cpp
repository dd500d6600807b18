/*
 * Checks which data row, sheet page and label position each printed label saw, using fake designs
 * over a fake output. The fixture's Add registers a design whose figure callback copies its
 * placeholders into FSeen. Print builds a fresh engine for each job around the shared source,
 * output and preset dialogs. Tests read FSeen in print order; one test clears it between jobs.
 */
#include <gtest/gtest.h>

#include "data/DataTable.h"
#include "printing/PrintEngineSupport.h"
#include "printing/TEtikettPrinter.h"
#include "support/FakeUiServices.h"

namespace {

// 3 x 2 labels of 60 x 40 mm.
TEtikett Sheet()
{
    TEtikett sheet;
    sheet.SetLabelWidth(60);
    sheet.SetLabelHeight(40);
    sheet.SetMarginLeft(10);
    sheet.SetMarginTop(20);
    sheet.SetGapX(5);
    sheet.SetGapY(4);
    sheet.SetColumns(3);
    sheet.SetRows(2);
    sheet.SetPaperWidth(210);
    sheet.SetPaperHeight(297);
    return sheet;
}

// Each cell carries its row number, N1/#1/D1 for the first row, so a seen value names its row.
std::shared_ptr<TDataTable> Rows(int n)
{
    auto t = std::make_shared<TDataTable>();
    t->Source = QStringLiteral("rows.csv");
    t->Columns = QStringList{"Name", "lfdNr", "Datum"};
    for (int i = 1; i <= n; ++i)
        t->Rows.push_back({QStringLiteral("N%1").arg(i), QStringLiteral("#%1").arg(i), QStringLiteral("D%1").arg(i)});
    return t;
}

// One figure drawing as a design saw it: design name, the three placeholder values, the output's
// page count at that moment and the engine's position.
struct TSeen {
    QString Design, Name, Number, Date;
    int Page;
    int Position;
};

class DataPrintTest : public ::testing::Test {
protected:
    void Add(const QString& name)
    {
        FDesigns.push_back(std::make_unique<TFakeDesign>(name, FOutput, FJournal));
        TFakeDesign* d = FDesigns.back().get();
        // FEngine is set only while Print runs, so a drawing outside a job records position 0.
        d->OnFigure = [this, d, name] {
            TSeen s{name, {}, {}, {}, FOutput.Pages, FEngine ? FEngine->Position() : 0};
            d->Placeholders().Lookup(QStringLiteral("Name"), s.Name);
            d->Placeholders().Lookup(QStringLiteral("lfdNr"), s.Number);
            d->Placeholders().Lookup(QStringLiteral("Datum"), s.Date);
            FSeen.push_back(s);
        };
        // The source keeps a raw pointer, and the unique_ptr in FDesigns keeps the design at the
        // same address when the vector grows.
        FSource.Designs.push_back({name, d});
    }
    TEtikettPrinter::TResult Print(const TPrintJobOptions& options)
    {
        FSource.Sheet = &FSheet;
        TPresetPrintDialogs dialogs(options);
        TEtikettPrinter engine(FSource, FOutput, dialogs);
        // The pointer is set only for this call, because engine is a local that is gone after
        // return.
        FEngine = &engine;
        const auto result = engine.Print();
        FEngine = nullptr;
        return result;
    }

    TEtikett FSheet = Sheet();
    TFakeOutput FOutput;
    std::vector<TPrintedLabel> FJournal;
    // Declared after FOutput and FJournal, so the designs that were handed them are destroyed
    // first.
    std::vector<std::unique_ptr<TFakeDesign>> FDesigns;
    TPrintSource FSource;
    TEtikettPrinter* FEngine = nullptr;
    std::vector<TSeen> FSeen;
};

} // namespace

TEST_F(DataPrintTest, EachLabelTakesTheNextRowFromTheFirstFreePosition)
{
    Add(QStringLiteral("A"));
    TPrintJobOptions o;
    o.Data = Rows(7);
    o.SetMissing(1, true);
    o.SetMissing(2, true);
    ASSERT_EQ(Print(o), TEtikettPrinter::TResult::Printed);
    ASSERT_EQ(FSeen.size(), 7u);
    // Three columns by two rows gives six positions a sheet. Positions 1 and 2 are marked missing,
    // so rows 1-4 land on 3..6 of page 1, and rows 5-7 start page 2 from position 1.
    const int positions[] = {3, 4, 5, 6, 1, 2, 3};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(FSeen[i].Name, QStringLiteral("N%1").arg(i + 1));
        // Columns named like the built-in placeholders win for the job.
        EXPECT_EQ(FSeen[i].Number, QStringLiteral("#%1").arg(i + 1));
        EXPECT_EQ(FSeen[i].Date, QStringLiteral("D%1").arg(i + 1));
        EXPECT_EQ(FSeen[i].Position, positions[i]);
        EXPECT_EQ(FSeen[i].Page, i < 4 ? 1 : 2);
    }
    // After the job the design's placeholders are as before: no columns, dates are dates.
    QString value;
    EXPECT_FALSE(FDesigns[0]->Placeholders().Lookup(QStringLiteral("Name"), value));
    FDesigns[0]->Placeholders().Lookup(QStringLiteral("Datum"), value);
    EXPECT_EQ(value.size(), 8) << value.toStdString();
    FDesigns[0]->Placeholders().Lookup(QStringLiteral("lfdNr"), value);
    EXPECT_EQ(value, QStringLiteral("1"));
}

TEST_F(DataPrintTest, DesignsRepeatsRowSelectionAndCopiesColumn)
{
    Add(QStringLiteral("A"));
    Add(QStringLiteral("B"));
    const auto names = [&] {
        QStringList out;
        for (const TSeen& s : FSeen)
            out << s.Design + s.Name;
        FSeen.clear();
        return out;
    };
    TPrintJobOptions o;
    o.Data = Rows(3);
    ASSERT_EQ(Print(o), TEtikettPrinter::TResult::Printed);
    // By default every row goes through design A before any goes through B.
    EXPECT_EQ(names(), (QStringList{"AN1", "AN2", "AN3", "BN1", "BN2", "BN3"}));

    o.KeepTogether = false;
    o.LabelCount = 2; // each row twice
    // Rows are taken in the listed order and counted from 0, so row 2 (N3) comes before row 0
    // (N1). With KeepTogether off, labels alternate A and B, and LabelCount 2 repeats each pair.
    o.DataRows = std::vector<int>{2, 0};
    ASSERT_EQ(Print(o), TEtikettPrinter::TResult::Printed);
    EXPECT_EQ(names(), (QStringList{"AN3", "BN3", "AN3", "BN3", "AN1", "BN1", "AN1", "BN1"}));

    auto copies = std::make_shared<TDataTable>(*Rows(3));
    copies->Columns << QStringLiteral("Stk");
    // "2" prints N1 twice, "0" drops N2, and the blank cell still prints N3 once. Only design B is
    // selected.
    copies->Rows[0] << "2";
    copies->Rows[1] << "0";
    copies->Rows[2] << "";
    o = TPrintJobOptions();
    o.SelectedDesigns = {false, true};
    o.Data = copies;
    o.CopiesColumn = QStringLiteral("Stk");
    ASSERT_EQ(Print(o), TEtikettPrinter::TResult::Printed);
    EXPECT_EQ(names(), (QStringList{"BN1", "BN1", "BN3"}));
}

TEST_F(DataPrintTest, NoRowsOrAMissingCopiesColumnPrintNothing)
{
    Add(QStringLiteral("A"));
    TPrintJobOptions o;
    o.Data = Rows(3);
    // An empty selection means no rows, while reset() brings back all rows.
    o.DataRows = std::vector<int>{};
    EXPECT_EQ(Print(o), TEtikettPrinter::TResult::NotPrinted);
    o.DataRows.reset();
    o.CopiesColumn = QStringLiteral("nope");
    EXPECT_EQ(Print(o), TEtikettPrinter::TResult::NotPrinted);
    EXPECT_FALSE(FOutput.Begun);
    EXPECT_TRUE(FSeen.empty());
}

TEST_F(DataPrintTest, OneLabelStocksPrintAPagePerRow)
{
    // One label a sheet makes every label its own page: 3 rows x 2 copies = 6 pages.
    FSheet.SetColumns(1);
    FSheet.SetRows(1);
    Add(QStringLiteral("A"));
    TPrintJobOptions o;
    o.Data = Rows(3);
    o.Copies = 2;
    FOutput.DriverCopies = 100;
    ASSERT_EQ(Print(o), TEtikettPrinter::TResult::Printed);
    ASSERT_EQ(FSeen.size(), 6u);
    EXPECT_EQ(FOutput.Pages, 6);
    // The output offers 100 copies, yet the job keeps it at one and repeats each row's page
    // itself, so FSeen[1] is N1 again.
    EXPECT_EQ(FOutput.Copies, 1);
    EXPECT_EQ(FSeen[1].Name, QStringLiteral("N1"));
    EXPECT_EQ(FSeen[2].Name, QStringLiteral("N2"));
    EXPECT_EQ(FSeen[5].Name, QStringLiteral("N3"));
}
