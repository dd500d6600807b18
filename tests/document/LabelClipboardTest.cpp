// Copy and paste of figures between documents, pictures from other programs, and the
// selection as SVG.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "document/Etifiler.h"
#include "document/LabelClipboard.h"
#include "document/SampleDocument.h"
#include "figures/BmpScaleCanvas.h"
#include "pictures/KtMetaFile.h"
#include "locale/Localizer.h"
#include "support/FakeUiServices.h"

namespace {
struct LabelClipboard : ::testing::Test {
    void SetUp() override { TFakeUiServices::Instance().Clear(); }
    void TearDown() override { SetPictureFigureMaker(nullptr); }
};

std::unique_ptr<QMimeData> PngData(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto data = std::make_unique<QMimeData>();
    data->setData("image/png", png);
    return data;
}

QString CannotPaste()
{
    return Localizer().GetText("IDS_CANNOTPASTE");
}
} // namespace

TEST_F(LabelClipboard, CopiedFiguresArriveInAnotherDocumentAtTheirPositionsSelected)
{
    TLabelDocument source;
    BuildSampleDocument(source);
    TEinzelEtikett& from = source.Design(0);
    from.SelectFigure(3); // the group
    from.SelectFigure(1); // the rectangle
    CopySelection(source);
    ASSERT_TRUE(CanPaste());
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));

    TLabelDocument target;
    AddSampleFigure<TLinie>(target, target.Design(0), 1, 1, 2, 2);
    ASSERT_TRUE(Paste(target));
    const TEinzelEtikett& to = target.Design(0);
    ASSERT_EQ(to.FigureCount(), 3);
    // Selection order is kept: group first, then the rectangle.
    EXPECT_EQ(to.Figures(1)->ClassName(), "TFigureGroup");
    EXPECT_EQ(to.Figures(2)->ClassName(), "TRechteck");
    EXPECT_EQ(to.Figures(1)->CenterX(), 40);
    EXPECT_EQ(to.Figures(2)->CenterX(), 20);
    EXPECT_EQ(to.Figures(2)->Width(), 10);
    EXPECT_EQ(dynamic_cast<TFigureGroup&>(*to.Figures(1)).Member(1)->CenterX(), 45);
    ASSERT_EQ(to.SelectedCount(), 2);
    EXPECT_TRUE(to.Figures(1)->Selected() && to.Figures(2)->Selected());
    EXPECT_FALSE(to.Figures(0)->Selected());
    EXPECT_TRUE(target.Modified());
    EXPECT_TRUE(TFakeUiServices::Instance().Errors.isEmpty());
}

TEST_F(LabelClipboard, CopyWithoutSelectionWarns)
{
    TLabelDocument doc;
    BuildSampleDocument(doc);
    EXPECT_EQ(SelectionMimeData(doc), nullptr);
    EXPECT_EQ(TFakeUiServices::Instance().Warnings, QStringList{Localizer().GetText("IDS_NOCOPYELEMENT")});
}

TEST_F(LabelClipboard, DamagedFigureDataFromAnyProgramInsertsNothing)
{
    TLabelDocument source;
    BuildSampleDocument(source);
    source.Design(0).SelectAll();
    const QByteArray block = SelectionMimeData(source)->data(kFigureMimeType);
    for (int n = 0; n < block.size(); ++n) {
        TFakeUiServices::Instance().Clear();
        QMimeData data;
        data.setData(kFigureMimeType, block.left(n));
        TLabelDocument target;
        ASSERT_FALSE(PasteMimeData(target, data)) << "cut at " << n;
        ASSERT_EQ(target.Design(0).FigureCount(), 0);
        ASSERT_EQ(TFakeUiServices::Instance().Errors, QStringList{CannotPaste()}) << "cut at " << n;
    }
    QMimeData whole;
    whole.setData(kFigureMimeType, block);
    TLabelDocument target;
    EXPECT_TRUE(PasteMimeData(target, whole));
    EXPECT_EQ(target.Design(0).FigureCount(), 5);
}

TEST(PastedPicture, FillsNinetyPercentOfTheLimitingSideCentred)
{
    const struct {
        int w, h;
        double mmPerPixel, designW, designH;
        double cx, cy, width, height;
    } cases[] = {
        {100, 50, 0.2645833, 80, 80, 40, 40, 72, 36},
        {100, 50, 1.0, 80, 80, 40, 40, 72, 36}, // the screen scale does not matter
        {50, 100, 0.1, 80, 40, 40, 20, 18, 36}, // the height limits
        {4000, 4000, 0.2645833, 60, 30, 30, 15, 27, 27}, // large pictures shrink
    };
    for (const auto& c : cases) {
        const auto g = PastedPictureGeometry(c.w, c.h, c.mmPerPixel, c.designW, c.designH);
        ASSERT_TRUE(g.has_value());
        EXPECT_NEAR(g->CenterX, c.cx, 1e-9);
        EXPECT_NEAR(g->CenterY, c.cy, 1e-9);
        EXPECT_NEAR(g->Width, c.width, 1e-9);
        EXPECT_NEAR(g->Height, c.height, 1e-9);
    }
    // Nothing to divide by.
    EXPECT_FALSE(PastedPictureGeometry(0, 50, 0.26, 80, 80));
    EXPECT_FALSE(PastedPictureGeometry(100, 0, 0.26, 80, 80));
    EXPECT_FALSE(PastedPictureGeometry(100, 50, 0.26, 0, 80));
    EXPECT_FALSE(PastedPictureGeometry(100, 50, 0.26, 80, 0));
    EXPECT_FALSE(PastedPictureGeometry(100, 50, 0, 80, 80));
}

