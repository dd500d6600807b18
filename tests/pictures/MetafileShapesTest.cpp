// Curves, clipping, paths and block transfers of enhanced metafiles, checked by the pixels
// they leave, unturned and turned.

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <cmath>

#include "pictures/KtMetaFile.h"
#include "platform/Canvas.h"

namespace {

// An enhanced metafile whose frame is 100 × 100 reference pixels (logical units map 1:1).
class TEmfBuilder {
public:
    // Appends one record: its type, its size of 8 header bytes plus the payload padded to a
    // multiple of 4, then the payload; two parameters make a 16-byte record. Returns *this so
    // records chain.
    TEmfBuilder& Record(std::uint32_t type, const std::vector<std::int32_t>& params, const QByteArray& tail = {})
    {
        QByteArray payload;
        for (std::int32_t p : params)
            Put32(payload, std::uint32_t(p));
        payload += tail;
        // Records must stay 4-byte aligned, so a tail of odd length is zero-padded and the padding
        // counted in the size.
        while (payload.size() % 4)
            payload.append('\0');
        Put32(FRecords, type);
        Put32(FRecords, std::uint32_t(8 + payload.size()));
        FRecords += payload;
        ++FCount;
        return *this;
    }
    // Prefixes a 100-byte header to the records and the end record; the header's size field and
    // count include both, hence 100 + records.size() and FCount + 2.
    QByteArray Bytes() const
    {
        QByteArray records = FRecords;
        for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) // end of file
            Put32(records, v);
        QByteArray file;
        for (std::int32_t v : {1, 100, 0, 0, 100, 100, 0, 0, 10000, 10000})
            Put32(file, std::uint32_t(v));
        Put32(file, 0x464D4520);
        Put32(file, 0x10000);
        Put32(file, std::uint32_t(100 + records.size()));
        Put32(file, FCount + 2);
        for (std::uint32_t v : {10u, 0u, 0u, 0u, 1000u, 1000u, 1000u, 1000u, 0u, 0u, 0u})
            Put32(file, v);
        return file + records;
    }
    // Writes the least significant byte first on any host.
    static void Put32(QByteArray& b, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    }

private:
    // Records appended so far, without header or end record.
    QByteArray FRecords;
    std::uint32_t FCount = 0;
};

constexpr std::int32_t kBlackBrush = std::int32_t(0x80000004), kGrayBrush = std::int32_t(0x80000002),
                       kNullPen = std::int32_t(0x80000008);
constexpr QRgb kBlack = qRgb(0, 0, 0), kWhite = qRgb(255, 255, 255), kGray = qRgb(128, 128, 128);

// Selects a brush and the null pen first, so shapes that follow are filled without an outline and
// their edges lie on the coordinates the probes expect.
TEmfBuilder Filled(std::int32_t brush = kBlackBrush)
{
    TEmfBuilder b;
    b.Record(37, {brush}).Record(37, {kNullPen});
    return b;
}

// A 2 × 2 bottom-up DIB of 24 bits: red, green on top; blue, white below.
QByteArray FourColours()
{
    QByteArray dib;
    for (std::uint32_t v : {40u, 2u, 2u})
        TEmfBuilder::Put32(dib, v);
    // One plane, 24 bits per pixel.
    dib.append("\x01\0\x18\0", 4);
    // Each row is 6 bytes padded to 8, so the pixel data is 16 bytes.
    for (std::uint32_t v : {0u, 16u, 0u, 0u, 0u, 0u})
        TEmfBuilder::Put32(dib, v);
    // Bottom row first, each pixel in blue, green, red order, two padding bytes ending each row.
    dib.append(QByteArray("\xFF\0\0\xFF\xFF\xFF\0\0", 8));   // blue, white
    dib.append(QByteArray("\0\0\xFF\0\xFF\0\0\0", 8));       // red, green
    return dib;
}

// The picture's 100 × 100 units drawn into a 200 × 200 box centred in a 300 × 300 page.
QImage Render(const QByteArray& bytes, double angle)
{
    TKtMetaFile meta;
    EXPECT_TRUE(meta.LoadFromBytes(bytes));
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    auto canvas = CreatePainterCanvas(&page, TDeviceKind::Bitmap);
    // The 100 units fill 200 pixels from (50, 50) to (250, 250), 2 pixels per unit.
    meta.Draw(*canvas, TPoint{150, 150}, 200, 200, angle);
    return page;
}

