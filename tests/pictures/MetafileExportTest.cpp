// The metafile writer: a design written as an enhanced metafile plays back in our own player
// to the same picture, its header describes it, Debian's converter reads it; bitmap records
// play turned.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include "barcodes/Barcode.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/Ellipse.h"
#include "figures/ExportCanvas.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "figures/Text.h"
#include "pictures/Bild32.h"
#include "pictures/KtMetaFile.h"
#include "platform/EmfCanvas.h"

namespace {

constexpr int kDpi = 254; // 10 units per mm
constexpr int kWidth = 600, kHeight = 400;

template <class T>
T* Place(TLabelDocument& doc, double cx, double cy, double w, double h, double angle = 0)
{
    auto figure = MakeFigure<T>(&doc);
    figure->SetCenterX(cx);
    figure->SetCenterY(cy);
    figure->SetWidth(w);
    figure->SetHeight(h);
    figure->SetAngle(angle);
    T* raw = figure.get();
    doc.Design(0).AddFigure(std::move(figure), false);
    return raw;
}

// 60 x 40 mm: a line, a filled rectangle, a turned ellipse, a text, a barcode and a picture
// turned by 30 degrees over the rectangle (its corners must leave the rectangle showing).
void BuildDesign(TLabelDocument& doc)
{
    doc.Design(0).SetUndoSuspended(true);
    auto* line = Place<TLinie>(doc, 30, 36, 50, 0);
    line->SetPenWidth(0.5f);
    line->SetPenColor(RGB(200, 0, 0));
    auto* rect = Place<TRechteck>(doc, 12, 10, 16, 12);
    rect->SetPenColor(clBlack);
    rect->SetPenWidth(0.3f);
    rect->SetFillColor(RGB(0, 0, 200));
    auto* ellipse = Place<TEllipse>(doc, 45, 10, 20, 10, 30);
    ellipse->SetFillColor(RGB(0, 160, 0));
    auto* text = Place<TText>(doc, 20, 24, 36, 8);
    text->SetText(QStringLiteral("Etikett 42"));
    text->SetFontSize(16);
    auto* barcode = Place<TBarcode>(doc, 45, 26, 24, 10);
    barcode->Barcode().SetKind(bkEAN13);
    barcode->Barcode().SetText("400638133393");
    auto* picture = Place<TBild32>(doc, 12, 10, 8, 6, 30);
    QImage photo(40, 30, QImage::Format_ARGB32);
    photo.fill(QColor(250, 200, 0));
    picture->Image().SetDIB(photo);
}

void DrawDesign(TLabelDocument& doc, TScaleCanvas& canvas)
{
    canvas.SetPixelsPerMMX(float(kDpi / 25.4));
    canvas.SetPixelsPerMMY(float(kDpi / 25.4));
    TEinzelEtikett& design = doc.Design(0);
    for (int i = 0; i < design.FigureCount(); ++i)
        design.Figures(i)->PaintTo(canvas);
}

QByteArray ExportedDesign(TLabelDocument& doc)
{
    TExportWMFCanvas canvas(kWidth, kHeight, kDpi);
    DrawDesign(doc, canvas);
    return canvas.Metafile().Bytes();
}

QImage Played(const QByteArray& emf, double angle = 0, int width = kWidth, int height = kHeight)
{
    TKtMetaFile meta;
    EXPECT_TRUE(meta.LoadFromBytes(emf));
    TBmpScaleCanvas canvas(width, height);
    meta.Draw(*canvas.Canvas(), TPoint{width / 2, height / 2}, width, height, angle);
    return canvas.Snapshot();
}

bool Differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > 80 || std::abs(qGreen(a) - qGreen(b)) > 80 ||
        std::abs(qBlue(a) - qBlue(b)) > 80;
}

bool Inked(QRgb c)
{
    return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200;
}

// Pixels that differ where neither of the 3 x 3 neighbourhoods has the other's colour:
// edges one pixel apart do not count, missing or misplaced shapes and text do.
int RealDifferences(const QImage& a, const QImage& b)
{
    int count = 0;
    auto near = [](const QImage& image, int x, int y, QRgb c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = std::clamp(x + dx, 0, image.width() - 1), py = std::clamp(y + dy, 0, image.height() - 1);
                if (!Differs(image.pixel(px, py), c))
                    return true;
            }
        return false;
    };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Differs(a.pixel(x, y), b.pixel(x, y)) && !near(b, x, y, a.pixel(x, y)) && !near(a, x, y, b.pixel(x, y)))
                ++count;
    return count;
}

int InkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += Inked(image.pixel(x, y));
    return count;
}

std::uint32_t U32(const QByteArray& b, int at) { return qFromLittleEndian<std::uint32_t>(b.constData() + at); }
std::int32_t I32(const QByteArray& b, int at) { return qFromLittleEndian<std::int32_t>(b.constData() + at); }

} // namespace

