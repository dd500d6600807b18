#include <gtest/gtest.h>

#include <QImage>
#include <climits>

#include "platform/Rounding.h"

#include "support/FakeUiServices.h"
#include "PrintEngineSupport.h"
#include "printing/TEtikettPrinter.h"

namespace {

// 3 columns x 2 rows of 60 x 40 mm, margins 10 / 20 mm, gaps 5 / 4 mm; at 254 dpi one mm is
// ten device pixels, so every corner falls on a whole pixel.
TEtikett GridSheet(int columns = 3, int rows = 2)
{
    TEtikett sheet;
    sheet.SetLabelWidth(60);
    sheet.SetLabelHeight(40);
    sheet.SetMarginLeft(10);
    sheet.SetMarginTop(20);
    sheet.SetGapX(5);
    sheet.SetGapY(4);
    sheet.SetColumns(columns);
    sheet.SetRows(rows);
    sheet.SetPaperWidth(210);
    sheet.SetPaperHeight(297);
    return sheet;
}

struct TExpected {
    QString Design;
    int Page;
    int Position;
};

class PrintEngineTest : public ::testing::Test {
protected:
    TFakeDesign& AddDesign(const QString& name, int figures = 1)
    {
        FDesigns.push_back(std::make_unique<TFakeDesign>(name, FOutput, FJournal, figures));
        FSource.Designs.push_back({name, FDesigns.back().get()});
        return *FDesigns.back();
    }
    TEtikettPrinter::TResult Run(const TPrintJobOptions& options, TPrintProgress* progress = nullptr)
    {
        FSource.Sheet = &FSheet;
        TPresetPrintDialogs dialogs(options);
        TEtikettPrinter printer(FSource, FOutput, dialogs, progress);
        return printer.Print();
    }
    // The device origin of position p (from 1) at 10 pixels per mm.
    TPoint OriginOf(int position) const
    {
        const int c = (position - 1) % FSheet.Columns();
        const int r = (position - 1) / FSheet.Columns();
        return {int((FSheet.MarginLeft() + c * (FSheet.LabelWidth() + FSheet.GapX())) * 10),
                int((FSheet.MarginTop() + r * (FSheet.LabelHeight() + FSheet.GapY())) * 10)};
    }
    void ExpectLabels(const std::vector<TExpected>& expected)
    {
        ASSERT_EQ(FJournal.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "label " << i + 1);
            EXPECT_EQ(FJournal[i].Design, expected[i].Design);
            EXPECT_EQ(FJournal[i].Page, expected[i].Page);
            EXPECT_EQ(FJournal[i].Origin, OriginOf(expected[i].Position));
        }
    }

    TEtikett FSheet = GridSheet();
    TFakeOutput FOutput;
    std::vector<TPrintedLabel> FJournal;
    std::vector<std::unique_ptr<TFakeDesign>> FDesigns;
    TPrintSource FSource;
};

TPrintJobOptions Count(int labels, bool keepTogether = true)
{
    TPrintJobOptions o;
    o.LabelCount = labels;
    o.KeepTogether = keepTogether;
    return o;
}

TPrintJobOptions Sheets(int sheets, bool keepTogether = true)
{
    TPrintJobOptions o;
    o.BySheets = true;
    o.SheetCount = sheets;
    o.KeepTogether = keepTogether;
    return o;
}

} // namespace

TEST_F(PrintEngineTest, CountModeSkipsUsedPositionsOnlyOnTheFirstSheet)
{
    AddDesign("A");
    TPrintJobOptions options = Count(7);
    options.SetMissing(3, true);
    TFakeProgress progress;
    EXPECT_EQ(Run(options, &progress), TEtikettPrinter::TResult::Printed);
    ExpectLabels({{"A", 1, 1}, {"A", 1, 2}, {"A", 1, 4}, {"A", 1, 5}, {"A", 1, 6}, {"A", 2, 1}, {"A", 2, 2}});
    EXPECT_EQ(FOutput.Pages, 2);
    EXPECT_TRUE(FOutput.Ended);
    EXPECT_TRUE(FOutput.Portrait);
    EXPECT_EQ(FOutput.Copies, 1);
    EXPECT_EQ(FOutput.PaperWidth, 210);
    EXPECT_EQ(FOutput.PaperHeight, 297);
    // The third label goes to position 4 of sheet 1.
    EXPECT_TRUE(progress.Texts.contains("Drucke Design 4 auf Seite 1"));
    EXPECT_TRUE(progress.Texts.contains("Drucke Design 2 auf Seite 2"));
    EXPECT_EQ(FJournal[6].LfdNr, "7");
    EXPECT_EQ(FJournal[6].GesNr, "7");
}

