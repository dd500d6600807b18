// Thumbnails of label files drawn without a document.

#include <gtest/gtest.h>

#include "document/Etifiler.h"
#include "document/LabelPreview.h"
#include "document/SampleDocument.h"
#include "platform/Rounding.h"
#include "support/FakeUiServices.h"

namespace {
QByteArray SampleBytes()
{
    TLabelDocument doc;
    BuildSampleDocument(doc);
    return TEtikettFiler(&doc).DocumentBytes();
}

bool Dark(const QImage& image, double xMM, double yMM, double pxPerMM)
{
    return qGray(image.pixel(int(xMM * pxPerMM), int(yMM * pxPerMM))) < 64;
}
} // namespace

TEST(LabelPreview, DrawsTheFirstDesignAtTheLabelsAspectRatio)
{
    QImage image;
    ASSERT_TRUE(DrawLabelPreview(SampleBytes(), QSize(200, 200), image));
    // 80 x 50 mm into 200 x 200: 2.5 pixels per mm.
    EXPECT_EQ(image.size(), QSize(200, 125));
    EXPECT_TRUE(Dark(image, 20, 15, 2.5));   // inside the black rectangle
    EXPECT_FALSE(Dark(image, 20, 25, 2.5));  // below it
    EXPECT_FALSE(Dark(image, 5, 5, 2.5));    // the second design is not drawn
}

// On a disc stock a figure is drawn on the ring holding its centre only, without the hole,
// as it prints: a bar from ring 1 down over ring 2 ends at ring 1's edge.
TEST(LabelPreview, DiscStockFiguresStayOnTheirRing)
{
    TLabelDocument doc;
    doc.Sheet().SetName("CD/DVD-Etiketten 117 mm, 2 pro Blatt");
    doc.Sheet().SetArticle("CD-2x117");
    auto* bar = AddSampleFigure<TRechteck>(doc, doc.Design(0), 105, 130, 20, 200);
    bar->SetFillColor(clBlack);
    auto* outside = AddSampleFigure<TRechteck>(doc, doc.Design(0), 10, 10, 10, 10); // on no ring
    outside->SetFillColor(clBlack);
    QImage image;
    ASSERT_TRUE(DrawLabelPreview(TEtikettFiler(&doc).DocumentBytes(), QSize(210, 297), image));
    EXPECT_TRUE(Dark(image, 105, 76 - 40, 1));   // ring 1, where the bar's centre lies
    EXPECT_FALSE(Dark(image, 105, 76, 1));       // ring 1's hole
    EXPECT_FALSE(Dark(image, 105, 216 - 40, 1)); // ring 2
    EXPECT_FALSE(Dark(image, 10, 10, 1));
}

TEST(LabelPreview, ForeignFilesAreRefusedAndDamagedOnesDrawWhatCameBefore)
{
    QImage image;
    EXPECT_FALSE(DrawLabelPreview("not a label file", QSize(50, 50), image));
    QByteArray noSheet = SampleBytes();
    noSheet[18] = 5;
    EXPECT_FALSE(DrawLabelPreview(noSheet, QSize(50, 50), image));
    const QByteArray bytes = SampleBytes();
    TFakeUiServices::Instance().Clear();
    for (int n = 0; n < bytes.size(); ++n)
        DrawLabelPreview(bytes.left(n), QSize(40, 40), image); // must not crash
    // Every byte after the magic as a wrong tag: a thumbnail never shows a box.
    QByteArray wrongTags = bytes;
    for (int n = 10; n < wrongTags.size(); n += 7)
        wrongTags[n] = char(0x7f);
    DrawLabelPreview(wrongTags, QSize(40, 40), image);
    EXPECT_TRUE(TFakeUiServices::Instance().Messages.isEmpty());
    // Cut after the rectangle's record: the rectangle is there.
    EXPECT_TRUE(DrawLabelPreview(bytes.left(bytes.size() - 2), QSize(200, 200), image));
    EXPECT_TRUE(Dark(image, 20, 15, 2.5));
}

TEST(LabelPreview, OldFieldListBeforeTheFiguresIsSkipped)
{
    TLabelDocument doc;
    doc.Sheet().SetLabelWidth(40);
    doc.Sheet().SetLabelHeight(40);
    auto* rect = AddSampleFigure<TRechteck>(doc, doc.Design(0), 20, 20, 10, 10);
    rect->SetFillColor(RGB(0, 0, 0));
    TEtikettFiler filer(&doc);
    QByteArray bytes = filer.DocumentBytes();
    // The field list goes after the design's name (the first figure code is 5).
    const int figureAt = bytes.indexOf(QByteArray("\x01\x06", 2)) + 2 + 4 + doc.DesignName(0).size();
    ASSERT_EQ(bytes[figureAt], char(fcRechteck));
    TMemoryStream block;
    TEtikettFiler writer;
    writer.FStream = &block;
    writer.WriteMarker(13);
    writer.WriteInteger(1);
    for (const char* s : {"Name", "Vorname", "Feld"})
        writer.WriteString(s);
    bytes.insert(figureAt, block.Data());
    QImage image;
    ASSERT_TRUE(DrawLabelPreview(bytes, QSize(100, 100), image));
    EXPECT_TRUE(Dark(image, 20, 20, 2.5));
}