// Maps picture units to the page as Render draws them, turned by angle about the page centre; at
// 0°, (25, 25) lands on (100, 100).
QPoint Device(double x, double y, double angle)
{
    QTransform turn;
    turn.translate(150, 150);
    turn.rotate(angle);
    turn.translate(-150, -150);
    return turn.map(QPointF(50 + 2 * x, 50 + 2 * y)).toPoint();
}

bool Near(QRgb a, QRgb b)
{
    // A tolerance of 40 per channel absorbs antialiased edges and colour rounding without
    // admitting a wrong colour.
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40;
}

struct TProbe {
    double X, Y;
    QRgb Colour;
};

struct TCase {
    const char* Name;
    QByteArray Bytes;
    std::vector<TProbe> Probes;
};

} // namespace

TEST(MetafileShapes, ArcsStayOnTheExactCurveAtLargeSizes)
{
    // A circle of 2000 pixels' radius whose top runs through a 400 × 100 page: the edge may
    // be off by a pixel for antialiasing, no more (a coarse polygon cuts in by two).
    const QByteArray bytes = Filled().Record(42, {0, 0, 100, 100}).Bytes();
    TKtMetaFile meta;
    ASSERT_TRUE(meta.LoadFromBytes(bytes));
    // Turning a circle about its centre leaves it the same, so both angles are checked against one
    // curve.
    for (double angle : {0.0, 30.0}) {
        QImage page(400, 100, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            auto canvas = CreatePainterCanvas(&page, TDeviceKind::Bitmap);
            // Drawn 4000 pixels wide around (200, 2050), the circle's top edge crosses the page at
            // y = 50.
            meta.Draw(*canvas, TPoint{200, 2050}, 4000, 4000, angle);
        }
        int wrong = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const double d = std::hypot(x + 0.5 - 200, y + 0.5 - 2050) - 2000;
                const int grey = qGray(page.pixel(x, y));
                // d is the signed distance of the pixel centre from the edge; pixels more than one
                // pixel inside must be dark and more than one outside light.
                wrong += (d < -1.0 && grey > 64) || (d > 1.0 && grey < 192);
            }
        EXPECT_EQ(wrong, 0) << "at " << angle;
    }
}