TEST_F(PrintEngineTest, EveryModePlacesItsDesigns)
{
    struct TCase {
        const char* name;
        TPrintJobOptions options;
        std::vector<TExpected> expected;
        std::vector<QString> gesNr; // per label
    };
    const auto missing3 = [](TPrintJobOptions o) {
        o.SetMissing(3, true);
        return o;
    };
    const std::vector<TCase> cases = {
        {"count, keep together",
         missing3(Count(3)),
         {{"A", 1, 1}, {"A", 1, 2}, {"A", 1, 4}, {"B", 1, 5}, {"B", 1, 6}, {"B", 2, 1}},
         {"3", "3", "3", "3", "3", "3"}},
        // No page break after the last label although it fills the sheet.
        {"count, alternating",
         Count(3, false),
         {{"A", 1, 1}, {"B", 1, 2}, {"A", 1, 3}, {"B", 1, 4}, {"A", 1, 5}, {"B", 1, 6}},
         {"3", "3", "3", "3", "3", "3"}},
        // 5 free positions + 6 on sheet 2 = 11: five labels each, one position stays empty.
        {"sheets, keep together",
         missing3(Sheets(2)),
         {{"A", 1, 1}, {"A", 1, 2}, {"A", 1, 4}, {"A", 1, 5}, {"A", 1, 6},
          {"B", 2, 1}, {"B", 2, 2}, {"B", 2, 3}, {"B", 2, 4}, {"B", 2, 5}},
         {"5", "5", "5", "5", "5", "5", "5", "5", "5", "5"}},
        // Every free position of both sheets, the designs taking turns (A gets one more).
        {"sheets, alternating",
         missing3(Sheets(2, false)),
         {{"A", 1, 1}, {"B", 1, 2}, {"A", 1, 4}, {"B", 1, 5}, {"A", 1, 6},
          {"B", 2, 1}, {"A", 2, 2}, {"B", 2, 3}, {"A", 2, 4}, {"B", 2, 5}, {"A", 2, 6}},
         {"6", "5", "6", "5", "6", "5", "6", "5", "6", "5", "6"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        FJournal.clear();
        FDesigns.clear();
        FSource.Designs.clear();
        FOutput = TFakeOutput();
        AddDesign("A");
        AddDesign("B");
        EXPECT_EQ(Run(c.options), TEtikettPrinter::TResult::Printed);
        ExpectLabels(c.expected);
        for (std::size_t i = 0; i < FJournal.size() && i < c.gesNr.size(); ++i)
            EXPECT_EQ(FJournal[i].GesNr, c.gesNr[i]) << "label " << i + 1;
        EXPECT_EQ(FOutput.Pages, c.expected.back().Page);
    }
}

TEST_F(PrintEngineTest, RunningNumbersCountPerDesignAndAreResetAfterTheJob)
{
    TFakeDesign& a = AddDesign("A", 3);
    TFakeDesign& b = AddDesign("B");
    a.Placeholders().SetValue("lfdNr", "17");
    Run(Count(2, false));
    QStringList lfd;
    for (const auto& label : FJournal)
        lfd << label.Design + label.LfdNr;
    EXPECT_EQ(lfd, QStringList({"A1", "B1", "A2", "B2"}));
    EXPECT_EQ(a.FiguresPrinted, 6);
    EXPECT_EQ(a.Before, 2);
    EXPECT_EQ(a.After, 2);
    for (TFakeDesign* d : {&a, &b}) {
        QString value;
        d->Placeholders().Lookup("lfdNr", value);
        EXPECT_EQ(value, "1");
        d->Placeholders().Lookup("GesNr", value);
        EXPECT_EQ(value, "##");
        EXPECT_EQ(d->Hooks, QStringList({"start:0", "end:0"}));
    }
}

TEST_F(PrintEngineTest, DeselectedDesignsAreNotPrinted)
{
    AddDesign("A");
    AddDesign("B");
    AddDesign("C");
    TPrintJobOptions options = Count(1);
    options.SelectedDesigns = {true, false, true};
    Run(options);
    ExpectLabels({{"A", 1, 1}, {"C", 1, 2}});
}

TEST_F(PrintEngineTest, ClipReachesHalfwayIntoGapsAndMarginsAroundEachLabel)
{
    struct TCase {
        int columns, rows, position;
        TRect clip; // device pixels, right and bottom one past
    };
    // Label at (10 + c*65, 20 + r*44) mm, 60 x 40 mm; half gaps 2.5 / 2 mm, half margins 5 / 10 mm.
    const TCase cases[] = {
        {3, 3, 5, {725, 620, 1376, 1061}},  // middle: half gaps on all sides
        {3, 3, 1, {50, 100, 726, 621}},     // top-left: half margins outside
        {3, 3, 9, {1375, 1060, 2051, 1581}}, // bottom-right: half margins on right and bottom too
        {1, 3, 2, {50, 620, 751, 1061}},     // one column: half the left margin on both sides
        {3, 1, 2, {725, 100, 1376, 701}},    // one row: half the top margin above and below
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " position " << c.position);
        FSheet = GridSheet(c.columns, c.rows);
        FJournal.clear();
        FDesigns.clear();
        FSource.Designs.clear();
        FOutput = TFakeOutput();
        AddDesign("A");
        TPrintJobOptions options = Count(1);
        for (int p = 1; p < c.position; ++p)
            options.SetMissing(p, true);
        Run(options);
        ASSERT_EQ(FJournal.size(), 1u);
        EXPECT_EQ(FJournal[0].Origin, OriginOf(c.position));
        EXPECT_EQ(FJournal[0].Clip, c.clip);
    }
}

TEST_F(PrintEngineTest, PrintOffsetAndPhysicalOffsetsMoveEveryLabel)
{
    FOutput = TFakeOutput(254, 254, TPoint{30, 40});
    FOutput.Offset = {1.5, -2.0};
    AddDesign("A");
    Run(Count(2));
    ASSERT_EQ(FJournal.size(), 2u);
    EXPECT_EQ(FJournal[1].Origin, (TPoint{OriginOf(2).X + 15 - 30, OriginOf(2).Y - 20 - 40}));
}

TEST_F(PrintEngineTest, UnequalResolutionsClipInDevicePixels)
{
    FOutput = TFakeOutput(600, 300);
    AddDesign("A");
    Run(Count(1));
    ASSERT_EQ(FJournal.size(), 1u);
    // Logical units are 600 dpi on both axes. The clip is set in device pixels (600 x 300
    // dpi) and read back in logical units: a clip set without the conversion would come back
    // at twice its height.
    const double x = 600 / 25.4;
    const TRect clip = FJournal[0].Clip;
    EXPECT_NEAR(clip.Left, 5 * x, 2.5);
    EXPECT_NEAR(clip.Top, 10 * x, 2.5);
    EXPECT_NEAR(clip.Right, 72.5 * x, 2.5);
    EXPECT_NEAR(clip.Bottom, 62 * x, 2.5);
    EXPECT_NEAR(FJournal[0].Origin.Y, 20 * x, 1); // logical
}

TEST_F(PrintEngineTest, RotatedSheetPutsTheOriginOnTheLabelsBottomLeftCorner)
{
    FSheet.SetOrientation(1);
    AddDesign("A");
    Run(Count(2));
    ASSERT_EQ(FJournal.size(), 2u);
    EXPECT_TRUE(FJournal[1].Rotated);
    EXPECT_EQ(FJournal[1].Origin, (TPoint{OriginOf(2).X, OriginOf(2).Y + 400}));
}

TEST_F(PrintEngineTest, CutMarksArePrintedOncePerPageInPaperCoordinates)
{
    FSheet.SetCutMarks("TA_DINA5");
    FOutput.Offset = {1, 0};
    AddDesign("A");
    Run(Count(8));
    int marks = 0;
    const auto& calls = FOutput.Recorded().Calls();
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].Name == "MoveTo" && calls[i].Args == std::vector<int>{10, 1485}) {
            ++marks;
            EXPECT_EQ(FOutput.PageOf(int(i)), marks);
        }
    EXPECT_EQ(marks, 2);
}