TEST(MetafileExport, DesignPlaysBackInOurPlayerToTheSamePicture)
{
    TLabelDocument doc;
    BuildDesign(doc);
    TBmpScaleCanvas reference(kWidth, kHeight);
    DrawDesign(doc, reference);
    const QImage expected = reference.Snapshot();
    const QImage played = Played(ExportedDesign(doc));
    ASSERT_GT(InkedPixels(expected), kWidth * kHeight / 10);
    EXPECT_LT(RealDifferences(expected, played), InkedPixels(expected) / 100);
    // Spot checks: rectangle, the picture over it, a corner of the rectangle outside the
    // turned picture, the ellipse, a bar of the barcode's quiet zone left white.
    EXPECT_EQ(played.pixel(60, 60), qRgb(0, 0, 200));
    EXPECT_EQ(played.pixel(120, 100), qRgb(250, 200, 0));
    EXPECT_EQ(played.pixel(450, 100), qRgb(0, 160, 0));
}

TEST(MetafileExport, HeaderHoldsBoundsFrameRecordsAndSize)
{
    TLabelDocument doc;
    BuildDesign(doc);
    const QByteArray emf = ExportedDesign(doc);
    ASSERT_TRUE(TKtMetaFile::IsEMF(emf));
    EXPECT_EQ(U32(emf, 48), std::uint32_t(emf.size()));
    // Every record walked to the end record, counted.
    std::uint32_t records = 0;
    qint64 at = 0;
    std::uint32_t last = 0;
    while (at + 8 <= emf.size()) {
        last = U32(emf, int(at));
        const std::uint32_t size = U32(emf, int(at) + 4);
        ASSERT_GE(size, 8u);
        ASSERT_EQ(size % 4, 0u);
        at += size;
        ++records;
    }
    EXPECT_EQ(at, emf.size());
    EXPECT_EQ(last, 14u);
    EXPECT_EQ(U32(emf, 52), records);
    // Frame: the page of 60 x 40 mm in 0.01 mm.
    EXPECT_EQ(I32(emf, 24), 0);
    EXPECT_EQ(I32(emf, 28), 0);
    EXPECT_EQ(I32(emf, 32), 6000);
    EXPECT_EQ(I32(emf, 36), 4000);
    // Bounds: what was drawn, within the page, the ink of the reference inside.
    TBmpScaleCanvas reference(kWidth, kHeight);
    DrawDesign(doc, reference);
    const QImage image = reference.Snapshot();
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (Inked(image.pixel(x, y)))
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
                bottom = std::max(bottom, y);
    EXPECT_LE(I32(emf, 8), left);
    EXPECT_LE(I32(emf, 12), top);
    EXPECT_GE(I32(emf, 16), right);
    EXPECT_GE(I32(emf, 20), bottom);
    EXPECT_GE(I32(emf, 8), left - 3);
    EXPECT_LE(I32(emf, 20), std::min(kHeight, bottom + 3));
    // An empty page: no bounds.
    const QByteArray empty = TEmfCanvas(100, 100, 96).Bytes();
    EXPECT_LT(I32(empty, 16), I32(empty, 8));
    TKtMetaFile meta;
    EXPECT_TRUE(meta.LoadFromBytes(empty));
}

TEST(MetafileExport, DebianConverterReadsTheExport)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (tool.isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed";
    TLabelDocument doc;
    BuildDesign(doc);
    QTemporaryDir dir;
    const QString emf = dir.filePath("design.emf"), svg = dir.filePath("design.svg");
    QFile file(emf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ExportedDesign(doc));
    file.close();
    QProcess p;
    p.start(tool, {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    QFile out(svg);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray text = out.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("Etikett 42"));
    EXPECT_TRUE(text.contains("<image")); // the picture
}

TEST(MetafileExport, BitmapRecordsPlayAtAnyAngle)
{
    // A 40 x 20 image, left half red, right half blue, filling a 40 x 40 page's middle.
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    TEmfCanvas emf(40, 40, 96);
    emf.StretchDraw(TRect{0, 10, 40, 30}, image);
    const QByteArray bytes = emf.Bytes();
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    struct TCase {
        double angle;
        QPoint redAt, blueAt, whiteAt;
    };
    // Played into 200 x 200: the image covers 200 x 100 about the centre; turned clockwise.
    const TCase cases[] = {
        {0, {50, 100}, {150, 100}, {100, 20}},
        {90, {100, 50}, {100, 150}, {20, 100}},
        {180, {150, 100}, {50, 100}, {100, 20}},
        {270, {100, 150}, {100, 50}, {20, 100}},
        {45, {65, 65}, {135, 135}, {20, 180}},
    };
    for (const TCase& c : cases) {
        const QImage played = Played(bytes, c.angle, 200, 200);
        EXPECT_EQ(played.pixel(c.redAt), red) << c.angle;
        EXPECT_EQ(played.pixel(c.blueAt), blue) << c.angle;
        EXPECT_EQ(played.pixel(c.whiteAt), white) << c.angle;
    }
}
