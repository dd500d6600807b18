#include <QFile>
#include <gtest/gtest.h>

#include "support/PdfPage.h"
#include "PdfPrinterFixture.h"
#include "document/TEtikett.h"
#include "platform/RecordingCanvas.h"
#include "printing/TDruckPositionData.h"
#include "settings/KtRegIniFile.h"

namespace {

// Two by two labels of 80 x 60 mm, 20 mm from the left and 30 mm from the top.
TEtikett TestSheet()
{
    TEtikett sheet;
    sheet.SetPaperWidth(210);
    sheet.SetPaperHeight(297);
    sheet.SetLabelWidth(80);
    sheet.SetLabelHeight(60);
    sheet.SetMarginLeft(20);
    sheet.SetMarginTop(30);
    sheet.SetGapX(10);
    sheet.SetGapY(5);
    sheet.SetColumns(2);
    sheet.SetRows(2);
    return sheet;
}

TDruckPositionData Offset(double x, double y)
{
    TDruckPositionData position;
    position.FOffsetX = x;
    position.FOffsetY = y;
    return position;
}

} // namespace

using PrintOffset = PdfPrinterTest;

TEST_F(PrintOffset, TextsSayDirectionAndAmount)
{
    struct {
        double x, y;
        const char* horizontal;
        const char* vertical;
    } cases[] = {
        {-1.5, 0, "1,5 mm nach links", "keine Verschiebung"},
        {2, 0.5, "2 mm nach rechts", "0,5 mm nach unten"},
        {0, -3, "keine Verschiebung", "3 mm nach oben"},
        {1234.25, -0.1, "1234,25 mm nach rechts", "0,1 mm nach oben"},
    };
    for (const auto& c : cases) {
        const TDruckPositionData position = Offset(c.x, c.y);
        EXPECT_EQ(position.HorizontalText(), QString::fromUtf8(c.horizontal)) << c.x;
        EXPECT_EQ(position.VerticalText(), QString::fromUtf8(c.vertical)) << c.y;
    }
}

TEST_F(PrintOffset, KeptInTheSettingsAndZeroWhenUnreadable)
{
    EXPECT_EQ(TDruckPositionData().FOffsetX, 0);
    Offset(1.5, -2.25).Save();
    EXPECT_EQ(Settings().ReadFloat("Drucker", "OffsetX", 0), 1.5);
    const TDruckPositionData read;
    EXPECT_EQ(read.FOffsetX, 1.5);
    EXPECT_EQ(read.FOffsetY, -2.25);

    for (const char* bad : {"abc", "nan", "inf", ""}) {
        Settings().WriteString("Drucker", "OffsetX", QString::fromLatin1(bad));
        EXPECT_EQ(TDruckPositionData().FOffsetX, 0) << bad;
    }
    // Written by an older version in the German number format.
    Settings().WriteString("Drucker", "OffsetY", "0,5");
    Settings().SetNumberLocale(QLocale(QLocale::German));
    EXPECT_EQ(TDruckPositionData().FOffsetY, 0.5);
    Settings().SetNumberLocale(QLocale::system());
}

TEST_F(PrintOffset, TestPageIsShiftedByExactlyTheOffset)
{
    // At 254 dpi a millimetre is 10 pixels: 1.5 mm right and 1 mm up are 15 and -10 pixels.
    const TEtikett sheet = TestSheet();
    TRecordingCanvas plain(TDeviceKind::Printer, 254, 254);
    Offset(0, 0).PaintTestSheet(plain, sheet);
    TRecordingCanvas shifted(TDeviceKind::Printer, 254, 254);
    Offset(1.5, -1).PaintTestSheet(shifted, sheet);

    // The drawing calls: the paper and four labels.
    const auto drawn = [](const TRecordingCanvas& canvas) {
        std::vector<TRecordedCall> calls;
        for (const TRecordedCall& call : canvas.Calls())
            if (call.Name != "SetMapping")
                calls.push_back(call);
        return calls;
    };
    const std::vector<TRecordedCall> a = drawn(plain);
    const std::vector<TRecordedCall> b = drawn(shifted);
    ASSERT_EQ(a.size(), 5u) << plain.Log().join('\n').toStdString();
    EXPECT_EQ(a[0].Name, "Polygon");
    EXPECT_EQ(a[0].Args, (std::vector<int>{0, 0, 2100, 0, 2100, 2970, 0, 2970}));
    EXPECT_EQ(a[1].Name, "Rectangle");
    EXPECT_EQ(a[1].Args, (std::vector<int>{200, 300, 1000, 900}));
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].Args.size(), b[i].Args.size());
        for (size_t k = 0; k < a[i].Args.size(); ++k)
            EXPECT_EQ(b[i].Args[k] - a[i].Args[k], k % 2 == 0 ? 15 : -10) << a[i].Name.toStdString() << " " << k;
    }
}