TEST_F(LabelClipboard, PicturesFromOtherProgramsNeedAPictureFigure)
{
    TLabelDocument doc;
    doc.Sheet().SetLabelWidth(80);
    doc.Sheet().SetLabelHeight(80);
    // No picture figure exists yet: not offered, and a paste fails.
    EXPECT_FALSE(CanPasteMimeData(PngData(100, 50).get()));
    EXPECT_FALSE(PasteMimeData(doc, *PngData(100, 50)));
    EXPECT_EQ(TFakeUiServices::Instance().Errors, QStringList{CannotPaste()});
    EXPECT_EQ(doc.Design(0).FigureCount(), 0);

    // With one, the picture lands centred at 90 % of the design.
    SetPictureFigureMaker([](TLabelDocument& d, const QImage&) { return MakeFigure<TRechteck>(&d); });
    TFakeUiServices::Instance().Clear();
    ASSERT_TRUE(CanPasteMimeData(PngData(100, 50).get()));
    // Nothing is offered for what no reader decodes, nor for text.
    for (const char* format : {"image/x-no-such-format", "text/plain", "text/html"}) {
        QMimeData other;
        other.setData(format, "bytes");
        EXPECT_FALSE(CanPasteMimeData(&other)) << format;
    }
    ASSERT_TRUE(PasteMimeData(doc, *PngData(100, 50)));
    const TFigure& picture = *doc.Design(0).Figures(0);
    EXPECT_NEAR(picture.CenterX(), 40, 1e-6);
    EXPECT_NEAR(picture.CenterY(), 40, 1e-6);
    EXPECT_NEAR(picture.Width(), 72, 1e-6);
    EXPECT_NEAR(picture.Height(), 36, 1e-6);
    EXPECT_TRUE(picture.Selected());

    // A design without area, or an image that does not decode, ends in the paste error.
    TFakeUiServices::Instance().Clear();
    doc.Sheet().SetLabelWidth(0);
    EXPECT_FALSE(PasteMimeData(doc, *PngData(100, 50)));
    QMimeData broken;
    broken.setData("image/png", "not a picture");
    EXPECT_FALSE(PasteMimeData(doc, broken));
    EXPECT_EQ(TFakeUiServices::Instance().Errors, (QStringList{CannotPaste(), CannotPaste()}));
    EXPECT_EQ(doc.Design(0).FigureCount(), 1);
}

TEST_F(LabelClipboard, SelectionExportsAsSvg)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    BuildSampleDocument(doc);
    doc.Design(0).SelectFigure(1);
    const QString name = dir.filePath("auswahl.svg");
    ExportSelectionAsSvg(doc, name);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray svg = f.readAll();
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("#000000")); // the black rectangle
}

TEST_F(LabelClipboard, SelectionExportsAsMetafile)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    BuildSampleDocument(doc);
    doc.Design(0).SelectFigure(1); // the black rectangle, 10 x 6 mm
    const QString name = dir.filePath("auswahl.emf");
    ExportSelectionAsMetafile(doc, name);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TKtMetaFile meta;
    ASSERT_TRUE(meta.LoadFromBytes(f.readAll()));
    EXPECT_EQ(meta.Format(), TKtMetaFile::TFormat::Emf);
    // The selection's box and one unit more, at 600 units per inch.
    EXPECT_NEAR(meta.Width(), 10 * 600 / 25.4, 2);
    EXPECT_NEAR(meta.Height(), 6 * 600 / 25.4, 2);
    TBmpScaleCanvas canvas(100, 60);
    meta.Draw(*canvas.Canvas(), TPoint{50, 30}, 100, 60, 0);
    EXPECT_EQ(canvas.Bitmap().pixel(50, 30), qRgb(0, 0, 0));
    EXPECT_TRUE(TFakeUiServices::Instance().Warnings.isEmpty());

    // Without a selection: the warning, and an empty metafile all the same.
    doc.Design(0).DeselectAll();
    ExportSelectionAsMetafile(doc, name);
    EXPECT_EQ(TFakeUiServices::Instance().Warnings, QStringList{Localizer().GetText("IDS_NOCOPYELEMENT")});
    QFile again(name);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(meta.LoadFromBytes(again.readAll()));
}