TEST_F(PrintEngineTest, AMaskWithoutFreePositionsStartsOnAFreshSheet)
{
    AddDesign("A");
    TPrintJobOptions options = Count(7);
    for (int p = 1; p <= 6; ++p)
        options.SetMissing(p, true);
    Run(options);
    // Nothing lands on a used label: the first sheet of the job is a fresh one.
    ExpectLabels({{"A", 1, 1}, {"A", 1, 2}, {"A", 1, 3}, {"A", 1, 4}, {"A", 1, 5}, {"A", 1, 6}, {"A", 2, 1}});
}

TEST_F(PrintEngineTest, MaskCoversSheetsOfMoreThan1024Labels)
{
    FSheet = GridSheet(40, 30);
    FSheet.SetLabelWidth(4);
    FSheet.SetLabelHeight(8);
    FSheet.SetGapX(1);
    FSheet.SetGapY(1);
    AddDesign("A");
    TPrintJobOptions options = Count(2);
    for (int p = 1; p <= 1100; ++p)
        options.SetMissing(p, true);
    EXPECT_EQ(options.CountFree(1200), 100);
    Run(options);
    ExpectLabels({{"A", 1, 1101}, {"A", 1, 1102}});
}

TEST_F(PrintEngineTest, RefusesJobsWithoutDesignOrWithOverflowingCounts)
{
    AddDesign("A");
    AddDesign("B");
    TPrintJobOptions none = Count(1);
    none.SelectedDesigns = {false, false};
    EXPECT_EQ(SheetJobProblem(none, 2, 6), "IDS_PRINTNODESIGN");
    const TPrintJobOptions huge = Count(INT_MAX);
    EXPECT_EQ(SheetJobProblem(huge, 2, 6), "IDS_PRINTTOOMANY");
    EXPECT_EQ(SheetJobProblem(Sheets(INT_MAX), 2, 6), "IDS_PRINTTOOMANY");
    EXPECT_EQ(SheetJobProblem(Count(5), 2, 6), "");

    TFakeUiServices& ui = TFakeUiServices::Instance();
    ui.Clear();
    EXPECT_EQ(Run(huge), TEtikettPrinter::TResult::NotPrinted);
    EXPECT_EQ(Run(none), TEtikettPrinter::TResult::NotPrinted);
    EXPECT_EQ(Run(Count(0)), TEtikettPrinter::TResult::NotPrinted);
    EXPECT_FALSE(FOutput.Begun);
    EXPECT_EQ(ui.Warnings.size(), 1);
}