TEST(MetafileShapes, ShapesClipsPathsAndBlocksLandWhereTheRecordsSay)
{
    const std::int32_t patCopy = 0x00F00021, srcCopy = 0x00CC0020;
    const QByteArray dib = FourColours();
    // BitBlt / StretchBlt parameters up to the bitmap: bounds, destination, raster operation,
    // source position, source transform, background, usage, bitmap offsets.
    auto blt = [](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t rop,
                  std::int32_t offBmi, std::int32_t cbBmi, std::int32_t offBits, std::int32_t cbBits) {
        return std::vector<std::int32_t>{0, 0, 100, 100, x, y, w, h, rop, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0,
                                         0, 0, offBmi, cbBmi, offBits, cbBits};
    };
    // The 23 parameters and 2 more make 100 bytes, so after the 8-byte record header the bitmap
    // header starts at 108 and its 40 bytes end at 148, where the 16 bytes of pixels begin.
    std::vector<std::int32_t> stretch = blt(0, 0, 100, 100, srcCopy, 108, 40, 148, 16);
    // Source width and height of the stretched copy, the whole 2 × 2 bitmap.
    stretch.push_back(2);
    stretch.push_back(2);
    // Region data: header (size, type, count, data size, bounds), one rectangle.
    auto region = [](std::int32_t mode, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        // 48 is the 32-byte region header plus one 16-byte rectangle; the rectangle is given
        // twice, once as bounds and once as data.
        return std::vector<std::int32_t>{48, mode, 32, 1, 1, 16, l, t, r, b, l, t, r, b};
    };
    // Probe points are in picture units; each case is rendered unturned and turned by 30°, and
    // Device maps the points to match.
    const std::vector<TCase> cases = {
        {"round rectangle: the corners are cut",
         Filled().Record(44, {0, 0, 100, 100, 40, 40}).Bytes(),
         {{2, 2, kWhite}, {97, 97, kWhite}, {12, 12, kBlack}, {50, 3, kBlack}, {50, 50, kBlack}}},
        {"pie and chord take the counter-clockwise part",
         Filled().Record(47, {0, 0, 100, 100, 100, 50, 50, 0}).Bytes(), // from the right to the top
         {{75, 30, kBlack}, {25, 30, kWhite}, {75, 70, kWhite}, {25, 70, kWhite}}},
        {"intersect and exclude clip rectangles",
         Filled().Record(30, {0, 0, 50, 100}).Record(29, {0, 0, 50, 30}).Record(43, {0, 0, 100, 100}).Bytes(),
         {{25, 60, kBlack}, {25, 15, kWhite}, {75, 60, kWhite}}},
        {"restoring a saved state takes back the clip",
         Filled()
             .Record(33, {})
             .Record(30, {0, 0, 50, 100})
             .Record(43, {0, 0, 100, 50})
             .Record(34, {-1})
             .Record(43, {0, 50, 100, 100})
             .Bytes(),
         {{25, 25, kBlack}, {75, 25, kWhite}, {75, 75, kBlack}}},
        {"clip region in device units; a copy without data resets it",
         Filled()
             .Record(75, region(5, 50, 0, 100, 100))
             .Record(43, {0, 0, 100, 50})
             .Record(75, {0, 5})
             .Record(43, {0, 50, 100, 100})
             .Bytes(),
         {{75, 25, kBlack}, {25, 25, kWhite}, {25, 75, kBlack}}},
        {"a closed path filled",
         Filled()
             .Record(59, {})
             .Record(27, {10, 10})
             .Record(54, {90, 10})
             .Record(54, {90, 90})
             .Record(61, {})
             .Record(60, {})
             .Record(62, {0, 0, 100, 100})
             .Bytes(),
         {{80, 20, kBlack}, {20, 80, kWhite}}},
        {"a path made the clip",
         Filled()
             .Record(59, {})
             .Record(42, {0, 0, 100, 100})
             .Record(60, {})
             .Record(67, {5})
             .Record(43, {0, 0, 100, 100})
             .Bytes(),
         {{50, 50, kBlack}, {3, 3, kWhite}, {97, 97, kWhite}}},
        {"a pattern copy without bitmap fills with the brush",
         Filled(kGrayBrush).Record(76, blt(25, 25, 50, 50, patCopy, 0, 0, 0, 0)).Bytes(),
         {{50, 50, kGray}, {10, 10, kWhite}, {90, 90, kWhite}}},
        {"a stretched bitmap keeps its rows the right way up",
         TEmfBuilder().Record(77, stretch, dib).Bytes(),
         {{25, 25, qRgb(255, 0, 0)}, {75, 25, qRgb(0, 255, 0)}, {25, 75, qRgb(0, 0, 255)}, {75, 75, kWhite}}},
    };
    for (const TCase& c : cases)
        for (double angle : {0.0, 30.0}) {
            const QImage page = Render(c.Bytes, angle);
            for (const TProbe& p : c.Probes) {
                const QPoint at = Device(p.X, p.Y, angle);
                // The actual colour is printed in hex to tell a missing shape from a wrong colour.
                EXPECT_TRUE(Near(page.pixel(at), p.Colour))
                    << c.Name << " at " << angle << "°, point (" << p.X << ", " << p.Y << "): "
                    << std::hex << page.pixel(at);
            }
        }
}

TEST(MetafileShapes, ClipEndsWithThePlaybackAndStaysInsideTheCanvasClip)
{
    // The canvas clip is kept: a copied region cannot widen it, and after playback the
    // canvas draws where it did before.
    const QByteArray bytes =
        Filled().Record(75, {48, 5, 32, 1, 1, 16, 0, 0, 100, 100, 0, 0, 100, 100}).Record(43, {0, 0, 100, 100}).Bytes();
    TKtMetaFile meta;
    ASSERT_TRUE(meta.LoadFromBytes(bytes));
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    auto canvas = CreatePainterCanvas(&page, TDeviceKind::Bitmap);
    // Only the left half of the page may be drawn on.
    canvas->IntersectClipRect(TRect{0, 0, 150, 300});
    meta.Draw(*canvas, TPoint{150, 150}, 200, 200, 0);
    EXPECT_EQ(page.pixel(100, 150), kBlack);
    // (200, 150) lies inside the picture and the region but outside the canvas clip.
    EXPECT_EQ(page.pixel(200, 150), kWhite);
    canvas->Brush = TBrush{clBlack, TBrushStyle::bsSolid};
    // Filling the whole page after playback shows which clip the canvas has now.
    canvas->FillRect(TRect{0, 0, 300, 300});
    // Releases the canvas so its drawing is on the page before it is read.
    canvas.reset();
    EXPECT_EQ(page.pixel(10, 10), kBlack);
    // The right half stays white: the clip from before playback is back in force.
    EXPECT_EQ(page.pixel(290, 10), kWhite);
}
