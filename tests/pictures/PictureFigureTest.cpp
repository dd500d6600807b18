/*
 * Tests the picture figure TBild32 and its image holder. Records written and read back through the
 * figure factory must keep the stored picture bytes exactly, truncated records must throw, and an
 * old TBild record must be read as a TBild32. Other tests cover copying, alpha for drawing and
 * hits, printing at an angle against a reference image, the crossed box for undecodable data,
 * loading and aspect fitting from files, pasting, the shared raster files and undo snapshots.
 * Stored picture bytes are an extension string followed by the encoded file, as StoredRaster
 * builds them.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "document/LabelClipboard.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "document/uStreamHelp.h"
#include "figures/FigureFactory.h"
#include "figures/FigureTestSupport.h"
#include "pictures/Bild.h"
#include "pictures/Bild32.h"
#include "pictures/ImagingLibrary.h"
#include "pictures/PackedDib.h"
#include "pictures/PicturePasting.h"
#include "platform/Canvas.h"
#include "support/FakeUiServices.h"
#include "support/ReferenceImage.h"

namespace {

// An opaque red w × h image whose left quarter (x < w / 4) is blue, so its orientation shows after
// turning; the default 40 × 20 gives a 10-pixel blue band.
QImage TwoColourImage(int w = 40, int h = 20)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(qRgb(220, 30, 30));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 4; ++x)
            image.setPixel(x, y, qRgb(30, 30, 220)); // a blue band on the left
    return image;
}

// Encodes through the imaging library; a failed export marks the test failed but still returns the
// empty bytes.
QByteArray Encoded(const QImage& image, const char* ext)
{
    QByteArray bytes;
    EXPECT_TRUE(ExportImage(image, QString::fromLatin1(ext), bytes));
    return bytes;
}

// Builds picture bytes the way a TBild32 stores them: the extension string, then the raw encoded
// file.
QByteArray StoredRaster(const QString& ext, const QByteArray& bytes)
{
    TMemoryStream stream;
    StreamWriteString(stream, ext);
    stream.WriteBuffer(bytes.constData(), bytes.size());
    return stream.Data();
}

class PictureFigureTest : public ::testing::Test {
protected:
    // Clears the fake UI services so warnings from earlier tests cannot leak into expectations
    // such as the one in LoadingAndFittingFromFiles.
    void SetUp() override { TFakeUiServices::Instance().Clear(); }

    // Makes a picture through the figure factory for the fixture document and sets its centre,
    // size and angle; Recalc applies them before use.
    std::unique_ptr<TBild32> Picture(double cx, double cy, double w, double h, double angle = 0)
    {
        auto picture = MakeFigure<TBild32>(&FDoc);
        picture->SetCenterX(cx);
        picture->SetCenterY(cy);
        picture->SetWidth(w);
        picture->SetHeight(h);
        picture->SetAngle(angle);
        picture->Recalc();
        return picture;
    }

    // Written with the factory's code byte, read back through the factory, written again.
    QByteArray Record(TFigure& figure)
    {
        TFilerFixture io;
        figure.WriteToFiler(io.Filer);
        return io.Stream.Data();
    }
    // Feeds a record into a fresh filer, rewinds so reading starts at its first byte, and reads it
    // back through the factory.
    std::unique_ptr<TFigure> ReadBack(const QByteArray& record)
    {
        TFilerFixture io;
        io.Stream.WriteBuffer(record.constData(), record.size());
        io.Rewind();
        return ReadFigure(io.Filer, &FDoc).Figure;
    }

    // The document that MakeFigure and ReadFigure attach every figure of this fixture to.
    TFakeFigureDocument FDoc;
};

} // namespace

TEST_F(PictureFigureTest, RecordsRoundTripByteExactWithTheSourceBytes)
{
    const QByteArray jpeg = Encoded(TwoColourImage(), ".jpg");
    // The stored bytes range from a valid JPEG and damaged data to an extension shaped like a
    // path, raw bytes that form no valid string, and nothing at all; each must survive unchanged.
    const QByteArray cases[] = {
        StoredRaster(QStringLiteral(".jpg"), jpeg),
        StoredRaster(QStringLiteral(".png"), "damaged bytes, kept as they came"),
        StoredRaster(QStringLiteral("/../../etc/x"), jpeg), // never a path: a plain string
        QByteArray("\xff\xff\xff\xff\x81 odd length and bytes", 27),
        {},
    };
    for (const QByteArray& stored : cases) {
        // Angle 15 gives the record a non-zero angle as well.
        auto picture = Picture(30, 20, 40, 20, 15);
        picture->SetPictureBytes(true, stored);
        const QByteArray record = Record(*picture);
        auto back = ReadBack(record);
        ASSERT_TRUE(back) << stored.left(20).toStdString();
        ASSERT_EQ(back->Kind(), fkBild32);
        auto* read = static_cast<TBild32*>(back.get());
        EXPECT_EQ(read->PictureBytes(), stored);
        // Writing the read figure again must give the same bytes as the first record.
        EXPECT_EQ(Record(*read), record);
    }
    // The JPEG decodes whatever its stored extension says.
    auto picture = Picture(30, 20, 40, 20);
    picture->SetPictureBytes(true, cases[2]);
    EXPECT_TRUE(picture->Image().IsDecoded());
    // The damaged bytes of cases[1] do not decode, although the round trip above kept them
    // unchanged.
    picture->SetPictureBytes(true, cases[1]);
    EXPECT_FALSE(picture->Image().IsDecoded());
}

TEST_F(PictureFigureTest, DamagedPictureRecordsRaiseReadErrors)
{
    auto picture = Picture(30, 20, 40, 20);
    picture->SetPictureBytes(true, StoredRaster(QStringLiteral(".png"), Encoded(TwoColourImage(), ".png")));
    const QByteArray record = Record(*picture);
    // Cutting 1, 8 or 40 bytes off the end must raise EReadError rather than yield a figure.
    for (int cut : {1, 8, 40})
        EXPECT_THROW(ReadBack(record.left(record.size() - cut)), EReadError) << cut;
}

TEST_F(PictureFigureTest, OldPictureFigureIsConvertedOnLoad)
{
    auto old = MakeFigure<TBild>(&FDoc);
    old->SetCenterX(12);
    old->SetWidth(8);
    // Kind 1 with a BMP file, as the old figure stored it.
    TFilerFixture io;
    // Writes the old record by hand: the fcBild marker, the rectangle data, kind 1, the byte count
    // as a 32-bit value, then the BMP file.
    io.Filer.WriteMarker(fcBild);
    old->TRechteck::WriteData(io.Filer);
    io.Filer.WriteInteger(1);
    TMemoryStream bmp(PackBmpFile(TwoColourImage()));
    io.Filer.WriteLongint(std::int32_t(bmp.Size()));
    io.Filer.WriteStream(bmp, bmp.Size());
    io.Rewind();
    // The factory must return a converted TBild32 that is a raster picture and keeps the
    // rectangle's centre.
    auto figure = ReadFigure(io.Filer, &FDoc).Figure;
    ASSERT_TRUE(figure);
    ASSERT_EQ(figure->Kind(), fkBild32);
    auto* picture = static_cast<TBild32*>(figure.get());
    EXPECT_TRUE(picture->IsRaster());
    EXPECT_DOUBLE_EQ(picture->CenterX(), 12);
    ASSERT_TRUE(picture->Image().IsDecoded());
    // x = 30 lies past the 10-pixel blue band, so it is red; the extension becomes .bmp.
    EXPECT_EQ(picture->Image().Image().pixel(30, 5), qRgb(220, 30, 30));
    EXPECT_EQ(picture->Image().Ext(), QStringLiteral(".bmp"));
}

TEST_F(PictureFigureTest, CopiesAreSavedAsPngAndTheSourceStaysJpeg)
{
    auto picture = Picture(30, 20, 40, 20);
    const QByteArray jpeg = Encoded(TwoColourImage(), ".jpg");
    picture->SetPictureBytes(true, StoredRaster(QStringLiteral(".jpg"), jpeg));
    // The clone's stored bytes begin with the extension .png, while the original keeps its JPEG
    // source; both decode to the same image.
    auto copy = picture->Clone();
    auto* copied = static_cast<TBild32*>(copy.get());
    TMemoryStream stored(copied->PictureBytes());
    EXPECT_EQ(StreamReadString(stored), QStringLiteral(".png"));
    EXPECT_EQ(picture->Image().Source(), jpeg);
    EXPECT_EQ(copied->Image().Image(), picture->Image().Image());
}

TEST_F(PictureFigureTest, AlphaDecidesWhatDrawsAndWhatHits)
{
    QImage uniform = TwoColourImage(4, 4);
    uniform.fill(qRgba(10, 20, 30, 128));
    TZPTRotate90DIB image;
    image.LoadFromBytes(Encoded(uniform, ".png"), QStringLiteral(".png"));
    // Pixels that all share alpha 128 still count as no alpha, so they are treated as opaque.
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_TRUE(image.IsOpaqueAt(1, 1));

    QImage partial = TwoColourImage(4, 4);
    // One pixel at alpha 254 is enough for HasAlpha. IsOpaqueAt is false there, true elsewhere,
    // and false at x = 4, outside the 4-pixel width.
    partial.setPixel(1, 1, qRgba(0, 0, 0, 254));
    image.LoadFromBytes(Encoded(partial, ".png"), QStringLiteral(".png"));
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_FALSE(image.IsOpaqueAt(1, 1));
    EXPECT_TRUE(image.IsOpaqueAt(2, 1));
    EXPECT_FALSE(image.IsOpaqueAt(4, 1));

    QImage canvasImage(8, 8, QImage::Format_RGB32);
    canvasImage.fill(Qt::white);
    auto canvas = CreatePainterCanvas(&canvasImage, TDeviceKind::Bitmap);
    // The 4 × 4 image fills the 8 × 8 canvas at twice its size, so canvas (2, 2) shows image pixel
    // (1, 1) and canvas (6, 2) shows the red pixel (3, 1).
    image.Draw(*canvas, 0, TPoint{4, 4}, 8, 8);
    // Releases the canvas before its pixels are read.
    canvas.reset();
    EXPECT_EQ(canvasImage.pixel(2, 2), qRgb(255, 255, 255)); // half transparent: left alone
    EXPECT_EQ(canvasImage.pixel(6, 2), qRgb(220, 30, 30));
}

TEST_F(PictureFigureTest, PrintedAtThirtyDegreesLandsInItsTurnedBox)
{
    // 4 pixels per mm: the 40 × 20 mm picture at (25, 25) mm is 160 × 80 pixels about (100, 100).
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // A printer-kind device wrapped in a scale canvas at 4 pixels per mm in each direction.
        auto device = CreatePainterCanvas(&page, TDeviceKind::Printer);
        TScaleCanvas canvas(*device);
        canvas.SetPixelsPerMMX(4);
        canvas.SetPixelsPerMMY(4);
        auto picture = Picture(25, 25, 40, 20, 30);
        picture->Image().SetDIB(TwoColourImage());
        picture->Print(canvas);
    }
    // at maps a point given along and across the picture's axes, in pixels from its centre, to the
    // page pixel under it.
    auto at = [&](double along, double across) {
        // A point of the picture's own frame (pixels from the centre), turned clockwise by 30°.
        const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
        return page.pixel(int(std::lround(100 + c * along - s * across)), int(std::lround(100 + s * along + c * across)));
    };
    // Points within the half-extents of 80 along and 40 across must be red, except the left
    // quarter (along < −40), which is blue.
    EXPECT_EQ(at(0, 0), qRgb(220, 30, 30));
    EXPECT_EQ(at(70, 30), qRgb(220, 30, 30));
    EXPECT_EQ(at(-70, -30), qRgb(30, 30, 220)); // the blue band stays at the picture's left end
    EXPECT_EQ(at(-70, 30), qRgb(30, 30, 220));
    // Across 45 and along 85 lie just beyond the 40 and 80 half-extents, so those points stay
    // white.
    EXPECT_EQ(at(0, 45), qRgb(255, 255, 255));
    EXPECT_EQ(at(85, 0), qRgb(255, 255, 255));
    // (178, 62) lies inside the unturned box (20, 60)–(180, 140). Turned back by 30°, it is about
    // 72 pixels across the picture's axis, beyond the half-extent of 40.
    EXPECT_EQ(page.pixel(178, 62), qRgb(255, 255, 255)); // the unturned corner stays empty
    // The whole page must also match the stored reference image.
    EXPECT_TRUE(MatchesReference(page, QStringLiteral("picture_printed_30")));
}

TEST_F(PictureFigureTest, UndecodablePictureDrawsACrossedBox)
{
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        auto device = CreatePainterCanvas(&page, TDeviceKind::Bitmap);
        TScaleCanvas canvas(*device);
        canvas.SetPixelsPerMMX(4);
        canvas.SetPixelsPerMMY(4);
        // At 4 pixels per mm, the 20 mm picture centred at 12.5 mm covers pixels 10 to 90 in both
        // directions.
        auto picture = Picture(12.5, 12.5, 20, 20);
        picture->SetPictureBytes(true, StoredRaster(QStringLiteral(".png"), "garbage"));
        picture->PaintTo(canvas);
    }
    // The diagonals from (10, 10) to (90, 90) and from (90, 10) to (10, 90) meet only at (50, 50);
    // (50, 30) lies on neither.
    EXPECT_EQ(page.pixel(50, 50), qRgb(0, 0, 0)); // the diagonals cross in the middle
    EXPECT_EQ(page.pixel(50, 30), qRgb(255, 255, 255));
}

TEST_F(PictureFigureTest, LoadingAndFittingFromFiles)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Encoded(TwoColourImage(), ".png"));
    }
    auto picture = Picture(50, 50, 30, 30);
    ASSERT_TRUE(picture->LoadFromFile(png));
    // The 40 × 20 image has aspect 2 : 1, so fitting keeps the width 30, sets the height to 15 and
    // leaves the centre in place.
    picture->FitAspect();
    EXPECT_DOUBLE_EQ(picture->Width(), 30);
    EXPECT_DOUBLE_EQ(picture->Height(), 15);
    EXPECT_DOUBLE_EQ(picture->CenterY(), 50);

    const QString text = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just text");
    }
    auto failed = Picture(50, 50, 30, 30);
    // A file named .png that holds text fails to load and posts exactly one warning through the
    // fake UI services.
    EXPECT_FALSE(failed->LoadFromFile(text));
    EXPECT_EQ(TFakeUiServices::Instance().Warnings, QStringList{QStringLiteral("Grafik konnte nicht geladen werden")});
    // x.WMF was never written, so loading it fails too, and the figure never became a raster
    // picture.
    EXPECT_FALSE(failed->LoadFromFile(dir.filePath(QStringLiteral("x.WMF"))));
    EXPECT_FALSE(failed->IsRaster());
}

TEST(PicturePasting, PastedImageBecomesAPicture)
{
    InstallPicturePasting();
    TLabelDocument document;
    QMimeData data;
    data.setImageData(TwoColourImage());
    // Image data on the MIME object is pasted into the current design as one TBild32 with the same
    // pixels.
    ASSERT_TRUE(PasteMimeData(document, data));
    TEinzelEtikett& design = document.CurrentDesign();
    ASSERT_EQ(design.FigureCount(), 1);
    auto* picture = dynamic_cast<TBild32*>(design.Figures(0));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Image().Image(), TwoColourImage());
    // Sets the figure maker back to null so later tests do not keep the pasting setup.
    SetPictureFigureMaker(nullptr);
}

TEST(SharedRasterFiles, EveryFileDecodesOrIsRefusedWithTheMessage)
{
    const QString root = qEnvironmentVariable("VORNIX_SHARED_TESTDATA", QStringLiteral(VORNIX_SHARED_TESTDATA)) +
        QStringLiteral("/raster");
    // Walks the raster folder and its subfolders; a missing folder yields no files, and the test
    // skips.
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    int decoded = 0, refused = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        TZPTRotate90DIB image;
        try {
            // Each file either loads and decodes, or throws ELocalizedError with the cannot-read
            // key and leaves the image empty; any other exception fails the test.
            image.LoadFromFile(path);
            EXPECT_TRUE(image.IsDecoded()) << path.toStdString();
            ++decoded;
        } catch (const ELocalizedError& e) {
            EXPECT_EQ(e.Key(), QStringLiteral("IDS_CANNOTREADPICT")) << path.toStdString();
            EXPECT_TRUE(image.IsEmpty());
            ++refused;
        }
    }
    if (decoded + refused == 0)
        GTEST_SKIP() << "no shared raster files";
    // At least one file must decode, so refusals alone cannot pass.
    EXPECT_GT(decoded, 0);
}

TEST(PictureUndo, DesignKeepsAndRestoresThePictureBytes)
{
    TLabelDocument document;
    TEinzelEtikett& design = document.CurrentDesign();
    auto picture = MakeFigure<TBild32>(&document);
    const QByteArray stored = StoredRaster(QStringLiteral(".png"), Encoded(TwoColourImage(), ".png"));
    picture->SetPictureBytes(true, stored);
    // Takes a reference before ownership moves into the design, which keeps the figure alive for
    // the rest of the test.
    TBild32& figure = *picture;
    design.AddFigure(std::move(picture), true);
    // The design holds undo bytes for a raster picture it has added.
    ASSERT_TRUE(design.HoldsUndoBitmap(figure));
    TMemoryStream snapshot;
    design.SaveUndoBitmap(figure, snapshot);
    figure.Image().SetDIB(TwoColourImage(2, 2)); // a filter's result
    // Rewinds the snapshot so loading reads it from the start.
    snapshot.SetPosition(0);
    // Loading the snapshot must restore the exact stored bytes in place of the 2 × 2 image.
    design.LoadUndoBitmap(figure, snapshot);
    EXPECT_EQ(figure.PictureBytes(), stored);
    // Once the picture is no longer raster, the design stops holding undo bytes for it.
    figure.SetRaster(false);
    EXPECT_FALSE(design.HoldsUndoBitmap(figure));
}