TEST_F(PrintEngineTest, CancelStopsWithinOneLabelAndRestoresCounters)
{
    TFakeDesign& a = AddDesign("A", 5);
    TFakeProgress progress;
    a.OnFigure = [&] {
        if (a.FiguresPrinted == 12) // the third label's second figure
            progress.CancelNow = true;
    };
    EXPECT_EQ(Run(Count(1000), &progress), TEtikettPrinter::TResult::Cancelled);
    EXPECT_EQ(FJournal.size(), 3u);
    EXPECT_EQ(a.FiguresPrinted, 12);
    EXPECT_TRUE(FOutput.Aborted());
    EXPECT_FALSE(FOutput.Ended);
    EXPECT_TRUE(progress.Finished);
    EXPECT_EQ(a.Hooks, QStringList({"start:0", "end:1"}));
    QString value;
    a.Placeholders().Lookup("lfdNr", value);
    EXPECT_EQ(value, "1");
}

TEST_F(PrintEngineTest, PrinterFailureIsShownAndRestoresCounters)
{
    TFakeDesign& a = AddDesign("A");
    FOutput.FailNewPage = true;
    TFakeUiServices& ui = TFakeUiServices::Instance();
    ui.Clear();
    EXPECT_EQ(Run(Count(7)), TEtikettPrinter::TResult::Failed);
    ASSERT_EQ(ui.Errors.size(), 1);
    EXPECT_TRUE(ui.Errors[0].contains("Fehler"));
    EXPECT_TRUE(FOutput.Aborted());
    EXPECT_EQ(a.Hooks, QStringList({"start:0", "end:1"}));
    QString value;
    a.Placeholders().Lookup("lfdNr", value);
    EXPECT_EQ(value, "1");
}