TEST_F(PrintOffset, PrintedTestPageLandsWhereTheOffsetSays)
{
    const TEtikett sheet = TestSheet();
    ASSERT_TRUE(Offset(0, 0).PrintTestSheet(sheet, "Test"));
    const QString plainPdf = FDir.filePath("plain.pdf");
    ASSERT_TRUE(QFile::rename(PdfFile(), plainPdf));
    CurrentPrinter().Printer().setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(Offset(1.5, 1).PrintTestSheet(sheet, "Test"));
    EXPECT_EQ(CurrentPrinter().Printer().pageLayout().orientation(), QPageLayout::Portrait);
    ASSERT_TRUE(QFile::exists(PdfFile()));

    if (!HavePdfRenderer())
        GTEST_SKIP() << "pdftoppm is not installed: the PDF was written but not looked at";
    const QImage plain = RenderPdfPage(plainPdf);
    const QImage shifted = RenderPdfPage(PdfFile());
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(shifted.isNull());
    EXPECT_LT(shifted.width(), shifted.height());

    // Across the middle of the first label: the paper's edge, then the label's left edge.
    const std::vector<int> row0 = DarkEdges(plain, 600, true);
    const std::vector<int> row = DarkEdges(shifted, 610, true);
    ASSERT_GE(row0.size(), 2u);
    ASSERT_GE(row.size(), 2u);
    EXPECT_NEAR(row0[1], 200, 1);
    EXPECT_NEAR(row[0], 15, 1);
    EXPECT_NEAR(row[1], 215, 1);
    // Down the middle of the first label: the paper's top edge, then the label's.
    const std::vector<int> column0 = DarkEdges(plain, 600, false);
    const std::vector<int> column = DarkEdges(shifted, 615, false);
    ASSERT_GE(column0.size(), 2u);
    ASSERT_GE(column.size(), 2u);
    EXPECT_NEAR(column0[1], 300, 1);
    EXPECT_NEAR(column[0], 10, 1);
    EXPECT_NEAR(column[1], 310, 1);
}

TEST_F(PrintOffset, PreviewPointsTheArrowsTheOffsetsWay)
{
    const TEtikett sheet = TestSheet();
    const int w = 212, h = 300, cx = 106, cy = 150;
    const auto redCalls = [&](const TDruckPositionData& position) {
        TRecordingCanvas canvas(TDeviceKind::Screen, 96, 96);
        position.PaintPreview(canvas, sheet, w, h);
        QStringList red;
        for (const TRecordedCall& call : canvas.Calls())
            if (call.Pen.Color == RGB(255, 0, 0) && call.Name != "MoveTo") {
                QStringList args;
                for (int a : call.Args)
                    args << QString::number(a);
                red << call.Name + " " + args.join(',');
            }
        // The sheet fills the box's height.
        const QString paper = canvas.Log().first();
        EXPECT_TRUE(paper.startsWith("Polygon ")) << paper.toStdString();
        EXPECT_EQ(canvas.Calls().front().Args[5] - canvas.Calls().front().Args[1], h - 1);
        return red;
    };
    EXPECT_TRUE(redCalls(Offset(0, 0)).isEmpty());
    const QString right = QStringLiteral("FillRect %1,%2,%3,%4").arg(cx - 2).arg(cy - 8).arg(cx + 32).arg(cy + 8);
    const QString up = QStringLiteral("FillRect %1,%2,%3,%4").arg(cx - 8).arg(cy - 32).arg(cx + 8).arg(cy + 2);
    const QStringList both = redCalls(Offset(1.5, -1));
    ASSERT_EQ(both.size(), 8) << both.join(" | ").toStdString();
    EXPECT_EQ(both[0], right);
    EXPECT_EQ(both[1], QStringLiteral("LineTo %1,%2").arg(cx + 30).arg(cy));
    EXPECT_EQ(both[2], QStringLiteral("LineTo %1,%2").arg(cx + 20).arg(cy - 4));
    EXPECT_EQ(both[3], QStringLiteral("LineTo %1,%2").arg(cx + 20).arg(cy + 4));
    EXPECT_EQ(both[4], up);
    EXPECT_EQ(both[5], QStringLiteral("LineTo %1,%2").arg(cx).arg(cy - 30));
    const QStringList leftDown = redCalls(Offset(-0.5, 0.5));
    ASSERT_EQ(leftDown.size(), 8);
    EXPECT_EQ(leftDown[0], QStringLiteral("FillRect %1,%2,%3,%4").arg(cx - 32).arg(cy - 8).arg(cx + 2).arg(cy + 8));
    EXPECT_EQ(leftDown[1], QStringLiteral("LineTo %1,%2").arg(cx - 30).arg(cy));
    EXPECT_EQ(leftDown[4], QStringLiteral("FillRect %1,%2,%3,%4").arg(cx - 8).arg(cy - 2).arg(cx + 8).arg(cy + 32));
    EXPECT_EQ(leftDown[5], QStringLiteral("LineTo %1,%2").arg(cx).arg(cy + 30));
}