namespace {
TEtikett SingleSheet()
{
    TEtikett sheet;
    sheet.SetLabelWidth(100);
    sheet.SetLabelHeight(150);
    sheet.SetMarginLeft(20);
    sheet.SetMarginTop(30);
    sheet.SetPaperWidth(140);
    sheet.SetPaperHeight(210);
    return sheet;
}
} // namespace

TEST_F(PrintEngineTest, SingleLabelCopiesGoToTheDriverWhenItCanMakeThem)
{
    FSheet = SingleSheet();
    FOutput.DriverCopies = 10;
    AddDesign("A");
    TPrintJobOptions options;
    options.Copies = 3;
    Run(options);
    EXPECT_EQ(FOutput.Pages, 1);
    EXPECT_EQ(FOutput.Copies, 3);
    ASSERT_EQ(FJournal.size(), 1u);
    EXPECT_EQ(FJournal[0].GesNr, "1");
    EXPECT_EQ(FJournal[0].LfdNr, "1");
    EXPECT_EQ(FOutput.PaperWidth, 140);
}

TEST_F(PrintEngineTest, SingleLabelCopiesOfSeveralDesignsArePrintedByTheEngine)
{
    FSheet = SingleSheet();
    FOutput.DriverCopies = 2;
    AddDesign("A");
    AddDesign("B");
    TPrintJobOptions options;
    options.Copies = 2;
    Run(options);
    ASSERT_EQ(FJournal.size(), 4u);
    EXPECT_EQ(FOutput.Pages, 4);
    EXPECT_EQ(FOutput.Copies, 1);
    QStringList got;
    for (const auto& label : FJournal) {
        got << QString("%1 p%2 %3/%4").arg(label.Design).arg(label.Page).arg(label.LfdNr, label.GesNr);
        // Every page has its label at the margins, not at the paper's corner.
        EXPECT_EQ(label.Origin, (TPoint{200, 300}));
        EXPECT_EQ(label.Clip, (TRect{100, 150, 1301, 1951}));
    }
    EXPECT_EQ(got, QStringList({"A p1 1/2", "B p2 1/2", "A p3 2/2", "B p4 2/2"}));
}

TEST_F(PrintEngineTest, SingleLabelRangesAndSelection)
{
    FSheet = SingleSheet();
    TFakeDesign& a = AddDesign("A", 4);
    AddDesign("B");
    AddDesign("C");
    FSource.CurrentIndex = 0;
    a.Selected = 2;

    TPrintJobOptions pages;
    pages.Range = prPages;
    pages.From = 0; // clamped to 1 ... number of designs
    pages.To = 2;
    Run(pages);
    ASSERT_EQ(FJournal.size(), 2u);
    EXPECT_EQ(FJournal[1].Design, "B");

    FJournal.clear();
    a.FiguresPrinted = 0;
    FOutput = TFakeOutput();
    TPrintJobOptions selection;
    selection.Range = prSelection;
    selection.Copies = 2;
    Run(selection);
    ASSERT_EQ(FJournal.size(), 2u);
    EXPECT_EQ(FJournal[1].Design, "A");
    EXPECT_EQ(a.FiguresPrinted, 4); // two selected figures, twice
    EXPECT_EQ(FOutput.Pages, 2);
}

class DiscPrintTest : public PrintEngineTest {
protected:
    void SetUp() override
    {
        // A catalogue stock with two rectangular print regions: (20, 14)-(141, 134) and
        // (20, 150)-(171, 268) mm.
        FSheet = TEtikett();
        FSheet.SetName("Inlay");
        FSheet.SetArticle("TX-551X");
        FSource.ClipToRegions = true;
    }
};

TEST_F(DiscPrintTest, VectorStyleClipsEachPrintRegion)
{
    ASSERT_EQ(FSheet.Regions().Count(), 2);
    AddDesign("A");
    TPrintJobOptions options;
    options.Copies = 2;
    Run(options);
    ASSERT_EQ(FJournal.size(), 4u);
    EXPECT_EQ(FOutput.Pages, 2);
    for (std::size_t i = 0; i < FJournal.size(); ++i) {
        const TPrintedLabel& label = FJournal[i];
        EXPECT_EQ(label.Origin, (TPoint{0, 0}));
        EXPECT_EQ(label.Page, int(i / 2) + 1);
        const TRect expected = i % 2 == 0 ? TRect{200, 140, 1411, 1341} : TRect{200, 1500, 1711, 2681};
        EXPECT_EQ(label.Clip, expected) << i;
    }
    EXPECT_EQ(FJournal[3].LfdNr, "4");
}

TEST_F(DiscPrintTest, BitmapStyleCopiesEachRenderedRegionToThePrinter)
{
    AddDesign("A");
    TPrintJobOptions options;
    options.AsBitmap = true;
    Run(options);
    // Each region's pass draws every region onto the bitmap.
    ASSERT_EQ(FJournal.size(), 4u);
    const double s = 300 / 25.4;
    EXPECT_NEAR(FJournal[0].Origin.X, -19 * s, 1);
    EXPECT_NEAR(FJournal[0].Origin.Y, -13 * s, 1);
    EXPECT_NEAR(FJournal[2].Origin.Y, -149 * s, 1);
    std::vector<std::vector<int>> stretches;
    for (const auto& call : FOutput.Recorded().Calls())
        if (call.Name == "StretchDraw")
            stretches.push_back(std::vector<int>(call.Args.begin(), call.Args.begin() + 4));
    // (L - 1, T - 1) - (R + 1, B + 1) of each region in printer pixels.
    EXPECT_EQ(stretches, (std::vector<std::vector<int>>{{190, 130, 1420, 1350}, {190, 1490, 1720, 2690}}));
}

TEST_F(DiscPrintTest, RegionsLargerThanTheBitmapAreClamped)
{
    // A region far larger than the 2000 pixels the bitmap has at 300 dpi.
    TMMRgnList regions;
    regions.AddRect("big", rfClip, 0, 10, 10, 400, 300);
    const_cast<TMMRgnList&>(FSheet.Regions()).Assign(regions);
    AddDesign("A");
    FOutput.Color = false;
    FOutput.PageSize = {5000, 5000};
    TPrintJobOptions options;
    options.AsBitmap = true;
    Run(options);
    int stretches = 0;
    for (const auto& call : FOutput.Recorded().Calls())
        if (call.Name == "StretchDraw") {
            ++stretches;
            // Only what the bitmap holds: 2000 pixels at 300 dpi = 169.3 mm from 9 mm.
            EXPECT_EQ(call.Args[0], 90);
            EXPECT_EQ(call.Args[1], 90);
            EXPECT_NEAR(call.Args[2], 90 + 2000 * 254.0 / 300, 2);
            EXPECT_NEAR(call.Args[3], 90 + 2000 * 254.0 / 300, 2);
        }
    EXPECT_EQ(stretches, 1);
}

// Round labels (one clipping circle per label of a 3 x 4 sheet): with label clipping every
// label of the sheet is printed, clipped to its circle, not only the first one.
TEST_F(PrintEngineTest, ShapedLabelsOfASheetArePrintedIntoTheirShapes)
{
    FSheet = TEtikett();
    FSheet.SetName("Runde Etiketten 60 mm");
    FSheet.SetArticle("ROUND-4x60");
    FSheet.SetLabelWidth(60);
    FSheet.SetLabelHeight(60);
    FSheet.SetColumns(3);
    FSheet.SetRows(4);
    FSheet.SetMarginLeft(10);
    FSheet.SetMarginTop(21);
    FSheet.SetGapX(5);
    FSheet.SetGapY(5);
    ASSERT_TRUE(FSheet.Regions().HasClipRegions());
    FSource.ClipToRegions = true;
    AddDesign("A");
    Run(Count(12));
    ASSERT_EQ(FJournal.size(), 12u);
    EXPECT_EQ(FOutput.Pages, 1);
    for (int p = 1; p <= 12; ++p) {
        const TPrintedLabel& label = FJournal[std::size_t(p - 1)];
        EXPECT_EQ(label.Origin, OriginOf(p)) << p;
        // The circle of 60 mm from the label's corner, one pixel past its right and bottom.
        EXPECT_NEAR(label.Clip.Left, label.Origin.X, 1) << p;
        EXPECT_NEAR(label.Clip.Top, label.Origin.Y, 1) << p;
        EXPECT_NEAR(label.Clip.Right, label.Origin.X + 601, 1) << p;
        EXPECT_NEAR(label.Clip.Bottom, label.Origin.Y + 601, 1) << p;
    }
}
